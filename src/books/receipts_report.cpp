/*
 * Lays out the three receipt printouts: the daily sheet, the period list with day subtotals, and
 * the customer list with grey summary lines. Each one builds a report::Layout through the shared
 * helpers (header, detail, summary bands, footer), then finish() fills it with rows in kRowColumns
 * order. A Columns table per printout sets column placement. The totals under the lists are either
 * read by SQL in sumAmounts or added up from list rows, then handed to the layout as variables
 * named prefix plus field. receiptsReportDefinitions maps command-line options onto these
 * functions.
 */
#include "books/receipts_report.h"

#include "core/database.h"
#include "core/dates.h"
#include "core/iso.h"
#include "core/level_filter.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/formats.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

namespace {

using report::Decimal;

// Height in millimetres of each detail line and each totals line.
constexpr double kLine = 6;

// The printed columns, left to right; each printout uses some of them.
enum Column {
    // Each value indexes kSpecs and the Columns slots, so this order must match kSpecs entry for
    // entry.
    Day,
    Customer,
    Site,
    Cash,
    Bill,
    Discount,
    Received,
    BillNumber,
    Due,
    Bank,
    Memo,
    Salesperson
};
struct ColumnSpec {
    const char* field;
    const char* head;
    const char* mask;
};
// Each entry holds the field name in the printed rows, the heading, and the number mask; a null
// mask marks a text column.
constexpr ColumnSpec kSpecs[] = {{"ilja", "일자", nullptr},
                                 {"grcd_name", "거래처", nullptr},
                                 {"code_name", "현    장", nullptr},
                                 {"hyun", "현금", "#,##0"},
                                 {"au", "어음", "#,##0"},
                                 {"hal", "할인", "#,##0"},
                                 {"ipkum", "입금액", "#,##0"},
                                 {"card_num", "어음번호", nullptr},
                                 {"last_date", "만기일자", nullptr},
                                 {"bank", "은행명", nullptr},
                                 {"memo", "메모", nullptr},
                                 {"man_name", "담당자", nullptr}};

struct Col {
    double x = 0, w = 0;
};

// Column positions of one printout over the 277 mm of A4 landscape.
class Columns {
public:
    // Places the columns side by side in the order given, each one starting where the previous
    // ended; used() keeps that order for heads and fields. Example: {Customer 40, Site 44} puts
    // Site at x = 40.
    Columns(std::initializer_list<std::pair<Column, double>> widths) {
        double x = 0;
        for (const auto& [c, w] : widths) {
            cols_[c] = {x, w};
            used_.push_back(c);
            x += w;
        }
    }
    Col operator[](Column c) const { return cols_[c]; }
    const std::vector<Column>& used() const { return used_; }

private:
    // Slots for columns not listed stay at zero position and width; only the used() ones are
    // drawn.
    Col cols_[Salesperson + 1];
    std::vector<Column> used_;
};

// Each table adds up to 277 mm. The daily one has no day column, and the customer one has no
// salesperson.
const Columns kDailyColumns{{Customer, 40}, {Site, 44},     {Cash, 22},       {Bill, 22},
                            {Discount, 18}, {Received, 24}, {BillNumber, 20}, {Due, 20},
                            {Bank, 22},     {Memo, 27},     {Salesperson, 18}};
const Columns kPeriodColumns{{Day, 12},  {Customer, 36}, {Site, 40},     {Cash, 22},
                             {Bill, 22}, {Discount, 18}, {Received, 24}, {BillNumber, 20},
                             {Due, 20},  {Bank, 22},     {Memo, 25},     {Salesperson, 16}};
const Columns kCustomerColumns{{Day, 12},  {Customer, 38}, {Site, 44},     {Cash, 22},
                               {Bill, 22}, {Discount, 18}, {Received, 24}, {BillNumber, 20},
                               {Due, 20},  {Bank, 24},     {Memo, 33}};

// The four columns that carry totals, in the same order as the Amounts fields.
const Column kAmountColumns[] = {Cash, Bill, Discount, Received};

// Cash, bill, discount and 입금액 of a set of receipts.
struct Amounts {
    qint64 hyun = 0, au = 0, hal = 0, ipkum = 0;
    Amounts operator+(const Amounts& o) const {
        return {hyun + o.hyun, au + o.au, hal + o.hal, ipkum + o.ipkum};
    }
};

// The sums of a receipts table under `where`; 입금액 is `received` (an SQL sum expression).
Amounts sumAmounts(Database& db, const QString& table, const QString& received,
                   const QString& where, const QVariantList& params) {
    // `received` and `where` are spliced into the SQL text; values go through `params`.
    Query q = db.query(
        "select coalesce(sum(hyun), 0), coalesce(sum(au), 0), "
        "coalesce(sum(hal), 0), coalesce(sum(" +
            received + "), 0) from " + table + " where " + where,
        params);
    Amounts a;
    if (q.next()) {
        qint64* v[] = {&a.hyun, &a.au, &a.hal, &a.ipkum};
        // Each sum is rounded half to even to whole units; with no matching rows, coalesce gives
        // zero.
        for (int i = 0; i < 4; ++i) *v[i] = money::Exact::fromDouble(q.number(i)).roundHalfEven();
    }
    return a;
}

void setAmounts(report::Layout& l, const QString& prefix, const Amounts& a) {
    // Stores whole-unit Decimals (scale 0) under names such as p0_gov_hyun, which totalsLine reads
    // back.
    l.setVariable(prefix + "hyun", QVariant::fromValue(Decimal{a.hyun, 0}));
    l.setVariable(prefix + "au", QVariant::fromValue(Decimal{a.au, 0}));
    l.setVariable(prefix + "hal", QVariant::fromValue(Decimal{a.hal, 0}));
    l.setVariable(prefix + "ipkum", QVariant::fromValue(Decimal{a.ipkum, 0}));
}

// One line of totals: a label under the site column and the four amounts of variables
// prefix + field.
void totalsLine(report::Band& b, const Columns& cols, double y, const QString& label,
                const QString& prefix) {
    // The label goes in the site column; the amounts are right-aligned under their own heads with
    // the %.0n format.
    b.text(cols[Site].x, y, cols[Site].w, 5, label).bold();
    for (Column c : kAmountColumns)
        b.variable(cols[c].x, y, cols[c].w, 5, prefix + kSpecs[c].field, "%.0n").right();
}

// Title, the second header line, the period or date, the stamp and the column heads.
void header(report::Layout& l, const Session& session, const Columns& cols, const QString& title,
            const QString& secondLabel, const QString& secondText, const QImage& approval,
            report::ImageWhen when, bool productLine) {
    l.setLandscape();
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 30;
    h.text(0, 3, w, 10, title).size(18).bold().center();
    // The header band is 30 mm tall; with the product line, the period or date line moves from 17
    // mm to 23 mm.
    double y = 17;
    if (productLine) {
        h.text(0, y, 24, 5, "품      명 :");
        h.text(24, y, 80, 5, session.cur_japum);
        y += 6;
    }
    h.text(0, y, 24, 5, secondLabel);
    h.text(24, y, 120, 5, secondText);
    report::addApprovalPicture(l, approval, when);

    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    for (Column k : cols.used())
        c.text(cols[k].x, 1.5, cols[k].w, 5, kSpecs[k].head).center().bold();
}

void detail(report::Band& d, const Columns& cols) {
    d.height = kLine;
    for (Column k : cols.used()) {
        const ColumnSpec& s = kSpecs[k];
        // Amount fields take their mask and align right; text fields get an empty mask. The title
        // drops the spaces from the heading, so "현    장" becomes "현장".
        auto& item = d.field(cols[k].x, 0.5, cols[k].w, 5, s.field, s.mask ? s.mask : "");
        if (s.mask) item.right();
        item.titled(QString(s.head).remove(' '));
    }
}

void footer(report::Layout& l, Database& db, const Session& session) {
    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
}

report::ReportDocument finish(report::Layout& l, const report::Rows& rows,
                              const QDateTime& printedAt, bool sheet) {
    // An invalid time keeps the layout's own print time.
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, rows);
}

