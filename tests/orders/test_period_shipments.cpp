/*
 * Checks the period shipment printouts and the period dialog. The first test fills one database
 * with a government customer (class K), a private one (class S), one haulier with one vehicle,
 * four orders and five tickets. It then runs the command-line report tool in text mode and
 * searches its whitespace-squeezed output. The second test opens RecordingDialog in a screen
 * fixture, drives it with Enter, and reads the requests its report callback received through
 * asked.
 */
#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <QTimer>

#include "masters/screen_fixture.h"
#include "ui/period_dialog.h"

using namespace mixdesk;

namespace {

// The customer name follows grcd, so G001 orders print as 서울시청 and the others as 한빛건설.
void order(Database& db, const QString& ilja, const QString& seq, const QString& grcd,
           const QString& site) {
    db.insert("r_suju", {{"ilja", ilja},
                         {"seq", seq},
                         {"saup", "01"},
                         {"grcd", grcd},
                         {"v_inout", grcd == "G001" ? "서울시청" : "한빛건설"},
                         {"code", "001"},
                         {"v_station", site},
                         {"v_rule", "25-24-150"},
                         {"kind", "레미콘"}});
}

// orderDay and seq link the ticket to its order, and shipped is the ticket's own date. The static
// counter gives every ticket a distinct o_ccode for the whole run.
void ticket(Database& db, const QString& orderDay, const QString& seq, const QString& shipped,
            const QString& time, const QString& car, double m3) {
    static int n = 0;
    db.insert("cholha", {{"o_ccode", QString::number(++n)},
                         {"o_fdate", orderDay},
                         {"o_scode", seq},
                         {"o_date", shipped},
                         {"o_otime", time},
                         {"o_outorder", m3},
                         {"o_carnum", car}});
}

// Trims each line, collapses inner whitespace to single spaces and drops blank lines, so checks do
// not depend on column widths.
QString squeezed(const QString& text) {
    QStringList out;
    for (const QString& l : text.split('\n'))
        if (!l.simplified().isEmpty()) out << l.simplified();
    return out.join('\n');
}

// The period dialog under test, recording what it was asked for.
std::vector<PeriodRequest> asked;
struct RecordingDialog : PeriodDialog {
    explicit RecordingDialog(ScreenContext& c)
        : PeriodDialog(c, {"테스트", {}, -1, false, [](ScreenContext&, const PeriodRequest& r) {
                               asked.push_back(r);
                               return report::ReportDocument{};
                           }}) {}
};

}  // namespace

