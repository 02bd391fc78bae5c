/*
 * Builds the procurement-contract receivables printout. Two grouped passes total quantities and
 * amounts per government site and standard: one over the shipment table, one over invoiced rows of
 * the tax table. A third query lists each contracted site and standard with its contracted
 * quantity. Each listed line looks up both totals by the same Key, derives the open and remaining
 * quantities, and becomes a report row. The row's column names tie it to the detail fields, the
 * report sums and the summary band. governmentContractsDefinition exposes the report to the
 * command-line registry.
 */
#include "books/government_contracts_report.h"

#include <QHash>
#include <cmath>

#include "books/daily_figures.h"
#include "books/daily_receivables_report.h"
#include "core/database.h"
#include "core/session.h"
#include "report/engine.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

using daily::won;
using report::Decimal;

namespace {

// A printed column: its left edge and width in millimetres from the body's left edge, and its
// heading.
struct Col {
    double x, w;
    const char* head;
};
// A4 landscape, 5 mm side margins: 287 mm.
constexpr Col kOrder{0, 22, "지시번호"}, kName{22, 38, "현 장 명"}, kMisu{60, 22, "미수금액"},
    kStandard{82, 16, "규  격"}, kAmount{98, 14, "배정량"}, kInvoiced{112, 14, "검수량"},
    kOpen{126, 14, "미검수"}, kShipped{140, 14, "출하량"}, kLeft{154, 14, "잔  량"},
    kDelivery{168, 14, "납품기한"}, kMonthM3{182, 14, "출하량"}, kMonthHap{196, 20, "출하금액"},
    kMonthInvoiced{216, 20, "검수금액"}, kBuild{236, 26, "시공자"}, kTel{262, 25, "연  락  처"};
// Height of one detail line in millimetres; the summary band adds 2 to it.
constexpr double kLine = 5.5;

// Totals for one site and standard, through the date and within its month. Quantities keep three
// decimals and amounts are whole units. A default-constructed Sums stands for a key with no rows.
struct Sums {
    Decimal m3{0, 3};
    qint64 hap = 0;
    Decimal monthM3{0, 3};
    qint64 monthHap = 0;
};

struct Key {
    QString grcd, code, standard;
    bool operator==(const Key&) const = default;
};
// Combines the seed with all three strings, matching the defaulted ==, so Key can serve as a QHash
// key.
size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.grcd, k.code, k.standard);
}

// Through the date and in its month, per government site and standard under contract, in one
// grouped pass over each contracted site and standard through the site index.
QHash<Key, Sums> sumsOf(Database& db, const QString& table, const QString& condition,
                        const QString& date) {
    QHash<Key, Sums> out;
    // The first seven characters are year and month, so this is the first day of the date's month;
    // the two case sums count only rows from that day on.
    const QString monthStart = date.left(7) + "-01";
    // The four parameters follow the placeholders in order: two month starts for the case sums,
    // the year (first four characters) against yun, then the date against ilja. `condition` is
    // appended as it stands, so it begins with " and" as in the tax call.
    Query q = db.query(
        "select m.grcd, m.code, m.standard, coalesce(sum(m.m3), 0), coalesce(sum(m.hap), 0), "
        "coalesce(sum(case when m.ilja >= ? then m.m3 end), 0), "
        "coalesce(sum(case when m.ilja >= ? then m.hap end), 0) "
        "from (select distinct o.grcd, o.code, o.standard "
        "from r_hyun_order o join r_hyunjang h on h.grcd = o.grcd and h.code = o.code "
        "where h.kawn_sa = 'K') c "
        "join " +
            table +
            " m on m.grcd = c.grcd and m.code = c.code and m.yun <= ? and m.ilja <= ? "
            "and m.standard = c.standard" +
            condition + " group by m.grcd, m.code, m.standard",
        {monthStart, monthStart, date.left(4), date});
    // The group by yields one row per key, so each assignment fills a fresh entry.
    while (q.next())
        out[{q.text(0), q.text(1), q.text(2)}] = {
            Decimal::fromDouble(q.number(3), 3), won(q.number(4)),
            Decimal::fromDouble(q.number(5), 3), won(q.number(6))};
    return out;
}

