/*
 * Tests tax-book bookkeeping: the VAT amounts of hand rows, numbering of hand rows and invoices,
 * pre-filled invoice drafts, and the invoice marks (tax_ilja, tax_seq) that saving, replacing and
 * deleting invoices leave on book rows. Each test gets a fresh database seeded by seedTaxPlant,
 * fills tax_mast or r_mast through taxRow and test::bookRow, and then drives TaxMoves or
 * InvoiceService. The results are checked through the marked helper and direct queries. TaxMoves
 * builds an Invoice through prefill, InvoiceService stores it, and copyInvoiceMarks carries the
 * marks from the tax book into the sales book.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "core/session.h"
#include "support/test_database.h"
#include "tax/invoice_service.h"
#include "tax/tax_moves.h"
#include "tax/tax_registers.h"
#include "tax_fixture.h"

using namespace mixdesk;
using money::Exact;

namespace {

// The March period filtered by customer A001 and site 001, in the field order the tests rely on:
// from date, to date, by-customer flag, customer, site.
const MoveFilter kMarch{"2026-03-01", "2026-03-31", true, "A001", "001"};

// "ilja:seq" of the rows of a table carrying a mark, or open when `mark` is empty.
QStringList marked(Database& db, const QString& table, const QString& mark) {
    // Rows come back sorted by ilja then seq, so the expected lists in the tests must be written
    // in that order.
    Query q = db.query("select ilja, seq, tax_seq from " + table + " order by ilja, seq");
    QStringList out;
    while (q.next())
        if (q.text(2) == mark) out << q.text(0) + ":" + q.text(1);
    return out;
}

// One tax-book row for a prefill case. When invoiced is true, the row gets a foreign mark before
// prefill runs, which should exclude it from the draft.
struct Spec {
    QString seq, standard;
    double m3, danga;
    bool invoiced = false;
};

}  // namespace

// Needed so QFETCH can carry a list of Spec rows in the prefill data table.
Q_DECLARE_METATYPE(QList<Spec>)

class TestTaxService : public QObject {
    Q_OBJECT

private:
    // Recreated in init and dropped in cleanup, so every test starts from the seeded fixture only.
    std::unique_ptr<test::TestDatabase> tdb;
    // Passed to every TaxMoves; init sets cur_saup to "01" before each test.
    Session session;
    Database& db() { return tdb->db(); }
    void taxRow(const QString& seq, const QString& standard, double m3, double danga,
                const QString& code = "001", const QString& day = "2026-03-02") {
        // Books one A001 row into tax_mast. The site defaults to 001 and the day to 2026-03-02,
        // which lies inside kMarch.
        test::bookRow(db(), "tax_mast", day, seq, "A001", code, standard, m3, danga);
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedTaxPlant(db());
        // Set after seeding, so the session points at place "01" for every test.
        session.cur_saup = "01";
    }
    void cleanup() { tdb.reset(); }

    // The VAT cell of a hand row: V and N by the amount rule (VAT of V in whole won), X adds
    // up what was typed, a lower-case letter counts.
    void handRowAmounts_data() {
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("m3");
        QTest::addColumn<QString>("danga");
        QTest::addColumn<qint64>("kum");
        QTest::addColumn<qint64>("vatkum");
        QTest::addColumn<qint64>("hap");
        // N treats the typed amount as including VAT: 3 × 55,000 = 165,000 total, kum = 165,000 /
        // 1.1 = 150,000, and VAT is 15,000.
        QTest::newRow("N 3 x 55,000") << "N"
                                      << "3"
                                      << "55000" << 150000LL << 15000LL << 165000LL;
        // 1,000 / 1.1 = 909.09, so kum is 909 and VAT takes the rest, 91, which keeps the total at
        // exactly 1,000.
        QTest::newRow("N 1 x 1,000") << "n"
                                     << "1"
                                     << "1000" << 909LL << 91LL << 1000LL;
        // V adds 10% on top: 2.5 × 41,000 = 102,500, VAT 10,250, total 112,750.
        QTest::newRow("V 2.5 x 41,000") << "V"
                                        << "2.5"
                                        << "41000" << 102500LL << 10250LL << 112750LL;
        // 1.23 × 1,001 = 1,231.23 gives kum 1,231. VAT 123.1 is cut to 123, so the total is 1,354.
        QTest::newRow("V fraction of VAT dropped") << "v"
                                                   << "1.23"
                                                   << "1001" << 1231LL << 123LL << 1354LL;
        // X ignores quantity and price and takes the typed kum 5,000 and VAT 300 passed to
        // amounts.
        QTest::newRow("X as typed") << "X"
                                    << "9"
                                    << "9" << 5000LL << 300LL << 5300LL;
    }
    void handRowAmounts() {
        QFETCH(QString, vat);
        QFETCH(QString, m3);
        QFETCH(QString, danga);
        QFETCH(qint64, kum);
        QFETCH(qint64, vatkum);
        QFETCH(qint64, hap);
        // The last two arguments are the typed kum and VAT; only the X rows use them in the
        // expected values.
        const auto a = TaxMoves::amounts(vat, *Exact::parse(m3), *Exact::parse(danga), 5000, 300);
        QVERIFY(a.has_value());
        QCOMPARE(a->kum, kum);
        QCOMPARE(a->vatkum, vatkum);
        QCOMPARE(a->hap, hap);
        // Any letter other than V, N or X gives no amounts at all.
        QVERIFY(!TaxMoves::amounts("Q", 1, 1, 0, 0));
    }

    // Hand rows sit above every number of the date in the tax book and in the sales book.
    void handRowNumbers_data() {
        QTest::addColumn<QStringList>("taxSeqs");
        QTest::addColumn<QStringList>("salesSeqs");
        QTest::addColumn<QString>("expected");
        // With no rows on the date, hand numbering starts at 51.
        QTest::newRow("first of a date") << QStringList{} << QStringList{} << "51";
        // The next number is one above the highest number already used, here 57, whatever the
        // lower copied numbers are.
        QTest::newRow("after 57") << QStringList{"03", "51", "57"} << QStringList{} << "58";
        // Copied rows numbered below 51 in either book do not move the hand start.
        QTest::newRow("only copied rows")
            << QStringList{"01", "12"} << QStringList{"01", "12"} << "51";
        // A hand number used in the sales book on the same date also counts, so 53 there gives 54
        // in the tax book.
        QTest::newRow("above the sales book's hand row")
            << QStringList{"01"} << QStringList{"01", "53"} << "54";
    }
    void handRowNumbers() {
        QFETCH(QStringList, taxSeqs);
        QFETCH(QStringList, salesSeqs);
        QFETCH(QString, expected);
        // All rows here use the default A001/001 and date 2026-03-02, the same keys as the hand
        // row added below.
        for (const QString& s : taxSeqs) taxRow(s, "25-24-150", 1, 1000);
        for (const QString& s : salesSeqs)
            test::bookRow(db(), "r_mast", "2026-03-02", s, "A001", "001", "25-24-150", 1, 1000);
        // An approved sales day does not stop adjustments in the tax book.
        db().exec("update r_mast set okno = '결재'");
        // The hand row is added into the tax book; only its seq is checked, against the expected
        // number.
        TaxMoves moves(db(), session, BookKind::Tax);
        SalesRow r;
        r.ilja = "2026-03-02";
        r.grcd = "A001";
        r.code = "001";
        r.remi_code = "0101";
        r.vat = "V";
        r.m3 = 1;
        r.danga = 1000;
        r.kum = 1000;
        r.vatkum = 100;
        r.hap = 1100;
        const MoveOutcome o = moves.add(r);
        QVERIFY2(o.ok, qPrintable(o.message));
        QVERIFY(db().exists("select 1 from tax_mast where ilja = ? and seq = ?",
                            {"2026-03-02", expected}));
    }

    // Pre-filled invoices over the open rows, in the order of the target list.
    void prefill_data() {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QList<Spec>>("rows");
        QTest::addColumn<QStringList>("lines");  // japum|kind|m3|danga|kum|vatkum
        const QString a = "25-21-120", b = "25-24-150", c = "25-27-150", d = "25-30-150",
                      e = "40-18-80", f = "40-21-80";
        // 2 × 60,000 + 3 × 61,000 = 303,000 over 5 m³ gives the line price 60,600. The kind stays
        // empty for a single-standard, non-four draft.
        QTest::newRow("one standard: price of the totals")
            << false << QList<Spec>{{"01", a, 2, 60000}, {"02", a, 3, 61000}}
            << QStringList{a + "||5|60600|303000|30300"};
        // 2 × 60,000 + 1 × 50,000 = 170,000 over 3 m³. The line is named after standard a,
        // followed by " 외", and its price is 0 because the standards differ.
        QTest::newRow("two standards: 외 and price 0")
            << false << QList<Spec>{{"01", b, 2, 60000}, {"02", a, 1, 50000}}
            << QStringList{a + " 외|레미콘|3|0|170000|17000"};
        // Row 02 is already marked, so only 01 and 03 count: 180,000 over 3 m³ at 60,000.
        QTest::newRow("invoiced rows count for nothing")
            << false
            << QList<Spec>{{"01", a, 2, 60000}, {"02", b, 9, 70000, true}, {"03", a, 1, 60000}}
            << QStringList{a + "||3|60000|180000|18000"};
        // A zero quantity gives price 0 instead of a division.
        QTest::newRow("quantity 0: price 0")
            << false << QList<Spec>{{"01", a, 0, 60000}} << QStringList{a + "||0|0|0|0"};
        // Four-line mode gives each of the first three standards its own line. The fourth collects
        // d, e and f: m³ 1 + 2 + 3 = 6, kum 400 + 1,000 + 1,800 = 3,200, VAT 320, and the name is
        // d followed by "외" with no space.
        QTest::newRow("four lines over six standards")
            << true << QList<Spec>{{"01", a, 1, 100}, {"02", b, 1, 200}, {"03", c, 1, 300},
                                   {"04", d, 1, 400}, {"05", e, 2, 500}, {"06", f, 3, 600}}
            << QStringList{a + "|레미콘|1|100|100|10", b + "|레미콘|1|200|200|20",
                           c + "|레미콘|1|300|300|30", d + "외|레미콘|6|0|3200|320"};
        // With exactly four standards, no line is merged and the fourth keeps its own price 400.
        QTest::newRow("exactly four standards")
            << true
            << QList<Spec>{{"01", a, 1, 100},
                           {"02", b, 1, 200},
                           {"03", c, 1, 300},
                           {"04", d, 2, 400}}
            << QStringList{a + "|레미콘|1|100|100|10", b + "|레미콘|1|200|200|20",
                           c + "|레미콘|1|300|300|30", d + "|레미콘|2|400|800|80"};
        // One standard at two prices keeps the sums (2 m³, 122,000, VAT 12,200) but shows price 0.
        QTest::newRow("a run of two prices: price 0, sums kept")
            << true << QList<Spec>{{"01", a, 1, 60000}, {"02", a, 1, 62000}}
            << QStringList{a + "|레미콘|2|0|122000|12200"};
    }
    void prefill() {
        QFETCH(bool, four);
        QFETCH(QList<Spec>, rows);
        QFETCH(QStringList, lines);
        for (const Spec& s : rows) {
            taxRow(s.seq, s.standard, s.m3, s.danga);
            // Gives the row a mark from an invoice dated 2026-03-01, so prefill should treat it as
            // already invoiced.
            if (s.invoiced)
                db().exec(
                    "update tax_mast set tax_ilja = '2026-03-01', tax_seq = '01-01' "
                    "where seq = ?",
                    {s.seq});
        }
        TaxMoves moves(db(), session, BookKind::Tax);
        // The second argument picks four-line mode.
        const InvoiceDraft d = moves.prefill(kMarch, four);
        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QStringList got;
        qint64 kum = 0, vat = 0;
        for (const InvoiceLine& l : d.invoice.lines) {
            // Lines without content are skipped, so the expected lists hold only the filled lines.
            if (l.blank()) continue;
            got << QStringList{l.japum,
                               l.kind,
                               l.m3.toString(),
                               l.danga.toString(),
                               QString::number(l.kum),
                               QString::number(l.vatkum)}
                       .join('|');
            kum += l.kum;
            vat += l.vatkum;
        }
        QCOMPARE(got, lines);
        // The invoice totals must equal the sums over the lines, and hap must be kum plus VAT.
        QCOMPARE(d.invoice.hap_kum, kum);
        QCOMPARE(d.invoice.hap_vatkum, vat);
        QCOMPARE(d.invoice.hap, kum + vat);
        // The remark and the buyer address come from the A001 data set up by seedTaxPlant.
        QCOMPARE(d.invoice.bigo, QString("강남 오피스텔"));
        QCOMPARE(d.buyer.address, QString("서울시 강남구 1번지"));
    }

    void prefillRefusals() {
        TaxMoves moves(db(), session, BookKind::Tax);
        MoveFilter byDate = kMarch;
        byDate.byCustomer = false;
        // With by-customer off, prefill refuses before it looks at any rows.
        QCOMPARE(moves.prefill(byDate, false).error, QString(TaxMoves::kByCustomerFirst));
        // The database holds no tax rows here, so the by-customer filter passes and the
        // empty-period refusal follows.
        QCOMPARE(moves.prefill(kMarch, false).error, QString(TaxMoves::kNothingToMove));
    }

    // Book and number per calendar year; the previous year does not count.
    void proposedNumber_data() {
        QTest::addColumn<QStringList>("stored");  // ilja kawn ho
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of a year") << QStringList{} << "01-01";
        // Each book holds numbers up to 50, so after 03/49 the proposal is 03/50.
        QTest::newRow("03/49 then 03/50") << QStringList{"2026-02-01 03 49"} << "03-50";
        // After number 50 the next book starts again at 01.
        QTest::newRow("03/50 then 04/01")
            << QStringList{"2026-02-01 03 49", "2026-02-02 03 50"} << "04-01";
        QTest::newRow("last year ignored") << QStringList{"2025-12-31 07 20"} << "01-01";
        // The highest number of the year wins even though the row with 01-01 has the earlier date,
        // so stored order and dates do not decide.
        QTest::newRow("this year's last")
            << QStringList{"2025-12-31 07 20", "2026-01-05 01 02", "2026-01-04 01 01"} << "01-03";
        // Numbers an older writer stored without their zero count by value, not as text.
        QTest::newRow("unpadded nine before ten")
            << QStringList{"2026-01-05 1 9", "2026-01-06 01 10"} << "01-11";
        // With book 50 full, both parts come back empty and the comparison sees only the joining
        // "-".
        QTest::newRow("book 50 full") << QStringList{"2026-12-01 50 50"} << "-";
    }
    void proposedNumber() {
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        for (const QString& s : stored) {
            const QStringList p = s.split(' ');
            // Writes straight into the invoice table with only the fields the numbering reads.
            db().insert("tax", {{"ilja", p[0]}, {"kawn", p[1]}, {"ho", p[2]}, {"grcd", "A001"}});
        }
        InvoiceService invoices(db(), BookKind::Tax);
        // proposedNumber takes the calendar year and returns the book and the number as a pair of
        // strings.
        const auto [kawn, ho] = invoices.proposedNumber(2026);
        QCOMPARE(kawn + "-" + ho, expected);
    }

    // A typed book and number are stored as two digits on a new and on an edited invoice;
    // anything outside "01"-"50" is refused and nothing is written.
    void typedNumbers_data() {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<QString>("kawn");
        QTest::addColumn<QString>("ho");
        QTest::addColumn<QString>("stored");  // empty: refused
        for (bool fresh : {true, false}) {
            const char* how = fresh ? "new " : "edited ";
            // Unpadded input "1" and "3" is stored as "01-03".
            QTest::newRow(qPrintable(how + QString("3"))) << fresh << "1"
                                                          << "3"
                                                          << "01-03";
            QTest::newRow(qPrintable(how + QString("padded"))) << fresh << "02"
                                                               << "50"
                                                               << "02-50";
            // Numbers above 50 are refused, like books above 50 below.
            QTest::newRow(qPrintable(how + QString("number 51"))) << fresh << "01"
                                                                  << "51"
                                                                  << "";
            QTest::newRow(qPrintable(how + QString("book 51"))) << fresh << "51"
                                                                << "01"
                                                                << "";
            QTest::newRow(qPrintable(how + QString("zero"))) << fresh << "01"
                                                             << "0"
                                                             << "";
            QTest::newRow(qPrintable(how + QString("letters"))) << fresh << "a"
                                                                << "1"
                                                                << "";
        }
    }
    void typedNumbers() {
        QFETCH(bool, fresh);
        QFETCH(QString, kawn);
        QFETCH(QString, ho);
        QFETCH(QString, stored);
        taxRow("01", "25-24-150", 2, 60000);
        TaxMoves moves(db(), session, BookKind::Tax);
        // The draft covers the single open row 01; only the date and the typed numbers change.
        Invoice inv = moves.prefill(kMarch, false).invoice;
        inv.ilja = "2026-03-31";
        inv.kawn = kawn;
        inv.ho = ho;
        InvoiceService invoices(db(), BookKind::Tax);
        const InvoiceOutcome o = fresh ? invoices.saveNew(inv) : invoices.save(inv, false);
        // For a refusal, neither an invoice row nor a mark may be written: row 01 must still be
        // open.
        if (stored.isEmpty()) {
            QCOMPARE(o.status, InvoiceOutcome::Refused);
            QCOMPARE(o.message, QString(InvoiceService::kBadNumber));
            QCOMPARE(db().scalar("select count(*) from tax").toInt(), 0);
            QCOMPARE(marked(db(), "tax_mast", ""), QStringList{"2026-03-02:01"});
            return;
        }
        QCOMPARE(o.status, InvoiceOutcome::Saved);
        QCOMPARE(o.kawn + "-" + o.ho, stored);
        Query q = db().query("select kawn, ho from tax");
        QVERIFY(q.next());
        QCOMPARE(q.text(0) + "-" + q.text(1), stored);
        QCOMPARE(marked(db(), "tax_mast", stored), QStringList{"2026-03-02:01"});
        // Found again as typed.
        QVERIFY(invoices.find(2026, kawn, ho).has_value());
    }

    // One year, book and number is one invoice per invoice table, whoever writes it.
    void numberIsUnique() {
        const auto add = [&](const QString& table, const QString& ilja) {
            // Only the fields the uniqueness check reads are filled.
            db().insert(table, {{"ilja", ilja}, {"kawn", "01"}, {"ho", "01"}, {"grcd", "A001"}});
        };
        add("tax", "2026-01-02");
        // The same book and number in 2025 is a different key, so this insert must succeed.
        add("tax", "2025-01-02");
        // jo_tax is a separate invoice table and does not clash with the same number in tax.
        add("jo_tax", "2026-01-02");
        try {
            // This second 01-01 in 2026 must raise a unique-violation DbError at the database
            // level.
            add("tax", "2026-05-06");
            QFAIL("a second 01-01 of 2026 was stored");
        } catch (const DbError& e) {
            QVERIFY2(e.isUniqueViolation(), qPrintable(e.userMessage()));
        }
        // Only the 2026 and 2025 rows in tax remain; the failed insert added nothing.
        QCOMPARE(db().scalar("select count(*) from tax").toInt(), 2);
    }

    // Deleting a tax invoice clears its marks in the tax book and the marks the sales book
    // took from it; a copy of the marks clears the sales marks whose tax marks were cleared.
    void marksLeaveEveryBook() {
        for (const char* seq : {"01", "02"}) {
            taxRow(seq, "25-24-150", 2, 60000);
            test::bookRow(db(), "r_mast", "2026-03-02", seq, "A001", "001", "25-24-150", 2, 60000);
        }
        // Another invoice's mark on a sales row of the same day stays.
        test::bookRow(db(), "r_mast", "2026-03-02", "03", "A001", "001", "25-24-150", 1, 60000,
                      "2026-02-28", "01-01");
        TaxMoves moves(db(), session, BookKind::Tax);
        Invoice inv = moves.prefill(kMarch, false).invoice;
        inv.ilja = "2026-03-31";
        InvoiceService invoices(db(), BookKind::Tax);
        QCOMPARE(invoices.saveNew(inv).status, InvoiceOutcome::Saved);
        // copyInvoiceMarks returns 2, which counts the sales rows 01 and 02; row 03 already
        // carried "01-01" and is not counted.
        QCOMPARE(copyInvoiceMarks(db(), "2026-03-01", "2026-03-31"), 2);
        QCOMPARE(marked(db(), "r_mast", "01-01"),
                 (QStringList{"2026-03-02:01", "2026-03-02:02", "2026-03-02:03"}));

        // Unpadded "1", "1" is accepted and finds the stored 01-01.
        QCOMPARE(invoices.remove(2026, "1", "1").status, InvoiceOutcome::Saved);
        QCOMPARE(marked(db(), "tax_mast", ""), (QStringList{"2026-03-02:01", "2026-03-02:02"}));
        QCOMPARE(marked(db(), "r_mast", ""), (QStringList{"2026-03-02:01", "2026-03-02:02"}));
        // Row 03's mark carries an older date, 2026-02-28, so deleting the 2026-03-31 invoice
        // leaves it alone.
        QCOMPARE(db().scalar("select tax_ilja from r_mast where seq = '03'").toString(),
                 QString("2026-02-28"));

        // Marks cleared in the tax book alone (as an older program left them) are cleared in
        // the sales book by the next copy.
        QCOMPARE(invoices.saveNew(inv).status, InvoiceOutcome::Saved);
        // The same draft is saved again and gets number 01-01 again, since the deleted invoice
        // freed that number.
        QCOMPARE(copyInvoiceMarks(db(), "2026-03-01", "2026-03-31"), 2);
        // Clears the tax mark directly, without going through InvoiceService.
        db().exec("update tax_mast set tax_ilja = null, tax_seq = null where seq = '02'");
        // Only sales row 02 no longer matches its tax row, so one row changes.
        QCOMPARE(copyInvoiceMarks(db(), "2026-03-01", "2026-03-31"), 1);
        QCOMPARE(marked(db(), "r_mast", ""), QStringList{"2026-03-02:02"});
        // A further copy finds nothing to change and returns 0.
        QCOMPARE(copyInvoiceMarks(db(), "2026-03-01", "2026-03-31"), 0);
    }

    // An invoice marks exactly the rows it was built from; a replace re-marks; a delete
    // clears exactly its own marks.
    void marksFollowTheInvoice() {
        taxRow("01", "25-24-150", 2, 60000);
        taxRow("02", "25-24-150", 1, 60000);
        TaxMoves moves(db(), session, BookKind::Tax);
        InvoiceDraft d = moves.prefill(kMarch, false);
        // A row added to the period after the pre-fill is not in the invoice.
        taxRow("03", "25-24-150", 5, 60000);
        Invoice inv = d.invoice;
        inv.ilja = "2026-03-31";
        InvoiceService invoices(db(), BookKind::Tax);
        InvoiceOutcome o = invoices.saveNew(inv);
        QCOMPARE(o.status, InvoiceOutcome::Saved);
        // The first invoice of 2026 gets 01-01 because no number was typed.
        QCOMPARE(o.kawn + "-" + o.ho, QString("01-01"));
        QCOMPARE(marked(db(), "tax_mast", "01-01"),
                 (QStringList{"2026-03-02:01", "2026-03-02:02"}));

        // A second invoice of the remaining row.
        Invoice second = moves.prefill(kMarch, false).invoice;
        second.ilja = "2026-03-31";
        // The second draft holds only row 03, the one added after the first pre-fill, and takes
        // the next number, 02.
        QCOMPARE(invoices.saveNew(second).ho, QString("02"));
        QCOMPARE(marked(db(), "tax_mast", "01-02"), QStringList{"2026-03-02:03"});

        // Replace the first with a version covering row 01 only: row 02 is open again.
        Invoice stored = *invoices.find(2026, "01", "01");
        QCOMPARE(stored.rows.size(), size_t(2));
        stored.rows.pop_back();
        stored.lines[0].kum = 120000;
        stored.lines[0].vatkum = 12000;
        // Saving over an existing number without the overwrite flag returns Exists and writes
        // nothing; the true flag then replaces it.
        QCOMPARE(invoices.save(stored, false).status, InvoiceOutcome::Exists);
        QCOMPARE(invoices.save(stored, true).status, InvoiceOutcome::Saved);
        QCOMPARE(marked(db(), "tax_mast", "01-01"), QStringList{"2026-03-02:01"});
        QCOMPARE(marked(db(), "tax_mast", ""), QStringList{"2026-03-02:02"});
        // The replaced totals are 120,000 + 12,000 = 132,000, so hap is recomputed from the edited
        // line.
        QCOMPARE(invoices.find(2026, "01", "01")->hap, qint64(132000));

        // Deleting the second clears its row and nothing else.
        QCOMPARE(invoices.remove(2026, "01", "02").status, InvoiceOutcome::Saved);
        QCOMPARE(marked(db(), "tax_mast", "01-01"), QStringList{"2026-03-02:01"});
        QCOMPARE(marked(db(), "tax_mast", ""), (QStringList{"2026-03-02:02", "2026-03-02:03"}));
        // Only the replaced 01-01 invoice is left for 2026.
        QCOMPARE(invoices.list(2026).size(), size_t(1));
    }

    // A built-from row invoiced meanwhile refuses the save; nothing is written. A number taken
    // meanwhile gives the next one, with a note.
    void saveRefusedOrRenumbered() {
        taxRow("01", "25-24-150", 2, 60000);
        TaxMoves moves(db(), session, BookKind::Tax);
        Invoice inv = moves.prefill(kMarch, false).invoice;
        inv.ilja = "2026-03-31";
        inv.kawn = "01";
        inv.ho = "01";
        InvoiceService invoices(db(), BookKind::Tax);
        // Marks every tax row, here the draft's row 01, with another invoice's number before the
        // save.
        db().exec("update tax_mast set tax_ilja = '2026-03-30', tax_seq = '09-09'");
        const InvoiceOutcome refused = invoices.saveNew(inv);
        QCOMPARE(refused.status, InvoiceOutcome::Refused);
        QCOMPARE(refused.message, QString(InvoiceService::kRowTaken));
        QVERIFY(invoices.list(2026).empty());

        db().exec("update tax_mast set tax_ilja = null, tax_seq = null");
        // B001 already holds 01-01 in 2026; numbers are unique per year whatever the customer.
        db().insert("tax",
                    {{"ilja", "2026-01-02"}, {"kawn", "01"}, {"ho", "01"}, {"grcd", "B001"}});
        const InvoiceOutcome o = invoices.saveNew(inv);
        QCOMPARE(o.status, InvoiceOutcome::Saved);
        QCOMPARE(o.kawn + "-" + o.ho, QString("01-02"));
        // The note names the number actually given in book/number form.
        QVERIFY(o.message.contains("01권 02호"));
        QCOMPARE(marked(db(), "tax_mast", "01-02"), QStringList{"2026-03-02:01"});
    }

    // A clash anywhere in a move leaves the target book as it was.
    void clashRefusesTheWholeMove() {
        for (const char* s : {"01", "02", "03"})
            test::bookRow(db(), "r_mast", "2026-03-02", s, "A001", "001", "25-24-150", 1, 1000);
        // tax_mast already has row 02 of the same date under customer B001, which clashes with the
        // second sales row.
        test::bookRow(db(), "tax_mast", "2026-03-02", "02", "B001", "001", "25-24-150", 1, 1000);
        TaxMoves moves(db(), session, BookKind::Tax);
        const MoveOutcome o =
            moves.move({{"2026-03-02", "01"}, {"2026-03-02", "02"}, {"2026-03-02", "03"}});
        QVERIFY(!o.ok);
        // The message names the clashing customer and site with their names from the fixture.
        QCOMPARE(o.message,
                 QString("B001 : 대한토건 \r001 : 수원 공장 \r  자료가 이미 존재합니다."));
        // The tax book still holds only the B001 row; rows 01 and 03 were not copied either.
        QCOMPARE(db().scalar("select count(*) from tax_mast").toInt(), 1);
        // A whole-period move without a customer filter hits the same clash and is also refused as
        // a whole.
        const MoveOutcome all = moves.moveAll({"2026-03-01", "2026-03-31", false, {}, {}});
        QVERIFY(!all.ok);
        QVERIFY(all.message.startsWith("   'B001' : '대한토건'"));
        QCOMPARE(db().scalar("select count(*) from tax_mast").toInt(), 1);

        db().exec("delete from tax_mast");
        // With the clash gone, all three sales rows move and arrive without marks.
        QCOMPARE(moves.moveAll({"2026-03-01", "2026-03-31", false, {}, {}}).count, 3);
        QCOMPARE(marked(db(), "tax_mast", ""),
                 (QStringList{"2026-03-02:01", "2026-03-02:02", "2026-03-02:03"}));
    }

    // Site "000" lists and invoices the rows of the customer's 'G' sites only; the union book
    // takes only invoiced tax rows.
    void mergedSitesAndUnion() {
        taxRow("01", "25-24-150", 1, 1000, "001");
        taxRow("02", "25-24-150", 1, 1000, "002");
        taxRow("03", "25-24-150", 1, 1000, "003");
        TaxMoves moves(db(), session, BookKind::Tax);
        MoveFilter merged = kMarch;
        merged.code = "000";
        // Of the three sites, only 001 and 002 belong to the merged set in the fixture, so two
        // rows are listed.
        QCOMPARE(moves.targetRows(merged).size(), size_t(2));
        InvoiceDraft d = moves.prefill(merged, false);
        QCOMPARE(d.invoice.bigo, QString());  // "현장통합" leaves the remark empty
        d.invoice.ilja = "2026-03-31";
        InvoiceService(db(), BookKind::Tax).saveNew(d.invoice);
        QCOMPARE(marked(db(), "tax_mast", "01-01"),
                 (QStringList{"2026-03-02:01", "2026-03-02:02"}));

        TaxMoves toUnion(db(), session, BookKind::Union);
        const MoveFilter all{"2026-03-01", "2026-03-31", false, {}, {}};
        // The union book reads only tax rows that carry a mark, here the two just invoiced.
        QCOMPARE(toUnion.sourceRows(all).size(), size_t(2));
        QCOMPARE(toUnion.moveAll(all).count, 2);
        // Rows moved into jo_mast arrive open, without the tax marks they had.
        QCOMPARE(marked(db(), "jo_mast", ""), (QStringList{"2026-03-02:01", "2026-03-02:02"}));
    }

    // "변 경" moves the open rows only; invoiced rows and marked rows stay as they are.
    void changeSiteAndInvoicedRows() {
        taxRow("01", "25-24-150", 1, 1000);
        taxRow("02", "25-24-150", 1, 1000);
        db().exec(
            "update tax_mast set tax_ilja = '2026-03-05', tax_seq = '01-01' where seq = '02'");
        TaxMoves moves(db(), session, BookKind::Tax);
        // Moves the open rows of kMarch to customer B001, site 001; the count covers row 01 only.
        const MoveOutcome o = moves.changeSite(kMarch, "B001", "001");
        QCOMPARE(o.count, 1);
        QCOMPARE(
            db().scalar("select grcd || code || misu from tax_mast where seq = '01'").toString(),
            QString("B001001H"));
        QCOMPARE(db().scalar("select grcd || code from tax_mast where seq = '02'").toString(),
                 QString("A001001"));
        // Deleting an invoiced row is refused with kInvoicedDelete.
        QCOMPARE(moves.remove("2026-03-02", "02").message, QString(TaxMoves::kInvoicedDelete));
        SalesRow r = moves.targetRows({"2026-03-01", "2026-03-31", false, {}, {}}).back();
        // Changing the invoiced row 02 (the last row of the unfiltered period) is refused with
        // kInvoicedSave, even though old and new values are the same.
        QCOMPARE(moves.change("2026-03-02", "02", r, r).message, QString(TaxMoves::kInvoicedSave));
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestTaxService)
#include "test_tax_service.moc"
