/*
 * Builds the four period printouts of the sales and receipts books and registers them as
 * command-line reports. Each builder first refuses any other book. It reads its rows: material
 * usage through `materialUsage`, the others by SQL over r_ipkum or r_mast for the period. It then
 * lays out a landscape page with `frame`, `columnHeads` and its Col tables (x and width in mm),
 * and declares named sums that footers print through `sumItem`. Layout and rows then go to
 * `report::layOut`. `periodReportDefinitions` maps each CLI name to its builder and the options it
 * accepts.
 */
#include "periods/period_reports.h"

#include "core/database.h"
#include "core/dates.h"
#include "core/iso.h"
#include "core/level_filter.h"
#include "core/session.h"
#include "core/settings.h"
#include "periods/material_usage.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

using report::Decimal;

namespace {

// One column: its left edge and width in mm, and its heading (empty for a column whose heading
// another one spans).
struct Col {
    double x, w;
    const char* head;
};
// The height of a detail line and of each total row.
constexpr double kLine = 5;

// These printouts read the sales and receipts books only; the other books have their own
// registers, so a request for one is refused rather than answered from the wrong table.
void requireSalesBook(const Session& session) {
    if (session.book_kind != 0)
        throw report::ReportOptionError("이 출력물은 판매 및 입금 장부만 출력합니다.");
}

// The framed page header shared by the four printouts: title, product name, the period.
report::Layout frame(const Session& session, const QString& title, const QString& periodLabel,
                     const PeriodReportRequest& r, double height = 30) {
    // The default height of 30 holds the title at y 3, the product line at y 17 and the period
    // line at y 23.
    report::Layout l;
    l.title = title;
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = height;
    h.frame = true;
    h.text(0, 3, w, 10, "[" + title + "]").size(18).bold().center();
    h.text(2, 17, 22, 5, "품      명 :");
    h.text(24, 17, 80, 5, session.cur_japum);
    h.text(2, 23, 22, 5, periodLabel);
    h.text(24, 23, 22, 5, r.from);
    h.text(46, 23, 10, 5, "부터");
    h.text(57, 23, 22, 5, r.to);
    h.text(79, 23, 10, 5, "까지");
    return l;
}

// An invalid `printedAt` leaves the layout's own value in place; the request documents that case
// as "now".
void finish(report::Layout& l, const PeriodReportRequest& r) {
    if (r.printedAt.isValid()) l.printedAt = r.printedAt;
    l.collectSheet = r.sheet;
}

// Ruled at the band's top and bottom. Headings are 5 high and centred: with the default height of
// 8 they sit at y 1.5.
void columnHeads(report::Layout& l, std::initializer_list<Col> cols, double height = 8) {
    report::Band& c = l.columnHeader;
    c.height = height;
    c.line(0, 0, l.bodyWidth(), 0);
    c.line(0, height, l.bodyWidth(), height);
    for (const Col& col : cols) c.text(col.x, height / 2 - 2.5, col.w, 5, col.head).center().bold();
}

// A sum declared on the layout, printed right-aligned.
void sumItem(report::Band& b, double x, double y, double w, const QString& name,
             const QString& mask) {
    // Reads the named sum at print time as a QVariant, so the mask formats it.
    b.computed(
         x, y, w, 5, [name](const report::Context& c) { return QVariant::fromValue(c.sum(name)); },
         mask)
        .right();
}

// K, S and L map to their classes; any other code, empty included, prints as 민수2.
QString className(const QString& kawnSa) {
    if (kawnSa == "K") return "관수1";
    if (kawnSa == "S") return "민수1";
    if (kawnSa == "L") return "관수2";
    return "민수2";
}

// --- material usage ------------------------------------------------------------------------

constexpr Col kUDay{0, 12, "일자"}, kUCode{12, 12, "코드"}, kUStandard{24, 26, "규격"},
    kUM3{50, 16, "수량"};
// Fourteen columns of 15 mm starting at 66, so the last one ends at 66 + 14 × 15 = 276.
constexpr double kUFirst = 66, kUWidth = 15;  // fourteen material columns

}  // namespace

