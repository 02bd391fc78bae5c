#pragma once

#include <QString>

namespace mixdesk {

class Database;

// 미발행이동: makes the invoice marks (tax_ilja, tax_seq) of the sales-book rows of sales dates
// `from`..`to` equal to those of their tax-book twins (same date and number), cleared marks
// included, so that the issued and unissued registers of the sales book tell them apart. One
// statement in one transaction: a failure leaves the sales book as it was. Returns the sales
// rows whose mark changed; a tax row without a sales twin changes nothing. Throws DbError.
int copyInvoiceMarks(Database& db, const QString& from, const QString& to);

}  // namespace mixdesk
