/*
 * Lays out the receivable balance confirmation letter and fills it from one balance-list row.
 * letter draws the fixed page in the detail band: a title, a ruled five-column table whose value
 * cells are named fields, the statement text with the day taken from fields, two blank confirmer
 * blocks and the company name. balanceLetter supplies those fields as one data row appended twice,
 * which gives two copies. balanceConfirmationDefinition runs the same path from command-line
 * options.
 */
#include "closing/balance_letter_report.h"

#include "core/database.h"
#include "core/dates.h"
#include "core/session.h"
#include "report/engine.h"
#include "report/formats.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

namespace {

// A column's left edge and width, in millimetres from the body's left margin.
struct Col {
    double x, w;
};
// The ruled table over the 190 mm of the body.
constexpr Col kCustomer{0, 42}, kSite{42, 48}, kPeriod{90, 40}, kBalance{130, 36}, kNote{166, 24};

// Draws the whole letter in one band. Its parts are placed at fixed y positions in millimetres,
// down to the 262 mm band height.
void letter(report::Band& d, const QString& company) {
    const double w = 190;
    d.height = 262;
    d.text(0, 6, w, 12, "외 상 매 출 금   잔 액   확 인 서").size(20).bold().center();

    // The table: heads over one line of values.
    const double top = 32, head = 9, body = 16;
    // The box spans the head and value lines: 9 + 16 = 25 mm from y 32, so the table ends at 57.
    d.box(0, top, w, head + body);
    d.line(0, top + head, w, top + head);
    const std::pair<Col, const char*> heads[] = {{kCustomer, "거  래  처  명"},
                                                 {kSite, "현  장  명"},
                                                 {kPeriod, "거 래 기 간"},
                                                 {kBalance, "잔     액"},
                                                 {kNote, "비     고"}};
    for (const auto& [c, text] : heads) {
        // Vertical rules fall at x 42, 90, 130 and 166. The first column starts at 0, where the
        // box edge already draws the line.
        if (c.x > 0) d.line(c.x, top, c.x, top + head + body);
        d.text(c.x, top + 2, c.w, 5, text).center().bold();
    }
    // Values start 2 mm under the head line (32 + 9 + 2 = 43). Single fields sit 3 mm lower, and
    // the period is split into a first-day line at v and a last-day line at v + 6.
    const double v = top + head + 2;
    d.field(kCustomer.x + 1, v + 3, kCustomer.w - 2, 6, "lblcust").center();
    d.field(kSite.x + 1, v + 3, kSite.w - 2, 6, "lblhyun").center();
    d.field(kPeriod.x + 1, v, kPeriod.w - 2, 5, "lblfirstdate").center();
    d.field(kPeriod.x + 1, v + 6, kPeriod.w - 2, 5, "lbllastdate").center();
    d.field(kBalance.x + 1, v + 3, kBalance.w - 2, 6, "lblkum").center().bold();

    // The statement, its date in the first sentence.
    double y = 70;
    // The date is read from the lblyun, lblul and lblil fields of the row being printed.
    d.computed(0, y, w, 6, [](const report::Context& x) {
        return QString(
                   "1. 상기 금액은  %1 년  %2 월  %3 일 현재 귀사(귀하)와의 거래에 대한 "
                   "레미콘 대금 중에서 ")
            .arg(x.field("lblyun").toString(), x.field("lblul").toString(),
                 x.field("lblil").toString());
    });
    d.text(0, y + 12, w, 6, "   미지불 잔액임을 확인합니다.");
    // The gaps before the year, month and day are left blank for the customer to write in.
    d.text(0, y + 24, w, 6,
           "2. 위 기재된 금액과 내용은 당사의 장부와 일치하며 상기 금액을         년    월    "
           "일까지 ");
    d.text(0, y + 36, w, 6, "   지불할 것을 약속하고 서명합니다.");
    d.computed(0, y + 54, w, 7,
               [](const report::Context& x) {
                   return QString("%1 년   %2 월   %3 일")
                       .arg(x.field("lblyun").toString(), x.field("lblul").toString(),
                            x.field("lblil").toString());
               })
        .center()
        .size(12);

    // Two confirmers, left blank for the customer's hand.
    y = 140;
    // Each block is 40 mm tall: a label, then four captions 7 mm apart, each with a dashed rule
    // from x 80 to the right edge. After the two blocks, y is 220.
    for (const char* who : {"확인자(채무자1) : ", "확인자(채무자2) : "}) {
        d.text(0, y, 60, 6, who).bold();
        const char* lines[] = {"상                      호  ", "주                      소  ",
                               "사업자(주민)등록번호 ", "성        명(전화번호)  "};
        for (int i = 0; i < 4; ++i) {
            d.text(20, y + 8 + i * 7, 60, 6, lines[i]);
            d.line(80, y + 13.5 + i * 7, w, y + 13.5 + i * 7).dash();
        }
        y += 40;
    }
    // From y 220, the reason box runs from 227 to 241. The company name sits at 250 with a height
    // of 12, ending exactly at the band's 262 mm.
    d.text(0, y, w, 6, "* 거래처와 지불인이 상이한 사유");
    d.box(0, y + 7, w, 14);
    d.text(0, y + 30, w, 12, company).size(20).bold().center();
}

}  // namespace

