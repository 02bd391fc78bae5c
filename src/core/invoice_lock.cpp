/*
 * Answers whether rows are frozen by an approved invoice, by querying each book joined to its
 * invoice table and stopping at the first hit.
 */
#include "core/invoice_lock.h"

#include "core/database.h"

namespace mixdesk::invoice_lock {

// A book row names its invoice by tax_ilja and by tax_seq, which is the invoice's kawn and ho
// joined with '-' (A and 12 give A-12); `where` follows "and", so pass a bare condition on m.
bool coversRows(Database& db, const QString& where, const QVariantList& params) {
    // The sales book's marks are copies of the tax book's, so they name tax invoices.
    const char* const pairs[][2] = {{"r_mast", "tax"}, {"tax_mast", "tax"}, {"jo_mast", "jo_tax"}};
    for (const auto& [book, invoices] : pairs)
        if (db.exists(QString("select 1 from %1 m join %2 t on t.ilja = m.tax_ilja and "
                              "t.kawn || '-' || t.ho = m.tax_seq where t.etax_no <> '' and ")
                              .arg(book, invoices) +
                          where,
                      params))
            return true;
    return false;
}

bool customerHasApproved(Database& db, const QString& grcd) {
    for (const char* t : {"tax", "jo_tax"})
        if (db.exists(QString("select 1 from %1 where grcd = ? and etax_no <> ''").arg(t), {grcd}))
            return true;
    return false;
}

}  // namespace mixdesk::invoice_lock