report::ReportDocument materialUsageReport(Database& db, const Session& session,
                                           const PeriodReportRequest& r) {
    requireSalesBook(session);
    const auto lines = materialUsage(db, r.from, r.to, session.login_level);
    // The day's sums and the running sums through the day ride on the day's last line, which is
    // what its group footer sees; summed here once rather than as thirty aggregates per line.
    QStringList values = {"sm3"};
    // `values` holds sm3 and then one name per material: 15 names, with sm3 first so that index k
    // + 1 is material k.
    for (const char* m : kUsageMaterials) values << QString("s") + m;
    QStringList columns = {"ilja", "remi_code", "standard", "kind", "mix"};
    columns += values;
    // The row has 5 keys plus 15 values, plus 15 day_ and 15 all_ sums: 50 columns in all.
    for (const char* prefix : {"day_", "all_"})
        for (const QString& v : values) columns << prefix + v;
    report::Rows rows(columns);
    rows.reserve(int(lines.size()));
    const int n = int(values.size());
    // One accumulator per value, starting at zero: `day` for the current date, `all` running from
    // the first date.
    std::vector<Decimal> day(size_t(n), Decimal{0, kMaterialUsagePlaces}), all = day;
    for (size_t i = 0; i < lines.size(); ++i) {
        const MaterialUsageLine& line = lines[i];
        QVariantList v = {line.ilja, line.remiCode, line.standard, line.kind, line.hasMix};
        v.reserve(5 + 3 * n);
        // Quantities keep three places, the litre.
        const Decimal m3 = Decimal::fromExact(line.m3, 3);
        v << QVariant::fromValue(m3);
        day[0] += m3;
        // Without a mix the materials stay empty: printed blank, counted as 0.
        for (size_t k = 0; k < line.materials.size(); ++k) {
            if (!line.hasMix) {
                v << QVariant();
                continue;
            }
            const Decimal m = Decimal::fromExact(line.materials[k], kMaterialUsagePlaces);
            v << QVariant::fromValue(m);
            day[k + 1] += m;
        }
        // The last line of a date is either the final line or one followed by another date. Only
        // that row gets the day_ and all_ columns; the others end before them and leave those
        // fields empty. For lines dated A, A, B, row 2 carries A's sums and row 3 carries B's,
        // with `all` equal to A + B.
        if (i + 1 == lines.size() || lines[i + 1].ilja != line.ilja) {
            for (const Decimal& d : day) v << QVariant::fromValue(d);
            // `all` is added to before it is printed, so it runs through this date. `day` is reset
            // for the next one.
            for (int k = 0; k < n; ++k) {
                all[size_t(k)] += day[size_t(k)];
                day[size_t(k)] = Decimal{0, kMaterialUsagePlaces};
            }
            for (const Decimal& d : all) v << QVariant::fromValue(d);
        }
        rows.append(v);
    }

    report::Layout l = frame(session, "일자별 원재료 사용 현황", "판매일자 :", r);
    // Fourteen material columns of 15 mm: a period's running kilograms print a little smaller.
    l.smallestFigure = 6.5;
    const double w = l.bodyWidth();
    report::addApprovalPicture(l, r.approval, report::ImageWhen::FirstPage);

    // Column heads in two rows: the material blocks over their numbered columns.
    report::Band& c = l.columnHeader;
    c.height = 12;
    c.line(0, 0, w, 0);
    // A rule only across the material columns, splitting the block names from their numbers.
    c.line(kUFirst, 6, w, 6);
    c.line(0, 12, w, 12);
    for (const Col& col : {kUDay, kUCode, kUStandard, kUM3})
        c.text(col.x, 3.5, col.w, 5, col.head).center().bold();
    // The widths 3 + 2 + 4 + 2 + 3 = 14 match `kUsageMaterials`; the fourth gravel column is
    // sand_3.
    const std::pair<const char*, int> blocks[] = {
        {"시멘트", 3}, {"모   레", 2}, {"자   갈", 4}, {"물", 2}, {"혼화제", 3}};
    double x = kUFirst;
    // The blocks run cement 66–111, sand 111–141, gravel 141–201, water 201–231 and admixture
    // 231–276.
    for (const auto& [name, n] : blocks) {
        c.text(x, 0.5, n * kUWidth, 5, name).center().bold();
        for (int i = 1; i <= n; ++i)
            c.text(x + (i - 1) * kUWidth, 6.5, kUWidth, 5, QString::number(i)).center();
        x += n * kUWidth;
    }

    // The day group's footer prints from the day's last row, the one that carries the day_ and
    // all_ fields.
    report::Group& dayGroup = l.addGroup("day", "ilja");
    const QString mask = "#,##0.##";

    report::Band& d = l.detail;
    d.height = 4.5;
    const auto small = [](report::Item& i) -> report::Item& { return i.size(7); };
    small(d.computed(kUDay.x, 0.25, kUDay.w, 4, [](const report::Context& x) {
        // mid(5, 5) takes "mm-dd" out of "yyyy-mm-dd".
        return QVariant(x.text("ilja").mid(5, 5));
    })).center();
    small(d.field(kUCode.x, 0.25, kUCode.w, 4, "remi_code")).center();
    small(d.field(kUStandard.x, 0.25, kUStandard.w, 4, "standard"));
    small(d.field(kUM3.x, 0.25, kUM3.w, 4, "sm3", mask)).right();
    for (size_t i = 0; i < kUsageMaterials.size(); ++i)
        small(d.field(kUFirst + double(i) * kUWidth, 0.25, kUWidth, 4,
                      QString("s") + kUsageMaterials[i], mask))
            .right();
    // Shown only when `mix` is false. Those rows carry null materials, so the label over the first
    // three material columns stands on blank space.
    small(d.text(kUFirst, 0.25, 3 * kUWidth, 4, "배합없음"))
        .center()
        .bold()
        .showIf(
            [mix = QString("mix")](const report::Context& x) { return !x.field(mix).toBool(); });
    l.rowRule.every = 3;  // the header sets the counter to 1: rules under lines 2, 5, 8, ...

    // The day's sums and, under them, the sums from the first day through this one.
    report::Band& f = dayGroup.footer;
    // Two total rows of kLine plus 1.5 for the rule above them.
    f.height = 2 * kLine + 1.5;
    f.line(0, 0.3, w, 0.3);
    const std::pair<const char*, const char*> totals[] = {{"일   계", "day_"}, {"소   계", "all_"}};
    double y = 1;
    for (const auto& [label, prefix] : totals) {
        // The label spans from the code column to the end of the standard column, 12 to 50 mm.
        f.text(kUCode.x, y, kUStandard.x + kUStandard.w - kUCode.x, 4, label).bold().size(7);
        small(f.field(kUM3.x, y, kUM3.w, 4, prefix + values[0], mask)).right();
        // Index i of `values` is material i − 1, so it goes in material column i − 1; index 0
        // (sm3) went in the quantity column above.
        for (int i = 1; i < n; ++i)
            small(
                f.field(kUFirst + double(i - 1) * kUWidth, y, kUWidth, 4, prefix + values[i], mask))
                .right();
        y += kLine;
    }

    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    finish(l, r);
    return report::layOut(l, rows);
}

