#include "tax/tax_registers.h"

#include "core/database.h"

namespace mixdesk {

int copyInvoiceMarks(Database& db, const QString& from, const QString& to) {
    Transaction t(db);
    // Joined on the key, bounded by the sales date on both tables so each index serves it.
    const int marked = db.exec(
        "update r_mast set tax_ilja = t.tax_ilja, tax_seq = t.tax_seq from tax_mast t "
        "where t.ilja = r_mast.ilja and t.seq = r_mast.seq and t.tax_ilja <> '' "
        "and t.ilja >= ? and t.ilja <= ? and r_mast.ilja >= ? and r_mast.ilja <= ?",
        {from, to, from, to});
    t.commit();
    return marked;
}

}  // namespace mixdesk
