/*
 * Checks SalesBook and ReceiptsBook directly against a fresh test database for each slot: init
 * builds and seeds it, and cleanup drops it, so no slot sees another's rows. The draft helper asks
 * the book for a filled row and aborts the run on any refusal, so each slot starts from a row the
 * book accepts. Each slot then calls add, change, remove, setApproved or closeShipments and reads
 * the outcome and the stored tables back. Refusals are compared with the book's own message
 * constants, and an empty message means the write went through.
 */
#include <QTest>
#include <memory>

#include "books/receipts_service.h"
#include "books/sales_service.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "sales_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;
using money::Exact;

namespace {

// A fixed day lets the numbering and approval cases place rows before and after it.
const QString kDay = "2026-12-12";

// The parsed optional is dereferenced unchecked, so this is only called with literals that parse.
Exact ex(const char* text) {
    return *Exact::parse(text);
}

}  // namespace

// The day sheet of the sales books: amounts stored as the rule gives them, hand numbers, the
// day approval, refusals for approved days and invoiced rows, and the history of changes.
class TestSalesService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    Database& db() { return tdb->db(); }
    // Each call builds a new SalesBook over the same database and session, so nothing held in one
    // book object carries into the next; the session fields set in init reach every book.
    SalesBook book(BookKind k = BookKind::Sales) { return SalesBook(db(), session, k); }

    // Asks the book for a row on kDay at site 001 and product 0101 with the given quantity, price
    // and VAT class, so names, rate and amounts come from the book's own rules.
    SalesRow draft(const char* m3, const char* price, const QString& vat,
                   BookKind k = BookKind::Sales, const QString& grcd = "A001") {
        const SalesBook::Draft d =
            book(k).draft(kDay, grcd, "001", "0101", ex(m3), ex(price), vat, "메모");
        // qFatal stops the whole run, because a refused draft would make every check after it
        // meaningless.
        if (!d.error.isEmpty()) qFatal("draft refused: %s", qPrintable(d.error));
        return d.row;
    }
    int count(const QString& table) { return db().scalar("select count(*) from " + table).toInt(); }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedSalesPlant(db());
        session.cur_saup = "01";
        // The login user is what history records as dam_name, as the history slot checks.
        session.login_user = "홍길동";
    }
    void cleanup() { tdb.reset(); }

    // For V the VAT is a tenth on top of the amount; for N the typed price already holds it, e.g.
    // 6 × 74,800 = 448,800 is the total and splits into 408,000 and 40,800; for X there is no VAT.
    // In the second row 6.25 × 71,230 = 445,187.5 rounds half to even to 445,188, and its VAT
    // 44,518.8 is cut to 44,518, totalling 489,706.
    void amountsAreStoredAsTheRuleGivesThem_data() {
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("m3");
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("kum");
        QTest::addColumn<qint64>("vatkum");
        QTest::addColumn<qint64>("hap");
        QTest::newRow("V 7.5 x 68,000") << "V"
                                        << "7.5"
                                        << "68000" << 510000LL << 51000LL << 561000LL;
        QTest::newRow("V half to even, VAT cut") << "V"
                                                 << "6.25"
                                                 << "71230" << 445188LL << 44518LL << 489706LL;
        QTest::newRow("N 6 x 74,800") << "N"
                                      << "6"
                                      << "74800" << 408000LL << 40800LL << 448800LL;
        QTest::newRow("N 1 x 10,001") << "N"
                                      << "1"
                                      << "10001" << 9092LL << 909LL << 10001LL;
        QTest::newRow("X 3 x 50,000") << "X"
                                      << "3"
                                      << "50000" << 150000LL << 0LL << 150000LL;
        // 0.34 × 48,125 = 16,362.5 goes to the even 16,362, VAT 1,636.2 is cut to 1,636, and the
        // total is 17,998.
        QTest::newRow("V 0.34 x 48,125 exact") << "V"
                                               << "0.34"
                                               << "48125" << 16362LL << 1636LL << 17998LL;
        QTest::newRow("V correction -2 x 60,000") << "V"
                                                  << "-2"
                                                  << "60000" << -120000LL << -12000LL << -132000LL;
    }
    void amountsAreStoredAsTheRuleGivesThem() {
        QFETCH(QString, vat);
        QFETCH(QString, m3);
        QFETCH(QString, price);
        QFETCH(qint64, kum);
        QFETCH(qint64, vatkum);
        QFETCH(qint64, hap);
        const SalesOutcome r = book().add(draft(qPrintable(m3), qPrintable(price), vat));
        QVERIFY2(r.ok, qPrintable(r.message));
        const std::vector<SalesRow> rows = book().day(kDay);
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].kum, kum);
        QCOMPARE(rows[0].vatkum, vatkum);
        QCOMPARE(rows[0].hap, hap);
        // The quantity is stored as the exact decimal typed, not a rounded double.
        QCOMPARE(rows[0].m3, ex(qPrintable(m3)));
        QCOMPARE(rows[0].vat, vat);
    }

    void totalTypedIntoAVRowSplitsBack() {
        // The split of a V total of 561,000 at quantity 7.5 matches the first data row: 510,000
        // plus 51,000.
        const money::TotalSplit s = money::amountsFromTotal(money::Vat::V, 561000, ex("7.5"));
        QCOMPARE(s.amounts, (money::Amounts{510000, 51000, 561000}));
        QCOMPARE(s.price, money::TotalSplit::Price::Unchanged);
    }

    void rowTakesNamesRateAndClassesFromItsSite() {
        // No price: the proposal, 95 % of 70,000 for a V customer with truncation "0".
        const SalesBook::Draft d =
            book().draft(kDay, "A001", "001", "0101", ex("2"), std::nullopt, {}, {});
        QVERIFY(d.error.isEmpty());
        QCOMPARE(d.row.danga, Exact(66500));
        QCOMPARE(d.row.yul, std::optional<Exact>(Exact(95)));
        SalesRow row = d.row;
        row.misu = "H";  // stale values from the screen never win over the site's
        row.kawn_sa = "T";
        QVERIFY(book().add(row).ok);
        Query q = db().query(
            "select grcd_name, code_name, man_code, man_name, kind, standard, misu, kawn_sa, "
            "yul, ul, yun, saup, close_mark from r_mast");
        QVERIFY(q.next());
        QStringList got;
        // The thirteen columns are read in select order, so the expected list below must follow
        // it.
        for (int i = 0; i < 13; ++i) got << q.value(i).toString();
        QCOMPARE(got, (QStringList{"한빛건설", "강남 오피스텔", "101", "김영업", "레미콘",
                                   "25-24-150", "G", "S", "95", "2026-12", "2026", "01", "0"}));
        // A government customer pays the government price at rate 100.
        const SalesBook::Draft g =
            book().draft(kDay, "G001", "001", "0101", ex("2"), std::nullopt, {}, {});
        QCOMPARE(g.row.danga, Exact(60000));
        QCOMPARE(g.row.yul, std::optional<Exact>(Exact(100)));
    }

    void handRowsAreNumberedAtSave_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("stored");  // table:seq on the day
        QTest::addColumn<QString>("next");
        // kind is the BookKind index: 0 sales, 1 tax, 2 union, 3 purchase. Sales hand rows start
        // at 51 and go above both hand rows and r_suju orders of the day; tax goes above the sales
        // book and its own rows, union above tax, and purchase counts from 01 in in_mast alone. A
        // day already at 99 gets no number.
        QTest::newRow("sales, empty day") << 0 << QStringList{} << "51";
        QStringList busy;
        // The padding makes the order numbers 01 to 80, as stored seq values are two-digit
        // strings.
        for (int i = 1; i <= 80; ++i) busy << QString("r_suju:%1").arg(i, 2, 10, QChar('0'));
        QTest::newRow("sales, 80 orders") << 0 << busy << "81";
        QTest::newRow("sales, after hand 52") << 0 << QStringList{"r_mast:03", "r_mast:52"} << "53";
        QTest::newRow("sales, other dates ignored")
            << 0 << QStringList{"r_suju@2026-12-11:70"} << "51";
        QTest::newRow("tax, above the sales book")
            << 1 << QStringList{"r_mast:60", "tax_mast:55"} << "61";
        QTest::newRow("union, above the tax book") << 2 << QStringList{"tax_mast:72"} << "73";
        QTest::newRow("purchase, first") << 3 << QStringList{"r_suju:40"} << "01";
        QStringList twelve;
        for (int i = 1; i <= 12; ++i) twelve << QString("in_mast:%1").arg(i, 2, 10, QChar('0'));
        QTest::newRow("purchase, after 12") << 3 << twelve << "13";
        QTest::newRow("past 99 refused") << 0 << QStringList{"r_mast:99"} << "";
    }
    void handRowsAreNumberedAtSave() {
        QFETCH(int, kind);
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        // Each entry reads table[@day]:seq, the day defaulting to kDay; r_suju rows are inserted
        // directly with a customer, and the other tables go through storeRow.
        for (const QString& s : stored) {
            const QString table = s.section(':', 0, 0).section('@', 0, 0);
            const QString day = s.contains('@') ? s.section('@', 1).section(':', 0, 0) : kDay;
            const QString seq = s.section(':', 1);
            if (table == "r_suju")
                db().insert("r_suju", {{"ilja", day}, {"seq", seq}, {"grcd", "A001"}});
            else
                test::storeRow(db(), table, day, seq);
        }
        const BookKind k = BookKind(kind);
        const QString table = bookTable(k);
        const int before = count(table);
        // The proposal shown before saving must match the number the save then takes.
        QCOMPARE(book(k).proposedNumber(kDay), next);
        const SalesOutcome r = book(k).add(draft("1", "50000", "V", k));
        // An empty expectation means the day is full: the save is refused with kDayFull and adds
        // nothing.
        if (next.isEmpty()) {
            QVERIFY(!r.ok);
            QCOMPARE(r.message, QString(SalesBook::kDayFull));
            QCOMPARE(count(table), before);
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.seq, next);
        QCOMPARE(count(table), before + 1);
        // One unit at 50,000 in class V is stored under the new number as 50,000 + 5,000 = 55,000.
        QCOMPARE(
            db().scalar("select hap from " + table + " where ilja = ? and seq = ?", {kDay, next})
                .toLongLong(),
            55000LL);
    }

    // Approving 12-12 covers 12-10 and 12-11 but not the later 12-13; reopening 12-11 leaves 12-10
    // and 12-12 approved.
    void approvingADateApprovesEarlierDatesAndReopeningOnlyThatDate() {
        for (const char* d : {"2026-12-10", "2026-12-11", "2026-12-12", "2026-12-13"})
            test::storeRow(db(), "r_mast", d, "51");
        book().setApproved("2026-12-12", true);
        QVERIFY(book().approved("2026-12-10"));
        QVERIFY(book().approved("2026-12-11"));
        QVERIFY(book().approved("2026-12-12"));
        QVERIFY(!book().approved("2026-12-13"));
        book().setApproved("2026-12-11", false);
        QVERIFY(book().approved("2026-12-10"));
        QVERIFY(!book().approved("2026-12-11"));
        QVERIFY(book().approved("2026-12-12"));
        // The approval of the sales book holds for the other books of the date.
        QVERIFY(!book(BookKind::Tax).add(draft("1", "50000", "V", BookKind::Tax)).ok);
    }

    // Approving a date approves every earlier date of its book, rows or not: each writer of
    // the book refuses an earlier empty date as it refuses the approved one, until that date
    // is reopened.
    void approvalCoversEarlierDatesWithoutRows_data() {
        QTest::addColumn<QString>("writer");  // sales | receipts | closing
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<bool>("refused");
        for (const char* w : {"sales", "receipts", "closing"}) {
            // Against an approval of 2026-12-10, each writer is refused on the empty 12-08 and on
            // 12-10 itself, accepted on 12-08 once reopened and on 12-11 after it.
            QTest::addRow("%s, empty day before", w) << w << "2026-12-08" << false << true;
            QTest::addRow("%s, the approved day", w) << w << "2026-12-10" << false << true;
            QTest::addRow("%s, reopened day", w) << w << "2026-12-08" << true << false;
            QTest::addRow("%s, day after", w) << w << "2026-12-11" << false << false;
        }
    }
    void approvalCoversEarlierDatesWithoutRows() {
        QFETCH(QString, writer);
        QFETCH(QString, day);
        QFETCH(bool, reopen);
        QFETCH(bool, refused);
        SalesBook sales = book();
        // Sales and receipts keep their approvals apart, so both are approved here and only the
        // writer's own book is reopened.
        ReceiptsBook receipts(db(), session, BookKind::Sales);
        sales.setApproved("2026-12-10", true);
        receipts.setApproved("2026-12-10", true);
        if (reopen) {
            if (writer == "receipts")
                receipts.setApproved(day, false);
            else
                sales.setApproved(day, false);
        }
        QString message;
        QString table = "r_mast";
        if (writer == "sales") {
            SalesRow r = draft("2", "60000", "V", BookKind::Sales, "G001");
            r.ilja = day;
            message = sales.add(r).message;
        } else if (writer == "receipts") {
            // The receipt gets an amount in gi before it is added.
            ReceiptRow r = receipts.draft(day, "G001", "001").row;
            r.gi = 1000000;
            message = receipts.add(r).message;
            table = "r_ipkum";
        } else {
            // An order line for the day lets closeShipments book a row into r_mast, so the closing
            // writer is counted in r_mast like the sales writer.
            db().insert("r_suju", {{"ilja", day},
                                   {"seq", "01"},
                                   {"saup", "01"},
                                   {"grcd", "G001"},
                                   {"code", "001"},
                                   {"remi_code", "0101"},
                                   {"danga", 60000.0},
                                   {"vat", "V"},
                                   {"v_outorder", 2.0}});
            message = sales.closeShipments(day, true).message;
        }
        QCOMPARE(message, refused ? QString(SalesBook::kApproved) : QString());
        // A refused write leaves the day without rows in its table; an accepted one stores exactly
        // one.
        QCOMPARE(db().scalar("select count(*) from " + table + " where ilja = ?", {day}).toInt(),
                 refused ? 0 : 1);
    }

    // A later approval closes a reopened date again; the sales and receipts approvals are apart.
    void laterApprovalClosesAReopenedDate() {
        // Reopening 12-08 under an approval of 12-10 leaves 12-09 approved; approving 12-01 keeps
        // 12-10 as the latest and 12-08 open; approving 12-12 closes 12-08 again. The receipts
        // book, never approved here, stays open.
        ReceiptsBook receipts(db(), session, BookKind::Sales);
        book().setApproved("2026-12-10", true);
        book().setApproved("2026-12-08", false);
        QVERIFY(!book().approved("2026-12-08"));
        QVERIFY(book().approved("2026-12-09"));
        // Approving an earlier date keeps the latest one.
        book().setApproved("2026-12-01", true);
        QVERIFY(book().approved("2026-12-10"));
        QVERIFY(!book().approved("2026-12-08"));
        book().setApproved("2026-12-12", true);
        QVERIFY(book().approved("2026-12-08"));
        QVERIFY(book().approved("2026-12-11"));
        QVERIFY(!receipts.approved("2026-12-08"));
    }

    // A database from before the approval dates keeps what it showed for days with rows, and
    // its empty days before the last approved one become approved.
    void olderApprovalsCarryOver() {
        test::TestDatabase old(false);
        Database& o = old.db();
        // Every migration before the one that keeps the approval dates.
        for (int v = 1; v < 9; ++v) {
            for (const QString& s : schema::migrationStatements(v, o.backend())) o.exec(s);
            o.exec("insert into schema_version (version, applied) values (?, '')", {v});
        }
        test::seedSalesPlant(o);
        const std::pair<const char*, const char*> rows[] = {
            {"2026-12-05", "결재"}, {"2026-12-07", "미결"}, {"2026-12-09", "결재"}};
        for (const auto& [day, okno] : rows) {
            test::storeRow(o, "r_mast", day, "51");
            o.exec("update r_mast set okno = ? where ilja = ?", {QString(okno), QString(day)});
        }
        schema::migrate(o);
        SalesBook sales(o, session, BookKind::Sales);
        QStringList open;
        for (const char* d :
             {"2026-12-05", "2026-12-06", "2026-12-07", "2026-12-08", "2026-12-09", "2026-12-10"})
            if (!sales.approved(d)) open << d;
        // 12-05 and 12-09 were 결재 and stay approved, 12-07 was 미결 and stays open, the empty 12-06
        // and 12-08 lie before the last approved 12-09 and become approved, and 12-10 after it
        // stays open.
        QCOMPARE(open, (QStringList{"2026-12-07", "2026-12-10"}));
        // The receipts book carries no approval over from the old rows.
        QVERIFY(!ReceiptsBook(o, session, BookKind::Sales).approved("2026-12-06"));
    }

    void approvedDatesAndInvoicedRowsAreRefused_data() {
        QTest::addColumn<QString>("state");   // approved | invoiced
        QTest::addColumn<QString>("action");  // add-replace | change | delete
        QTest::addColumn<QString>("message");
        QTest::newRow("approved, new row") << "approved"
                                           << "add" << SalesBook::kApproved;
        QTest::newRow("approved, change") << "approved"
                                          << "change" << SalesBook::kApproved;
        QTest::newRow("approved, delete") << "approved"
                                          << "delete" << SalesBook::kApproved;
        QTest::newRow("invoiced, replace") << "invoiced"
                                           << "replace" << SalesBook::kInvoicedSave;
        QTest::newRow("invoiced, change") << "invoiced"
                                          << "change" << SalesBook::kInvoicedChange;
        QTest::newRow("invoiced, delete") << "invoiced"
                                          << "delete" << SalesBook::kInvoicedDelete;
    }
    void approvedDatesAndInvoicedRowsAreRefused() {
        QFETCH(QString, state);
        QFETCH(QString, action);
        QFETCH(QString, message);
        // Every case starts from one stored row, 2 at 60,000, under number 51.
        QVERIFY(book().add(draft("2", "60000", "V")).ok);
        if (state == "approved")
            book().setApproved(kDay, true);
        else
            db().exec("update r_mast set tax_ilja = ?, tax_seq = ?", {kDay, "03-12"});
        SalesRow changed = draft("9", "70000", "V");
        SalesOutcome r;
        if (action == "add") {
            r = book().add(changed);
        } else if (action == "replace") {
            changed.seq = "51";
            r = book().add(changed, true);
        } else if (action == "change") {
            // The row as shown is loaded fresh, so the refusal comes from the approval or invoice,
            // not from a stale view.
            r = book().change(kDay, "51", changed, "수량 정정", *book().find(kDay, "51"));
        } else {
            r = book().remove(kDay, "51", "중복");
        }
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        // After any refusal the stored row keeps its quantity 2 and no history row is written.
        QCOMPARE(count("r_mast"), 1);
        QCOMPARE(db().scalar("select m3 from r_mast").toDouble(), 2.0);
        QCOMPARE(count("rd_mast"), 0);
    }

    // A row another clerk changed after it was shown is not overwritten: the change from the
    // old view is refused and the other clerk's price stays; shown again, it goes through.
    void aRowChangedSinceShownIsRefused_data() {
        QTest::addColumn<int>("book");
        QTest::newRow("sales book") << int(BookKind::Sales);
        QTest::newRow("tax book") << int(BookKind::Tax);
        QTest::newRow("union book") << int(BookKind::Union);
    }
    void aRowChangedSinceShownIsRefused() {
        QFETCH(int, book);
        const BookKind k = BookKind(book);
        SalesBook mine = this->book(k);
        QVERIFY(mine.add(draft("2", "60000", "V", k)).ok);
        // The row as this clerk sees it, kept to be passed back with the later change.
        const SalesRow shown = mine.day(kDay)[0];

        // A second connection to the same database stands for the other clerk.
        std::unique_ptr<Database> other = tdb->openAnother();
        SalesBook second(*other, session, k);
        SalesRow priced = draft("2", "65000", "V", k);
        // The other clerk's price gives 2 × 65,000 = 130,000 plus 13,000 VAT, 143,000.
        QVERIFY(second.change(kDay, shown.seq, priced, "단가", second.day(kDay)[0]).ok);

        const SalesRow more = draft("3", "60000", "V", k);
        // Refused because the shown row no longer matches what is stored.
        const SalesOutcome r = mine.change(kDay, shown.seq, more, "수량", shown);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString(SalesBook::kChangedMeanwhile));
        const SalesRow now = mine.day(kDay)[0];
        QCOMPARE(now.m3, Exact(2));
        QCOMPARE(now.danga, Exact(65000));
        QCOMPARE(now.hap, 143000LL);
        // With the row read again, the same change goes through: 3 × 60,000 = 180,000 plus 18,000,
        // 198,000.
        QVERIFY(mine.change(kDay, shown.seq, more, "수량", now).ok);
        QCOMPARE(mine.day(kDay)[0].hap, 198000LL);
    }

    // Each change, replacement or deletion copies the stored row into history first: E for a
    // change or replacement, D for a deletion, with the reason and the user.
    void changesAndDeletionsKeepTheStoredRowInHistory() {
        QVERIFY(book().add(draft("7.5", "68000", "V")).ok);
        SalesRow changed = draft("6", "74800", "N");
        changed.seq = "99";  // the key of the loaded row wins
        const SalesOutcome r =
            book().change(kDay, "51", changed, "수량 정정", *book().find(kDay, "51"));
        QVERIFY2(r.ok, qPrintable(r.message));
        const std::vector<SalesRow> rows = book().day(kDay);
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].seq, QString("51"));
        QCOMPARE(rows[0].hap, 448800LL);
        std::vector<SalesHistoryRow> h = book().history(kDay);
        QCOMPARE(int(h.size()), 1);
        QCOMPARE(h[0].status, QString("E"));
        QCOMPARE(h[0].why, QString("수량 정정"));
        QCOMPARE(h[0].dam_name, QString("홍길동"));
        QCOMPARE(h[0].row.m3, ex("7.5"));
        QCOMPARE(h[0].row.danga, Exact(68000));
        QCOMPARE(h[0].row.hap, 561000LL);
        // Only the user name is set in the session, and dam_code is stored empty.
        QCOMPARE(db().scalar("select dam_code from rd_mast").toString(), QString(""));

        // A new row under a stored number asks first; replacing leaves the old one as "E".
        SalesRow again = draft("3", "50000", "X");
        again.seq = "51";
        // Without the replace flag an add under a stored number only reports exists and leaves the
        // stored row alone.
        const SalesOutcome asked = book().add(again);
        QVERIFY(!asked.ok);
        QVERIFY(asked.exists);
        QCOMPARE(asked.message, QString(SalesBook::kExists));
        QCOMPARE(book().day(kDay)[0].hap, 448800LL);
        QVERIFY(book().add(again, true).ok);
        QCOMPARE(book().day(kDay)[0].hap, 150000LL);
        h = book().history(kDay);
        QCOMPARE(int(h.size()), 2);
        QCOMPARE(h[1].row.hap, 448800LL);

        QVERIFY(book().remove(kDay, "51", "중복 입력").ok);
        QCOMPARE(count("r_mast"), 0);
        h = book().history(kDay);
        QCOMPARE(int(h.size()), 3);
        QCOMPARE(h[2].status, QString("D"));
        QCOMPARE(h[2].why, QString("중복 입력"));
        QCOMPARE(h[2].row.hap, 150000LL);
    }

    // Removing from the tax book writes no rd_mast history, and its rows read back without a rate.
    void otherBooksWriteNoHistoryAndKeepNoRate() {
        const SalesOutcome r = book(BookKind::Tax).add(draft("1", "50000", "V", BookKind::Tax));
        QVERIFY(r.ok);
        QVERIFY(book(BookKind::Tax).remove(kDay, r.seq, "정정").ok);
        QCOMPARE(count("rd_mast"), 0);
        QVERIFY(book(BookKind::Tax).add(draft("1", "50000", "V", BookKind::Tax)).ok);
        QVERIFY(!book(BookKind::Tax).day(kDay)[0].yul.has_value());
        // A change typed without the rate keeps the stored one.
        SalesRow shown = book(BookKind::Tax).day(kDay)[0];
        shown.m3 = Exact(2);
        QVERIFY(book(BookKind::Tax)
                    .change(kDay, shown.seq, shown, "수량", book(BookKind::Tax).day(kDay)[0])
                    .ok);
        // The change leaves the yul column at the value it already held.
        QCOMPARE(db().scalar("select yul from tax_mast").toDouble(), 71.0);
        QVERIFY(book(BookKind::Sales).add(draft("1", "50000", "V")).ok);
        QVERIFY(book(BookKind::Sales).day(kDay)[0].yul.has_value());
    }

    // A correction line takes a negative quantity and amounts, never a negative price; no
    // amount goes past what the double columns hold exactly.
    void rowsTheBookCannotHoldAreRefused_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("a total that is not its parts") << "total" << SalesBook::kBadTotal;
        QTest::newRow("a negative price") << "price" << SalesBook::kNegativePrice;
        QTest::newRow("an amount past the range")
            << "range" << money::rangeRefusal("합계", "9007199254740992");
    }
    void rowsTheBookCannotHoldAreRefused() {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // Every fault starts from a correction row of -1, which the book accepts as it is, so only
        // the injected fault causes the refusal.
        SalesRow row = draft("-1", "50000", "V");
        // The total no longer equals kum plus vatkum.
        if (fault == "total") row.hap += 1;
        if (fault == "price") row.danga = ex("-50000");
        if (fault == "range") {
            // The total lands one past the largest amount the book holds, and the refusal names 합계
            // with that figure.
            row.kum = money::kMaxAmount;
            row.vatkum = 1;
            row.hap = row.kum + row.vatkum;
        }
        const SalesOutcome r = book().add(row);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(count("r_mast"), 0);
    }

    void passwordsAreCheckedAgainstTheirOwnRows() {
        // The approval and supervisor passwords come from separate youngup rows, and neither
        // accepts the other's.
        QVERIFY(book().checkApprovalPassword("boss"));
        QVERIFY(!book().checkApprovalPassword("super"));
        QVERIFY(book().checkSupervisorPassword("super"));
        QVERIFY(!book().checkSupervisorPassword("boss"));
        QVERIFY(!book().checkSupervisorPassword(""));
        db().exec("update youngup set pass = '' where code = '610'");
        // An empty password is refused even when the stored one is empty.
        QVERIFY(!book().checkSupervisorPassword(""));
        db().exec("delete from youngup where code = '111'");
        // Without row 111 no approval password passes, not even the one that passed before.
        QVERIFY(!book().checkApprovalPassword(""));
        QVERIFY(!book().checkApprovalPassword("boss"));
    }
};

QTEST_GUILESS_MAIN(TestSalesService)
#include "test_sales_service.moc"