// --- bills received ------------------------------------------------------------------------

namespace {
constexpr Col kBDay{0, 20, "일자"}, kBGrcd{20, 10, "거래처"}, kBGrcdName{30, 40, ""},
    kBCode{70, 10, "현    장"}, kBCodeName{80, 40, ""}, kBMan{120, 20, "담당자"},
    kBAu{140, 25, "어음"}, kBCard{166, 30, "어음번호"}, kBLast{196, 20, "만기일자"},
    kBBank{216, 24, "은행명"}, kBMemo{240, 37, "메모"};
}

report::ReportDocument billsReceivedReport(Database& db, const Session& session,
                                           const PeriodReportRequest& r) {
    requireSalesBook(session);
    const SqlCondition level = levelCondition(session.login_level);
    QVariantList params{r.from, r.to};
    params += level.params;
    // `au <> 0` keeps only receipts with a bill amount. The data level's condition is appended
    // before the ordering.
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select au, grcd, code, code_name, card_num, last_date, bank, ilja, grcd_name, "
        "man_name, memo from r_ipkum where ilja >= ? and ilja <= ? and au <> 0" +
            level.sql + " order by ilja, kawn_sa, grcd_name, jun",
        params);

    report::Layout l = frame(session, "어음 입금 현황", "입금기간 : ", r);
    const double w = l.bodyWidth();
    report::addApprovalPicture(l, r.approval, report::ImageWhen::FirstPage);
    columnHeads(l, {kBDay, kBGrcd, kBCode, kBMan, kBAu, kBCard, kBLast, kBBank, kBMemo});
    // `columnHeads` adds its two rules first and then the headings in list order. Item 3 is 거래처
    // and item 4 is 현장, each widened over its name column: 10 + 40 = 50 mm.
    l.columnHeader.items[2 + 1].rect.setWidth(kBGrcd.w +
                                              kBGrcdName.w);  // 거래처 over code and name
    l.columnHeader.items[2 + 2].rect.setWidth(kBCode.w + kBCodeName.w);

    report::Band& d = l.detail;
    d.height = kLine;
    // Bold 8-point fields, 4.5 high. The pointer is returned so a call can chain the alignment.
    const auto field = [&d](const Col& c, const QString& name, const QString& mask = {}) {
        return &d.field(c.x, 0.25, c.w, 4.5, name, mask).bold().size(8);
    };
    field(kBDay, "ilja")->center();
    field(kBGrcd, "grcd")->titled("거래처코드");
    field(kBGrcdName, "grcd_name");
    field(kBCode, "code")->titled("현장코드");
    field(kBCodeName, "code_name");
    field(kBMan, "man_name");
    field(kBAu, "au", "#,##0")->right();
    field(kBCard, "card_num");
    field(kBLast, "last_date")->center();
    field(kBBank, "bank");
    field(kBMemo, "memo");
    l.rowRule.every = 3;

    // One unscoped sum with 0 places, printed in the summary under the 어음 column.
    l.sum("au", "au", 0);
    report::Band& s = l.summary;
    s.height = kLine + 2;
    s.line(0, 0.5, w, 0.5);
    s.text(kBGrcdName.x, 1.5, kBGrcdName.w, 5, "[합계]").bold();
    sumItem(s, kBAu.x, 1.5, kBAu.w, "au", "#,##0");

    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    finish(l, r);
    return report::layOut(l, rows);
}

