/*
 * Builds the customer code book: a query reads every customer ordered by class, name and code, and
 * a landscape layout prints each customer on a two-line detail band. The page header's captions
 * and the detail fields use the same column positions, so each value sits below its title. Class,
 * first-registration day and memo use single captions, while the other columns have two stacked
 * captions.
 */
#include "masters/customer_code_book.h"

#include "core/database.h"
#include "core/session.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/rows.h"

namespace mixdesk {

namespace {
// Column positions in mm from the left margin (A4 landscape body: 277 mm).
constexpr double kCode = 0, kSaupja = 40, kUptae = 75, kPost = 120, kAddress = 150, kClass = 215,
                 kDay = 232, kMemo = 252;
}  // namespace

report::Layout customerCodeBookLayout(const Session& session) {
    using report::Band;
    report::Layout l;
    l.title = "거래처 코드 집";
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();

    Band& h = l.pageHeader;
    h.height = 28;
    h.text(0, 0, w, 9, "거래처 코드 집").bold().size(16).center();
    h.line(0, 13, w, 13);
    // Each column has a top caption and an optional bottom caption. The right edge is the next
    // column's left edge, or w for the memo column.
    const struct {
        double x, right;
        const char *top, *bottom;
    } titles[] = {{kCode, kSaupja, "코드", "거래처명"},   {kSaupja, kUptae, "사업자번호", "대표자"},
                  {kUptae, kPost, "업태", "종목"},        {kPost, kAddress, "우편번호", "전화번호"},
                  {kAddress, kClass, "주소", nullptr},    {kClass, kDay, "구분", nullptr},
                  {kDay, kMemo, "최초등록일자", nullptr}, {kMemo, w, "메모", nullptr}};
    for (const auto& t : titles) {
        // A single caption is dropped from 14.5 to 17 so that it sits centred between the two
        // caption rows.
        h.text(t.x, t.bottom ? 14.5 : 17, t.right - t.x, 5, t.top).center();
        if (t.bottom) h.text(t.x, 20, t.right - t.x, 5, t.bottom).center();
    }
    h.line(0, 26, w, 26);

    Band& d = l.detail;
    d.height = 10;
    // The detail fields are indented 1 unit from the column's left edge and narrowed by the same
    // amount, so their text clears the column's start.
    const struct {
        double x, right;
        const char *top, *bottom;
    } lines[] = {{kCode, kSaupja, "GRCD", "NAME"},
                 {kSaupja, kUptae, "SAUPJA", "DAEPYO"},
                 {kUptae, kPost, "UPTAE", "JONGMOK"},
                 {kPost, kAddress, "POST", "TEL"},
                 {kAddress, kClass, "ADDRESS1", "ADDRESS2"}};
    for (const auto& c : lines) {
        d.field(c.x + 1, 0.5, c.right - c.x - 1, 4.5, c.top);
        d.field(c.x + 1, 5, c.right - c.x - 1, 4.5, c.bottom);
    }
    // The 17-wide class column, 215 to 232, holds three 5-wide cells at 216, 221 and 226. The top
    // row shows kawn_sa, misu and vat, and the bottom row shows enable, post_yn and rank.
    const char* classTop[] = {"KAWN_SA", "MISU", "VAT"};
    const char* classBottom[] = {"ENABLE", "POST_YN", "RANK"};
    for (int i = 0; i < 3; ++i) {
        d.field(kClass + 1 + i * 5, 0.5, 5, 4.5, classTop[i]).center();
        d.field(kClass + 1 + i * 5, 5, 5, 4.5, classBottom[i]).center();
    }
    // Unlike the other columns, the registration day is not indented and fills 232 to 252. The
    // memo starts at 253 and runs to the body's right edge.
    d.field(kDay, 0.5, kMemo - kDay, 4.5, "ILJA").center();
    d.field(kMemo + 1, 0.5, w - kMemo - 1, 4.5, "MEMO");

    report::addCommonPageFooter(l, {session.cur_saup_name, {}});
    return l;
}

report::ReportDocument customerCodeBook(Database& db, const Session& session) {
    // Sorting by grcd last keeps the order fixed for customers who share both class and name.
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select grcd, name, saupja, daepyo, uptae, jongmok, post, tel, address1, address2, "
        "kawn_sa, misu, vat, enable, post_yn, rank, ilja, memo from customer "
        "order by kawn_sa, name, grcd");
    return report::layOut(customerCodeBookLayout(session), rows);
}

}  // namespace mixdesk
