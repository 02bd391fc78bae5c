/*
 * Produces the tax invoice on pre-printed two-copy paper, the transaction statement followed by
 * its summary by standard and price, and the two command-line report definitions for them.
 * invoicePaper draws the same values twice through copy, once with the upper copy's positions and
 * once with the lower's, into one detail band laid out over a single row. invoiceStatement lays
 * out one row per covered book row, then groups the same rows by standard and price into a second
 * layout whose pages are appended to the first. The invoice_print helpers split whole-won amounts
 * into the form's digit boxes.
 */
#include "tax/invoice_report.h"

#include "core/database.h"
#include "core/dates.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/formats.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

namespace invoice_print {

// Box i takes the character at digits.size() - count + i, so 12345 in 10 boxes gives five empty
// boxes and then 1, 2, 3, 4, 5; a number longer than count keeps only its last count characters.
QStringList boxes(qint64 amount, int count) {
    const QString digits = QString::number(amount);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const int from = digits.size() - count + i;
        out << (from >= 0 ? QString(digits.at(from)) : QString());
    }
    return out;
}

// For example, a supply of 12345 has 5 characters and gives 6.
int blankCount(qint64 supply) {
    return 11 - int(QString::number(supply).size());
}

}  // namespace invoice_print

namespace {

using report::Band;

// The whole-number format used for the line amounts and the total.
QString n0(double v) {
    return report::formatNumber(v, "%.0n");
}

// Positions in mm of one copy: the upper copy's tops, or the lower copy's.
struct Copy {
    // Set only on the lower copy, which left-aligns some texts and moves a few x positions.
    bool lower;
    // Each value is the top of one row of the form; receipt and claim are where the ellipse goes
    // to mark 영수 or 청구, and lines holds the tops of the four item rows.
    double book, serial, reg, name, address, business, date, remark, total;
    double receipt, claim;
    double lines[4];
};
constexpr Copy kUpper{false,
                      16.7,
                      24.3,
                      32.0,
                      41.0,
                      48.4,
                      56.6,
                      73.6,
                      70.9,
                      121.4,
                      117.2,
                      122.0,
                      {85.2, 93.1, 101.3, 109.0}};
// The lower copy's tops lie about 147 mm below the upper ones, e.g. book 164.0 against 16.7.
constexpr Copy kLower{true,
                      164.0,
                      171.4,
                      180.2,
                      187.6,
                      196.1,
                      204.5,
                      220.9,
                      217.8,
                      269.3,
                      264.8,
                      269.6,
                      {233.4, 240.2, 247.7, 255.9}};
constexpr double kH = 5;  // the height of a text

// Holds the invoice by reference, so a value of this type lives only within the invoicePaper call
// that made it.
struct PaperValues {
    const Invoice& inv;
    Buyer buyer;
    QString japum;
};

void copy(Band& b, const Copy& c, const PaperValues& v) {
    const Invoice& inv = v.inv;
    // The book number and the buyer's name are centred on the upper copy but left-aligned on the
    // lower one.
    auto centeredUpper = [&](report::Item& i) -> report::Item& {
        return c.lower ? i.left() : i.center();
    };
    centeredUpper(b.text(165.6, c.book, 7.7, kH, inv.kawn));
    centeredUpper(b.text(176.5, c.book, 7.7, kH, inv.ho));
    // The serial has the screen's 99-9999 form: chars 0–1, a printed dash, then chars 3–6, so
    // 12-3456 prints 12, -, 3456.
    b.text(163.8, c.serial, 7.7, kH, inv.seq.left(2));
    b.text(172.8, c.serial, 3, kH, "-");
    b.text(176.5, c.serial, 11.6, kH, inv.seq.mid(3, 4));

    // Ten boxes for the registration number: regChar skips indexes 3 and 6, the dashes of a
    // 123-45-67890 form, so the ten digits fill the ten boxes in order.
    const double regLeft[] = {111.7, 117.5, 123.6, 138.6, 144.5, 157.4, 163.5, 169.3, 175.4, 181.5};
    const int regChar[] = {0, 1, 2, 4, 5, 7, 8, 9, 10, 11};
    for (int i = 0; i < 10; ++i)
        b.text(regLeft[i], c.reg, 5.6, kH, v.buyer.saupja.mid(regChar[i], 1)).center().bold();
    centeredUpper(b.text(111.7, c.name, 48.9, kH, v.buyer.name));
    // The representative goes on the name row of the lower copy but at a fixed 41.5 mm on the
    // upper one.
    b.text(164.3, c.lower ? c.name : 41.5, 22.8, kH, v.buyer.daepyo).center();
    b.text(111.7, c.address, 72.0, kH, v.buyer.address);
    b.text(111.7, c.business, 43.4, kH, v.buyer.uptae);
    b.text(158.8, c.business, 28.0, kH, v.buyer.jongmok);

    // ilja is YYYY-MM-DD: mid(2, 2) is the two-digit year, mid(5, 2) the month and mid(8, 2) the
    // day.
    b.text(4.8, c.date, 9.8, kH, inv.ilja.mid(2, 2)).center();
    b.text(15.1, c.date, 6.3, kH, inv.ilja.mid(5, 2)).center();
    b.text(22.0, c.date, 6.3, kH, inv.ilja.mid(8, 2)).center();
    b.text(28.8, c.date, 7.7, kH, QString::number(invoice_print::blankCount(inv.hap_kum))).center();
    // Supply goes in 10 boxes 3.17 mm apart from 36.8, and VAT in 9 boxes from 68.3.
    const QStringList supply = invoice_print::boxes(inv.hap_kum, 10);
    for (int i = 0; i < 10; ++i) b.text(36.8 + i * 3.17, c.date, 2.6, kH, supply[i]).center();
    const QStringList vat = invoice_print::boxes(inv.hap_vatkum, 9);
    for (int i = 0; i < 9; ++i) b.text(68.3 + i * 3.17, c.date, 2.6, kH, vat[i]).center();
    b.text(98.2, c.remark, 91.0, kH, inv.bigo);

    for (int i = 0; i < 4; ++i) {
        const InvoiceLine& l = inv.lines[i];
        // A blank line prints nothing, but its row stays in place for the next line.
        if (l.blank()) continue;
        const double y = c.lines[i];
        // The month/day text is cut to 5 characters, the MM/DD of the screen's mask.
        b.text(c.lower ? 8.2 : 9.3, y, c.lower ? 10.3 : 9.5, kH, l.ul.left(5)).size(10);
        // The product text from enrol is put before every line's own product name.
        b.text(c.lower ? 22.8 : 22.2, y, 47.6, kH, v.japum + l.japum);
        // Figures, not captions: on the form's fixed boxes a wide one prints smaller.
        const auto figure = [&b, y](double x, double width, const QString& text) {
            // The text is captured by value because the closure runs when the layout is made.
            b.computed(x, y, width, kH, [text](const report::Context&) { return text; }).right();
        };
        figure(89.7, 14.8, report::formatNumber(l.m3.toDouble(), "%.2n"));
        figure(106.1, 20.4, n0(l.danga.toDouble()));
        figure(127.8, 25.4, n0(double(l.kum)));
        figure(153.5, 24.1, n0(double(l.vatkum)));
    }
    // The total box gets the invoice's supply plus VAT.
    b.text(c.lower ? 8.2 : 9.8, c.total, 28.0, kH, n0(double(inv.hap_kum + inv.hap_vatkum)))
        .right();
    // The ellipse circles the claim mark when inv.claim is set and the receipt mark otherwise.
    b.ellipse(160.6, inv.claim ? c.claim : c.receipt, 6.9, 4.2);
}

QString enrolText(Database& db, const QString& column) {
    // Column names of this fixed list only.
    return db.scalar("select " + column + " from enrol order by saup").toString();
}

// Looks up the year of --date with --kawn and --ho, then also requires the stored date to equal
// --date, so the same number on another day is refused; it throws rather than return empty, which
// is why callers dereference.
std::optional<Invoice> invoiceOf(Database& db, report::ReportRequest& r) {
    const auto book = BookKind(report::bookOption(r, {"tax", "union"}, {}));
    const QString date = report::dayOption(r);
    InvoiceService s(db, book);
    std::optional<Invoice> inv = s.find(date.left(4).toInt(), r.option("--kawn"), r.option("--ho"));
    if (!inv || inv->ilja != date)
        throw report::ReportOptionError(
            QString("no invoice %1-%2 on %3").arg(r.option("--kawn"), r.option("--ho"), date));
    return inv;
}

}  // namespace

