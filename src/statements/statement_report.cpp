/*
 * Lays out the customer statement documents. statementReport chooses a layout from the statement
 * kind and the paper, and fills it with rows from lineRows. For sales-only on anything but
 * pre-printed paper, it appends a second document of sums by standard. Shared helpers give every
 * layout the same header block, column-head style, named-sum items and switchable site column.
 * Sums are declared by name with l.sum and read back by name in computed items, so the two names
 * must match. statementDefinitions exposes three command-line reports that parse their options
 * with requestOf.
 */
#include "statements/statement_report.h"

#include "core/dates.h"
#include "core/iso.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk::statements {

namespace {

// A column's left edge and width, in the band's coordinates. The layouts place their columns edge
// to edge.
struct Col {
    double x, w;
};

// The height of one detail row. The summary bands add 2 to it for the rule above their totals.
constexpr double kLine = 5.5;
// The name of the switchable column. addHeads and the "name" fields join it, and finish shows or
// hides it from st.siteColumn.
const char* const kSiteColumn = "site";

// Won amounts are passed as doubles, the same kind of value as m3 and danga.
QVariant amount(qint64 v) {
    return QVariant(double(v));
}

// The column names here are the field names every layout binds to. On a receipt line the sales
// columns and mast_hap are null and ipkum_hap is set; on a sales line it is the other way round.
// hap, misu, name and the date are always filled. yunul is the 'yyyy-mm' prefix of ilja, which the
// ledger groups by month. Both "jaepum" and "kind" take l.jaepum, which the sales query fills from
// the book's kind column.
report::Rows lineRows(const CustomerStatement& st) {
    report::Rows rows({"ilja", "yunul", "remi_code", "jaepum", "kind", "standard", "m3", "danga",
                       "kum", "vatkum", "hap", "mast_hap", "ipkum_hap", "misu", "name"});
    rows.reserve(int(st.lines.size()));
    for (const StatementLine& l : st.lines) {
        // A null variant, so the bound field prints blank instead of 0.
        const QVariant none;
        rows.append({l.ilja, l.ilja.left(7), l.receipt ? none : QVariant(l.remi_code), l.jaepum,
                     l.jaepum, l.standard, l.receipt ? none : QVariant(l.m3),
                     l.receipt ? none : QVariant(l.danga), l.receipt ? none : amount(l.kum),
                     l.receipt ? none : amount(l.vatkum), amount(l.hap),
                     l.receipt ? none : amount(l.mast_hap), l.receipt ? amount(l.ipkum_hap) : none,
                     amount(l.misu), l.name});
    }
    return rows;
}

// Title, period and the supplier and buyer blocks; returns the y below them.
double addHeader(report::Band& h, double w, const QString& title, const CustomerStatement& st) {
    // For a whole-history request the period prints words instead of the placeholder dates that
    // wholeLedger sets.
    h.text(0, 2, w, 10, title).size(18).bold().center();
    const bool whole = st.request.wholeHistory;
    h.text(w - 70, 14, 25, 5, whole ? "처  음" : st.request.from).right();
    h.text(w - 44, 14, 10, 5, "부터");
    h.text(w - 33, 14, 23, 5, whole ? "  끝  " : st.request.to).right();
    h.text(w - 9, 14, 9, 5, "까지");
    // The two party boxes share the width with a gap of 6. For w = 190, half is 92 and the buyer
    // box runs from 98 to 190.
    const double half = (w - 6) / 2;
    const QString captions[] = {
        "사업자 :", "상   호 :", "대   표 :", "주   소 :", "업   태 :", "종   목 :"};
    const std::pair<double, const Party*> blocks[] = {{0, &st.supplier}, {half + 6, &st.buyer}};
    for (const auto& [x, p] : blocks) {
        const double top = 21;
        h.box(x, top, half, 40);
        // The box label is chosen by comparing the pointer with the supplier's address.
        h.text(x, top + 1, half, 5, p == &st.supplier ? "공  급  자" : "수  요  자")
            .bold()
            .center();
        const QString values[] = {p->saupja, p->name, p->daepyo, p->address, p->uptae, p->jongmok};
        for (int i = 0; i < 6; ++i) {
            // Six rows of 5.5 starting at top + 7. The last row starts at top + 34.5 and ends at
            // top + 39.5, inside the box's height of 40.
            h.text(x + 2, top + 7 + i * 5.5, 16, 5, captions[i]);
            h.text(x + 19, top + 7 + i * 5.5, half - 21, 5, values[i]);
        }
    }
    // Fixed at the box bottom (21 + 40 = 61) plus a gap of 3. It must change if the box geometry
    // changes.
    return 64;
}

// Column heads over the body; items of the site column join the switchable column.
void addHeads(report::Band& c, double w, const std::vector<std::pair<Col, QString>>& heads) {
    // Heads sit between rules at 0 and 8. ledgerLayout enlarges this band after the call.
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    for (const auto& [col, text] : heads) {
        report::Item& i = c.text(col.x, 1.5, col.w, 5, text).center().bold();
        // Any head starting with "현" becomes part of the switchable site column, whatever its
        // spacing.
        if (text.startsWith("현")) i.inColumn(kSiteColumn);
    }
}

// The item's value is read from the named layout sum at render time, so `name` must be declared
// with l.sum on the same layout.
report::Item& sumItem(report::Band& b, Col c, double y, const QString& name, const char* mask) {
    return b
        .computed(
            c.x, y, c.w, 5,
            [name](const report::Context& x) { return QVariant::fromValue(x.sum(name)); }, mask)
        .right();
}

// An invalid printedAt leaves the layout's own value in place; `sheet` becomes collectSheet.
void finish(report::Layout& l, const CustomerStatement& st, const QDateTime& printedAt,
            bool sheet) {
    l.setColumnVisible(kSiteColumn, st.siteColumn);
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
}

// Withheld statements print blank amounts rather than 0 원.
QString wonText(const CustomerStatement& st, qint64 v) {
    return st.withheld ? QString() : report::formatNumber(double(v), "#,##0") + " 원";
}

// Tqr_gare_f1: the statement with the previous balance and the amount claimed.
report::Layout withBalanceLayout(Database& db, const Session& session,
                                 const CustomerStatement& st) {
    // The previous balance and the total claimed go in the page header. The bottom total is the
    // mast_hap sum minus the ipkum_hap sum, not a sum of hap, because receipt rows also carry hap.
    // For example, a 110,000 sale and a 50,000 receipt total 60,000 here.
    report::Layout l;
    l.title = "거래명세서";
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    double y = addHeader(h, w, "[레 미 콘 거 래 명 세 서]", st);
    h.text(0, y, 30, 5, "전 일 미 수 :").bold();
    h.text(30, y, 50, 5, wonText(st, st.previous)).right();
    h.text(w - 90, y, 90, 5, "아래와 같이 청구 합니다.").right();
    h.text(0, y + 6, 30, 5, "합 계 금 액 :").bold();
    h.text(30, y + 6, 50, 5, wonText(st, st.closing)).right().bold();
    // Two header lines at y and y + 6, each 5 high, end at y + 11; the band adds 2 more.
    h.height = y + 13;

    // The columns are contiguous: each x is the previous x plus its width, and "name" ends at 190.
    constexpr Col kIlja{0, 20}, kJaepum{20, 20}, kStd{40, 20}, kM3{60, 17}, kDanga{77, 15},
        kKum{92, 22}, kVat{114, 18}, kHap{132, 23}, kName{155, 35};
    addHeads(l.columnHeader, w,
             {{kIlja, "일  자"},
              {kJaepum, "제품명"},
              {kStd, "규  격"},
              {kM3, "수  량"},
              {kDanga, "단  가"},
              {kKum, "금  액"},
              {kVat, "세  액"},
              {kHap, "합  계"},
              {kName, "현   장"}});
    report::Band& d = l.detail;
    d.height = kLine;
    d.field(kIlja.x, 0.25, kIlja.w, 5, "ilja");
    d.field(kJaepum.x, 0.25, kJaepum.w, 5, "jaepum");
    d.field(kStd.x, 0.25, kStd.w, 5, "standard");
    d.field(kM3.x, 0.25, kM3.w, 5, "m3", "#,##0.00").right();
    d.field(kDanga.x, 0.25, kDanga.w, 5, "danga", "#,##0").right();
    d.field(kKum.x, 0.25, kKum.w, 5, "kum", "#,##0").right();
    d.field(kVat.x, 0.25, kVat.w, 5, "vatkum", "#,##0").right();
    d.field(kHap.x, 0.25, kHap.w, 5, "hap", "#,##0").right();
    // The site name is inset by 1 from its column edge.
    d.field(kName.x + 1, 0.25, kName.w - 1, 5, "name").inColumn(kSiteColumn);
    l.rowRule.every = 3;
    l.rowRule.start = 0;

    l.sum("m3", "m3", 2);
    l.sum("kum", "kum", 0);
    l.sum("vatkum", "vatkum", 0);
    l.sum("mast_hap", "mast_hap", 0);
    l.sum("ipkum_hap", "ipkum_hap", 0);
    report::Band& s = l.summary;
    s.height = kLine + 2;
    s.line(0, 0.5, w, 0.5);
    s.text(kIlja.x, 1.5, kIlja.w + kJaepum.w, 5, "합    계").bold();
    sumItem(s, kM3, 1.5, "m3", "#,##0.00");
    sumItem(s, kKum, 1.5, "kum", "#,##0");
    sumItem(s, kVat, 1.5, "vatkum", "#,##0");
    s.computed(
         kHap.x, 1.5, kHap.w, 5,
         [](const report::Context& x) {
             return QVariant::fromValue(x.sum("mast_hap") - x.sum("ipkum_hap"));
         },
         "#,##0")
        .right();
    // The page footer carries the current business name and the ISO number looked up for the
    // session's document code.
    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    return l;
}

// Tqr_gare_f3: the ledger with its running balance, month and running totals, A4 landscape.
report::Layout ledgerLayout(Database& db, const Session& session, const CustomerStatement& st) {
    // Landscape with twelve contiguous columns ending at 212 + 65 = 277. The header band is the
    // header block's 64 plus 2.
    report::Layout l;
    l.title = "원장명세서";
    l.setLandscape();
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = addHeader(h, w, "[레 미 콘 원 장 명 세 서]", st) + 2;

    constexpr Col kIlja{0, 20}, kCode{20, 12}, kJaepum{32, 20}, kStd{52, 20}, kM3{72, 17},
        kDanga{89, 15}, kKum{104, 22}, kVat{126, 18}, kHap{144, 22}, kIpkum{166, 22},
        kMisu{188, 24}, kName{212, 65};
    addHeads(l.columnHeader, w,
             {{kIlja, "일  자"},
              {kCode, "코  드"},
              {kJaepum, "제 품 명"},
              {kStd, "규  격"},
              {kM3, "수  량"},
              {kDanga, "단  가"},
              {kKum, "금  액"},
              {kVat, "세  액"},
              {kHap, "합  계"},
              {kIpkum, "입금액"},
              {kMisu, "미수금"},
              {kName, "현  장"}});
    // The balance brought forward, under the heads of the first page.
    report::Band& c = l.columnHeader;
    // addHeads set the height to 8; adding one row makes room for the brought-forward line at 8.5.
    // showIf keeps those items to page 1.
    c.height = 8 + kLine;
    auto firstPage = [](const report::Context& x) { return x.page() == 1; };
    c.text(kJaepum.x, 8.5, 40, 5, "[이월미수]").bold().showIf(firstPage);
    // The previous balance is fixed text set when the layout is built, blank when withheld.
    c.text(kMisu.x, 8.5, kMisu.w, 5,
           st.withheld ? QString() : report::formatNumber(double(st.previous), "#,##0"))
        .right()
        .showIf(firstPage);

    report::Band& d = l.detail;
    d.height = kLine;
    d.field(kIlja.x, 0.25, kIlja.w, 5, "ilja");
    d.field(kCode.x, 0.25, kCode.w, 5, "remi_code");
    d.field(kJaepum.x, 0.25, kJaepum.w, 5, "jaepum");
    d.field(kStd.x, 0.25, kStd.w, 5, "standard");
    d.field(kM3.x, 0.25, kM3.w, 5, "m3", "#,##0.00").right();
    d.field(kDanga.x, 0.25, kDanga.w, 5, "danga", "#,##0").right();
    d.field(kKum.x, 0.25, kKum.w, 5, "kum", "#,##0").right();
    d.field(kVat.x, 0.25, kVat.w, 5, "vatkum", "#,##0").right();
    // The "합계" column binds mast_hap, so receipt rows stay blank there, while ipkum_hap fills the
    // next column.
    d.field(kHap.x, 0.25, kHap.w, 5, "mast_hap", "#,##0").right();
    d.field(kIpkum.x, 0.25, kIpkum.w, 5, "ipkum_hap", "#,##0").right();
    // misu is the running balance that buildStatement computed line by line.
    d.field(kMisu.x, 0.25, kMisu.w, 5, "misu", "#,##0").right();
    d.field(kName.x + 1, 0.25, kName.w - 1, 5, "name").inColumn(kSiteColumn);
    l.rowRule.every = 3;
    l.rowRule.start = 0;

    // Rows arrive ordered by date, so each change of yunul closes a month group.
    report::Group& g = l.addGroup("month", "yunul");
    const char* const sums[] = {"m3", "kum", "vatkum", "mast_hap", "ipkum_hap"};
    for (const char* f : sums) {
        // Each amount gets two sums: month_ is scoped to the "month" group, and all_ runs over the
        // whole report. This gives the month line and the running-total line.
        l.sum(QString("month_") + f, f, QString(f) == "m3" ? 2 : 0, "month");
        l.sum(QString("all_") + f, f, QString(f) == "m3" ? 2 : 0);
    }
    report::Band& f = g.footer;
    // Two lines of kLine plus 1 for the rule at 0.3.
    f.height = 2 * kLine + 1;
    f.line(0, 0.3, w, 0.3);
    const std::pair<Col, const char*> cols[] = {
        {kM3, "m3"}, {kKum, "kum"}, {kVat, "vatkum"}, {kHap, "mast_hap"}, {kIpkum, "ipkum_hap"}};
    const std::pair<QString, QString> lines[] = {{"[월      계]", "month_"},
                                                 {"[누      계]", "all_"}};
    for (int i = 0; i < 2; ++i) {
        const double y = 1 + i * kLine;
        f.text(kJaepum.x, y, 40, 5, lines[i].first).bold();
        for (const auto& [col, name] : cols)
            sumItem(f, col, y, lines[i].second + name, col.x == kM3.x ? "#,##0.00" : "#,##0");
        f.field(kMisu.x, y, kMisu.w, 5, "misu", "#,##0").right();
    }
    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    return l;
}

// Tqr_gare_f2: the sales of the period, A4 portrait with a 30 mm top margin, no page footer.
report::Layout salesLayout(const CustomerStatement& st) {
    // The header shows the site name and the closing total, which for sales-only is the sum of
    // hap. There is no previous balance.
    report::Layout l;
    l.title = "거래명세서";
    l.setMargins(10, 30, 10, 10);
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    const double y = addHeader(h, w, "[레 미 콘 거 래 명 세 서]", st);
    h.text(0, y, 120, 5, "현장명 : " + st.siteName);
    h.text(0, y + 6, 30, 5, "합 계 금 액 :").bold();
    h.text(30, y + 6, 50, 5, wonText(st, st.closing)).right().bold();
    h.height = y + 13;

    constexpr Col kIlja{0, 20}, kKind{20, 20}, kStd{40, 20}, kM3{60, 17}, kDanga{77, 15},
        kKum{92, 22}, kVat{114, 18}, kHap{132, 23}, kName{155, 35};
    addHeads(l.columnHeader, w,
             {{kIlja, "일  자"},
              {kKind, "제품명"},
              {kStd, "규  격"},
              {kM3, "수  량"},
              {kDanga, "단  가"},
              {kKum, "금  액"},
              {kVat, "세  액"},
              {kHap, "합  계"},
              {kName, "현   장"}});
    report::Band& d = l.detail;
    d.height = kLine;
    d.field(kIlja.x, 0.25, kIlja.w, 5, "ilja");
    d.field(kKind.x, 0.25, kKind.w, 5, "kind");
    d.field(kStd.x, 0.25, kStd.w, 5, "standard").center();
    d.field(kM3.x, 0.25, kM3.w, 5, "m3", "#,##0.00").right();
    d.field(kDanga.x, 0.25, kDanga.w, 5, "danga", "#,##0").right();
    d.field(kKum.x, 0.25, kKum.w, 5, "kum", "#,##0").right();
    d.field(kVat.x, 0.25, kVat.w, 5, "vatkum", "#,##0").right();
    d.field(kHap.x, 0.25, kHap.w, 5, "hap", "#,##0").right();
    d.field(kName.x + 1, 0.25, kName.w - 1, 5, "name").inColumn(kSiteColumn);
    l.rowRule.every = 3;
    l.rowRule.start = 0;
    // Sales-only rows carry no receipts, so the summary can sum hap directly.
    for (const char* f : {"kum", "vatkum", "hap"}) l.sum(f, f, 0);
    l.sum("m3", "m3", 2);
    report::Band& s = l.summary;
    s.height = kLine + 2;
    s.line(0, 0.5, w, 0.5);
    s.text(kIlja.x, 1.5, 40, 5, "합    계").bold();
    sumItem(s, kM3, 1.5, "m3", "#,##0.00");
    sumItem(s, kKum, 1.5, "kum", "#,##0");
    sumItem(s, kVat, 1.5, "vatkum", "#,##0");
    sumItem(s, kHap, 1.5, "hap", "#,##0");
    return l;
}

// Tqr_gare_f5: the sums by standard and unit price, with the supplier's bank account.
report::ReportDocument standardSummary(const Settings& settings, const CustomerStatement& st,
                                       const QDateTime& printedAt) {
    // Built as a separate document so statementReport can append it after the sales pages. Its
    // rows follow st.byStandard, which is ordered by standard and then unit price.
    report::Layout l;
    l.title = "규격별 집계";
    l.setMargins(10, 30, 10, 10);
    const double w = l.bodyWidth();
    constexpr Col kStd{0, 35}, kM3{35, 30}, kDanga{65, 25}, kKum{90, 35}, kVat{125, 30},
        kHap{155, 35};
    l.pageHeader.height = 10;
    l.pageHeader.text(0, 2, w, 6, "[ 규격별 집계 ] ").bold().size(12);
    addHeads(l.columnHeader, w,
             {{kStd, "규  격"},
              {kM3, "수  량"},
              {kDanga, "단  가"},
              {kKum, "금  액"},
              {kVat, "세  액"},
              {kHap, "합  계"}});
    report::Band& d = l.detail;
    d.height = kLine;
    d.field(kStd.x, 0.25, kStd.w, 5, "standard").center();
    d.field(kM3.x, 0.25, kM3.w, 5, "sum_m3", "#,##0.00").right();
    d.field(kDanga.x, 0.25, kDanga.w, 5, "danga", "#,##0").right();
    d.field(kKum.x, 0.25, kKum.w, 5, "sum_kum", "#,##0").right();
    d.field(kVat.x, 0.25, kVat.w, 5, "sum_vatkum", "#,##0").right();
    d.field(kHap.x, 0.25, kHap.w, 5, "sum_hap", "#,##0").right();
    l.pageFooter.height = 8;
    // The account text comes from the settings key print/bank_account.
    l.pageFooter.text(0, 1, w, 5, "※ 계좌번호 : " + settings.value("print/bank_account"));
    if (printedAt.isValid()) l.printedAt = printedAt;
    report::Rows rows({"standard", "danga", "sum_m3", "sum_kum", "sum_vatkum", "sum_hap"});
    for (const StandardSum& g : st.byStandard)
        rows.append({g.standard, g.danga, g.m3, amount(g.kum), amount(g.vatkum), amount(g.hap)});
    return report::layOut(l, rows);
}

// Tqr_gare_f4: the sales on the pre-printed statement paper, positions in mm of the paper.
report::Layout formLayout(const Settings& settings, const CustomerStatement& st,
                          const QString& printDate) {
    // The positions fit the pre-printed paper. applyPrintOffset shifts them by the settings stored
    // under "Tqr_gare_f4".
    report::Layout l;
    l.title = "거래명세서(용지)";
    l.applyPrintOffset(settings, "Tqr_gare_f4");
    report::Band& h = l.pageHeader;
    h.height = 74.6;
    auto at = [&h](double x, double y, double w, const QString& t) {
        h.text(x, y, w, 5, t).size(11);
    };
    // The date is cut by position, so printDate must be 'yyyy-mm-dd': characters 0-3 give the
    // year, 5-6 the month and 8-9 the day.
    at(113.8, 19.3, 10.8, printDate.left(4));
    at(132.3, 19.3, 6.6, printDate.mid(5, 2));
    at(143.7, 19.3, 7.1, printDate.mid(8, 2));
    at(89.4, 29.4, 61.6, st.buyer.saupja);
    at(89.4, 37.8, 27.0, st.buyer.name);
    at(127.5, 37.8, 23.5, st.buyer.daepyo);
    at(89.4, 46.3, 61.6, st.buyer.address);
    at(89.4, 54.8, 27.0, st.buyer.uptae);
    at(127.5, 54.8, 23.5, st.buyer.jongmok);

    report::Band& d = l.detail;
    d.height = 5.6;
    const char* const fields[] = {"ilja", "kind", "standard", "m3", "danga", "kum", "vatkum"};
    // These arrays line up with `fields` by index. Index 3 (m3) gets two decimals, later indexes
    // get whole numbers, and earlier ones get no mask. Index 3 and up align right.
    const double lefts[] = {1.1, 25.4, 40.5, 64.0, 85.7, 104.2, 128.9};
    const double widths[] = {21.4, 11.6, 21.4, 20.4, 17.2, 23.3, 21.7};
    for (int i = 0; i < 7; ++i) {
        report::Item& it = d.field(lefts[i], 0.3, widths[i], 5, fields[i],
                                   i == 3 ? "#,##0.00" : (i > 3 ? "#,##0" : ""));
        it.size(9);
        if (i >= 3) it.right();
    }
    // hap is summed even without a hap detail column, because the page footer prints it.
    for (const char* f : {"kum", "vatkum", "hap"}) l.sum(f, f, 0);
    l.sum("m3", "m3", 2);
    report::Band& s = l.summary;
    s.height = 5.6;
    sumItem(s, {lefts[3], widths[3]}, 0.3, "m3", "#,##0.00").size(9);
    // The end-of-list marker follows the quantity total on the summary line.
    s.text(lefts[4], 0.3, 80, 5, "==========  이 하 여 백 ==========").size(9);
    report::Band& f = l.pageFooter;
    f.height = 21.2;
    sumItem(f, {130.4, 20.4}, 1.1, "kum", "#,##0");
    sumItem(f, {130.4, 20.4}, 8.2, "vatkum", "#,##0");
    sumItem(f, {121.2, 29.9}, 15.1, "hap", "#,##0");
    return l;
}

// Both --customer and --site must be given; otherwise a ReportOptionError is thrown. "union" is
// accepted only when unionBook is set. wholeHistory stays false, so the header prints the given
// dates.
StatementRequest requestOf(report::ReportRequest& r, bool unionBook) {
    StatementRequest q;
    q.grcd = r.option("--customer");
    q.code = r.option("--site");
    if (q.grcd.isEmpty() || q.code.isEmpty())
        throw report::ReportOptionError("--customer and --site are required");
    std::tie(q.from, q.to) = report::periodOptions(r);
    q.bookKind = report::bookOption(
        r, unionBook ? QStringList{"sales", "tax", "union"} : QStringList{"sales", "tax"});
    q.siteColumn = r.flag("--site-column");
    // The level option is applied to the request here, before the statement is built.
    report::applyLevelOption(r);
    return q;
}

}  // namespace

