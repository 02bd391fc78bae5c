/*
 * Checks postal-code CSV import, search and the finder dialog, and the calendar dialog, against a
 * throwaway database. The CSV parser is fed the same sample as UTF-8, UTF-8 with a byte-order mark
 * and CP949, and must accept all three. The command-line import must replace the whole table or
 * leave it untouched. The dialog tests drive real widgets by key presses. The static pick helpers
 * are run modally, so their keys are sent from a zero-delay timer that fires once the modal loop
 * is running.
 */
#include <iconv.h>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/database.h"
#include "core/zipcodes.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "typing.h"
#include "ui/calendar_dialog.h"
#include "ui/postal_finder.h"

using namespace mixdesk;

namespace {

// Converts text to CP949 bytes so the parser can be tested on the legacy encoding.
QByteArray toCp949(const QString& text) {
    QByteArray in = text.toUtf8();
    // Leaves room for twice the input plus slack, and the final truncate keeps only the bytes
    // iconv actually wrote.
    QByteArray out(in.size() * 2 + 8, '\0');
    iconv_t cd = iconv_open("CP949", "UTF-8");
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    out.truncate(out.size() - int(dstLeft));
    return out;
}

// Covers a header row and a blank line, both of which are skipped; a quoted field holding a comma
// and doubled quotes; and an underscore inside a dong name for the search test.
const QString kSample =
    "post,dong,juso,ddd\r\n"
    "445-701,봉담읍,경기도 화성시 봉담읍 와우리,031\r\n"
    "\r\n"
    "137-070,서초동,\"서울특별시 서초구 서초동, 1층 \"\"본관\"\"\",02\r\n"
    "441-120,세_류동,경기도 수원시 권선구 세류동,031\r\n";

// Reuses one name, so each call overwrites the file from the previous call in the same directory.
QString writeFile(QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("zip.csv");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}  // namespace

class PostalCalendarTest : public QObject {
    Q_OBJECT
private slots:
    void parsesBothEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8") << kSample.toUtf8();
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + kSample.toUtf8();
        QTest::newRow("cp949") << toCp949(kSample);
    }
    void parsesBothEncodings() {
        QFETCH(QByteArray, bytes);
        const auto rows = zipcodes::parseCsv(bytes);
        // Three rows come back from five lines, because the header and the blank line produce no
        // row; rows[1] is the row that follows the blank line.
        QCOMPARE(int(rows.size()), 3);
        QCOMPARE(rows[0].post, QString("445-701"));
        QCOMPARE(rows[0].dong, QString("봉담읍"));
        // The doubled quotes collapse to single ones and the comma inside the quotes stays in the
        // field.
        QCOMPARE(rows[1].juso, QString("서울특별시 서초구 서초동, 1층 \"본관\""));
        QCOMPARE(rows[1].ddd, QString("02"));
    }