const QStringList kRowColumns = {"ilja", "grcd_name", "code_name", "hyun",      "au",
                                 "hal",  "ipkum",     "card_num",  "last_date", "bank",
                                 "memo", "man_name",  "summary"};

// List rows as printed rows; 입금액 is the five means (the income is not received). The
// customer report prints the list's 8-character bill numbers.
report::Rows toRows(const std::vector<ReceiptListRow>& list, int billNumberWidth = -1) {
    report::Rows rows(kRowColumns);
    rows.reserve(int(list.size()));
    // Discount is cost4, and 입금액 is received(). left(-1) returns the whole bill number, while
    // left(8) keeps its first eight characters. The summary flag travels along for the customer
    // printout's shading.
    for (const ReceiptListRow& r : list)
        rows.append({r.ilja, r.grcd_name, r.code_name, r.cost1, r.cost2, r.cost4, r.received(),
                     r.card_num.left(billNumberWidth), r.last_date, r.bank, r.memo, r.man_name,
                     r.summary});
    return rows;
}

}  // namespace

report::ReportDocument dailyReceiptsReport(Database& db, const Session& session, BookKind book,
                                           const QString& date, const QImage& approval,
                                           const QDateTime& printedAt, bool sheet) {
    const QString table = receiptsTable(book);
    // The level filter applies to the day's rows and to the private sums; the government sums
    // below do not use it.
    const SqlCondition level = levelCondition(session.login_level);
    // The daily sheet's 입금액 leaves the discount out.
    const QString received = "hyun + au + dea + gi";
    // Selects the rows of the one day, ordered by class, then customer name and slip number. The
    // sixth column is the SQL sum given in `received`.
    Query q = db.query("select grcd_name, code_name, hyun, au, hal, " + received +
                           ", card_num, last_date, bank, memo, man_name from " + table +
                           " where ilja = ?" + level.sql + " order by kawn_sa, grcd_name, jun",
                       QVariantList{date} + level.params);
    report::Rows rows(kRowColumns);
    while (q.next()) {
        // The day column stays empty, followed by two names, four amounts, five texts and the
        // summary flag: the 13 columns of kRowColumns.
        QVariantList v{QString()};
        for (int i = 0; i < 2; ++i) v << q.text(i);
        for (int i = 2; i < 6; ++i) v << money::Exact::fromDouble(q.number(i)).roundHalfEven();
        for (int i = 6; i < 11; ++i) v << q.text(i);
        v << false;
        rows.append(v);
    }

    report::Layout l;
    l.title = "입금일보";
    header(l, session, kDailyColumns, "[ 입   금   일   보 ]",
           "입  금  일 :", report::longDate(date), approval, report::ImageWhen::FirstPage, false);
    detail(l.detail, kDailyColumns);
    l.rowRule.every = 3;

    // Day, month to the day and year to the day; government (K) and private within the level.
    const QString periods[] = {"ilja = ?", "ilja >= ? and ilja <= ?", "ilja >= ? and ilja <= ?"};
    // The parameters for each period: the day itself, the first of its month to the day, and the
    // first of its year to the day.
    const QVariantList periodParams[] = {
        {date}, {date.left(7) + "-01", date}, {date.left(4) + "-01-01", date}};
    const char* blocks[] = {"[일  계]", "[월  계]", "[년  계]"};
    report::Band& s = l.summary;
    // Three blocks of three lines: 2 + 54 + 3 = 59 mm.
    s.height = 2 + 9 * kLine + 3;
    s.line(0, 0.5, l.bodyWidth(), 0.5);
    for (int p = 0; p < 3; ++p) {
        // Level R sees no government figures: those lines print 0.
        const Amounts gov = session.login_level == Session::kLevelR
                                ? Amounts{}
                                : sumAmounts(db, table, received, "kawn_sa = ? and " + periods[p],
                                             QVariantList{"K"} + periodParams[p]);
        // Private receipts are those whose class is not K, kept within the login level.
        const Amounts pri =
            sumAmounts(db, table, received, "kawn_sa <> ?" + level.sql + " and " + periods[p],
                       QVariantList{"K"} + level.params + periodParams[p]);
        // The prefixes p0_ to p2_ keep the three periods' variables apart.
        const QString key = QString("p%1_").arg(p);
        setAmounts(l, key + "gov_", gov);
        setAmounts(l, key + "pri_", pri);
        setAmounts(l, key + "all_", gov + pri);
        // Each block is 19.5 mm tall, so the blocks start at 2, 21.5 and 41 mm, and the last
        // totals line sits at 53 mm.
        const double y = 2 + p * (3 * kLine + 1.5);
        s.text(0, y, 30, 5, blocks[p]).bold();
        totalsLine(s, kDailyColumns, y, "[관  수]", key + "gov_");
        totalsLine(s, kDailyColumns, y + kLine, "[민  수]", key + "pri_");
        totalsLine(s, kDailyColumns, y + 2 * kLine, "[합  계]", key + "all_");
    }
    footer(l, db, session);
    return finish(l, rows, printedAt, sheet);
}

