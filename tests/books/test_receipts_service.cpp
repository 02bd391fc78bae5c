/*
 * Exercises ReceiptsBook directly, without widgets, for both the Sales book (r_ipkum) and the Tax
 * book (tax_ipkum): the total it stores, the numbers it takes, day approval, refusals and the
 * rd_ipkum history. init gives every test a fresh TestDatabase seeded with the sales plant and a
 * whole-customer site, plus a session on 01, and cleanup drops it. The helpers draft, addCash and
 * count wrap the service so each test sets only the amounts it checks; draft and addCash stop the
 * run with qFatal when the service refuses, so a failure there points at setup rather than at the
 * check. Each _data slot feeds the test slot of the same name.
 */
#include <QTest>
#include <memory>

#include "books/receipts_service.h"
#include "core/database.h"
#include "core/money.h"
#include "core/session.h"
#include "sales_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// A fixed date keeps numbering and approval independent of the clock; the approval test uses the
// days on either side of it.
const QString kDay = "2026-12-12";

}  // namespace

// The receipts day sheet of both books: the total received, numbers taken at save, the day
// approval kept on r_ipkum, and the history of changes kept apart by book.
class TestReceiptsService : public QObject {
    Q_OBJECT

private:
    // Recreated by init for every test and dropped by cleanup.
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    Database& db() { return tdb->db(); }
    // Returns a new ReceiptsBook on each call, so anything kept between calls must come from the
    // database.
    ReceiptsBook book(BookKind k = BookKind::Sales) { return ReceiptsBook(db(), session, k); }

