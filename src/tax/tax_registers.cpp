#include "tax/tax_registers.h"

#include "core/database.h"

namespace mixdesk {

int copyInvoiceMarks(Database& db, const QString& from, const QString& to) {
    Transaction t(db);
    // A cleared tax mark clears the sales mark too (NULL and '' alike mean not invoiced).
    const QString differs =
        "(coalesce(t.tax_ilja, '') <> coalesce(r_mast.tax_ilja, '') "
        "or coalesce(t.tax_seq, '') <> coalesce(r_mast.tax_seq, ''))";
    int marked;
    if (db.backend() == Backend::Firebird) {
        // Firebird's update names one table: the tax row is looked up by its key.
        const QString taxRow = "from tax_mast t where t.ilja = r_mast.ilja and t.seq = r_mast.seq";
        marked = db.exec("update r_mast set tax_ilja = (select t.tax_ilja " + taxRow +
                             "), tax_seq = (select t.tax_seq " + taxRow +
                             ") where ilja >= ? and ilja <= ? and exists (select 1 " + taxRow +
                             " and " + differs + ")",
                         {from, to});
    } else {
        // Joined on the key, bounded by the sales date on both tables so each index serves it.
        marked = db.exec(
            "update r_mast set tax_ilja = t.tax_ilja, tax_seq = t.tax_seq from tax_mast t "
            "where t.ilja = r_mast.ilja and t.seq = r_mast.seq "
            "and t.ilja >= ? and t.ilja <= ? and r_mast.ilja >= ? and r_mast.ilja <= ? and " +
                differs,
            {from, to, from, to});
    }
    t.commit();
    return marked;
}

}  // namespace mixdesk
