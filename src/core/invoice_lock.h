#pragma once

#include <QString>
#include <QVariantList>

namespace mixdesk {

class Database;

// An invoice with an approval number has gone to the tax service: it and the book rows that
// carry its mark are frozen; a correction is an amended invoice. Every writer that could
// change or delete such rows asks here inside its own transaction.
namespace invoice_lock {

inline constexpr const char* kLocked =
    "국세청에 전송되어 승인번호를 받은 세금계산서입니다.\r"
    " 변경하거나 삭제할 수 없으며, 정정은 수정세금계산서로 발행하십시오.";

// True when a row of any book (r_mast, tax_mast, jo_mast) matching `where` (on alias m, with
// `params`) carries the mark of an approved invoice.
bool coversRows(Database& db, const QString& where, const QVariantList& params);
// True when the customer has an approved invoice in either invoice table.
bool customerHasApproved(Database& db, const QString& grcd);

}  // namespace invoice_lock
}  // namespace mixdesk
