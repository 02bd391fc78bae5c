// `mixdesk-cli year-end` and `close-account`: the year-end closing of the sales or tax-invoice
// book, for every account or for one; `account-months`: one account's year month by month.
#include <QDate>

#include "cli/cli.h"
#include "closing/account_months.h"
#include "closing/year_closing.h"
#include "core/session.h"

namespace mixdesk::cli {

namespace {

// The match is exact and case-sensitive, so "Sales" or "TAX" is refused like any other text.
balances::Book closingBook(Args& a) {
    const QString b = a.required("--book");
    if (b == "sales") return balances::Book::Sales;
    if (b == "tax") return balances::Book::Tax;
    throw UsageError("--book is sales or tax");
}

int yearOption(Args& a) {
    bool ok = false;
    const QString text = a.required("--year");
    const int y = text.toInt(&ok);
    // All three tests must pass: "999" fails the length test, "0999" passes it but parses to 999
    // and fails the 1900 floor, and "20x6" fails the parse.
    if (!ok || text.size() != 4 || y < 1900) throw UsageError("--year takes a year such as 2026");
    return y;
}

// A Session is loaded from the database on each call to supply cur_saup and first_misu_date to the
// YearClosing.
YearClosing closingOf(Context& c, balances::Book book) {
    Session s;
    s.loadFromDatabase(c.db());
    return YearClosing(c.db(), s.cur_saup, s.first_misu_date, book);
}

// Closed: the number of accounts, then "reclosed Y ..." when later closed years were closed
// again; already closed, out of order or a merged site: the message, exit 2.
int report(Context& c, const ClosingOutcome& r) {
    // Any status other than Done becomes a usage error; carriage returns are dropped and runs of
    // whitespace collapse, so a multi-line message prints as one line.
    if (r.status != ClosingOutcome::Done)
        throw UsageError(QString(r.message).replace('\r', QString()).simplified());
    c.out << r.sitesClosed << "\n";
    if (!r.reclosedYears.empty()) {
        QStringList years;
        // The years print in the order held, space-separated; for example {2024, 2025} prints
        // "reclosed 2024 2025".
        for (const int y : r.reclosedYears) years << QString::number(y);
        c.out << "reclosed " << years.join(' ') << "\n";
    }
    return 0;
}

int yearEnd(Context& c) {
    const int year = yearOption(c.args);
    const balances::Book book = closingBook(c.args);
    const bool replace = c.args.flag("--replace");
    // Every option, including the --replace flag, is read before finish(), and the database is
    // opened only after it.
    c.args.finish();
    YearClosing closing = closingOf(c, book);
    return report(c, closing.closeYear(year, replace));
}

int closeAccount(Context& c) {
    const int year = yearOption(c.args);
    const QString grcd = c.args.required("--customer");
    const QString code = c.args.required("--site");
    const balances::Book book = closingBook(c.args);
    const bool replace = c.args.flag("--replace");
    c.args.finish();
    YearClosing closing = closingOf(c, book);
    return report(c, closing.closeAccount(year, grcd, code, replace));
}

int accountMonths(Context& c) {
    const int year = yearOption(c.args);
    const QString grcd = c.args.required("--customer");
    const QString code = c.args.required("--site");
    const balances::Book book = closingBook(c.args);
    c.args.finish();
    Session s;
    s.loadFromDatabase(c.db());
    const AccountYear a =
        accountYear(c.db(), s.first_misu_date, book, year, grcd, code, QDate::currentDate().year());
    // Two CSV tables follow one another, each with its own header and one row per month; both
    // start with the ul column, so rows of the two tables line up.
    c.out << "ul,chul,kum,vatkum,hap,ipkum,misu\n";
    for (const AccountMonth& m : a.months)
        c.out << m.ul << ',' << m.chul.toString() << ',' << m.kum << ',' << m.vatkum << ','
              << m.mast << ',' << m.ipkum << ',' << m.misu << '\n';
    c.out << "ul,hyun,au,gi,dea,hal,lee,hap\n";
    for (const AccountMonth& m : a.months)
        c.out << m.ul << ',' << m.hyun << ',' << m.au << ',' << m.gi << ',' << m.dea << ',' << m.hal
              << ',' << m.lee << ',' << m.received() << '\n';
    return 0;
}

// Registration runs during static initialisation; each entry gives the command name, its usage
// text and its handler.
const bool registered = registerCommands({
    {"year-end", "year-end --year Y --book sales|tax [--replace]", yearEnd},
    {"close-account",
     "close-account --year Y --customer GRCD --site CODE --book sales|tax [--replace]",
     closeAccount},
    {"account-months", "account-months --year Y --customer GRCD --site CODE --book sales|tax",
     accountMonths},
});

}  // namespace
}  // namespace mixdesk::cli
