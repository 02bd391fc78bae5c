/*
 * Builds the printed tax registers: a per-customer invoice summary, the list of rows grouped under
 * each issued invoice, a per-standard summary and a sales register of invoiced rows, and the
 * issued and unissued registers of the sales book. Each report function queries its rows, fills a
 * report::Layout with a page header, groups, declared sums and a detail band, then hands it to
 * finish(), which applies the print time and sheet choice and lays it out. The Union book reads
 * the jo_ tables, and any other book reads tax and tax_mast. taxRegisterDefinitions turns the six
 * reports into command-line reports, parsing the period, book and level options into a
 * TaxRegisterPeriod before calling the matching function.
 */
#include "tax/tax_register_report.h"

#include <cmath>

#include "core/database.h"
#include "core/dates.h"
#include "core/iso.h"
#include "core/level_filter.h"
#include "core/money.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/formats.h"
#include "report/frame.h"
#include "report/rows.h"
#include "tax/etax_invoices.h"

namespace mixdesk {

namespace {

using report::Band;
using report::Context;

// Table of issued invoices for the chosen book; every book other than Union falls to the tax
// table.
QString invoiceTable(BookKind book) {
    return book == BookKind::Union ? "jo_tax" : "tax";
}

// Table of book rows that carry the invoice marks tax_ilja and tax_seq, chosen by the same rule as
// invoiceTable.
QString markedBook(BookKind book) {
    return book == BookKind::Union ? "jo_mast" : "tax_mast";
}

QString fromTo(const TaxRegisterPeriod& p) {
    return p.from + " 부터  " + p.to + " 까지";
}

// Title, the period lines, the optional approval picture (first page only) and the column
// captions between rules; `framed` boxes the whole header.
void pageHeader(report::Layout& l, const QString& title, const QStringList& lines,
                std::initializer_list<report::ColumnCaption> columns, bool framed) {
    // The layout title is trimmed, but the band prints the untrimmed title, so any padding spaces
    // stay on the page.
    l.title = title.trimmed();
    Band& h = l.pageHeader;
    const double w = l.bodyWidth();
    h.frame = framed;
    // Grows by 6 per period line. With two lines the height is 36, the lines print at 14 and 20,
    // and the captions fill the last 8 units, from 28 to 36.
    h.height = 24 + 6 * lines.size();
    h.text(0, 2, w, 9, title).bold().size(16).center();
    for (int i = 0; i < lines.size(); ++i) h.text(3, 14 + 6 * i, 150, 5, lines.at(i));
    report::addColumnCaptions(h, w, h.height - 8, h.height, columns);
}

// The approval picture prints on the first page only, and the footer carries the site name and the
// document's ISO number.
void frameOf(report::Layout& l, Database& db, const Session& s, const TaxRegisterPeriod& p) {
    report::addApprovalPicture(l, report::approvalPicture(p.pictureFolder),
                               report::ImageWhen::FirstPage);
    report::addCommonPageFooter(l, {s.cur_saup_name, iso_number(db, s.iso_doc_code)});
}

// A declared sum printed through a mask.
void sumAt(Band& b, double x, double y, double w, const QString& name, const QString& mask) {
    // Name and mask are captured by value so the lambda outlives this call; the sum is read when
    // the band prints, not when it is declared.
    b.computed(x, y, w, 5, [name, mask](const Context& c) {
         return report::formatNumber(c.sum(name), mask);
     }).right();
}

// The key of a record, joined from `fields`.
QString keyAt(const Context& c, int record, const QStringList& fields) {
    QString k;
    // A unit separator follows each field, so ("ab", "c") and ("a", "bc") give different keys.
    for (const QString& f : fields) k += c.fieldAt(record, f).toString() + QChar(0x1f);
    return k;
}

// True on the report's first record and where the key differs from the record before it:
// the report prints each value once per run of equal keys, whatever page it falls on.
report::Condition firstOfRun(QStringList fields) {
    return [fields](const Context& c) {
        // An index of 0 or less counts as the start of a run, so record -1 is never read.
        const int i = c.recordIndex();
        return i <= 0 || keyAt(c, i, fields) != keyAt(c, i - 1, fields);
    };
}

report::ReportDocument finish(report::Layout& l, const report::Rows& rows,
                              const TaxRegisterPeriod& p) {
    // An invalid printedAt leaves the layout's own print time in place.
    if (p.printedAt.isValid()) l.printedAt = p.printedAt;
    l.collectSheet = p.sheet;
    return report::layOut(l, rows);
}

// The unit price of a register line: supply over quantity, 0 for a quantity of 0.
QVariant unitPrice(const Context& c) {
    // Exact decimals avoid binary rounding in the division. When dividedBy yields no value, as for
    // a quantity of 0, the price is 0; otherwise it rounds half to even, so a supply of 25 over 10
    // m3 gives 2.5, printed as 2.
    const money::Exact m3 = money::Exact::fromDouble(c.number("m3"));
    const std::optional<money::Exact> price =
        money::Exact::fromDouble(c.number("kum")).dividedBy(m3);
    return price ? price->roundHalfEven() : 0;
}

}  // namespace

report::ReportDocument invoiceSummaryReport(Database& db, const Session& session,
                                            const TaxRegisterPeriod& p) {
    // The level condition tests the customer row's kawn_sa, so it is appended after the join and
    // filters whole customers.
    const SqlCondition level = levelCondition(session.login_level, "cu.kawn_sa");
    // The invoices are summed per customer and names first, and only those lines meet the
    // customer table; lines equal in every printed text are then joined here, which gives the
    // groups of grouping by all six texts without the database sorting on them twice.
    Query q = db.query(
        "select g.grcd_name, g.code_name, cu.daepyo, cu.uptae, cu.jongmok, cu.saupja, g.n, g.kum, "
        "g.vatkum from (select grcd, grcd_name, code_name, count(grcd) as n, "
        "coalesce(sum(hap_kum), 0) as kum, coalesce(sum(hap_vatkum), 0) as vatkum from " +
            invoiceTable(p.book) +
            " where ilja >= ? and ilja <= ? group by grcd, grcd_name, code_name) g "
            "join customer cu on cu.grcd = g.grcd" +
            level.sql +
            " order by g.grcd_name, g.code_name, cu.daepyo, cu.uptae, cu.jongmok, cu.saupja",
        QVariantList{p.from, p.to} + level.params);
    // Field names that the detail band and the declared sums below read.
    report::Rows rows({"grcd_name", "code_name", "daepyo", "uptae", "jongmok", "saupja", "scont",
                       "shap_kum", "shap_vatkum"});
    QStringList key;
    qint64 count = 0, kum = 0, vatkum = 0;
    // The empty-key check keeps flush from appending before the first line, and from appending
    // anything when the query returns no lines.
    const auto flush = [&] {
        if (!key.isEmpty())
            rows.append({key[0], key[1], key[2], key[3], key[4], key[5], count, kum, vatkum});
    };
    while (q.next()) {
        const QStringList texts = {q.text(0), q.text(1), q.text(2),
                                   q.text(3), q.text(4), q.text(5)};
        // Lines arrive ordered by the six texts, so equal texts are adjacent. Two customer codes
        // that print alike therefore merge, with their counts and amounts added, and a change of
        // text closes the previous group.
        if (texts != key) {
            flush();
            key = texts;
            count = kum = vatkum = 0;
        }
        count += q.integer(6);
        // Each database sum is rounded to the nearest integer, halves away from zero, before it is
        // added to the group.
        kum += std::llround(q.number(7));
        vatkum += std::llround(q.number(8));
    }
    flush();
    report::Layout l;
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    pageHeader(l, "[세금계산서 합계표]",
               {"품      명 : " + session.cur_japum, "기      간 : " + fromTo(p)},
               {{0, 10, "번호"},
                {11, 45, "거래처"},
                {57, 50, "현    장"},
                {108, 20, "대표자"},
                {129, 22, "업태"},
                {152, 22, "종목"},
                {175, 26, "등록번호"},
                {202, 12, "매수"},
                {215, 32, "공급가액"},
                {248, 29, "세액"}},
               true);
    frameOf(l, db, session, p);
    l.rowRule = {3, 1};
    // A running count, printed as the line number in the first column.
    l.count("no");
    l.sum("scont", "scont", 0);
    l.sum("shap_kum", "shap_kum", 0);
    l.sum("shap_vatkum", "shap_vatkum", 0);
    Band& d = l.detail;
    d.height = 6;
    d.computed(0, 0.5, 10, 5, [](const Context& c) { return c.count("no"); }).center();
    d.field(11, 0.5, 45, 5, "GRCD_NAME");
    d.field(57, 0.5, 50, 5, "CODE_NAME");
    d.field(108, 0.5, 20, 5, "daepyo");
    d.field(129, 0.5, 22, 5, "uptae");
    d.field(152, 0.5, 22, 5, "jongmok");
    d.field(175, 0.5, 26, 5, "saupja").center();
    d.field(202, 0.5, 12, 5, "scont", "#,##0").right();
    d.field(215, 0.5, 32, 5, "SHAP_KUM", "#,##0").right();
    d.field(248, 0.5, 29, 5, "SHAP_VATKUM", "#,##0").right();
    Band& s = l.summary;
    s.height = 8;
    s.line(0, 0.5, l.bodyWidth(), 0.5);
    s.text(57, 2, 50, 5, "[ 합   계 ]").bold();
    sumAt(s, 202, 2, 12, "scont", "#,##0");
    sumAt(s, 215, 2, 32, "shap_kum", "#,##0");
    sumAt(s, 248, 2, 29, "shap_vatkum", "#,##0");
    return finish(l, rows, p);
}

report::ReportDocument issuedStatementsReport(Database& db, const Session& session,
                                              const TaxRegisterPeriod& p) {
    const SqlCondition level = levelCondition(session.login_level);
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select ilja, seq, grcd_name, code_name, standard, m3, danga, kum, vatkum, hap, "
        "tax_ilja, tax_seq from " +
            markedBook(p.book) + " where tax_ilja >= ? and tax_ilja <= ?" + level.sql +
            " order by tax_ilja, tax_seq, ilja, seq",
        QVariantList{p.from, p.to} + level.params);
    report::Layout l;
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();
    pageHeader(l, "[명세서 발행 내역]", {"발행 일자: " + fromTo(p)},
               {{0, 22, "일   자"},
                {23, 45, "거래처"},
                {69, 50, "현    장"},
                {120, 30, "제품명"},
                {151, 22, "출하수량"},
                {174, 22, "단가"},
                {197, 28, "공급가액"},
                {226, 24, "세액"},
                {251, 26, "합 계"}},
               true);
    frameOf(l, db, session, p);
    l.rowRule = {3, 1};