    void badFilesAreRefusedWithTheLine_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("three columns") << QByteArray("445-701,봉담읍,031\n") << "line 1";
        QTest::newRow("post too long")
            << QByteArray("post,dong,juso,ddd\n445-7011,a,b,031\n") << "line 2";
        QTest::newRow("empty post") << QByteArray(",a,b,031\n") << "line 1";
        QTest::newRow("not text") << QByteArray("\xff\xfe\xfd\x80,a,b,c\n") << "UTF-8";
    }
    void badFilesAreRefusedWithTheLine() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            zipcodes::parseCsv(bytes);
            QFAIL("accepted");
        } catch (const zipcodes::ImportError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }

    void cliImportsInOneGo() {
        test::TestDatabase t;
        QTemporaryDir dir;
        // The row inserted beforehand is gone after the import, since the count is exactly 3, so
        // an import replaces the table rather than appending to it.
        t.db().exec(
            "insert into zipcode (post, dong, juso, ddd) values ('999-999', 'x', 'y', '1')");
        auto r = test::runCli(t.url(), {"import-zipcodes", writeFile(dir, toCp949(kSample))});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("3 postal codes imported"), qPrintable(r.out));
        QCOMPARE(t.db().scalar("select count(*) from zipcode").toInt(), 3);
        QCOMPARE(t.db().scalar("select dong from zipcode where post = '137-070'").toString(),
                 QString("서초동"));

        // A bad file leaves the directory as it was.
        r = test::runCli(t.url(), {"import-zipcodes", writeFile(dir, kSample.toUtf8() + "x,y\n")});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("line 6"), qPrintable(r.err));
        // The count is still 3 after the failure, so nothing from the bad file was written.
        QCOMPARE(t.db().scalar("select count(*) from zipcode").toInt(), 3);

        // A missing file and a missing argument both end with the same exit code 2 as a malformed
        // file.
        r = test::runCli(t.url(), {"import-zipcodes", dir.filePath("missing.csv")});
        QCOMPARE(r.exitCode, 2);
        r = test::runCli(t.url(), {"import-zipcodes"});
        QCOMPARE(r.exitCode, 2);
    }

    void demoDirectoryLoads() {
        test::TestDatabase t;
        // The returned count must match the rows actually stored.
        const int n = zipcodes::importDemo(t.db());
        QVERIFY(n >= 20);
        QCOMPARE(t.db().scalar("select count(*) from zipcode").toInt(), n);
        QCOMPARE(zipcodes::addressOf(t.db(), "445-702").value_or(""),
                 QString("경기도 화성시 봉담읍 상리"));
        QVERIFY(!zipcodes::addressOf(t.db(), "000-000"));
    }

    void searchKinds() {
        test::TestDatabase t;
        QTemporaryDir dir;
        zipcodes::importFile(t.db(), writeFile(dir, kSample.toUtf8()));
        using K = zipcodes::SearchKind;
        // The All kind ignores the search text entirely.
        QCOMPARE(int(zipcodes::search(t.db(), K::All, "무시").size()), 3);
        QCOMPARE(int(zipcodes::search(t.db(), K::Post, "445-701").size()), 1);
        // A postal-code search matches the whole code only, so a prefix finds nothing.
        QCOMPARE(int(zipcodes::search(t.db(), K::Post, "445").size()), 0);
        // A dong search matches any part of the name.
        QCOMPARE(int(zipcodes::search(t.db(), K::Dong, "담").size()), 1);
        // _ is a letter here, not a wildcard.
        QCOMPARE(int(zipcodes::search(t.db(), K::Dong, "_").size()), 1);
        // "%" is matched as a literal character too, so it finds no row rather than every row.
        QCOMPARE(int(zipcodes::search(t.db(), K::Dong, "%").size()), 0);
    }

    void finderPicksARow() {
        test::TestDatabase t;
        QTemporaryDir dir;
        zipcodes::importFile(t.db(), writeFile(dir, kSample.toUtf8()));
        test::ScriptedPrompter prompter;
        // The finder lists every row at once, defaults to the dong kind and puts focus in the
        // search text.
        Tgrid_f finder(t.db(), prompter);
        finder.show();
        QVERIFY(QTest::qWaitForWindowActive(&finder));
        QCOMPARE(finder.windowTitle(), QString("우편번호 조회"));
        auto* grid = finder.findChild<QTableWidget*>("RxDBGrid1");
        auto* kind = finder.findChild<QComboBox*>("index_gu");
        auto* text = finder.findChild<QLineEdit*>("post1");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(kind->currentText(), QString("동"));
        QVERIFY(text->hasFocus());
        test::typeText(text, "서초");
        // Enter runs the search and moves focus to the grid; Enter on the grid then accepts the
        // dialog with that row.
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(finder.result(), int(QDialog::Accepted));
        QCOMPARE(finder.zip_post(), QString("137-070"));
        QVERIFY(finder.zip_juso().startsWith("서울특별시 서초구"));
    }

    void finderByPostalCodeAndEscape() {
        test::TestDatabase t;
        QTemporaryDir dir;
        zipcodes::importFile(t.db(), writeFile(dir, kSample.toUtf8()));
        test::ScriptedPrompter prompter;
        // pick() blocks in its own modal loop, so these steps run from the event queue once that
        // dialog is the active modal widget.
        QTimer::singleShot(0, [&]() {
            auto* finder = qobject_cast<Tgrid_f*>(QApplication::activeModalWidget());
            QVERIFY(finder);
            // Index 1 is the kind that makes "441-120" match exactly one row.
            finder->findChild<QComboBox*>("index_gu")->setCurrentIndex(1);
            auto* text = finder->findChild<QLineEdit*>("post1");
            test::typeText(text, "441-120");
            QTest::keyClick(text, Qt::Key_Return);
            QCOMPARE(finder->findChild<QTableWidget*>("RxDBGrid1")->rowCount(), 1);
            QTest::keyClick(finder->findChild<QTableWidget*>("RxDBGrid1"), Qt::Key_Escape);
        });
        // Escape closes the finder without a choice, so pick returns nothing.
        QVERIFY(!Tgrid_f::pick(t.db(), prompter));
    }

    void calendarStepsAndPicks() {
        CalendarDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("달력"));
        auto* year = dialog.findChild<QSpinBox*>("seYear");
        auto* month = dialog.findChild<QSpinBox*>("seMonth");
        const QDate today = QDate::currentDate();
        QCOMPARE(year->value(), today.year());
        QCOMPARE(month->value(), today.month());
        QCOMPARE(dialog.calendar()->firstDayOfWeek(), Qt::Sunday);

        year->setValue(2001);
        month->setValue(2);
        dialog.calendar()->setSelectedDate(QDate(2001, 2, 10));
        // Keys go to the calendar's internal view when it has a focus proxy, since that view
        // handles paging.
        QWidget* view =
            dialog.calendar()->focusProxy() ? dialog.calendar()->focusProxy() : dialog.calendar();
        // PageUp steps one month back and keeps the spin boxes in step; from February 2001 the
        // second step crosses into December 2000.
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(month->value(), 1);
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(year->value(), 2000);
        QCOMPARE(month->value(), 12);
        QTest::keyClick(view, Qt::Key_PageDown);
        // Paging keeps the day of the month, so the 10th carries through to 2001-01-10.
        QCOMPARE(dialog.calendar()->selectedDate(), QDate(2001, 1, 10));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The chosen date is returned as year-month-day text.
        QCOMPARE(dialog.selectedText(), QString("2001-01-10"));
    }

    void calendarEscapeKeepsTheDate() {
        // The escape is queued before pick() opens, so it reaches the modal dialog after it is
        // shown.
        QTimer::singleShot(0, []() {
            QWidget* w = QApplication::activeModalWidget();
            QVERIFY(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QVERIFY(!CalendarDialog::pick());
    }
};

QTEST_MAIN(PostalCalendarTest)
#include "test_postal_calendar.moc"
