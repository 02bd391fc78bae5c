// Every printout the CLI offers, filled from a plant whose sums reach a busy plant's size:
// no figure or caption wider than its cell, no text printed over another.
#include <QTemporaryDir>
#include <QTest>

#include "core/database.h"
#include "core/schema.h"
#include "core/settings.h"
#include "demo/demo_plant.h"
#include "report/output.h"
#include "report/registry.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// The demo plant covers three months; these factors lift its period totals to 13 digits of won
// and its quantities to a busy plant's hundreds of cubic metres a line.
const int kMoneyFactor = 500;
// Quantities are scaled less than money, so a line of 6 m3 becomes 120 m3 while its amount grows
// five hundredfold.
const int kQuantityFactor = 20;

// Matching is by column name alone, in any table, so a column named amount is treated as a
// quantity wherever it appears. initTestCase checks this before isMoney, so a column matching both
// is scaled only once, by the quantity factor.
bool isQuantity(const QString& column) {
    return column.startsWith("m3") || column == "order_m3" || column == "v_outorder" ||
           column == "v_reorder" || column == "o_outorder" ||
           (column == "amount");  // a site's contract quantity
}

// Prices, rates, distances, mixes and day counts keep their size.
bool isMoney(const QString& table, const QString& column) {
    // Built once, on the first call, and reused for every table of the schema.
    static const QStringList money = {
        "kum",        "vatkum",   "hap",           "hyun",          "au",          "gi",
        "hal",        "dea",      "lee",           "hap_kum",       "misu",        "pankum",
        "hap_vatkum", "misu_kum", "sil_misukum",   "oemae_receive", "sil_receive", "year_maechul",
        "year_sukum", "mido_au",  "jun_year_misu", "dis_kum",       "carry_kum",   "add_kum"};
    // Nothing in r_size or r_wonga is scaled, even a column named kum. Elsewhere the prefixes
    // catch whole families of columns, so kum_01 is multiplied as well as kum.
    return table != "r_size" && table != "r_wonga" &&
           (money.contains(column) || column.startsWith("kum_") || column.startsWith("vatkum_"));
}

}  // namespace

// Builds one enlarged fixture in initTestCase. Each data row of printoutFits then builds one
// printout from it and collects every overflow and overlap the document reports.
class PrintoutsFitTest : public QObject {
    Q_OBJECT

    test::TestDatabase db_;
    QTemporaryDir dir_;
    // Declared after dir_, so it is destroyed before the temporary directory holding its ini file
    // is removed.
    std::unique_ptr<Settings> settings_;
    // Qt Test runs initTestCase before any data function, so these values are present when
    // printoutFits_data substitutes them.
    QMap<QString, QString> fixture_;  // placeholders of the option lists

    // A failed setup command ends the whole run, since every later row relies on the data it
    // writes.
    QString cli(const QStringList& args) {
        const test::CliResult r = test::runCli(db_.url(), args);
        if (r.exitCode != 0) qFatal("%s: %s", qPrintable(args.join(' ')), qPrintable(r.err));
        return r.out;
    }

    // Returns the first column of the first row as text, the form the CLI options take.
    QString scalar(const QString& sql) { return db_.db().scalar(sql).toString(); }

private slots:
    void initTestCase() {
        demo::generate(db_.db(), {});
        settings_ = std::make_unique<Settings>(dir_.filePath("mixdesk.ini"));
        // The site with the most sales and the busiest day of the books.
        const QString site = scalar(
            "select grcd || code from r_mast group by grcd, code order by count(*) desc, grcd, "
            "code limit 1");
        // The site key is grcd and code run together. For example, K001001 gives {G} = K001 and
        // {C} = 001, which assumes a four-character customer code.
        fixture_["{G}"] = site.left(4);
        fixture_["{C}"] = site.mid(4);
        fixture_["{DAY}"] =
            scalar("select ilja from r_mast group by ilja order by count(*) desc, ilja limit 1");
        fixture_["{FROM}"] = scalar("select min(ilja) from r_mast");
        fixture_["{TO}"] = scalar("select max(ilja) from r_mast");
        fixture_["{STD}"] =
            scalar("select standard from r_mast group by standard order by count(*) desc limit 1");
        // The order matters. The moved tax book must exist before an invoice can be saved from it,
        // and {KAWN} and {HO} are read only after that save, from the newest tax row.
        cli({"tax-move", "--book", "tax", "--from", fixture_["{FROM}"], "--to", fixture_["{TO}"],
             "--all"});
        cli({"invoice", "save", "--book", "tax", "--date", fixture_["{TO}"], "--customer",
             fixture_["{G}"], "--site", fixture_["{C}"], "--from", fixture_["{FROM}"], "--to",
             fixture_["{TO}"]});
        fixture_["{KAWN}"] = scalar("select kawn from tax order by ilja desc limit 1");
        fixture_["{HO}"] = scalar("select ho from tax order by ilja desc limit 1");
        cli({"misu-ilja", "--date", fixture_["{TO}"]});
        // Every customer near its limit, so that the credit printout has its longest list.
        db_.db().exec("update customer set credit_limit = 1000000");
        // Scaling comes after the CLI steps, so rows those steps wrote are multiplied along with
        // the sales. Each table gets at most one update, for example setting hap = hap * 500
        // together with m3 = m3 * 20.
        for (const schema::Table& t : schema::tables()) {
            QStringList sets;
            for (const schema::Column& c : t.columns) {
                if (c.type != schema::Type::Number) continue;
                if (isQuantity(c.name))
                    sets << QString("%1 = %1 * %2").arg(c.name).arg(kQuantityFactor);
                else if (isMoney(t.name, c.name))
                    sets << QString("%1 = %1 * %2").arg(c.name).arg(kMoneyFactor);
            }
            // A table with no matching number column gets no statement.
            if (!sets.isEmpty()) db_.db().exec("update " + t.name + " set " + sets.join(", "));
        }
        // The fixture is as large as meant: a plant-wide total of 13 digits.
        QVERIFY(db_.db().scalar("select sum(hap) from r_mast").toDouble() >= 1e12);
    }

