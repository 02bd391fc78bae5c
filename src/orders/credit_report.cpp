/*
 * Builds the two landscape credit reports from CreditService data: the credit risk list for one
 * day, and the releases of held orders over a period. frame gives both reports the same title,
 * period line, column-head band, row ruling and common footer. Each report has a rows function
 * that turns service records into named report columns, and a layout function that places one
 * detail field under each column head. The build functions join layout and rows with
 * report::layOut, and the two definitions expose them as the "credit" and "credit-releases"
 * reports with their options.
 */
#include "orders/credit_report.h"

#include "core/iso.h"
#include "report/engine.h"
#include "report/frame.h"

namespace mixdesk::credit {

namespace {

// x and w are the column's left edge and width, used both for the head and for the detail field
// beneath it.
struct Col {
    double x, w;
    const char* head;
};

// A missing value becomes a null variant, so the cell prints empty instead of 0.
QVariant optional(const std::optional<qint64>& v) {
    return v ? QVariant(*v) : QVariant();
}

// Heading, column heads and the common footer shared by both layouts.
report::Layout frame(const Session& session, const QString& title, const QString& period,
                     const std::vector<Col>& cols, const QString& isoNumber) {
    report::Layout l;
    l.title = title;
    l.setLandscape();
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 24;
    h.text(0, 3, w, 10, "[" + title + "]").size(16).bold().center();
    h.text(0, 17, w, 5, period);
    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    for (const Col& col : cols) c.text(col.x, 1.5, col.w, 5, col.head).center().bold();
    l.rowRule.every = 3;
    // The footer carries the session's business name and the ISO number passed in.
    report::addCommonPageFooter(l, {session.cur_saup_name, isoNumber});
    return l;
}

// riskLayout matches its detail fields and formats to these eleven columns by position, so a
// column added here needs an entry in both of its arrays.
const std::vector<Col> kRiskCols = {
    {0, 10, "번호"},         {11, 40, "거래처"},      {52, 40, "현    장"},  {93, 24, "여신한도"},
    {118, 24, "미수금"},     {143, 24, "미출하수주"}, {168, 24, "여신합계"}, {193, 17, "사용율(%)"},
    {211, 16, "경과일한도"}, {228, 28, "최고미수일"}, {257, 14, "경과일"}};

const std::vector<Col> kReleaseCols = {
    {0, 34, "해제일시"}, {35, 20, "수주일자"}, {56, 8, "순번"},       {65, 36, "거래처"},
    {102, 36, "현장"},   {139, 18, "해제자"},  {158, 40, "해제사유"}, {199, 78, "보류사유"}};

}  // namespace

report::Rows riskRows(const std::vector<RiskRow>& list) {
    // grcd and code are carried in the rows, but no detail field prints them.
    report::Rows rows({"no", "grcd", "grcd_name", "code", "code_name", "credit_limit", "balance",
                       "open_orders", "exposure", "used", "credit_days", "oldest", "days"});
    int no = 0;
    for (const RiskRow& r : list) {
        const Exposure& e = r.exposure;
        const Account& a = e.account;
        const std::optional<qint64>& limit = a.effective.limit;
        // Usage is the exposure as a percentage of the limit: a total of 1,500,000 against a limit
        // of 2,000,000 gives 75.0. With no limit, or a limit of 0, the cell stays empty rather
        // than dividing by zero.
        const QVariant used =
            limit && *limit > 0 ? QVariant(double(e.total()) * 100.0 / double(*limit)) : QVariant();
        const QVariant days = a.effective.days ? QVariant(*a.effective.days) : QVariant();
        // The oldest unpaid date gets " 이전" appended when it lies before the window that was
        // searched; its day count is blank whenever there is no date.
        const QString oldest = e.oldest.date.isEmpty()
                                   ? QString()
                                   : e.oldest.date + (e.oldest.beforeWindow ? " 이전" : "");
        // no starts at 1 and follows the order that atRisk returns.
        rows.append({++no, a.grcd, a.customerName, a.code, a.siteName, optional(limit), e.balance,
                     e.openOrders, e.total(), used, days, oldest,
                     e.oldest.date.isEmpty() ? QVariant() : QVariant(e.oldest.days)});
    }
    return rows;
}

report::Layout riskLayout(const Session& session, const QString& day, const QString& isoNumber) {
    report::Layout l = frame(session, "여신 위험 현황", "기준일자 : " + day, kRiskCols, isoNumber);
    report::Band& d = l.detail;
    d.height = 6;
    const char* fields[] = {"no",          "grcd_name",   "code_name", "credit_limit",
                            "balance",     "open_orders", "exposure",  "used",
                            "credit_days", "oldest",      "days"};
    const char* formats[] = {"",      "",        "",      "#,##0", "#,##0", "#,##0",
                             "#,##0", "#,##0.#", "#,###", "",      "#,##0"};
    for (size_t i = 0; i < kRiskCols.size(); ++i) {
        const Col& c = kRiskCols[i];
        report::Item& item = d.field(c.x, 0.5, c.w, 5, fields[i], formats[i]);
        // Among the unformatted columns, only the number and the oldest date are centred, and the
        // name columns keep the default alignment; every formatted column is numeric and
        // right-aligned.
        if (QString(formats[i]).isEmpty()) {
            if (i == 0 || i == 9) item.center();
        } else {
            item.right();
        }
    }
    return l;
}

report::ReportDocument buildRiskReport(Database& db, const Session& session, const QString& day,
                                       const QDateTime& printedAt, bool sheet) {
    CreditService credit(db, session);
    report::Layout l = riskLayout(session, day, iso_number(db, session.iso_doc_code));
    // An invalid time, which the command definition passes, leaves printedAt as riskLayout set it.
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, riskRows(credit.atRisk(day)));
}