// --- receipts by salesperson ---------------------------------------------------------------

namespace {
constexpr Col kRDay{0, 12, "일자"}, kRCustomer{12, 34, "거래처"}, kRSite{46, 34, "현    장"},
    kRHyun{80, 22, "현금"}, kRAu{102, 22, "어음"}, kRGi{124, 20, "기타"}, kRHal{144, 18, "할인"},
    kRDea{162, 20, "대체"}, kRLee{182, 18, "이익"}, kRPaid{200, 24, "입금액"},
    kRCard{224, 22, "어음번호"}, kRLast{246, 16, "만기일자"}, kRBank{262, 15, "은행명"};
const char* const kReceiptMeans[] = {"hyun", "au", "gi", "hal", "dea", "lee"};
constexpr Col kRMeansCols[] = {kRHyun, kRAu, kRGi, kRHal, kRDea, kRLee};
}  // namespace

report::ReportDocument receiptsBySalespersonReport(Database& db, const Session& session,
                                                   const PeriodReportRequest& r) {
    requireSalesBook(session);
    // Every salesperson's receipts regardless of the data level, as the office has it.
    QString sql =
        "select ilja, jun, man_code, man_name, grcd_name, code_name, hyun, au, gi, hal, dea, "
        "lee, coalesce(hyun, 0) + coalesce(au, 0) + coalesce(gi, 0) + coalesce(hal, 0) + "
        "coalesce(dea, 0) as paid, card_num, last_date, bank from r_ipkum "
        "where ilja >= ? and ilja <= ?";
    QVariantList params{r.from, r.to};
    // An empty code lists every salesperson; otherwise only rows whose man_code matches.
    if (!r.code.isEmpty()) {
        sql += " and man_code = ?";
        params << r.code;
    }
    // Ordered by man_code first, so each salesperson's receipts form one group.
    const report::Rows rows =
        report::Rows::fromQuery(db, sql + " order by man_code, ilja, jun", params);

    report::Layout l = frame(session, "담당자별 입금 현황", "판매기간 : ", r);
    const double w = l.bodyWidth();
    // The page header names the salesperson of the first line below it.
    l.pageHeader.text(120, 17, 22, 5, "담 당 자 :");
    l.pageHeader.field(142, 17, 60, 5, "man_name");
    // The picture prints on the first page of each salesperson, since each group starts its own
    // pages.
    report::addApprovalPicture(l, r.approval, report::ImageWhen::FirstPageOfGroup);
    columnHeads(l, {kRDay, kRCustomer, kRSite, kRHyun, kRAu, kRGi, kRHal, kRDea, kRLee, kRPaid,
                    kRCard, kRLast, kRBank});

    report::Group& man = l.addGroup("man", "man_code");
    man.newPageAfter = true;
    // The receipt total leaves 이익 out.
    for (const char* f : {"hyun", "au", "gi", "hal", "dea", "lee", "paid"}) {
        // Each field gets two sums: "man." scoped to the salesperson group and "all." over every
        // row.
        l.sum(QString("man.") + f, f, 0, "man");
        l.sum(QString("all.") + f, f, 0);
    }

    report::Band& d = l.detail;
    d.height = kLine;
    const auto bold = [](report::Item& i) -> report::Item& { return i.bold().size(8); };
    // mid(5, 5) takes "mm-dd" out of "yyyy-mm-dd".
    bold(d.computed(kRDay.x, 0.25, kRDay.w, 4.5, [](const report::Context& x) {
        return QVariant(x.text("ilja").mid(5, 5));
    })).center();
    bold(d.field(kRCustomer.x, 0.25, kRCustomer.w, 4.5, "grcd_name"));
    bold(d.field(kRSite.x, 0.25, kRSite.w, 4.5, "code_name"));
    for (size_t i = 0; i < std::size(kReceiptMeans); ++i)
        bold(d.field(kRMeansCols[i].x, 0.25, kRMeansCols[i].w, 4.5, kReceiptMeans[i], "#,##0"))
            .right();
    bold(d.field(kRPaid.x, 0.25, kRPaid.w, 4.5, "paid", "#,##0")).right();
    bold(d.field(kRCard.x, 0.25, kRCard.w, 4.5, "card_num"));
    // The later size(7) overrides the 8 that `bold` set.
    bold(d.field(kRLast.x, 0.25, kRLast.w, 4.5, "last_date")).size(7).center();
    bold(d.field(kRBank.x, 0.25, kRBank.w, 4.5, "bank"));
    l.rowRule.every = 3;
    l.rowRule.dashed = true;

    // The same rule, label and sums serve the salesperson footer and the summary; only the name
    // prefix differs.
    const auto totals = [&](report::Band& b, const QString& prefix) {
        b.height = kLine + 2;
        b.line(0, 0.5, w, 0.5);
        b.text(kRCustomer.x, 1.5, kRCustomer.w, 5, "[합  계]").bold();
        for (size_t i = 0; i < std::size(kReceiptMeans); ++i)
            sumItem(b, kRMeansCols[i].x, 1.5, kRMeansCols[i].w, prefix + kReceiptMeans[i], "#,##0");
        sumItem(b, kRPaid.x, 1.5, kRPaid.w, prefix + "paid", "#,##0");
    };
    totals(man.footer, "man.");
    totals(l.summary, "all.");

    // No ISO number on this one.
    report::addCommonPageFooter(l, {session.cur_saup_name, {}});
    finish(l, r);
    return report::layOut(l, rows);
}