    // Groups the rows by invoice date and number. The separator keeps the two parts from running
    // together, and the footer sums each invoice.
    report::Group& g = l.addGroup(
        "invoice", [](const Context& c) { return c.text("tax_ilja") + "|" + c.text("tax_seq"); });
    g.header.height = 6;
    g.header.text(0, 0.5, 20, 5, "발행일자").bold();
    g.header.field(21, 0.5, 25, 5, "TAX_ILJA").bold();
    g.header.text(50, 0.5, 15, 5, "권/호").bold();
    g.header.field(66, 0.5, 25, 5, "TAX_SEQ").bold();
    // Where each invoice stands on the electronic path, by its date and book-number mark.
    // Only the columns the state needs: a year holds thousands of invoices.
    QHash<QString, QString> states;
    // No level filter is applied here. The key is built from the invoice's date and mark() so that
    // it matches the group's tax_ilja and tax_seq key; an invoice with no entry prints an empty
    // state.
    Query invoices = db.query("select ilja, kawn, ho, etax_sent, etax_no from " +
                                  invoiceTable(p.book) + " where ilja >= ? and ilja <= ?",
                              {p.from, p.to});
    while (invoices.next()) {
        Invoice inv;
        inv.ilja = invoices.text(0);
        inv.kawn = invoices.text(1);
        inv.ho = invoices.text(2);
        inv.etax_sent = invoices.text(3);
        inv.etax_no = invoices.text(4);
        states.insert(inv.ilja + "|" + inv.mark(), etaxStateText(inv));
    }
    g.header.text(100, 0.5, 20, 5, "전자발행").bold();
    // The hash is captured by copy, so the lookup works when the band prints after this function
    // has returned.
    g.header.computed(121, 0.5, 80, 5, [states](const Context& c) -> QVariant {
        return states.value(c.text("tax_ilja") + "|" + c.text("tax_seq"));
    });
    const struct {
        const char* name;
        double x, width;
        int decimals;
        const char* mask;
    } sums[] = {{"m3", 151, 22, 2, "#,##0.00"},
                {"kum", 197, 28, 0, "#,##0"},
                {"vatkum", 226, 24, 0, "#,##0"},
                {"hap", 251, 26, 0, "#,##0"}};
    g.footer.height = 8;
    g.footer.line(0, 0.5, w, 0.5);
    g.footer.text(69, 2, 50, 5, "[ 합   계 ]").bold();
    Band& s = l.summary;
    s.height = 8;
    s.line(0, 0.5, w, 0.5);
    s.text(69, 2, 50, 5, "[ 총   합   계 ]").bold();
    for (const auto& x : sums) {
        // Each amount is declared twice: the g_ sum restarts with every invoice for the group
        // footer, and the plain sum runs over the whole report for the summary.
        l.sum(QString("g_") + x.name, x.name, x.decimals, "invoice");
        l.sum(x.name, x.name, x.decimals);
        sumAt(g.footer, x.x, 2, x.width, QString("g_") + x.name, x.mask);
        sumAt(s, x.x, 2, x.width, x.name, x.mask);
    }