report::ReportDocument invoicePaper(Database& db, const Invoice& inv, const Settings* settings) {
    report::Layout l;
    l.title = "세금계산서";
    l.setMargins(10, 10, 10, 10);
    // Without settings the layout gets no print offset.
    if (settings) l.applyPrintOffset(*settings, invoice_print::kForm);
    // One band holds both copies, tall enough to reach past the lower copy's last row at 269.6 mm.
    l.detail.height = 277;
    // The buyer always comes from the Tax book's service, whatever book the invoice belongs to.
    InvoiceService s(db, BookKind::Tax);
    const PaperValues v{inv, s.buyer(inv.grcd), enrolText(db, "japum")};
    copy(l.detail, kUpper, v);
    copy(l.detail, kLower, v);
    // A single row makes the detail band, and so the two copies, print exactly once.
    report::Rows rows({"one"});
    rows.append({1});
    return report::layOut(l, rows);
}

report::ReportDocument invoiceStatement(Database& db, Session& session, BookKind book,
                                        const Invoice& inv, const StatementBuyer& buyer) {
    // A remark that is blank after trimming means merged sites; the flag is written to the
    // session, and the label then reads 현장통합 instead of the remark.
    const bool merged = inv.bigo.trimmed().isEmpty();
    session.statement_site_column = merged;
    const QString siteLabel = "현장명 : " + (merged ? QString("현장통합") : inv.bigo);
    const std::vector<SalesRow> covered = InvoiceService(db, book).coveredRows(inv);

    QStringList supplier;
    // The six columns come in the order of heads below; without an enrol row the supplier side
    // prints six empty values.
    Query e = db.query(
        "select saupja, name, daepyo, address, jongmok, uptae from enrol "
        "order by saup");
    if (e.next())
        for (int i = 0; i < 6; ++i) supplier << e.text(i);
    else
        supplier = QStringList(6, QString());

    // The statement: one row per covered book row.
    report::Layout st;
    st.title = "거래명세서";
    Band& h = st.pageHeader;
    h.height = 62;
    h.text(0, 0, 190, 10, "거  래  명  세  서").size(18).bold().center();
    // The six header rows are 6 mm apart from y 19, so the last one starts at 49, above the site
    // label at 56.
    const char* heads[] = {"등록번호", "상    호", "대 표 자", "주    소", "종    목", "업    태"};
    const QString buyerValues[] = {buyer.saupja,  buyer.name,    buyer.daepyo,
                                   buyer.address, buyer.jongmok, buyer.uptae};
    h.text(0, 13, 90, 5, "[ 공 급 받 는 자 ]").bold();
    h.text(100, 13, 90, 5, "[ 공 급 자 ]").bold();
    for (int i = 0; i < 6; ++i) {
        h.text(0, 19 + i * 6, 20, 5, heads[i]);
        h.text(21, 19 + i * 6, 74, 5, buyerValues[i]);
        h.text(100, 19 + i * 6, 20, 5, heads[i]);
        h.text(121, 19 + i * 6, 69, 5, supplier.value(i));
    }
    h.text(0, 56, 190, 5, siteLabel).bold();
    Band& ch = st.columnHeader;
    ch.height = 7;
    struct Col {
        double x, w;
        const char* head;
        const char* field;
        const char* format;
    };
    // An empty format marks a text column, aligned left; a numeric format marks a figure, aligned
    // right.
    std::vector<Col> cols = {
        {0, 22, "일자", "ilja", ""},          {22, 30, "규격", "standard", ""},
        {52, 22, "종류", "kind", ""},         {74, 18, "수량", "m3", "#,##0.00"},
        {92, 20, "단가", "danga", "#,##0"},   {112, 26, "금액", "kum", "#,##0"},
        {138, 24, "세액", "vatkum", "#,##0"}, {162, 28, "합계", "hap", "#,##0"}};
    // The site name comes from the rows' name column, which is filled from code_name.
    if (merged) {
        // The site column takes the room of the kind.
        cols[2] = {52, 22, "현장명", "name", ""};
    }
    for (const Col& c : cols) ch.text(c.x, 1, c.w, 5, c.head).center().bold();
    ch.line(0, 6.5, 190, 6.5);
    Band& d = st.detail;
    d.height = 6;
    for (const Col& c : cols) {
        report::Item& i = d.field(c.x, 0.5, c.w, 5, c.field, c.format);
        if (QString(c.format).isEmpty())
            i.left();
        else
            i.right();
    }
    // The named running sums over the detail columns feed the summary cells below.
    st.sum("t_m3", "m3", 2);
    st.sum("t_kum", "kum", 0);
    st.sum("t_vat", "vatkum", 0);
    st.sum("t_hap", "hap", 0);
    Band& sum = st.summary;
    sum.height = 10;
    sum.line(0, 0.5, 190, 0.5);
    sum.text(0, 2, 40, 5, "합    계").bold();
    // The closure captures two string literals, which exist for the program's whole run.
    auto total = [](const char* name, const char* mask) {
        return [name, mask](const report::Context& x) {
            return report::formatNumber(x.sum(name), mask);
        };
    };
    sum.computed(74, 2, 18, 5, total("t_m3", "%.2n")).right();
    sum.computed(112, 2, 26, 5, total("t_kum", "%.0n")).right();
    sum.computed(138, 2, 24, 5, total("t_vat", "%.0n")).right();
    sum.computed(162, 2, 28, 5, total("t_hap", "%.0n")).right().bold();

    report::Rows rows({"ilja", "standard", "kind", "name", "m3", "danga", "kum", "vatkum", "hap"});
    for (const SalesRow& r : covered)
        rows.append({r.ilja, r.standard, r.kind, r.code_name, r.m3.toDouble(), r.danga.toDouble(),
                     double(r.kum), double(r.vatkum), double(r.hap)});
    report::ReportDocument doc = report::layOut(st, rows);

    // The summary by standard and price.
    report::Layout sm;
    sm.title = "규격별 집계";
    sm.pageHeader.height = 20;
    sm.pageHeader.text(0, 0, 190, 10, "규 격 별   집 계").size(16).bold().center();
    sm.pageHeader.text(0, 12, 190, 5, siteLabel);
    const std::vector<Col> scols = {
        {0, 40, "규격", "standard", ""},          {40, 26, "단가", "danga", "#,##0"},
        {66, 28, "수량", "sum_m3", "#,##0.00"},   {94, 32, "금액", "sum_kum", "#,##0"},
        {126, 30, "세액", "sum_vatkum", "#,##0"}, {156, 34, "합계", "sum_hap", "#,##0"}};
    sm.columnHeader.height = 7;
    for (const Col& c : scols) sm.columnHeader.text(c.x, 1, c.w, 5, c.head).center().bold();
    sm.columnHeader.line(0, 6.5, 190, 6.5);
    sm.detail.height = 6;
    for (const Col& c : scols) {
        report::Item& i = sm.detail.field(c.x, 0.5, c.w, 5, c.field, c.format);
        if (QString(c.format).isEmpty())
            i.left();
        else
            i.right();
    }
    // One group per pair of standard and price: m3 adds up as money::Exact, the won amounts as
    // qint64.
    struct Group {
        QString standard;
        money::Exact danga, m3;
        qint64 kum = 0, vat = 0, hap = 0;
    };
    std::vector<Group> groups;
    for (const SalesRow& r : covered) {
        // A linear search keeps groups in first-seen order until the sort, e.g. rows (A,100),
        // (B,50), (A,100) give two groups, with A summing the first and third rows.
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) {
            return x.standard == r.standard && x.danga == r.danga;
        });
        if (g == groups.end()) {
            groups.push_back({r.standard, r.danga, {}, 0, 0, 0});
            g = groups.end() - 1;
        }
        g->m3 = g->m3 + r.m3;
        g->kum += r.kum;
        g->vat += r.vatkum;
        g->hap += r.hap;
    }
    // Groups are ordered by standard, then by price within a standard.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.standard != b.standard ? a.standard < b.standard : a.danga < b.danga;
    });
    report::Rows srows({"standard", "danga", "sum_m3", "sum_kum", "sum_vatkum", "sum_hap"});
    for (const Group& g : groups)
        srows.append({g.standard, g.danga.toDouble(), g.m3.toDouble(), double(g.kum), double(g.vat),
                      double(g.hap)});
    // The summary's pages follow the statement's, and the joined document takes the title 명세서.
    doc.append(report::layOut(sm, srows));
    doc.title = "명세서";
    return doc;
}

std::vector<report::ReportDefinition> invoiceReportDefinitions() {
    // Both reports take the same four options and find the invoice the same way through invoiceOf.
    const QStringList options = {"--book", "--date", "--kawn", "--ho"};
    const QString usage = "--book tax|union --date YYYY-MM-DD --kawn K --ho H";
    return {
        {"invoice",
         usage + " (세금계산서, two copies)",
         options,
         {},
         [](report::ReportRequest& r) {
             const Invoice inv = *invoiceOf(r.db, r);
             return invoicePaper(r.db, inv, &r.settings);
         }},
        {"invoice-statement",
         usage + " (명세서)",
         options,
         {},
         [](report::ReportRequest& r) {
             Invoice inv = *invoiceOf(r.db, r);
             // The statement's buyer name is the invoice's grcd_name, the rest comes from the
             // customer record, and the book is the session's book_kind rather than --book.
             const Buyer b = InvoiceService(r.db, BookKind::Tax).buyer(inv.grcd);
             return invoiceStatement(
                 r.db, r.session, BookKind(r.session.book_kind), inv,
                 {b.saupja, inv.grcd_name, b.daepyo, b.address, b.uptae, b.jongmok});
         }},
    };
}

}  // namespace mixdesk