report::ReportDocument statementReport(Database& db, const Session& session,
                                       const Settings& settings, const CustomerStatement& st,
                                       Paper paper, const QString& printDate,
                                       const QDateTime& printedAt, bool sheet) {
    report::Layout l;
    switch (st.kind) {
        case StatementKind::WithBalance:
            // The empty document makes StatementDialog::run skip output.
            if (paper == Paper::Form) return {};  // this statement has no pre-printed form
            l = withBalanceLayout(db, session, st);
            break;
        case StatementKind::Ledger:
            l = ledgerLayout(db, session, st);
            break;
        case StatementKind::SalesOnly:
            if (paper == Paper::Form) {
                // The form layout breaks out to the common finish below and gets no standards
                // summary.
                l = formLayout(settings, st, printDate);
                break;
            }
            // This branch finishes and returns its own document, so the finish after the switch
            // runs only for the other cases. Ledger ignores `paper` entirely.
            l = salesLayout(st);
            finish(l, st, printedAt, sheet);
            {
                report::ReportDocument doc = report::layOut(l, lineRows(st));
                doc.append(standardSummary(settings, st, printedAt));
                return doc;
            }
    }
    finish(l, st, printedAt, sheet);
    return report::layOut(l, lineRows(st));
}

// The request covers the whole history from the initial balances. Screen paper needs no print
// date.
report::ReportDocument ledgerReport(Database& db, const Session& session, const Settings& settings,
                                    const QString& grcd, const QString& code, bool siteColumn) {
    const CustomerStatement st =
        buildStatement(db, session, StatementKind::Ledger,
                       wholeLedger(session, grcd, code, session.book_kind, siteColumn));
    return statementReport(db, session, settings, st, Paper::Screen);
}