    Band& d = l.detail;
    d.height = 6;
    d.field(0, 0.5, 22, 5, "ILJA").center();
    // Runs are taken over consecutive records regardless of the invoice group, so a new invoice
    // whose first row has the same customer and site as the previous row does not repeat the
    // names.
    const report::Condition newNames = firstOfRun({"grcd_name", "code_name"});
    d.field(23, 0.5, 45, 5, "GRCD_name").showIf(newNames);
    d.field(69, 0.5, 50, 5, "CODE_name").showIf(newNames);
    d.field(120, 0.5, 30, 5, "STANDARD").center();
    d.field(151, 0.5, 22, 5, "M3", "#,##0.00").right();
    d.field(174, 0.5, 22, 5, "DANGA", "#,##0").right();
    d.field(197, 0.5, 28, 5, "KUM", "#,##0").right();
    d.field(226, 0.5, 24, 5, "VATKUM", "#,##0").right();
    d.field(251, 0.5, 26, 5, "HAP", "#,##0").right();
    return finish(l, rows, p);
}

namespace {

// Width in characters that registerRows cuts each printed name to.
constexpr int kNameWidth = 30;

// The rows of the register memory table (tax_ilja, grcd_name, standard, m3, kum, vatkum,
// kawn_sa): the invoiced rows summed per invoice, class, customer and standard. A public-sector
// ('K') line names the invoice's first site after the customer; every name is cut to 30.
report::Rows registerRows(Database& db, const TaxRegisterPeriod& p, bool byStandard) {
    // The invoice's first public-sector site comes with its lines, in the same pass: the
    // smallest site name over the invoice's 'K' groups.
    Query q = db.query(
        "select tax_ilja, tax_seq, kawn_sa, grcd_name, standard, sum(m3), sum(kum), sum(vatkum), " +
            QString(byStandard ? "null"
                               : "min(case when kawn_sa = 'K' then min(code_name) end) over "
                                 "(partition by tax_ilja, tax_seq)") +
            " from " + markedBook(p.book) + " where tax_ilja >= ? and tax_ilja <= ?" +
            (byStandard ? " and kawn_sa <> 'K'" : "") +
            " group by tax_ilja, tax_seq, kawn_sa, grcd_name, standard order by " +
            (byStandard ? "standard, tax_ilja, tax_seq, grcd_name"
                        : "kawn_sa desc, tax_seq, tax_ilja, grcd_name, standard"),
        {p.from, p.to});
    report::Rows rows({"tax_ilja", "grcd_name", "standard", "m3", "kum", "vatkum", "kawn_sa"});
    while (q.next()) {
        QString name = q.text(3);
        // Only 'K' lines get the site suffix; other classes print the customer name alone.
        if (q.text(2) == "K") name += "(" + q.text(8) + ")";
        // The cut is applied after the suffix, so a long customer name can push the site out of
        // the printed text.
        rows.append({q.text(0), name.left(kNameWidth), q.text(4), q.number(5), q.number(6),
                     q.number(7), q.text(2)});
    }
    return rows;
}

report::ReportDocument registerDocument(Database& db, const TaxRegisterPeriod& p, bool byStandard) {
    const report::Rows rows = registerRows(db, p, byStandard);
    report::Layout l;
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();
    const QString title = byStandard ? "  규 격 별 집 계 표  " : "  매   출   장  ";
    l.title = title.trimmed();
    Band& h = l.pageHeader;
    h.frame = true;
    h.height = 34;
    h.text(0, 2, w, 9, title).bold().size(16).center();
    // A 70-unit rule centred under the title.
    h.line(w / 2 - 35, 11.5, w / 2 + 35, 11.5);
    h.text(3, 14, 80, 5, "발행 일자: " + p.from + " 부터");
    h.text(3, 19.5, 80, 5, "           " + p.to + " 까지");
    h.text(w - 40, 19.5, 38, 5, "V.A.T 별도").right();
    report::addColumnCaptions(h, w, 26, 34,
                              {{0, 22, "일   자"},
                               {23, 50, "거  래  처"},
                               {74, 22, "규   격"},
                               {97, 20, "수  량"},
                               {118, 20, "단  가"},
                               {139, 27, "공급가액"},
                               {167, 23, "세    액"}});

    // The standard summary breaks on the standard alone; the sales register breaks on invoice date
    // plus customer name.
    const QStringList key =
        byStandard ? QStringList{"standard"} : QStringList{"tax_ilja", "grcd_name"};
    report::Group& g =
        l.addGroup("key", [key](const Context& c) { return keyAt(c, c.recordIndex(), key); });
    const struct {
        const char* name;
        double x, width;
        int decimals;
        const char* mask;
    } sums[] = {{"m3", 97, 20, 2, "#,##0.00"},
                {"kum", 139, 27, 0, "#,##0"},
                {"vatkum", 167, 23, 0, "#,##0"}};
    g.footer.height = 7;
    g.footer.line(0, 0.5, w, 0.5);
    g.footer.text(23, 1.5, 50, 5, "[ 계 ]").bold();
    Band& s = l.summary;
    s.height = 8;
    s.line(0, 0.5, w, 0.5);
    s.text(23, 2, 50, 5, "[ 총   합   계 ]").bold();
    for (const auto& x : sums) {
        // As in the statements list, a g_ sum restarts with each key group and a plain sum covers
        // the whole report.
        l.sum(QString("g_") + x.name, x.name, x.decimals, "key");
        l.sum(x.name, x.name, x.decimals);
        sumAt(g.footer, x.x, 1.5, x.width, QString("g_") + x.name, x.mask);
        sumAt(s, x.x, 2, x.width, x.name, x.mask);
    }

    Band& d = l.detail;
    d.height = 6;
    // Kind 11 prints the date and name once per invoice date and name.
    const report::Condition shown = byStandard ? report::Condition() : firstOfRun(key);
    d.field(0, 0.5, 22, 5, "tax_ILJA").center().showIf(shown);
    d.field(23, 0.5, 50, 5, "grcd_name").showIf(shown);
    d.field(74, 0.5, 22, 5, "STANDARD").center();
    d.field(97, 0.5, 20, 5, "M3", "#,##0.00").right();
    // Computed per row as supply over quantity, because the memory rows carry no unit price.
    d.computed(118, 0.5, 20, 5, unitPrice, "#,##0").right();
    d.field(139, 0.5, 27, 5, "KUM", "#,##0").right();
    d.field(167, 0.5, 23, 5, "VATKUM", "#,##0").right();
    return finish(l, rows, p);
}

}  // namespace