report::ReportDocument receiptsPeriodReport(Database& db, const Session& session,
                                            const ReceiptListRequest& r, const QImage& approval,
                                            const QDateTime& printedAt, bool sheet) {
    // The period printout always reads the list by date, whatever kind the request carries. These
    // plain rows feed both the detail lines and the class totals.
    ReceiptListRequest byDate = r;
    byDate.kind = ReceiptListKind::Period;
    const std::vector<ReceiptListRow> plain = receiptListRows(db, byDate);

    report::Layout l;
    l.title = "일자별 입금 현황";
    header(l, session, kPeriodColumns, "[일자별 입금 현황]",
           "기      간 :", r.from + " 부터 " + r.to + " 까지", approval,
           report::ImageWhen::FirstPage, true);
    detail(l.detail, kPeriodColumns);
    l.rowRule.every = 3;

    const double w = l.bodyWidth();
    // Rows are grouped by their mm-dd day; the query's date order keeps each day's rows together.
    l.addGroup("day", "ilja");
    // For each amount field, the d_ sum is registered on the day group and feeds 소계; the r_ sum
    // has no group and feeds 누계.
    for (Column c : kAmountColumns) {
        const QString f = kSpecs[c].field;
        l.sum("d_" + f, f, 0, "day");
        l.sum("r_" + f, f, 0);
    }
    report::Band& g = l.group("day")->footer;
    // Two lines under a dashed rule: 2 × 6 + 1 = 13 mm.
    g.height = 2 * kLine + 1;
    g.line(0, 0.3, w, 0.3).dash();
    const std::pair<const char*, const char*> sums[] = {{"[소   계]", "d_"}, {"[누   계]", "r_"}};
    for (int k = 0; k < 2; ++k) {
        const double y = 1 + k * kLine;
        g.text(kPeriodColumns[Site].x, y, kPeriodColumns[Site].w, 5, sums[k].first).bold();
        for (Column c : kAmountColumns) {
            const QString name = sums[k].second + QString(kSpecs[c].field);
            g.computed(
                 kPeriodColumns[c].x, y, kPeriodColumns[c].w, 5,
                 [name](const report::Context& x) { return QVariant::fromValue(x.sum(name)); },
                 "#,##0")
                .right();
        }
    }

    // Government receipts whatever the level; private ones within it, as listed. Only level R
    // lists no government receipt: those are read apart.
    Amounts gov, pri;
    // Rows with no class count toward neither total.
    for (const ReceiptListRow& x : plain) {
        if (!x.government && !x.privateSector) continue;
        Amounts& a = x.government ? gov : pri;
        // Adds the same four amounts as the printed columns: cash, bill, discount and the five
        // means.
        a = a + Amounts{x.cost1, x.cost2, x.cost4, x.received()};
    }
    // Under level R the list holds no government rows, so the government total is read for the
    // whole period with no level filter. Its received sum names the same five columns as
    // received().
    if (r.level == Session::kLevelR)
        gov = sumAmounts(db, receiptsTable(r.book), "hyun + au + gi + hal + dea",
                         "ilja >= ? and ilja <= ? and kawn_sa = ?", {r.from, r.to, "K"});
    setAmounts(l, "gov_", gov);
    setAmounts(l, "pri_", pri);
    setAmounts(l, "all_", gov + pri);
    report::Band& s = l.summary;
    s.height = 2 + 3 * kLine;
    s.line(0, 0.5, w, 0.5);
    totalsLine(s, kPeriodColumns, 2, "[관  수]", "gov_");
    totalsLine(s, kPeriodColumns, 2 + kLine, "[민  수]", "pri_");
    totalsLine(s, kPeriodColumns, 2 + 2 * kLine, "[합  계]", "all_");
    footer(l, db, session);
    return finish(l, toRows(plain), printedAt, sheet);
}

