// `mixdesk-cli sales add|list|change|delete` and `approve`: the day sheet of the sales books,
// with the same rules and messages as the sales screen.
#include <QDate>
#include <QTextStream>
#include <cstdio>

#include "books/sales_list_report.h"
#include "books/sales_service.h"
#include "cli/cli.h"
#include "core/session.h"
#include "report/registry.h"

namespace mixdesk::cli {

namespace {

using money::Exact;

QString dayOption(Args& a) {
    const QString d = a.required("--date");
    if (d.size() != 10 || !QDate::fromString(d, "yyyy-MM-dd").isValid())
        throw UsageError("--date needs a day yyyy-mm-dd");
    return d;
}

BookKind bookOption(Args& a) {
    const std::optional<BookKind> b = bookFromName(a.required("--book"));
    if (!b) throw UsageError("--book is sales, tax, union or purchase");
    return *b;
}

std::optional<Exact> decimalOption(Args& a, const QString& name) {
    const QString text = a.value(name);
    if (text.isEmpty()) return std::nullopt;
    const std::optional<Exact> v = Exact::parse(text);
    if (!v || v->sign() < 0) throw UsageError(name + " takes a decimal number such as 7.5");
    return v;
}

QString vatOption(Args& a) {
    const QString v = a.value("--vat").toUpper();
    if (!v.isEmpty() && !money::parseVat(v)) throw UsageError("--vat is V, N or X");
    return v;
}

QString passwordLine() {
    QTextStream in(stdin);
    return in.readLine();
}

// A refusal of the book: its message on one line, exit 2.
void refuseUnless(const SalesOutcome& r) {
    if (!r.ok) throw UsageError(QString(r.message).replace('\r', QString()).simplified());
}

QString rate(const std::optional<Exact>& yul) {
    return yul ? yul->toString() : QString();
}

Session sessionOf(Database& db) {
    Session s;
    s.loadFromDatabase(db);
    return s;
}

int salesAdd(Context& c) {
    const BookKind book = bookOption(c.args);
    const QString date = dayOption(c.args);
    const QString grcd = c.args.required("--customer");
    const QString code = c.args.required("--site");
    const QString product = c.args.required("--product");
    const std::optional<Exact> m3 = decimalOption(c.args, "--m3");
    if (!m3) throw UsageError("--m3 is required");
    const std::optional<Exact> price = decimalOption(c.args, "--price");
    const QString vat = vatOption(c.args);
    const QString memo = c.args.value("--memo");
    c.args.finish();
    Database& db = c.db();
    const Session session = sessionOf(db);
    SalesBook sales(db, session, book);
    const SalesBook::Draft d = sales.draft(date, grcd, code, product, *m3, price, vat, memo);
    if (!d.error.isEmpty()) throw UsageError(d.error);
    const SalesOutcome r = sales.add(d.row);
    refuseUnless(r);
    c.out << r.seq << "," << d.row.danga.toString() << "," << rate(d.row.yul) << "," << d.row.kum
          << "," << d.row.vatkum << "," << d.row.hap << "\n";
    return 0;
}

int salesList(Context& c) {
    const BookKind book = bookOption(c.args);
    const QString date = dayOption(c.args);
    c.args.finish();
    Database& db = c.db();
    const Session session = sessionOf(db);
    SalesBook sales(db, session, book);
    c.out << "seq,grcd,code,remi_code,m3,danga,vat,kum,vatkum,hap,yul,misu,kawn_sa,man_code,"
             "tax_ilja,tax_seq\n";
    for (const SalesRow& r : sales.day(date))
        c.out << QStringList{r.seq,
                             r.grcd,
                             r.code,
                             r.remi_code,
                             r.m3.toString(),
                             r.danga.toString(),
                             r.vat,
                             QString::number(r.kum),
                             QString::number(r.vatkum),
                             QString::number(r.hap),
                             rate(r.yul),
                             r.misu,
                             r.kawn_sa,
                             r.man_code,
                             r.tax_ilja,
                             r.tax_seq}
                     .join(',')
              << "\n";
    return 0;
}

// The supervisor's name goes into the history as the one who changed the row.
Session supervisorSession(Database& db) {
    Session s = sessionOf(db);
    s.login_user = db.scalar("select man from youngup where code = '610'").toString();
    return s;
}

QString reasonOption(Args& a) {
    const QString why = a.required("--reason").trimmed();
    if (why.isEmpty()) throw UsageError("--reason needs a text");
    return why;
}

int salesChange(Context& c) {
    const BookKind book = bookOption(c.args);
    const QString date = dayOption(c.args);
    const QString seq = c.args.required("--seq");
    const QString why = reasonOption(c.args);
    const std::optional<Exact> m3 = decimalOption(c.args, "--m3");
    const std::optional<Exact> price = decimalOption(c.args, "--price");
    const QString vat = vatOption(c.args);
    c.args.finish();
    const QString password = passwordLine();
    Database& db = c.db();
    const Session session = supervisorSession(db);
    SalesBook sales(db, session, book);
    if (!sales.checkSupervisorPassword(password)) throw UsageError(SalesBook::kWrongPassword);
    std::optional<SalesRow> row = sales.find(date, seq);
    if (!row) throw UsageError(SalesBook::kGone);
    if (m3) row->m3 = *m3;
    if (!vat.isEmpty()) row->vat = vat;
    if (price) {
        row->danga = *price;
        row->yul = sales.rateOf(row->grcd, row->remi_code, date, *price);
    }
    const std::optional<money::Vat> letter = money::parseVat(row->vat);
    if (!letter) throw UsageError(SalesBook::kBadVat);
    const money::Amounts a = money::amountRule(*letter, row->m3, row->danga);
    row->kum = a.kum;
    row->vatkum = a.vatkum;
    row->hap = a.hap;
    refuseUnless(sales.change(date, seq, *row, why));
    c.out << seq << "," << row->danga.toString() << "," << rate(row->yul) << "," << a.kum << ","
          << a.vatkum << "," << a.hap << "\n";
    return 0;
}

int salesDelete(Context& c) {
    const BookKind book = bookOption(c.args);
    const QString date = dayOption(c.args);
    const QString seq = c.args.required("--seq");
    const QString why = reasonOption(c.args);
    c.args.finish();
    const QString password = passwordLine();
    Database& db = c.db();
    const Session session = supervisorSession(db);
    SalesBook sales(db, session, book);
    if (!sales.checkSupervisorPassword(password)) throw UsageError(SalesBook::kWrongPassword);
    refuseUnless(sales.remove(date, seq, why));
    c.out << "deleted " << seq << "\n";
    return 0;
}

int approve(Context& c) {
    const QString date = dayOption(c.args);
    const bool open = c.args.flag("--open");
    c.args.finish();
    const QString password = passwordLine();
    Database& db = c.db();
    const Session session = sessionOf(db);
    SalesBook sales(db, session, BookKind::Sales);
    if (!sales.checkApprovalPassword(password)) throw UsageError(SalesBook::kWrongPassword);
    sales.setApproved(date, !open);
    c.out << date << " " << (open ? SalesBook::kOpenText : SalesBook::kApprovedText) << "\n";
    return 0;
}

const bool registered = registerCommands({
    {"sales add",
     "sales add --book B --date D --customer GRCD --site CODE --product REMI --m3 Q "
     "[--price P] [--vat V|N|X] [--memo TEXT]",
     salesAdd},
    {"sales list", "sales list --book B --date D", salesList},
    {"sales change",
     "sales change --book B --date D --seq S --reason TEXT [--m3 Q] [--price P] [--vat L] "
     "< password",
     salesChange},
    {"sales delete", "sales delete --book B --date D --seq S --reason TEXT < password",
     salesDelete},
    {"approve", "approve --date D [--open] < password", approve},
});

const bool reportsRegistered = [] {
    for (report::ReportDefinition& d : salesListDefinitions()) report::registerReport(std::move(d));
    return true;
}();

}  // namespace
}  // namespace mixdesk::cli