// --- sales by standard ---------------------------------------------------------------------

namespace {
constexpr Col kSStandard{0, 40, "규   격"}, kSKind{40, 30, ""}, kSClass{70, 20, "관/민"},
    kSM3{90, 35, "판 매 량"}, kSDanga{125, 30, "단   가"}, kSKum{155, 40, "금액"},
    kSVatkum{195, 40, "세액"}, kSHap{235, 42, "합계"};
}

report::ReportDocument salesByStandardReport(Database& db, const Session& session,
                                             const PeriodReportRequest& r) {
    requireSalesBook(session);
    const SqlCondition level = levelCondition(session.login_level);
    // `count(danga)` counts the lines with a price, which is the divisor of the average below.
    QString sql =
        "select standard, kind, kawn_sa, coalesce(sum(danga), 0), count(danga), "
        "coalesce(sum(m3), 0), coalesce(sum(kum), 0), coalesce(sum(vatkum), 0), "
        "coalesce(sum(hap), 0) from r_mast where ilja >= ? and ilja <= ?";
    QVariantList params{r.from, r.to};
    if (!r.code.isEmpty()) {
        sql += " and remi_code = ?";
        params << r.code;
    }
    // The level parameters follow the product code because `level.sql` is appended after the code
    // clause.
    params += level.params;
    Query q = db.query(
        sql + level.sql + " group by standard, kind, kawn_sa order by standard, kind, kawn_sa",
        params);
    report::Rows rows(
        {"standard", "kind", "kawn_sa", "s_danga", "s_m3", "s_kum", "s_vatkum", "s_hap"});
    while (q.next()) {
        // The plain average of the lines' prices, not weighted by quantity.
        QVariant average;
        // With no priced lines the average stays null and prints blank. Otherwise, for example,
        // prices of 70000 and 80000 give 150000 / 2 = 75000, whatever the quantities.
        if (q.number(4) > 0)
            average = QVariant::fromValue(Decimal::fromExact(
                money::Exact::fromDouble(q.number(3)).dividedBy(qint64(q.number(4))).value(), 4));
        // Quantities keep three places; amounts keep none.
        rows.append({q.text(0), q.text(1), q.text(2), average,
                     QVariant::fromValue(Decimal::fromDouble(q.number(5), 3)),
                     QVariant::fromValue(Decimal::fromDouble(q.number(6), 0)),
                     QVariant::fromValue(Decimal::fromDouble(q.number(7), 0)),
                     QVariant::fromValue(Decimal::fromDouble(q.number(8), 0))});
    }

    report::Layout l = frame(session, "규격별 판매 현황", "판매기간 : ", r);
    const double w = l.bodyWidth();
    report::addApprovalPicture(l, r.approval, report::ImageWhen::EveryPage);
    // kSKind has no heading, so it is left out; kind prints under the empty space beside 규격.
    columnHeads(l, {kSStandard, kSClass, kSM3, kSDanga, kSKum, kSVatkum, kSHap});

    report::Group& standard = l.addGroup("standard", "standard");
    const std::pair<const char*, const char*> sums[] = {
        {"s_m3", "#,##0.00"}, {"s_kum", "#,##0"}, {"s_vatkum", "#,##0"}, {"s_hap", "#,##0"}};
    for (const auto& [f, mask] : sums) {
        // The quantity sums keep three places and the money sums none.
        l.sum(QString("std.") + f, f, QString(f) == "s_m3" ? 3 : 0, "standard");
        l.sum(QString("all.") + f, f, QString(f) == "s_m3" ? 3 : 0);
    }

    report::Band& d = l.detail;
    d.height = kLine;
    d.field(kSStandard.x, 0.25, kSStandard.w, 4.5, "standard");
    d.field(kSKind.x, 0.25, kSKind.w, 4.5, "kind");
    d.computed(kSClass.x, 0.25, kSClass.w, 4.5, [](const report::Context& x) {
         return QVariant(className(x.text("kawn_sa")));
     }).center();
    d.field(kSM3.x, 0.25, kSM3.w, 4.5, "s_m3", "#,##0.00").right();
    d.field(kSDanga.x, 0.25, kSDanga.w, 4.5, "s_danga", "#,##0").right();
    d.field(kSKum.x, 0.25, kSKum.w, 4.5, "s_kum", "#,##0").right();
    d.field(kSVatkum.x, 0.25, kSVatkum.w, 4.5, "s_vatkum", "#,##0").right();
    d.field(kSHap.x, 0.25, kSHap.w, 4.5, "s_hap", "#,##0").right();

    // The label spans the standard and kind columns, 40 + 30 = 70 mm.
    const auto totals = [&](report::Band& b, const QString& label, const QString& prefix) {
        b.height = kLine + 2;
        b.line(0, 0.5, w, 0.5);
        b.text(kSStandard.x, 1.5, kSStandard.w + kSKind.w, 5, label).bold();
        // In the same order as `sums`, so sum i prints in column i.
        const Col cols[] = {kSM3, kSKum, kSVatkum, kSHap};
        for (size_t i = 0; i < std::size(sums); ++i)
            sumItem(b, cols[i].x, 1.5, cols[i].w, prefix + sums[i].first, sums[i].second);
    };
    totals(standard.footer, "[합    계]", "std.");
    totals(l.summary, "[총    합    계]", "all.");

    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    finish(l, r);
    return report::layOut(l, rows);
}