report::ReportDocument receiptsCustomerReport(Database& db, const Session& session,
                                              const ReceiptListRequest& r, const QImage& approval,
                                              const QDateTime& printedAt, bool sheet) {
    // Uses the customer arrangement's list with its summary lines, whatever kind the request
    // carries.
    ReceiptListRequest byCustomer = r;
    byCustomer.kind = ReceiptListKind::Customer;
    report::Layout l;
    l.title = "거래처별 입금 현황";
    header(l, session, kCustomerColumns, "[거래처별 입금 현황]",
           "기      간 :", r.from + " 부터 " + r.to + " 까지", approval,
           report::ImageWhen::EveryPage, true);
    // Summary lines print on grey: a grey picture under the line's texts.
    QImage grey(1, 1, QImage::Format_RGB32);
    // A single grey pixel, placed in the full box of a detail line.
    grey.fill(QColor(0xC8, 0xC8, 0xC8));
    // Added ahead of the detail fields and shown only on rows flagged as summary.
    l.detail.image(0, 0, l.bodyWidth(), kLine, grey).showIf([](const report::Context& x) {
        return x.field("summary").toBool();
    });
    detail(l.detail, kCustomerColumns);
    footer(l, db, session);
    // Bill numbers are cut to eight characters.
    return finish(l, toRows(buildReceiptList(db, byCustomer), 8), printedAt, sheet);
}

