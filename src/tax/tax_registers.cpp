#include "tax/tax_registers.h"

#include "core/database.h"

namespace mixdesk {

int copyInvoiceMarks(Database& db, const QString& from, const QString& to) {
    Transaction t(db);
    // Joined on the key, bounded by the sales date on both tables so each index serves it.
    // A cleared tax mark clears the sales mark too (NULL and '' alike mean not invoiced).
    const int marked = db.exec(
        "update r_mast set tax_ilja = t.tax_ilja, tax_seq = t.tax_seq from tax_mast t "
        "where t.ilja = r_mast.ilja and t.seq = r_mast.seq "
        "and t.ilja >= ? and t.ilja <= ? and r_mast.ilja >= ? and r_mast.ilja <= ? "
        "and (coalesce(t.tax_ilja, '') <> coalesce(r_mast.tax_ilja, '') "
        "or coalesce(t.tax_seq, '') <> coalesce(r_mast.tax_seq, ''))",
        {from, to, from, to});
    t.commit();
    return marked;
}

}  // namespace mixdesk