// --- the CLI names -------------------------------------------------------------------------

std::vector<report::ReportDefinition> periodReportDefinitions() {
    using Build = report::ReportDocument (*)(Database&, const Session&, const PeriodReportRequest&);
    struct Entry {
        const char* name;
        const char* caption;
        const char* codeOption;  // the extra code row, or null
        bool level;              // filtered by the data level
        Build build;
    };
    const Entry reports[] = {
        {"material-usage", "원재료사용현황", nullptr, true, &materialUsageReport},
        {"bills-received", "기간별 어음 입금", nullptr, true, &billsReceivedReport},
        {"receipts-by-salesperson", "담당자별 입금현황", "--salesperson", false,
         &receiptsBySalespersonReport},
        {"sales-by-standard", "규격별 출력", "--product", true, &salesByStandardReport}};
    std::vector<report::ReportDefinition> out;
    for (const Entry& e : reports) {
        // Every report takes --from and --to. The data level and code options are added per entry,
        // and the usage text is built to match.
        QStringList options = {"--from", "--to"};
        QString usage = "--from YYYY-MM-DD --to YYYY-MM-DD";
        if (e.level) {
            options << "--level";
            usage += " [--level P|Q|R]";
        }
        if (e.codeOption) {
            options << e.codeOption;
            usage += QString(" [%1 CODE]").arg(e.codeOption);
        }
        // For a report without a code option the code passed on stays empty, which its builder
        // reads as all.
        const QString codeOption = e.codeOption ? e.codeOption : "";
        out.push_back({e.name,
                       usage + QString(" (%1)").arg(e.caption),
                       options,
                       {},
                       [build = e.build, codeOption, level = e.level](report::ReportRequest& r) {
                           const auto [from, to] = report::periodOptions(r);
                           // Only the level-filtered reports take --level; receipts by salesperson
                           // ignores the data level.
                           if (level) report::applyLevelOption(r);
                           // `printedAt` is left invalid, so the layout keeps its own value;
                           // `wantSheet` sets `sheet`.
                           return build(r.db, r.session,
                                        {from,
                                         to,
                                         codeOption.isEmpty() ? QString() : r.option(codeOption),
                                         report::approvalPicture(r.settings.pictureFolder()),
                                         {},
                                         r.wantSheet});
                       }});
    }
    return out;
}

}  // namespace mixdesk