const QStringList kColumns = {"order_num", "name",       "misu_hap",  "standard", "amount",
                              "tot_gumm3", "migumsu",    "chol_m3",   "jan_m3",   "delivery",
                              "ul_cholm3", "ul_cholhap", "ul_gumhap", "build",    "ground_tel"};

}  // namespace

report::ReportDocument governmentContractsReport(Database& db, const Session& session,
                                                 const QString& date, const QDateTime& printedAt,
                                                 bool sheet) {
    // Shipments come from r_mast with no extra filter; invoices come from tax_mast only where both
    // tax_ilja and tax_seq are non-empty.
    const QHash<Key, Sums> shipped = sumsOf(db, "r_mast", {}, date);
    const QHash<Key, Sums> invoiced =
        sumsOf(db, "tax_mast", " and m.tax_ilja <> '' and m.tax_seq <> ''", date);
    // One line per government site and standard, ordered by customer, site and standard. Each
    // carries the highest order number, the latest delivery date and the summed contracted amount.
    Query lines = db.query(
        "select h.grcd, h.code, h.name, h.build, h.ground_tel, o.standard, max(o.order_num), "
        "coalesce(sum(o.amount), 0), max(o.delivery) from r_hyunjang h "
        "join r_hyun_order o on o.grcd = h.grcd and o.code = h.code where h.kawn_sa = 'K' "
        "group by h.grcd, h.code, h.name, h.build, h.ground_tel, o.standard "
        "order by h.grcd, h.code, o.standard");
    report::Rows rows(kColumns);
    const Decimal zero{0, 3};
    while (lines.next()) {
        const Key key{lines.text(0), lines.text(1), lines.text(5)};
        // A key missing from either hash yields zero Sums, so a contract with no shipments or
        // invoices still gets its line.
        const Sums s = shipped.value(key), t = invoiced.value(key);
        const Decimal amount = Decimal::fromDouble(lines.number(7), 3);
        // Example: contracted 100, shipped 60 and invoiced 45 give open 15 and left 40. If
        // invoicing runs ahead of shipping, open is negative and is printed as 0.
        const Decimal open = s.m3 - t.m3;
        const Decimal left = amount - s.m3;
        // Drops lines with nothing shipped, nothing invoiced and no contracted quantity left.
        if (s.m3.isZero() && t.m3.isZero() && left.isZero()) continue;
        // Values follow kColumns order. The receivable is the shipped amount minus the invoiced
        // amount, and the delivery date keeps only its mm-dd part.
        rows.append({lines.text(6), lines.text(2), s.hap - t.hap, lines.text(5),
                     QVariant::fromValue(amount), QVariant::fromValue(t.m3),
                     QVariant::fromValue(open.units < 0 ? zero : open), QVariant::fromValue(s.m3),
                     QVariant::fromValue(left), lines.text(8).mid(5, 5),
                     QVariant::fromValue(s.monthM3), s.monthHap, t.monthHap, lines.text(3),
                     lines.text(4)});
    }

    report::Layout l;
    l.title = "매출채권현황";
    l.setLandscape();
    l.setMargins(5, 10, 5, 10);
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 16;
    // The title spans the body, with a 140 mm underline centred below it.
    h.text(0, 3, w, 10, "  매  출  채  권  현  황  (조달계약)  ").size(18).bold().center();
    h.line(w / 2 - 70, 12.5, w / 2 + 70, 12.5);

    report::Band& c = l.columnHeader;
    c.height = 12;
    c.line(0, 0, w, 0);
    // The month columns get a two-level heading: a caption above a rule at 6 mm, with their own
    // heads below it. The other heads sit midway in the 12 mm band.
    c.line(kMonthM3.x, 6, kMonthInvoiced.x + kMonthInvoiced.w, 6);
    c.line(0, 12, w, 12);
    c.text(kMonthM3.x, 0.5, kMonthInvoiced.x + kMonthInvoiced.w - kMonthM3.x, 5,
           "당월 출하, 검수 내역")
        .center()
        .bold();
    for (const Col& col : {kOrder, kName, kMisu, kStandard, kAmount, kInvoiced, kOpen, kShipped,
                           kLeft, kDelivery, kBuild, kTel})
        c.text(col.x, 3.5, col.w, 5, col.head).center().bold().size(8);
    for (const Col& col : {kMonthM3, kMonthHap, kMonthInvoiced})
        c.text(col.x, 6.5, col.w, 5, col.head).center().bold().size(8);

    report::Band& d = l.detail;
    d.height = kLine;
    const std::pair<Col, const char*> fields[] = {{kOrder, "order_num"},
                                                  {kName, "name"},
                                                  {kMisu, "misu_hap"},
                                                  {kStandard, "standard"},
                                                  {kAmount, "amount"},
                                                  {kInvoiced, "tot_gumm3"},
                                                  {kOpen, "migumsu"},
                                                  {kShipped, "chol_m3"},
                                                  {kLeft, "jan_m3"},
                                                  {kDelivery, "delivery"},
                                                  {kMonthM3, "ul_cholm3"},
                                                  {kMonthHap, "ul_cholhap"},
                                                  {kMonthInvoiced, "ul_gumhap"},
                                                  {kBuild, "build"},
                                                  {kTel, "ground_tel"}};
    const QStringList texts = {"order_num", "name", "standard", "delivery", "build", "ground_tel"};
    // Text fields print as they are. The nine numeric ones get a thousands mask, right alignment
    // and a report sum named after the field.
    for (const auto& [col, f] : fields) {
        const bool text = texts.contains(f);
        report::Item& item =
            d.field(col.x, 0.25, col.w, 5, f, text ? QString() : "#,###").size(8).titled(col.head);
        if (QString(f) == "standard" || QString(f) == "delivery")
            item.center();
        else if (!text)
            item.right();
        // The amount fields contain "hap" (misu_hap, ul_cholhap, ul_gumhap) and sum with 0
        // decimals; the quantity fields sum with 3.
        if (!text) l.sum(f, f, QString(f).contains("hap") ? 0 : 3);
    }

    report::Band& s = l.summary;
    s.height = kLine + 2;
    s.line(0, 0.5, w, 0.5);
    s.text(kName.x, 1.5, kName.w, 5, "미수금").bold().center();
    // One computed total per numeric field, reading the sum registered above under the same name.
    for (const auto& [col, f] : fields) {
        if (texts.contains(f)) continue;
        const QString name = f;
        s.computed(
             col.x, 1.5, col.w, 5,
             [name](const report::Context& x) { return QVariant::fromValue(x.sum(name)); }, "#,###")
            .right()
            .size(8);
    }
    report::Band& f = l.pageFooter;
    f.height = 8;
    f.text(w / 2 - 50, 2, 100, 5, session.cur_saup_name).bold().size(10).center();
    f.pageNumber(w - 30, 2, 30, 5, "페이지 : ").size(8);
    // An invalid time leaves the layout's own print time in place.
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, rows);
}

report::ReportDefinition governmentContractsDefinition() {
    return {"government-contracts",
            "--date YYYY-MM-DD (관급현황)",
            {"--date"},
            {},
            [](report::ReportRequest& r) {
                // The command line passes no print time, so the layout keeps its own.
                const QString date = report::dayOption(r);
                return governmentContractsReport(r.db, r.session, date, {}, r.wantSheet);
            }};
}

}  // namespace mixdesk
