/*
 * Gives scripts the core money rules. amount prints the supply, VAT and total for a quantity and a
 * unit price. price prints the unit price and rate proposed for a customer class. balance and
 * balances print the receivable of one site or of every site, for a book and a period. Each option
 * parser throws a UsageError that quotes the rejected text, and only the balance commands open the
 * database and load a Session.
 */
#include "cli/cli.h"
#include "core/balances.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/session.h"

namespace mixdesk::cli {

namespace {

using money::Exact;

// The text is parsed as given, with no trimming.
Exact decimalOption(Args& args, const QString& name) {
    const QString text = args.required(name);
    const auto v = Exact::parse(text);
    if (!v) throw UsageError(name + " takes a decimal number, not '" + cite(text) + "'");
    return *v;
}

money::Vat vatOption(Args& args) {
    const QString text = args.required("--vat");
    const auto v = money::parseVat(text);
    if (!v) throw UsageError("unknown VAT letter '" + cite(text) + "' (V, N or X)");
    return *v;
}

int amount(Context& c) {
    const money::Vat vat = vatOption(c.args);
    const Exact m3 = decimalOption(c.args, "--m3");
    const Exact price = decimalOption(c.args, "--price");
    c.args.finish();
    // The three amounts print on one line, separated by spaces: kum, vatkum, hap.
    const money::Amounts a = money::amountRule(vat, m3, price);
    c.out << a.kum << " " << a.vatkum << " " << a.hap << "\n";
    return 0;
}

int price(Context& c) {
    const QString classText = c.args.required("--class");
    const auto customerClass = money::parseClass(classText);
    if (!customerClass)
        throw UsageError("unknown customer class '" + cite(classText) + "' (K, L, S or T)");
    money::PriceInput in;
    in.customerClass = *customerClass;
    in.vat = vatOption(c.args);
    in.rate = decimalOption(c.args, "--rate");
    in.julsa = c.args.required("--julsa");
    // --julsa stays text and must be exactly one of the four strings, so "010" or "1.0" is
    // refused.
    if (!QStringList{"0", "1", "10", "100"}.contains(in.julsa))
        throw UsageError("--julsa is 0, 1, 10 or 100");
    in.kwanDanga = decimalOption(c.args, "--kwan");
    in.saDanga = decimalOption(c.args, "--sa");
    c.args.finish();
    // As on the sales screen, the row's rate holds the site's contract rate when the product is
    // picked.
    in.yul = in.rate;
    const money::PriceProposal p = money::proposePrice(in);
    // A part with no proposal prints as "-", so the output always has two space-separated fields.
    c.out << (p.danga ? p.danga->toString() : "-") << " " << (p.yul ? p.yul->toString() : "-")
          << "\n";
    return 0;
}

balances::Book bookOption(Args& args) {
    const QString book = args.required("--book");
    if (book == "sales") return balances::Book::Sales;
    if (book == "tax") return balances::Book::Tax;
    throw UsageError("--book is sales or tax");
}

balances::Period periodOption(Args& args) {
    using balances::Span;
    // The suffix of the chosen option decides how its value is checked; for example
    // --through-month 2026-03 yields {ThroughMonth, "2026-03"}.
    const QString option = args.oneOf(
        {"--before-day", "--through-day", "--before-month", "--through-month", "--carried-in"});
    const QString text = args.value(option);
    if (option.endsWith("-day")) {
        if (!dates::isDay(text))
            throw UsageError(option + " takes a day yyyy-mm-dd, not '" + cite(text) + "'");
        return {option == "--before-day" ? Span::BeforeDay : Span::ThroughDay, text};
    }
    if (option.endsWith("-month")) {
        if (!dates::isMonth(text))
            throw UsageError(option + " takes a month yyyy-mm, not '" + cite(text) + "'");
        return {option == "--before-month" ? Span::BeforeMonth : Span::ThroughMonth, text};
    }
    // Only --carried-in reaches this point; its value must be a year.
    if (!dates::isYear(text))
        throw UsageError("--carried-in takes a year yyyy, not '" + cite(text) + "'");
    return {Span::CarriedIn, text};
}

Session loadSession(Database& db) {
    Session s;
    s.loadFromDatabase(db);
    return s;
}

int balance(Context& c) {
    const balances::Book book = bookOption(c.args);
    const QString grcd = c.args.required("--grcd");
    const QString site = c.args.required("--site");
    const balances::Period period = periodOption(c.args);
    c.args.finish();
    // The lengths are checked after finish(); for example "ABCDE" is refused for --grcd and "1234"
    // for --site.
    if (grcd.isEmpty() || grcd.size() > 4) throw UsageError("--grcd takes one to four characters");
    if (site.isEmpty() || site.size() > 3) throw UsageError("--site takes one to three characters");
    Database& db = c.db();
    // Balances is built from the database and a freshly loaded session.
    const balances::Balances b(db, loadSession(db));
    c.out << b.site(grcd, site, period, book) << "\n";
    return 0;
}

int allBalances(Context& c) {
    const balances::Book book = bookOption(c.args);
    const balances::Period period = periodOption(c.args);
    c.args.finish();
    Database& db = c.db();
    const balances::Balances b(db, loadSession(db));
    c.out << "grcd,code,balance\n";
    // One CSV row per site returned by allSites, with its receivable in the misu field.
    for (const balances::SiteBalance& s : b.allSites(period, book))
        c.out << s.grcd << "," << s.code << "," << s.misu << "\n";
    return 0;
}

// Both balance commands share this period usage text.
const QString kPeriodUsage =
    "--before-day D|--through-day D|--before-month M|--through-month M|--carried-in Y";

const bool registered = registerCommands({
    {"amount", "amount --vat V|N|X --m3 Q --price P", amount},
    {"price", "price --class K|L|S|T --vat V|N|X --rate R --julsa 0|1|10|100 --kwan G --sa P",
     price},
    {"balance", "balance --book sales|tax --grcd G --site S " + kPeriodUsage, balance},
    {"balances", "balances --book sales|tax " + kPeriodUsage, allBalances},
});

}  // namespace
}  // namespace mixdesk::cli
