/*
 * Lays out the printed yearly sales of one standard from a StandardYear, and defines the matching
 * command-line report. standardYearReport flattens each month into one row of per-class quantity,
 * supply, VAT and hap columns plus four total columns. The detail band draws each row as a block
 * of four class lines. The year lines do not come from the rows; they are set as layout variables
 * from the StandardYear's class and overall totals. standardYearDefinition checks the options,
 * applies book and level, checks that the standard exists, and then builds the data and the
 * layout.
 */
#include "periods/standard_year_report.h"

#include <QRegularExpression>

#include "core/iso.h"
#include "core/session.h"
#include "core/settings.h"
#include "periods/standard_year.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

using report::Decimal;

namespace {

// Horizontal offset and width; the header, detail and summary bands share these so their columns
// line up.
struct Col {
    double x, w;
};
// Portrait, so that the twelve months fit one page.
constexpr Col kMonth{0, 12}, kClass{12, 18}, kM3{30, 26}, kKum{56, 30}, kVat{86, 28}, kHap{114, 30},
    kTotLabel{144, 14}, kTot{158, 32};
// Height of one class line; both the detail and summary bands stack four of them.
constexpr double kLine = 4;
// Quantities become Decimals with three places, the litre precision the data is rounded to.
constexpr int kM3Places = 3;

// Labels of the detail lines; the unspaced forms below label the summary and title the detail
// fields.
const char* const kLineClasses[] = {"관 수1", "관 수2", "민 수1", "민 수2"};
const char* const kFooterClasses[] = {"관수1", "관수2", "민수1", "민수2"};
// Row k of the right-hand total column shows tot(k+1): quantity, supply, VAT, then their sum.
const char* const kTotalLabels[] = {"수량", "금액", "세액", "합계"};

QVariant q(const money::Exact& m3) {
    return QVariant::fromValue(Decimal::fromExact(m3, kM3Places));
}
QVariant w(qint64 won) {
    return QVariant::fromValue(Decimal{won, 0});
}

// Builds 1-based names without a separator, e.g. n("m3", 0) gives "m31" and n("ytot", 3) gives
// "ytot4"; the fields and variables are looked up by these names.
QString n(const char* prefix, int cls) {
    return QString("%1%2").arg(prefix).arg(cls + 1);
}

}  // namespace