std::vector<report::ReportDefinition> statementDefinitions() {
    const QString usage =
        "--customer G --site C --from YYYY-MM-DD --to YYYY-MM-DD [--book sales|tax] "
        "[--level P|Q|R]";
    const QStringList options{"--customer", "--site", "--from", "--to", "--book", "--level"};
    // The union book is allowed only for the sales statement. The date printed on the form is
    // today's, and printedAt stays invalid, so each layout keeps its own value.
    auto make = [&](const QString& name, StatementKind kind, const QString& extraUsage,
                    QStringList flags) {
        return report::ReportDefinition{
            name, usage + extraUsage, options, flags, [kind](report::ReportRequest& r) {
                const StatementRequest q = requestOf(r, kind == StatementKind::SalesOnly);
                const CustomerStatement st = buildStatement(r.db, r.session, kind, q);
                const bool form = r.flag("--form");
                return statementReport(
                    r.db, r.session, r.settings, st, form ? Paper::Form : Paper::Blank,
                    QDate::currentDate().toString("yyyy-MM-dd"), {}, r.wantSheet);
            }};
    };
    return {
        make("statement", StatementKind::WithBalance, " [--site-column]", {"--site-column"}),
        make("sales-statement", StatementKind::SalesOnly, " [--book union] [--form]", {"--form"}),
        make("ledger-statement", StatementKind::Ledger, " [--site-column]", {"--site-column"})};
}

}  // namespace mixdesk::statements