std::vector<report::ReportDefinition> receiptsReportDefinitions() {
    struct Common {
        BookKind book = BookKind::Sales;
        QString level;
    };
    // Converts the --book choice (sales or tax) to BookKind and applies --level to the session
    // before reading its login level.
    auto common = [](report::ReportRequest& rr) {
        Common c;
        c.book = BookKind(report::bookOption(rr, {"sales", "tax"}));
        report::applyLevelOption(rr);
        c.level = rr.session.login_level;
        return c;
    };
    // Shared by both lists: the period dates plus an optional site range.
    auto period = [common](report::ReportRequest& rr, ReceiptListKind kind) {
        const Common c = common(rr);
        ReceiptListRequest r;
        r.kind = kind;
        r.book = c.book;
        r.level = c.level;
        std::tie(r.from, r.to) = report::periodOptions(rr);
        const QString first = rr.option("--first-site"), last = rr.option("--last-site");
        if (!first.isEmpty() || !last.isEmpty()) {
            // Giving either site option requires both. Each must be seven characters, four for the
            // customer and then three for the site, as in A001001.
            if (first.size() != 7 || last.size() != 7)
                throw report::ReportOptionError(
                    "--first-site and --last-site take a customer code and a site code, "
                    "A001001");
            r.customerRange = true;
            r.fromCustomer = first.left(4);
            r.fromSite = first.mid(4);
            r.toCustomer = last.left(4);
            r.toSite = last.mid(4);
        }
        return r;
    };
    const QString tail = " [--book sales|tax] [--level P|Q|R]";
    return {
        {"daily-receipts",
         "--date YYYY-MM-DD" + tail + " (입금일보)",
         {"--date", "--book", "--level"},
         {},
         [common](report::ReportRequest& rr) {
             // The daily sheet reads --date; the stamp picture comes from the settings' picture
             // folder.
             const Common c = common(rr);
             const QString date = report::dayOption(rr);
             return dailyReceiptsReport(rr.db, rr.session, c.book, date,
                                        report::approvalPicture(rr.settings.pictureFolder()), {},
                                        rr.wantSheet);
         }},
        {"receipts-period",
         "--from D --to D" + tail + " (일자별 입금 현황)",
         {"--from", "--to", "--book", "--level"},
         {},
         [period](report::ReportRequest& rr) {
             const ReceiptListRequest r = period(rr, ReceiptListKind::Period);
             return receiptsPeriodReport(rr.db, rr.session, r,
                                         report::approvalPicture(rr.settings.pictureFolder()), {},
                                         rr.wantSheet);
         }},
        {"receipts-by-customer",
         "--from D --to D [--first-site GRCDSITE --last-site GRCDSITE]" + tail +
             " (거래처별 입금 현황)",
         {"--from", "--to", "--book", "--level", "--first-site", "--last-site"},
         {},
         [period](report::ReportRequest& rr) {
             const ReceiptListRequest r = period(rr, ReceiptListKind::Customer);
             return receiptsCustomerReport(rr.db, rr.session, r,
                                           report::approvalPicture(rr.settings.pictureFolder()), {},
                                           rr.wantSheet);
         }},
    };
}

}  // namespace mixdesk