report::ReportDocument balanceLetter(Database& db, const Session& session,
                                     const ConfirmationRow& row, const QString& date) {
    report::Layout l;
    l.title = "잔액확인서";
    // The company printed at the foot is the session's current business name.
    letter(l.detail, session.cur_saup_name);
    const QString first = firstSaleDay(db, row.grcd, row.code);
    report::Rows rows({"lblcust", "lblhyun", "lblfirstdate", "lbllastdate", "lblkum", "lblyun",
                       "lblul", "lblil"});
    // The values are in the order of the field names above. With no first sale day, the period's
    // first line is blank. For a date in yyyy-MM-dd form, left(4) is the year, mid(5,2) the month
    // and mid(8,2) the day.
    const QVariantList values = {row.grcd_name,
                                 row.code_name,
                                 first.isEmpty() ? QString() : first + " 부터",
                                 date + " 까지",
                                 "(￦" + report::formatNumber(double(row.kum), "%.0n") + ")",
                                 date.left(4),
                                 date.mid(5, 2),
                                 date.mid(8, 2)};
    // Two copies: the letter is taller than half a page, so each takes its own.
    rows.append(values);
    rows.append(values);
    return report::layOut(l, rows);
}

// The report's name, its usage text and its accepted options, followed by the function that builds
// it.
report::ReportDefinition balanceConfirmationDefinition() {
    return {"balance-confirmation",
            "--date YYYY-MM-DD --customer GRCD --site CODE (잔액확인서)",
            {"--date", "--customer", "--site"},
            {},
            [](report::ReportRequest& r) {
                const QString date = report::dayOption(r);
                const QString grcd = r.option("--customer"), code = r.option("--site");
                // Both codes are required because confirmationList, given fewer, lists every
                // customer marked for letters instead of one site.
                if (grcd.isEmpty() || code.isEmpty())
                    throw report::ReportOptionError("--customer and --site are required");
                // The login level is set to kLevelQ before the list query, whose level condition
                // reads it.
                r.session.login_level = Session::kLevelQ;
                const std::vector<ConfirmationRow> list =
                    confirmationList(r.db, r.session, date, grcd, code);
                // An empty list means either the site does not exist or its balance on the date is
                // 0; both give the same error.
                if (list.empty())
                    throw report::ReportOptionError(
                        QString("%1-%2: no such site, or its balance on %3 is 0")
                            .arg(grcd, code, date));
                // The letter is built from the first row of the list with the requested date.
                return balanceLetter(r.db, r.session, list.front(), date);
            }};
}

}  // namespace mixdesk
