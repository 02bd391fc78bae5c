/*
 * Reads the receivables statistics stored on r_hyunjang, joined to customer for the customer's
 * name and address, and lays them out as the overview's columns and cells. loadOverview and
 * siteFigures share one select list, kSelect, and one row mapper, rowOf, so a column added to the
 * select must get its index in rowOf too. The overview's list is sorted here after reading rather
 * than in SQL. overviewColumns and overviewCells both run to 24 entries in the same order, and the
 * screen and the sheet rely on their positions matching.
 */
#include "receivables/overview.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/database.h"
#include "receivables/statistics.h"

namespace mixdesk::receivables {

namespace {

// Null reads as 0; any other value is rounded to the nearest whole won, halves away from zero, so
// 1234.5 gives 1235 and -2.5 gives -3.
qint64 won(const QVariant& v) {
    return v.isNull() ? 0 : qint64(std::llround(v.toDouble()));
}

}  // namespace

// Rows whose job_date is an empty string are left out, so a blank date never wins the max over a
// real one.
QString latestJobDate(Database& db) {
    return db.scalar("select max(job_date) from r_hyunjang where job_date <> ''").toString();
}

namespace {

// Ends with a space so that a where clause can be appended straight on; the positions of its 24
// columns are the indices rowOf reads.
const char* const kSelect =
    "select h.grcd, c.name, h.code, h.name, h.misu_kum, h.sil_misukum, h.man_name, "
    "h.first_sale_date, h.last_sale_date, h.last_sukum_date, h.oemae_receive, h.sil_receive, "
    "h.year_maechul, h.year_sukum, h.mido_au, h.jun_year_misu, h.pan_bu, h.sukum_bu, "
    "h.man_code, h.order_nul, c.daepyo, c.post, c.address1, c.address2 "
    "from r_hyunjang h inner join customer c on c.grcd = h.grcd ";

OverviewRow rowOf(const Query& q) {
    OverviewRow r;
    r.grcd = q.text(0);
    r.grcd_name = q.text(1);
    r.code = q.text(2);
    r.name = q.text(3);
    r.misu_kum = won(q.value(4));
    r.sil_misukum = won(q.value(5));
    r.man_name = q.text(6);
    r.first_sale_date = q.text(7);
    r.last_sale_date = q.text(8);
    r.last_sukum_date = q.text(9);
    r.oemae_receive = won(q.value(10));
    r.sil_receive = won(q.value(11));
    r.year_maechul = won(q.value(12));
    r.year_sukum = won(q.value(13));
    r.mido_au = won(q.value(14));
    r.jun_year_misu = won(q.value(15));
    r.pan_bu = won(q.value(16));
    r.sukum_bu = won(q.value(17));
    r.man_code = q.text(18);
    r.order_nul = q.number(19);
    r.daepyo = q.text(20);
    r.post = q.text(21);
    // The two address lines are joined by two spaces, so an address with both lines empty comes
    // out as two spaces.
    r.address = q.text(22) + "  " + q.text(23);
    // The status follows the actual turnover days: 0 to 120 gives 정상, 121 to 180 gives 관리,
    // anything else (a negative count too) gives 불량; 150 days gives 관리.
    r.status = statusOf(r.sil_receive);
    return r;
}

}  // namespace

OverviewRow siteFigures(Database& db, const QString& grcd, const QString& code) {
    Query q = db.query(QString(kSelect) + "where h.grcd = ? and h.code = ?", {grcd, code});
    // Only the first matching row is read; with none, the default row and its empty grcd come
    // back.
    return q.next() ? rowOf(q) : OverviewRow();
}

Overview loadOverview(Database& db) {
    Overview o;
    o.jobDate = latestJobDate(db);
    // misu is null is tested on its own because misu <> 'G' is not true for a null, which would
    // drop sites without a grouping.
    Query q = db.query(QString(kSelect) +
                       "where (h.misu is null or h.misu <> 'G') and (coalesce(h.misu_kum, 0) <> 0 "
                       "or coalesce(h.jun_year_misu, 0) <> 0 or coalesce(h.year_maechul, 0) <> 0 "
                       "or coalesce(h.sil_misukum, 0) <> 0)");
    while (q.next()) {
        o.rows.push_back(rowOf(q));
        // The total is summed while reading, so it covers exactly the listed rows.
        o.total += o.rows.back().misu_kum;
    }
    // Ordered here: the backends would break ties differently.
    std::stable_sort(o.rows.begin(), o.rows.end(), [](const OverviewRow& a, const OverviewRow& b) {
        // misu_kum descending, then grcd and code ascending: balances 900 and 500 put 900 first;
        // at equal balances grcd A01 comes before B02.
        return std::tie(b.misu_kum, a.grcd, a.code) < std::tie(a.misu_kum, b.grcd, b.code);
    });
    return o;
}

const std::vector<OverviewColumn>& overviewColumns() {
    static const std::vector<OverviewColumn> columns = {
        {"코드", false},        {"거래처명", false},     {"코드", false},
        {"현장명", false},      {"외매잔액", true},      {"실잔액", true},
        {"담당자", false},      {"최초거래일", false},   {"최종거래일", false},
        {"최종수금일", false},  {"외매  일수", true},    {"실회전  일수", true},
        {"년 매출", true},      {"년 수금", true},       {"미도래어음", true},
        {"전년말미수금", true}, {"판매부동 일수", true}, {"수금부동 일수", true},
        {"상태", false},        {"담당자코드", false},   {"계약율", true},
        {"대표자", false},      {"우편번호", false},     {"거래처주소", false}};
    return columns;
}

QVariantList overviewCells(const OverviewRow& r) {
    return {r.grcd,           r.grcd_name,
            r.code,           r.name,
            r.misu_kum,       r.sil_misukum,
            r.man_name,       r.first_sale_date,
            r.last_sale_date, r.last_sukum_date.isEmpty() ? QString("수금없음") : r.last_sukum_date,
            r.oemae_receive,  r.sil_receive,
            r.year_maechul,   r.year_sukum,
            r.mido_au,        r.jun_year_misu,
            r.pan_bu,         r.sukum_bu,
            r.status,         r.man_code,
            r.order_nul,      r.daepyo,
            r.post,           r.address};
}

}  // namespace mixdesk::receivables
