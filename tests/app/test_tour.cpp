#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/menu_table.h"
#include "core/database.h"
#include "core/passwords.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

struct Run {
    int exitCode = -1;
    QString err;
};

// Runs the built program as a reviewer would, under the offscreen platform.
Run runProgram(const test::TestDatabase& t, const QStringList& args, const QString& password,
               const QString& input = {}) {
    QTemporaryDir home;
    // A settings file named on the command line has to exist; an empty one means the defaults.
    QFile ini(home.filePath("mixdesk.ini"));
    if (!ini.open(QIODevice::WriteOnly)) qWarning() << ini.errorString();
    ini.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!password.isNull()) env.insert("MIXDESK_PASSWORD", password);
    if (qEnvironmentVariableIsSet("PGPASSWORD"))
        env.insert("MIXDESK_DB_PASSWORD", qEnvironmentVariable("PGPASSWORD"));
    p.setProcessEnvironment(env);
    p.start(MIXDESK_APP_PATH,
            QStringList{"--config", home.filePath("mixdesk.ini"), "--db", t.url()} + args);
    p.waitForStarted();
    p.write(input.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(600000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

class TourTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> t_;

private slots:
    void initTestCase() {
        t_ = std::make_unique<test::TestDatabase>();
        Database& db = t_->db();
        db.insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘"}, {"japum", "레미콘"}});
        db.insert("youngup", {{"saup", "01"},
                              {"code", "001"},
                              {"man", "홍길동"},
                              {"pass", passwords::hash("1234")},
                              {"man_status", "정상"}});
        db.insert("iso", {{"code", "0"}, {"name", "기본"}, {"num", "QP-0"}});
    }

    void tourSavesEveryScreen() {
        QTemporaryDir shots;
        const Run r = runProgram(
            *t_, {"--screenshots", shots.path(), "--login", "홍길동", "--level", "Q"}, "1234");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QStringList expected = {"main.png", "N47.png", "ISO1.png", "W1.png",       "N19.png",
                                "I1.png",   "N20.png", "N6.png",   "Menu_man.png", "N48.png",
                                "N36.png",  "N49.png", "N30.png"};
        // The windows that screens open from their buttons: searches, lists and printouts.
        for (const char* form : {"Tmastfind_f",          "Tmastlist_f",       "Tqr_mastilbo_f1",
                                 "Tqr_mastilbo_f2",      "Tqr_custmast_f",    "Tipkumfind_f",
                                 "Tipkumlist_f",         "Tqr_ipkumilbo_f3",  "Tqr_ipkumilbo_f1",
                                 "Tqr_custipkum_f",      "Tqr_jankum_f",      "Tqr_misu_f2",
                                 "Tqr_youngup_siljec_f", "Tqr_damdang_ul_f",  "TFrm_CarPrint1",
                                 "Tqr_misu_f1",          "Tqr_ilmastipkum_f", "Tqr_ilji_f",
                                 "Tqr_kwanlist_f",       "TF_PrnID",          "TF_PrnOut",
                                 "TFrm_CarPrint",        "Tqr_carry_list_f",  "Tqr_tax_f2",
                                 "Tqr_size_f2",          "Tqr_ipkumilbo_f2",  "Tqr_dam_ipkum_f",
                                 "Tqr_sizemast_F",       "Tghyun_job_f",      "Thyunprn_f"})
            expected << QString(form) + ".png";
        // The aging dialog of both 미수(월별) commands.
        expected += QStringList{"N310.png", "N62.png"};
        // 운반비 마감 and 운반비 조회.
        expected += QStringList{"N51.png", "N98.png"};
        // The moves and the invoices of the tax-invoice and union menus.
        expected += QStringList{"N58.png", "N108.png", "N70.png", "N104.png"};
        // The tax-book summaries and registers of the period dialog.
        expected += QStringList{"Tqr_taxhap_f.png",    "Tqr_taxgare_f.png", "Tqr_taxgare_f1.png",
                                "Tqr_mastilbo_f3.png", "Ttax_prn_f.png",    "Ttax_list_f.png",
                                "Tqr_taxlist_f.png"};
        // The statement screen and the monthly printouts dialog.
        expected += QStringList{"N91.png", "N43.png"};
        // The receivables overview and the customer ledger it opens.
        expected += QStringList{"N65.png", "Twonjang_f.png"};
        // The contract-versus-shipment dialog of both books and its printout.
        expected += QStringList{"B2.png", "N79.png", "Tqr_gae_chul_f.png"};
        // The yearly sales of a standard from both menus and its printout.
        expected += QStringList{"N112.png", "N83.png", "Tqr_sizeyear_f.png"};
        // The unit costs, the cost statement's months dialog and the statement.
        expected += QStringList{"N111.png", "N212.png", "Tqr_wonga_f.png"};
        for (const QString& f : expected) {
            const QImage img(QDir(shots.path()).filePath(f));
            QVERIFY2(!img.isNull() && img.width() > 100, qPrintable(f));
        }
        // Only menu items and those windows appear beside the main window.
        for (const QString& f : QDir(shots.path()).entryList({"*.png"})) {
            const QString item = f.chopped(4);
            QVERIFY2(item == "main" || findMenuRow(item) || expected.contains(f), qPrintable(f));
        }
    }

    void passwordFromStandardInput() {
        QTemporaryDir shots;
        const Run r = runProgram(*t_, {"--screenshots", shots.path(), "--login", "홍길동"},
                                 QString(), "1234\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFile::exists(QDir(shots.path()).filePath("main.png")));
    }

    void wrongLoginFails() {
        QTemporaryDir shots;
        const Run r = runProgram(*t_, {"--screenshots", shots.path(), "--login", "홍길동"}, "9999");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!QFile::exists(QDir(shots.path()).filePath("main.png")));
    }

    void badOptionsExitTwo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{"--colour", "red"};
        QTest::newRow("tour without login") << QStringList{"--screenshots", "/tmp/x"};
        QTest::newRow("bad level")
            << QStringList{"--screenshots", "/tmp/x", "--login", "a", "--level", "S"};
    }
    void badOptionsExitTwo() {
        QFETCH(QStringList, args);
        QCOMPARE(runProgram(*t_, args, "1234").exitCode, 2);
    }
};

QTEST_MAIN(TourTest)
#include "test_tour.moc"