report::ReportDocument standardSummaryReport(Database& db, const Session&,
                                             const TaxRegisterPeriod& p) {
    return registerDocument(db, p, true);
}

report::ReportDocument salesRegisterReport(Database& db, const Session&,
                                           const TaxRegisterPeriod& p) {
    return registerDocument(db, p, false);
}

report::ReportDocument salesBookRegisterReport(Database& db, const Session&,
                                               const TaxRegisterPeriod& p, bool issued) {
    // An empty-text tax_ilja is neither issued nor NULL: such a row is in neither register.
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select ilja, seq, grcd_name, code_name, standard, m3, danga, kum, vatkum, hap, memo, "
        "kawn_sa from r_mast where " +
            QString(issued ? "tax_ilja <> ''" : "tax_ilja is null") +
            " and ilja >= ? and ilja <= ? order by kawn_sa desc, grcd_name, code_name, ilja, seq",
        {p.from, p.to});
    report::Layout l;
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();
    pageHeader(l, issued ? "[세금계산서 발행 대장]" : "[세금계산서 미발행 대장]",
               {"판매기간 : " + fromTo(p)},
               {{0, 12, "일자"},
                {13, 40, "거래처"},
                {54, 45, "현    장"},
                {100, 22, "규   격"},
                {123, 18, "수  량"},
                {142, 18, "단가"},
                {161, 24, "금    액"},
                {186, 20, "세    액"},
                {207, 24, "합    계"},
                {232, 45, "비   고"}},
               false);

    // Each class (kawn_sa) ends its page. Because the site key includes the class, the same
    // customer and site under two classes form two subtotals.
    l.addGroup("class", "kawn_sa").newPageAfter = true;
    l.addGroup("site", [](const Context& c) {
        return c.text("kawn_sa") + "|" + c.text("grcd_name") + "|" + c.text("code_name");
    });
    // Looked up after both are added: adding a group may move the others.
    report::Group* cls = l.group("class");
    report::Group* site = l.group("site");
    const struct {
        const char* name;
        double x, width;
        int decimals;
        const char* mask;
    } sums[] = {{"m3", 123, 18, 2, "#,##0.00"},
                {"kum", 161, 24, 0, "#,##0"},
                {"vatkum", 186, 20, 0, "#,##0"},
                {"hap", 207, 24, 0, "#,##0"}};
    // The site footer prints the subtotal and the class footer the class total, with sums named
    // after their group, e.g. "site_kum" and "class_kum". This register has no report-wide summary
    // band.
    for (auto [group, label] : {std::pair{site, "소      계"}, std::pair{cls, "합      계"}}) {
        Band& f = group->footer;
        f.height = 7;
        f.line(0, 0.5, w, 0.5);
        f.text(54, 1.5, 45, 5, label).bold();
        for (const auto& x : sums) {
            const QString n = group->name + "_" + x.name;
            l.sum(n, x.name, x.decimals, group->name);
            sumAt(f, x.x, 1.5, x.width, n, x.mask);
        }
    }

    Band& d = l.detail;
    d.height = 6;
    // Characters 5 to 9 of the date; for text in YYYY-MM-DD form this prints MM-DD.
    d.computed(0, 0.5, 12, 5, [](const Context& c) { return c.text("ilja").mid(5, 5); }).center();
    d.field(13, 0.5, 40, 5, "grcd_name");
    d.field(54, 0.5, 45, 5, "code_name");
    d.field(100, 0.5, 22, 5, "standard").center();
    d.field(123, 0.5, 18, 5, "m3", "#,##0.00").right();
    // The unit price is printed without a mask, unlike the amounts around it.
    d.field(142, 0.5, 18, 5, "danga").right();
    d.field(161, 0.5, 24, 5, "kum", "#,##0").right();
    d.field(186, 0.5, 20, 5, "vatkum", "#,##0").right();
    d.field(207, 0.5, 24, 5, "hap", "#,##0").right();
    d.field(232, 0.5, 45, 5, "MEMO");
    return finish(l, rows, p);
}