report::Rows releaseRows(const std::vector<Release>& list) {
    report::Rows rows(
        {"released", "ilja", "seq", "grcd_name", "code_name", "man", "reason", "hold_reason"});
    for (const Release& r : list)
        rows.append({r.released, r.ilja, r.seq, r.customerName, r.siteName, r.man, r.reason,
                     r.hold_reason});
    return rows;
}

report::Layout releaseLayout(const Session& session, const QString& from, const QString& to,
                             const QString& isoNumber) {
    // The period line reads as from, then ">>", then to.
    report::Layout l = frame(session, "여신 보류 해제 내역", "기      간 : " + from + " >> " + to,
                             kReleaseCols, isoNumber);
    report::Band& d = l.detail;
    d.height = 6;
    const char* fields[] = {"released",  "ilja", "seq",    "grcd_name",
                            "code_name", "man",  "reason", "hold_reason"};
    for (size_t i = 0; i < kReleaseCols.size(); ++i) {
        const Col& c = kReleaseCols[i];
        report::Item& item = d.field(c.x, 0.5, c.w, 5, fields[i]);
        // The release time, order date and sequence are centred; the names and reasons keep the
        // default alignment.
        if (i < 3) item.center();
    }
    return l;
}

report::ReportDocument buildReleaseReport(Database& db, const Session& session, const QString& from,
                                          const QString& to, bool sheet) {
    CreditService credit(db, session);
    report::Layout l = releaseLayout(session, from, to, iso_number(db, session.iso_doc_code));
    l.collectSheet = sheet;
    return report::layOut(l, releaseRows(credit.releases(from, to)));
}

report::ReportDefinition riskDefinition() {
    return {"credit",
            "--date D (sites near or over their credit limit or maximum age, [여신 위험 현황])",
            {"--date"},
            {},
            [](report::ReportRequest& r) {
                return buildRiskReport(r.db, r.session, report::dayOption(r), {}, r.wantSheet);
            }};
}

report::ReportDefinition releasesDefinition() {
    return {"credit-releases",
            "--from D --to D (releases of held orders by release date, [여신 보류 해제 내역])",
            {"--from", "--to"},
            {},
            [](report::ReportRequest& r) {
                // periodOptions yields the --from and --to days in that order.
                const auto [from, to] = report::periodOptions(r);
                return buildReleaseReport(r.db, r.session, from, to, r.wantSheet);
            }};
}

}  // namespace mixdesk::credit