// The shipment printouts of a period: tickets count for their order's date, the month figures
// of the customer printout end at the first date, trucks without a vehicle row are left out.
class TestPeriodShipments : public QObject {
    Q_OBJECT

private slots:
    void printoutsFollowTheOrderDate() {
        test::TestDatabase t;
        Database& db = t.db();
        db.insert("customer",
                  {{"saup", "01"}, {"grcd", "G001"}, {"name", "서울시청"}, {"kawn_sa", "K"}});
        db.insert("customer",
                  {{"saup", "01"}, {"grcd", "A001"}, {"name", "한빛건설"}, {"kawn_sa", "S"}});
        db.insert("car_cust", {{"saup", "01"}, {"code", "01"}, {"name", "대성운송"}});
        db.insert("car_code", {{"saup", "01"},
                               {"code", "70-1"},
                               {"name", "김기사"},
                               {"carco", "01"},
                               {"gubun", "대당"}});
        order(db, "2026-03-01", "01", "G001", "시청 별관");
        order(db, "2026-03-09", "01", "A001", "강남 오피스텔");
        order(db, "2026-03-10", "01", "A001", "강남 오피스텔");
        order(db, "2026-03-20", "01", "G001", "시청 별관");
        ticket(db, "2026-03-01", "01", "2026-03-01", "10:00:00", "70-1", 4);
        // This ticket was shipped on 03-10 but belongs to the 03-09 order, so the 03-10 journal
        // must leave it out.
        ticket(db, "2026-03-09", "01", "2026-03-10", "00:20:00", "70-1", 5);  // last night's
        ticket(db, "2026-03-10", "01", "2026-03-10", "23:40:00", "70-1", 6);
        // Truck 99-9 has no car_code row.
        ticket(db, "2026-03-10", "01", "2026-03-11", "00:30:00", "99-9", 7);  // no vehicle row
        ticket(db, "2026-03-20", "01", "2026-03-20", "09:00:00", "70-1", 8);

        // Only tickets of orders dated 03-10 are expected: 6 and 7 m³, including the one shipped
        // after midnight, for a total of 13.00 over 2 trucks.
        test::CliResult r = test::runCli(t.url(), {"report", "shipment-journal", "--from",
                                                   "2026-03-10", "--to", "2026-03-10", "--text"});
        QCOMPARE(r.exitCode, 0);
        QString out = squeezed(r.out);
        QVERIFY2(out.contains("6.00 70-1 2026-03-10 23:40:00"), qPrintable(out));
        QVERIFY(out.contains("7.00 99-9 2026-03-11 00:30:00"));
        QVERIFY(!out.contains("5.00"));
        QVERIFY(out.contains("[ 누 계 ] 13.00 2대"));

        // Month figures: orders of 03-01 to 03-10 only, whatever the second date.
        r = test::runCli(t.url(), {"report", "shipments-by-customer", "--from", "2026-03-10",
                                   "--to", "2026-03-31", "--text"});
        out = squeezed(r.out);
        // The day figures cover orders of 03-10 to 03-31: 서울시청 8 (class K) and 한빛건설 6 + 7 = 13.
        // The month figures take 03-01 to 03-10: 4 for the government side, and 5 + 6 + 7 = 18 for
        // the private side.
        QVERIFY2(out.contains("1 서울시청 시청 별관 25-24-150 레미콘 8.00 1"), qPrintable(out));
        QVERIFY(out.contains("2 한빛건설 강남 오피스텔 25-24-150 레미콘 13.00 2"));
        QVERIFY(out.contains("[ 일 계 ] 관 수 : 8.00 민 수 : 13.00 합 계 : 21.00"));
        QVERIFY(out.contains("[ 월 계 ] 관 수 : 4.00 민 수 : 18.00 합 계 : 22.00"));

        // The 03-09 and 03-10 orders give 5 + 6 = 11 on 70-1, and the 7 m³ on 99-9 is dropped
        // because it has no vehicle row.
        r = test::runCli(t.url(), {"report", "shipments-by-truck", "--from", "2026-03-09", "--to",
                                   "2026-03-10", "--text"});
        out = squeezed(r.out);
        QVERIFY2(out.contains("[ 합 계 ] 2 11.00"), qPrintable(out));
        QVERIFY(!out.contains("99-9"));

        // A period that ends before it starts must make the tool exit with code 2.
        r = test::runCli(t.url(), {"report", "shipments-by-truck", "--from", "2026-03-10", "--to",
                                   "2026-03-09", "--text"});
        QCOMPARE(r.exitCode, 2);
    }

    // The dialog: Enter walks the dates to OK; a period that ends before it starts is refused
    // and the dialog stays; OK asks for the chosen dates and closes.
    void periodDialog() {
        asked.clear();
        test::ScreenFixture<RecordingDialog> f;
        f.open();
        QCOMPARE(f.screen->windowTitle(), QString("테스트"));
        QCOMPARE(f.focused(), QString("hy01"));
        f.get<QDateEdit>("hy01")->setDate(QDate(2026, 3, 10));
        f.get<QDateEdit>("hy02")->setDate(QDate(2026, 3, 9));
        f.enter("hy01");
        QCOMPARE(f.focused(), QString("hy02"));
        f.enter("hy02");
        QCOMPARE(f.focused(), QString("okbtn"));
        f.enter("okbtn");
        QVERIFY(asked.empty());
        QCOMPARE(f.prompter.last(), QString("시작일자가 종료일자보다 늦습니다."));
        QVERIFY(f.screen->isVisible());

        // After the refusal, focus is expected back on the first date.
        QCOMPARE(f.focused(), QString("hy01"));
        f.get<QDateEdit>("hy02")->setDate(QDate(2026, 3, 31));
        f.enter("hy01");
        f.enter("hy02");
        // A zero-delay timer closes the preview that opens modally after OK, so the following
        // enter returns.
        QTimer::singleShot(0, [] {
            if (QWidget* preview = QApplication::activeModalWidget()) preview->close();
        });
        f.enter("okbtn");
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].from, QString("2026-03-10"));
        QCOMPARE(asked[0].to, QString("2026-03-31"));
        // The request carries the dates as ISO strings, and the dialog ends accepted.
        QCOMPARE(f.screen->result(), int(QDialog::Accepted));
    }
};

// The dialog test builds widgets, so a full application object is needed.
QTEST_MAIN(TestPeriodShipments)
#include "test_period_shipments.moc"
