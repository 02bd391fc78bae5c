#pragma once

#include <QString>

namespace mixdesk {

class Database;

// 미발행이동: copies the invoice marks (tax_ilja, tax_seq) of the tax book's invoiced rows of
// sales dates `from`..`to` onto the sales-book rows of the same date and number, so that the
// issued and unissued registers of the sales book tell them apart. One statement in one
// transaction: a failure leaves the sales book as it was. Returns the sales rows marked; a
// tax row without a sales twin marks nothing. Throws DbError.
int copyInvoiceMarks(Database& db, const QString& from, const QString& to);

}  // namespace mixdesk