std::vector<report::ReportDefinition> taxRegisterDefinitions() {
    enum Kind { Summary, Statements, ByStandard, Register, Issued, Unissued };
    // The registers of invoice marks read the sales book whatever the menu's book, and only
    // the per-invoice lists are filtered by the data level.
    const struct {
        const char* name;
        const char* caption;
        Kind kind;
        bool book;
        bool level;
    } reports[] = {{"tax-summary", "세금계산서 합계표", Summary, true, true},
                   {"tax-statements", "명세서 발행 내역", Statements, true, true},
                   {"tax-by-standard", "규격별 집계표", ByStandard, true, false},
                   {"sales-register", "매출장", Register, true, false},
                   {"issued-register", "세금계산서 발행 대장", Issued, false, false},
                   {"unissued-register", "세금계산서 미발행 대장", Unissued, false, false}};
    std::vector<report::ReportDefinition> out;
    for (const auto& [name, caption, kind, book, level] : reports) {
        // Every report takes --from and --to. A book report puts --book in front, and a level
        // report adds --level at the end, e.g. "--book tax|union --from YYYY-MM-DD --to YYYY-MM-DD
        // [--level P|Q|R]".
        QStringList options{"--from", "--to"};
        QString usage = "--from YYYY-MM-DD --to YYYY-MM-DD";
        if (book) {
            options.prepend("--book");
            usage.prepend("--book tax|union ");
        }
        if (level) {
            options << "--level";
            usage += " [--level P|Q|R]";
        }
        out.push_back({name,
                       QString("%1 (%2)").arg(usage, caption),
                       options,
                       {},
                       [kind, book, level](report::ReportRequest& r) {
                           // The dates start empty and the book starts as Tax. The print time is
                           // left default-constructed (invalid), so finish() keeps the layout's
                           // own; only the picture folder and the sheet choice come from the
                           // request.
                           TaxRegisterPeriod p{
                               {}, {}, BookKind::Tax, r.settings.pictureFolder(), {}, r.wantSheet};
                           // Reports without --book keep Tax; the issued and unissued registers
                           // read r_mast whatever the book.
                           if (book) p.book = BookKind(report::bookOption(r, {"tax", "union"}, {}));
                           std::tie(p.from, p.to) = report::periodOptions(r);
                           // Applied before the switch, because the summary and statements
                           // functions read the session's login level.
                           if (level) report::applyLevelOption(r);
                           switch (kind) {
                               case Summary:
                                   return invoiceSummaryReport(r.db, r.session, p);
                               case Statements:
                                   return issuedStatementsReport(r.db, r.session, p);
                               case ByStandard:
                                   return standardSummaryReport(r.db, r.session, p);
                               case Register:
                                   return salesRegisterReport(r.db, r.session, p);
                               case Issued:
                               // Both sales-book registers leave the switch and reach the shared
                               // call below, where kind == Issued selects which one is built.
                               case Unissued:
                                   break;
                           }
                           return salesBookRegisterReport(r.db, r.session, p, kind == Issued);
                       }});
    }
    return out;
}

}  // namespace mixdesk