report::ReportDocument standardYearReport(Database& db, const Session& session,
                                          const StandardYear& data, const QImage& approval,
                                          const QDateTime& printedAt, bool sheet) {
    // 21 columns in all: ilja, then m31..m34, kum1..kum4, vatkum1..vatkum4, hap1..hap4,
    // tot1..tot4. The values appended per month must follow this same order.
    QStringList columns = {"ilja"};
    for (const char* f : {"m3", "kum", "vatkum", "hap", "tot"})
        for (int c = 0; c < kStandardYearClasses; ++c) columns << n(f, c);
    report::Rows rows(columns);
    for (const StandardYearMonth& m : data.months) {
        // Zero-padded to two digits, e.g. month 3 prints as "03".
        QVariantList v = {QString("%1").arg(m.month, 2, 10, QChar('0'))};
        for (const ClassSales& c : m.classes) v << q(c.m3);
        for (const ClassSales& c : m.classes) v << w(c.kum);
        for (const ClassSales& c : m.classes) v << w(c.vatkum);
        for (const ClassSales& c : m.classes) v << w(c.hap);
        v << q(m.tot1()) << w(m.tot2()) << w(m.tot3()) << w(m.tot4());
        rows.append(v);
    }

    report::Layout l;
    l.title = "규격별 년 판매 현황";
    l.setMargins(10, 10, 10, 10);
    // Read after setMargins, so it reflects the 10 mm side margins.
    const double width = l.bodyWidth();

    report::Band& h = l.pageHeader;
    h.height = 30;
    h.frame = true;
    h.text(0, 3, width, 10, "[규격별 년 판매 현황]").size(16).bold().center();
    h.text(2, 17, 22, 5, "품      명 :");
    // The product name comes from the session's current product, not from the data.
    h.text(24, 17, 70, 5, session.cur_japum);
    h.text(2, 23, 22, 5, "규      격 :");
    h.text(24, 23, 40, 5, data.standard);
    h.text(64, 23, 22, 5, "년      도 :");
    h.text(86, 23, 20, 5, QString("%1년").arg(data.year, 4, 10, QChar('0')));
    report::addApprovalPicture(l, approval, report::ImageWhen::FirstPage);

    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, width, 0);
    c.line(0, 8, width, 8);
    const std::pair<Col, const char*> heads[] = {{kMonth, "월"},
                                                 {kClass, "구분"},
                                                 {kM3, "수량"},
                                                 {kKum, "금액"},
                                                 {kVat, "세액"},
                                                 {kHap, "소개"},
                                                 {{kTotLabel.x, kTotLabel.w + kTot.w}, "합계"}};
    for (const auto& [col, head] : heads) c.text(col.x, 1.5, col.w, 5, head).center().bold();

    // A month is a block of four class lines; the month's totals run down the right.
    report::Band& d = l.detail;
    // Four lines plus a 0.5 gap above and below; the rule at the band's bottom separates months.
    d.height = 4 * kLine + 1;
    d.field(kMonth.x, 0.5, kMonth.w, kLine, "ilja").center().bold();
    for (int k = 0; k < kStandardYearClasses; ++k) {
        const double y = 0.5 + k * kLine;
        const QString cls = kFooterClasses[k];
        d.text(kClass.x, y, kClass.w, kLine, kLineClasses[k]).center();
        d.field(kM3.x, y, kM3.w, kLine, n("m3", k), "#,##0.00").right().titled(cls + " 수량");
        d.field(kKum.x, y, kKum.w, kLine, n("kum", k), "#,##0").right().titled(cls + " 금액");
        d.field(kVat.x, y, kVat.w, kLine, n("vatkum", k), "#,##0").right().titled(cls + " 세액");
        d.field(kHap.x, y, kHap.w, kLine, n("hap", k), "#,##0").right().titled(cls + " 소개");
        d.text(kTotLabel.x, y, kTotLabel.w, kLine, kTotalLabels[k]).center();
        // Row 0 is the quantity, so it keeps two decimals; the others are whole won.
        d.field(kTot.x, y, kTot.w, kLine, n("tot", k), k == 0 ? "#,##0.00" : "#,##0")
            .right()
            .titled(QString("합계 ") + kTotalLabels[k]);
    }
    d.line(0, d.height, width, d.height).pen(0.1);

    // The year: every column's total, but under the class totals the class's supply amount
    // plus its VAT.
    report::Band& s = l.summary;
    // Four lines plus 9 for the rule and the grand-total line below them.
    s.height = 4 * kLine + 9;
    s.line(0, 0.3, width, 0.3);
    s.text(kMonth.x, 0.5, kMonth.w, kLine, "합계").center().bold();
    for (int k = 0; k < kStandardYearClasses; ++k) {
        const ClassSales& cs = data.classes[size_t(k)];
        const double y = 0.5 + k * kLine;
        l.setVariable(n("ym3", k), q(cs.m3));
        l.setVariable(n("ykum", k), w(cs.kum));
        l.setVariable(n("yvatkum", k), w(cs.vatkum));
        // Filled from classYearTotal, so the hap column shows kum plus vatkum rather than the
        // months' summed hap.
        l.setVariable(n("yhap", k), w(data.classYearTotal(k)));
        s.text(kClass.x, y, kClass.w, kLine, kFooterClasses[k]).center();
        s.variable(kM3.x, y, kM3.w, kLine, n("ym3", k), "%.2n").right();
        s.variable(kKum.x, y, kKum.w, kLine, n("ykum", k), "%.0n").right();
        s.variable(kVat.x, y, kVat.w, kLine, n("yvatkum", k), "%.0n").right();
        s.variable(kHap.x, y, kHap.w, kLine, n("yhap", k), "%.0n").right();
        s.text(kTotLabel.x, y, kTotLabel.w, kLine, kTotalLabels[k]).center();
    }
    l.setVariable("ytot1", q(data.tot1()));
    l.setVariable("ytot2", w(data.tot2()));
    l.setVariable("ytot3", w(data.tot3()));
    l.setVariable("ytot4", w(data.tot4()));
    // n("ytot", k) yields ytot1..ytot4, matching the variables set just above.
    for (int k = 0; k < 4; ++k)
        s.variable(kTot.x, 0.5 + k * kLine, kTot.w, kLine, n("ytot", k), k == 0 ? "%.2n" : "%.0n")
            .right();
    // 4*4 + 2.5 = 18.5, so the rule sits at 18.0 and the grand total at 19.0 to 24.0, inside the
    // band's height of 25.
    const double y = 4 * kLine + 2.5;
    s.line(0, y - 0.5, width, y - 0.5);
    // Starts 20 left of the label column and is 34 wide, so it ends at 158, exactly where the
    // value column begins.
    s.text(kTotLabel.x - 20, y + 0.5, 34, 5, "총합계").bold().right();
    s.variable(kTot.x, y + 0.5, kTot.w, 5, "ytot4", "#,##0").right().bold();

    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    // An invalid (default) time leaves the layout's own print time in place.
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, rows);
}

report::ReportDefinition standardYearDefinition() {
    return {"standard-year",
            "--standard S --year YYYY [--book sales|tax] [--level P|Q|R] (규격별 년 판매 현황; S "
            "is the standard as stored with the products)",
            {"--standard", "--year", "--book", "--level"},
            {},
            [](report::ReportRequest& r) {
                const QString standard = r.option("--standard");
                const QString year = r.option("--year");
                if (standard.isEmpty() || year.isEmpty())
                    throw report::ReportOptionError("--standard and --year are required");
                // Exactly four digits and not zero: "123" fails the pattern, and "0000" fails
                // toInt() < 1.
                static const QRegularExpression kYear("^[0-9]{4}$");
                if (!kYear.match(year).hasMatch() || year.toInt() < 1)
                    throw report::ReportOptionError("--year takes a year YYYY");
                // Both run before the data is read, which takes its book and login level from
                // r.session.
                report::bookOption(r, {"sales", "tax"});
                report::applyLevelOption(r);
                // An unregistered standard is rejected rather than printed as an all-zero report.
                if (!standardKnown(r.db, standard))
                    throw report::ReportOptionError("등록되지 않은 규격입니다: " + standard);
                const StandardYear data = standardYear(r.db, standard, year.toInt(),
                                                       r.session.book_kind, r.session.login_level);
                // An empty time, so the layout keeps its own print time.
                return standardYearReport(r.db, r.session, data,
                                          report::approvalPicture(r.settings.pictureFolder()), {},
                                          r.wantSheet);
            }};
}

}  // namespace mixdesk