    void printoutFits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        // These strings still hold placeholders; they are filled below, per row.
        const QString period = "--from {FROM} --to {TO}";
        const QString months = "--from 2026-09 --to 2026-11";
        const QString site = "--customer {G} --site {C}";
        const QString tax = "--book tax " + period;
        const std::vector<std::pair<const char*, QString>> runs = {
            {"sales-period", period},
            {"sales-by-customer", period},
            {"sales-by-product", period},
            {"daily-receipts", "--date {DAY}"},
            {"receipts-period", period},
            {"receipts-by-customer", period},
            {"vehicle-runs", "--date {DAY}"},
            {"daily-receivables", "--date {DAY}"},
            {"daily-sales-receipts", "--date {DAY}"},
            {"daily-journal", "--date {DAY}"},
            {"government-contracts", "--date {DAY}"},
            {"balance-confirmation", "--date {TO} " + site},
            {"contract-shipment", "--customer {G} --date {TO}"},
            {"manufacturing-cost", months},
            {"customer-codes", ""},
            {"site-list", ""},
            {"product-codes", ""},
            {"vehicle-codes", ""},
            {"order-schedule", "--date {DAY}"},
            {"shipment-journal", period},
            {"shipments-by-customer", period},
            {"shipments-by-truck", period},
            {"material-usage", period},
            {"bills-received", period},
            {"receipts-by-salesperson", period},
            {"sales-by-standard", period},
            {"receivables-overview", ""},
            {"customer-ledger", site},
            {"daily-sales", "--date {DAY}"},
            {"aging", "--month 2026-11"},
            {"aging", "--month 2026-11 --by salesperson"},
            {"salesperson-month", "--month 2026-11"},
            {"daily-performance", "--date {DAY}"},
            {"standard-year", "--standard {STD} --year 2026"},
            {"statement", site + " " + period},
            {"sales-statement", site + " " + period},
            {"ledger-statement", site + " " + period},
            {"monthly-by-customer", months},
            {"monthly-by-salesperson", months},
            {"monthly-by-sector", months},
            {"price-by-standard", months},
            {"invoice", "--book tax --date {TO} --kawn {KAWN} --ho {HO}"},
            {"invoice-statement", "--book tax --date {TO} --kawn {KAWN} --ho {HO}"},
            {"tax-summary", tax},
            {"tax-statements", tax},
            {"tax-by-standard", tax},
            {"sales-register", tax},
            {"issued-register", tax},
            {"unissued-register", tax},
            {"invoice-list", tax},
            {"transport-costs", period},
            {"credit", "--date {TO}"},
            {"credit-releases", period},
        };
        QSet<QString> covered;
        // aging appears twice with different options, so each row name carries the options to stay
        // unique.
        for (const auto& [name, options] : runs) {
            QString filled = options;
            // Every placeholder is replaced by its fixture value. For example, --customer {G}
            // becomes --customer followed by the site's first four characters.
            for (auto it = fixture_.cbegin(); it != fixture_.cend(); ++it)
                filled.replace(it.key(), it.value());
            covered << name;
            // The name uses the unfilled options, so row names stay the same whatever the demo
            // data produce.
            QTest::addRow("%s %s", name, qPrintable(options))
                << QString(name) << filled.split(' ', Qt::SkipEmptyParts);
        }
        // Any registered printout without a run here aborts the test, so a new printout needs an
        // entry in the list above.
        for (const report::ReportDefinition& d : report::registeredReports())
            if (!covered.contains(d.name)) qFatal("no run of the printout %s", qPrintable(d.name));
    }

    void printoutFits() {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        const report::ReportDefinition* def = report::findReport(name);
        QVERIFY(def);
        // The overview is a spreadsheet only; its sheet is made all the same.
        report::ReportRequest request{
            db_.db(), *settings_, Session{}, {}, name == "receivables-overview", {}};
        request.session.loadFromDatabase(db_.db());
        // Options pair up flag and value: --from a --to b gives {--from: a, --to: b}.
        for (int i = 0; i + 1 < options.size(); i += 2)
            request.options[options[i]] = options[i + 1];
        // With an odd count, the last word is a bare flag and is set to 1.
        if (options.size() % 2) request.options[options.last()] = "1";
        report::ReportDocument doc;
        // An exception from build becomes a failure carrying its message instead of ending the
        // run.
        try {
            doc = def->build(request);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        // Only receivables-overview, built as a spreadsheet, may come back without pages.
        QVERIFY(doc.pageCount() > 0 || name == "receivables-overview");
        QStringList faults;
        // Page numbers are shown counting from one, and widths are shown in millimetres to one
        // decimal place.
        for (const report::Overflow& o : doc.overflows)
            faults << QString("page %1: \"%2\" needs %3 mm, has %4 mm")
                          .arg(o.page + 1)
                          .arg(o.text)
                          .arg(o.width, 0, 'f', 1)
                          .arg(o.room, 0, 'f', 1);
        // Overlaps are checked page by page, so texts on different pages are never compared.
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const QString& both : report::overlappingTexts(doc.pages[size_t(p)]))
                faults << QString("page %1: %2 overlap").arg(p + 1).arg(both);
        faults.removeDuplicates();
        // The message lists at most the first twenty faults.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join('\n')));
    }
};

QTEST_MAIN(PrintoutsFitTest)
#include "test_printouts_fit.moc"