    // A draft on A001 uses its site "000", on any other customer the site "001"; a refused draft
    // stops the run.
    ReceiptRow draft(qint64 cash, BookKind k = BookKind::Sales, const QString& grcd = "A001") {
        const ReceiptsBook::Draft d = book(k).draft(kDay, grcd, grcd == "A001" ? "000" : "001");
        if (!d.error.isEmpty()) qFatal("draft refused: %s", qPrintable(d.error));
        ReceiptRow r = d.row;
        r.hyun = cash;
        return r;
    }
    // Adds one cash receipt and returns the number the book gave it.
    QString addCash(qint64 cash, BookKind k = BookKind::Sales, const QString& day = kDay) {
        ReceiptRow r = draft(cash, k);
        r.ilja = day;
        const ReceiptOutcome o = book(k).add(r);
        if (!o.ok) qFatal("add refused: %s", qPrintable(o.message));
        return o.jun;
    }
    // Reads the first column of a query as an int; used for sums as well as counts.
    int count(const QString& sql) { return db().scalar(sql).toInt(); }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedSalesPlant(db());
        test::addWholeCustomerSite(db());
        session.cur_saup = "01";
        session.login_user = "홍길동";
    }
    void cleanup() { tdb.reset(); }

    void totalReceivedLeavesOutTheNonOperatingIncome_data() {
        QTest::addColumn<int>("book");
        QTest::addColumn<QList<qint64>>(
            "amounts");  // cash, bill, deposit, discount, transfer, income
        QTest::addColumn<qint64>("hapKum");
        QTest::newRow("receipts book, all means")
            << 0 << QList<qint64>{1000000, 2000000, 0, 50000, 0, 30000} << 3050000LL;
        QTest::newRow("tax book, deposit and transfer")
            << 1 << QList<qint64>{0, 0, 700000, 0, 300000, 5000} << 1000000LL;
        QTest::newRow("a correction is stored as typed")
            << 0 << QList<qint64>{-150000, 0, 0, 0, 0, 0} << -150000LL;
    }
    void totalReceivedLeavesOutTheNonOperatingIncome() {
        QFETCH(int, book);
        QFETCH(QList<qint64>, amounts);
        QFETCH(qint64, hapKum);
        // 0 is the Sales book and 1 the Tax book in the data rows.
        const BookKind k = BookKind(book);
        ReceiptRow r = draft(0, k);
        r.hyun = amounts[0];
        r.au = amounts[1];
        r.gi = amounts[2];
        r.hal = amounts[3];
        r.dea = amounts[4];
        r.lee = amounts[5];
        r.card_num = "가12345678";
        const ReceiptOutcome o = this->book(k).add(r);
        QVERIFY2(o.ok, qPrintable(o.message));
        const QString table = k == BookKind::Tax ? "tax_ipkum" : "r_ipkum";
        // Reads back from the book's own table by the day and the number add returned.
        Query q = db().query("select hap_kum, lee, hyun, kawn_sa, misu, man_name, grcd_name from " +
                                 table + " where ilja = ? and jun = ?",
                             {kDay, o.jun});
        QVERIFY(q.next());
        // hap_kum leaves out lee, while lee itself is stored as given.
        QCOMPARE(qint64(q.number(0)), hapKum);
        QCOMPARE(qint64(q.number(1)), amounts[5]);
        QCOMPARE(qint64(q.number(2)), amounts[0]);
        // The site's classes and salesperson, the customer's name.
        QCOMPARE(q.text(3), QString("S"));
        QCOMPARE(q.text(4), QString("T"));
        QCOMPARE(q.text(5), QString("김영업"));
        QCOMPARE(q.text(6), QString("한빛건설"));
        // Only the book written holds it.
        const QString other = k == BookKind::Tax ? "r_ipkum" : "tax_ipkum";
        QCOMPARE(count("select count(*) from " + other), 0);
    }

    void numbersAreTakenAtSave_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");  // empty: refused, the day is full
        QTest::newRow("first of the day") << QStringList{} << "01";
        QTest::newRow("after 09") << QStringList{"01", "09"} << "10";
        // Numbers compare by value, not text: "9" counts as 9, above "08", so the next is 10.
        QTest::newRow("an unpadded number counts by value") << QStringList{"9", "08"} << "10";
        // When the highest number of the day is 99 none is left: the proposal is empty and add
        // refuses with kDayFull.
        QTest::newRow("past 99") << QStringList{"99"} << "";
        // A receipt of another date or book does not count.
        QTest::newRow("other dates") << QStringList{"other:05"} << "01";
    }
    void numbersAreTakenAtSave() {
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        for (const QString& s : stored) {
            const bool other = s.startsWith("other:");
            // An "other:" entry is stored on the day before, with the number after the prefix.
            db().insert("r_ipkum", {{"ilja", other ? QString("2026-12-11") : kDay},
                                    {"jun", other ? s.mid(6) : s},
                                    {"grcd", "A001"},
                                    {"code", "001"}});
            // The same entry also puts 07 in tax_ipkum on the day under test, which the Sales book
            // must not count either.
            if (other) db().insert("tax_ipkum", {{"ilja", kDay}, {"jun", "07"}});
        }
        // The proposal shown before saving and the number add takes must agree.
        QCOMPARE(book().proposedNumber(kDay), expected);
        const ReceiptOutcome o = book().add(draft(10000));
        if (expected.isEmpty()) {
            QVERIFY(!o.ok);
            QCOMPARE(o.message, QString(ReceiptsBook::kDayFull));
        } else {
            QVERIFY2(o.ok, qPrintable(o.message));
            QCOMPARE(o.jun, expected);
            QVERIFY(book().find(kDay, expected).has_value());
        }
    }

    void approvingADateApprovesEarlierDatesAndReopeningOnlyThatDate() {
        // One Sales receipt on each of four days.
        for (const char* d : {"2026-12-10", "2026-12-11", "2026-12-12", "2026-12-13"})
            addCash(1000, BookKind::Sales, d);
        // Approving the 12th covers every earlier date too, but not the 13th.
        book().setApproved("2026-12-12", true);
        QVERIFY(book().approved("2026-12-10"));
        QVERIFY(book().approved("2026-12-12"));
        QVERIFY(!book().approved("2026-12-13"));
        // Reopening the 11th reopens only that day; the 10th and 12th stay approved.
        book().setApproved("2026-12-11", false);
        QVERIFY(book().approved("2026-12-10"));
        QVERIFY(!book().approved("2026-12-11"));
        QVERIFY(book().approved("2026-12-12"));
        // The sales approval is another matter.
        QVERIFY(!SalesBook(db(), session, BookKind::Sales).approved("2026-12-12"));
        // The tax book follows the approval kept on r_ipkum.
        QVERIFY(book(BookKind::Tax).approved("2026-12-12"));
    }

    void writesOnAnApprovedDateAreRefused_data() {
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("action");
        // Two books by three actions give six rows.
        for (int b : {0, 1})
            for (const char* a : {"add", "change", "delete"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(b ? "tax" : "receipts", a)))
                    << b << QString(a);
    }
    void writesOnAnApprovedDateAreRefused() {
        QFETCH(int, book);
        QFETCH(QString, action);
        const BookKind k = BookKind(book);
        addCash(5000);  // the receipts book's row carries the approval
        // For the Tax case a receipt of its own is added to act on; for Sales the row just added
        // is 01.
        const QString jun = k == BookKind::Tax ? addCash(7000, k) : QString("01");
        // The approval is set through the Sales book in both cases.
        this->book().setApproved(kDay, true);
        const QString table = k == BookKind::Tax ? "tax_ipkum" : "r_ipkum";
        const int before = count("select count(*) from " + table);
        ReceiptOutcome o;
        if (action == "add") o = this->book(k).add(draft(1, k));
        if (action == "change")
            o = this->book(k).change(kDay, jun, draft(1, k), "정정",
                                     *this->book(k).find(kDay, jun));
        if (action == "delete") o = this->book(k).remove(kDay, jun, "정정");
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString(ReceiptsBook::kApproved));
        QCOMPARE(count("select count(*) from " + table), before);
        // The stored cash totals are unchanged: 7,000 in tax_ipkum, 5,000 in r_ipkum.
        QCOMPARE(count("select sum(hyun) from " + table), k == BookKind::Tax ? 7000 : 5000);
        // A refused write leaves no history row.
        QCOMPARE(count("select count(*) from rd_ipkum"), 0);
    }

    void changesKeepThePreviousAmountsInTheirBooksHistory() {
        ReceiptRow r = draft(1000000);
        r.au = 2000000;
        r.lee = 30000;
        const QString jun = book().add(r).jun;
        // The Tax book numbers on its own, so this receipt is also 01 there.
        addCash(400000, BookKind::Tax);

        ReceiptRow changed = *book().find(kDay, jun);
        changed.hyun = 900000;
        changed.au = 0;
        // change takes the new row, the reason, and the row as it was shown; the last is compared
        // with what is stored.
        QVERIFY(book().change(kDay, jun, changed, "금액 정정", *book().find(kDay, jun)).ok);
        QVERIFY(book(BookKind::Tax).remove(kDay, "01", "이중 입력").ok);

        const std::vector<ReceiptHistoryRow> h = book().history(kDay);
        // Each book's history holds only its own entry: the Sales change here, the Tax deletion
        // below.
        QCOMPARE(h.size(), size_t(1));
        QCOMPARE(h[0].status, QString("E"));
        QCOMPARE(h[0].why, QString("금액 정정"));
        QCOMPARE(h[0].row.hyun, 1000000LL);
        QCOMPARE(h[0].row.au, 2000000LL);
        QCOMPARE(h[0].row.lee, 30000LL);
        // The replaced row's hap_kum is 1,000,000 + 2,000,000 = 3,000,000, the 30,000 income left
        // out.
        QCOMPARE(h[0].hap_kum, 3000000LL);
        QCOMPARE(book().find(kDay, jun)->hapKum(), 900000LL);

        const std::vector<ReceiptHistoryRow> t = book(BookKind::Tax).history(kDay);
        QCOMPARE(t.size(), size_t(1));
        // A deletion is recorded as D, a change as E.
        QCOMPARE(t[0].status, QString("D"));
        QCOMPARE(t[0].row.hyun, 400000LL);
        QVERIFY(!book(BookKind::Tax).find(kDay, "01"));
    }

    // A receipt another clerk changed after it was shown is not overwritten, in either book.
    void aRowChangedSinceShownIsRefused_data() {
        QTest::addColumn<int>("book");
        QTest::newRow("receipts book") << int(BookKind::Sales);
        QTest::newRow("tax book") << int(BookKind::Tax);
    }
    void aRowChangedSinceShownIsRefused() {
        QFETCH(int, book);
        const BookKind k = BookKind(book);
        const QString jun = addCash(10000, k);
        const ReceiptRow shown = *this->book(k).find(kDay, jun);

        // A second connection to the same test database stands for another clerk.
        std::unique_ptr<Database> other = tdb->openAnother();
        ReceiptsBook second(*other, session, k);
        ReceiptRow deposit = shown;
        deposit.gi = 5000;
        // Accepted, since shown still matches what is stored.
        QVERIFY(second.change(kDay, jun, deposit, "입금", shown).ok);

        ReceiptRow cash = shown;
        cash.hyun = 12000;
        // The first connection still holds the old shown row, which no longer matches, so this
        // change is refused.
        const ReceiptOutcome r = this->book(k).change(kDay, jun, cash, "정정", shown);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString(ReceiptsBook::kChangedMeanwhile));
        // The stored total is the other clerk's: 10,000 + 5,000 = 15,000.
        QCOMPARE(this->book(k).find(kDay, jun)->hapKum(), 15000LL);
    }

    void aConfirmedOverwriteKeepsTheReplacedRow() {
        addCash(250000);
        ReceiptRow again = draft(300000);
        // "1" is taken as the stored "01", so add finds the number already used.
        again.jun = "1";
        const ReceiptOutcome ask = book().add(again);
        QVERIFY(!ask.ok);
        // exists tells the caller to ask before overwriting; nothing has been written yet.
        QVERIFY(ask.exists);
        QCOMPARE(ask.message, QString(ReceiptsBook::kExists));
        QCOMPARE(book().find(kDay, "01")->hyun, 250000LL);
        // Passing true overwrites, and the replaced 250,000 row goes to the history as E.
        QVERIFY(book().add(again, true).ok);
        QCOMPARE(book().find(kDay, "01")->hyun, 300000LL);
        const std::vector<ReceiptHistoryRow> h = book().history(kDay);
        QCOMPARE(h.size(), size_t(1));
        QCOMPARE(h[0].status, QString("E"));
        QCOMPARE(h[0].row.hyun, 250000LL);
    }

    // Refusals leave the books as they were. A receipt on a site carried on its customer's
    // "000" would count in no balance; an amount beyond what a stored double holds exactly
    // would come back changed.
    void refusedRowsWriteNothing_data() {
        QTest::addColumn<QString>("action");  // add, or change of a stored "01"
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("fields");  // "column=value;..." set on a good row
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << "add" << 0 << "grcd=" << ReceiptsBook::kMissing;
        QTest::newRow("no site") << "add" << 0 << "code=" << ReceiptsBook::kMissing;
        QTest::newRow("unknown site") << "add" << 0 << "code=009" << ReceiptsBook::kNoSite;
        QTest::newRow("gone on change") << "gone" << 0 << "" << ReceiptsBook::kGone;
        // Both books, by add and by change, each onto site 001, which is merged into A001's "000".
        for (int b : {0, 1})
            for (const char* action : {"add", "change"})
                QTest::newRow(qPrintable(
                    QString("%1 %2 onto a merged site").arg(b ? "tax" : "receipts", action)))
                    << action << b << "code=001" << ReceiptsBook::kMergedSite;
        // 9007199254740992 is 2^53, past which a double no longer holds every integer exactly.
        QTest::newRow("cash past the range") << "add" << 0 << "hyun=9007199254740992"
                                             << money::rangeRefusal("현금", "9007199254740992");
        // The largest qint64; lee is refused too, although it is no part of the total.
        QTest::newRow("income far past the range")
            << "add" << 1 << "lee=9223372036854775807"
            << money::rangeRefusal("영업외 이익", "9223372036854775807");
        QTest::newRow("a negative bill past the range")
            << "add" << 0 << "au=-9007199254740992"
            << money::rangeRefusal("어음", "-9007199254740992");
        // Each amount alone is within range, but their sum 10,000,000,000,000,000 is not, so the
        // refusal names 입금액.
        QTest::newRow("a total past the range")
            << "add" << 0 << "hyun=5000000000000000;au=5000000000000000"
            << money::rangeRefusal("입금액", "10000000000000000");
        // 2^53 + 1, refused on a change in the Tax book.
        QTest::newRow("a change past the range") << "change" << 1 << "hyun=9007199254740993"
                                                 << money::rangeRefusal("현금", "9007199254740993");
    }
    void refusedRowsWriteNothing() {
        QFETCH(QString, action);
        QFETCH(int, book);
        QFETCH(QString, fields);
        QFETCH(QString, message);
        const BookKind k = BookKind(book);
        const QString table = k == BookKind::Tax ? "tax_ipkum" : "r_ipkum";
        if (action == "change") addCash(1000, k);
        ReceiptRow r = draft(1000, k);
        // Each "column=value" pair is split at its first '='; an empty value, as in "grcd=",
        // clears the field.
        for (const QString& f : fields.split(';', Qt::SkipEmptyParts)) {
            const QString column = f.section('=', 0, 0), value = f.section('=', 1);
            if (column == "grcd") r.grcd = value;
            if (column == "code") r.code = value;
            // These pointers must stand in the order of ReceiptsBook::kAmountColumns, index for
            // index, since a column name matching entry i sets amount i.
            qint64* amounts[] = {&r.hyun, &r.au, &r.gi, &r.hal, &r.dea, &r.lee};
            for (int i = 0; i < 6; ++i)
                if (column == ReceiptsBook::kAmountColumns[i]) *amounts[i] = value.toLongLong();
        }
        // Empty unless a row 01 was stored; only the change case dereferences it.
        const std::optional<ReceiptRow> shown = this->book(k).find(kDay, "01");
        // "gone" changes number 05, which was never stored, passing r itself as the shown row.
        const ReceiptOutcome o = action == "gone" ? this->book(k).change(kDay, "05", r, "정정", r)
                                 : action == "change"
                                     ? this->book(k).change(kDay, "01", r, "정정", *shown)
                                     : this->book(k).add(r);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        // Only the change case had a stored row, and it stays; no case writes history.
        QCOMPARE(count("select count(*) from " + table), action == "change" ? 1 : 0);
        QCOMPARE(count("select count(*) from rd_ipkum"), 0);
        if (action == "change") QCOMPARE(this->book(k).find(kDay, "01")->hyun, 1000LL);
    }

    // A row stored beyond the money range by an older writer does not stop the day: it is
    // listed with its other amounts, refused on save until the amount is typed again, and
    // deleted with the stored value kept in the history.
    void aRowStoredOutOfRangeCanBeListedRepairedAndDeleted() {
        addCash(5000);
        // The helper stores row 02 with cash beyond the money range; the checks below show it also
        // holds 3,000 in gi.
        test::storeReceiptOutOfRange(db(), kDay);
        const std::vector<ReceiptRow> day = book().day(kDay);
        QCOMPARE(day.size(), size_t(2));
        QCOMPARE(day[1].gi, 3000LL);
        // The out-of-range cash is read as 0 and marked in outOfRange, so the day still lists the
        // row and its sums count the 3,000 deposit.
        QCOMPARE(day[1].hyun, 0LL);
        QVERIFY(day[1].outOfRange.count("hyun"));
        QCOMPARE(sumReceipts(day).gi, 3000LL);

        ReceiptRow stored = day[1];
        stored.memo = "메모만";
        // Changing only the memo is refused until the cash is typed again, and the message names
        // the stored value.
        const ReceiptOutcome kept = book().change(kDay, "02", stored, "정정", day[1]);
        QVERIFY(!kept.ok);
        // 9223372036854775807 stored as a double becomes 2^63, which prints as
        // 9223372036854775808.
        QVERIFY2(kept.message.contains("현금 9223372036854775808"), qPrintable(kept.message));

        // Deleting is allowed, and the row goes into rd_ipkum as stored.
        QVERIFY(book().remove(kDay, "02", "범위 초과").ok);
        QCOMPARE(book().day(kDay).size(), size_t(1));
        // The literal rounds to the same double, 2^63, so the comparison is exact.
        QCOMPARE(db().scalar("select hyun from rd_ipkum where jun = '02'").toDouble(),
                 9223372036854775807.0);
        QCOMPARE(db().scalar("select gi from rd_ipkum where jun = '02'").toDouble(), 3000.0);
    }

    void passwordsAreCheckedAgainstTheirOwnRows() {
        // Approval and supervisor passwords are kept apart: each is accepted only by its own
        // check, and an empty password is refused.
        QVERIFY(book().checkApprovalPassword("boss"));
        QVERIFY(!book().checkApprovalPassword("super"));
        QVERIFY(book().checkSupervisorPassword("super"));
        QVERIFY(!book().checkSupervisorPassword("boss"));
        QVERIFY(!book().checkSupervisorPassword(""));
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application, as these tests build no widgets.
QTEST_GUILESS_MAIN(TestReceiptsService)
#include "test_receipts_service.moc"
