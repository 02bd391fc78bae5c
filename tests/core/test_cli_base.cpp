/*
 * Runs the command-line program and the demo-plant generator against test databases and checks
 * exit codes, error text and stored rows. Most slots call test::runCli with a database URL. The
 * shell-based slots call runShell instead, which also controls the environment so no outside
 * settings leak in. Each slot opens its own test::TestDatabase and reads results back through the
 * count and digest helpers. Bad input and bad start-up are expected to exit with 2 and leave the
 * tables as they were. The demo-plant slots compare table digests across runs and seeds, and run a
 * list of consistency queries that must each return zero.
 */
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/codes.h"
#include "core/passwords.h"
#include "core/schema.h"
#include "demo/demo_plant.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// A digest of a table's rows in key order, for comparing two generated plants.
QByteArray digest(Database& db, const QString& table, const QString& columns,
                  const QString& order) {
    // The hash takes every value of every row, so two tables digest alike only when their rows
    // match in the given order.
    QCryptographicHash h(QCryptographicHash::Sha1);
    Query q = db.query("select " + columns + " from " + table + " order by " + order);
    // The column count comes from splitting the column list on commas, so the list must hold plain
    // column names with no commas inside expressions.
    const int n = columns.split(',').size();
    while (q.next())
        for (int i = 0; i < n; ++i) h.addData(q.value(i).toString().toUtf8() + '\x1f');
    // Hex text is returned so that a failed QCOMPARE prints a readable value.
    return h.result().toHex();
}

// Reads the first value of a one-value query as an int, as used for every count(*) check.
int count(Database& db, const QString& sql) {
    return db.scalar(sql).toInt();
}

// Runs the CLI through the shell (for bytes QProcess cannot pass) with the given environment
// changes; variables mapped to an empty text are removed.
test::CliResult runShell(const QString& script, const QMap<QString, QString>& env = {}) {
    // Starts from the runner's own environment so the shell and the program still find their usual
    // paths.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // A settings file named by the runner's environment would otherwise decide which database and
    // settings the program uses.
    e.remove("MIXDESK_CONFIG");
    for (auto it = env.begin(); it != env.end(); ++it) {
        // An empty mapped value means removal. For example, {"XDG_DATA_HOME", ""} drops that
        // variable so the program falls back to paths under HOME.
        if (it.value().isEmpty())
            e.remove(it.key());
        else
            e.insert(it.key(), it.value());
    }
    // Scripts refer to the program as "$CLI" rather than by a fixed path.
    e.insert("CLI", MIXDESK_CLI_PATH);
    QProcess p;
    p.setProcessEnvironment(e);
    // Going through sh -c lets a script build arguments with shell substitution, such as printf
    // output holding bytes that are not UTF-8.
    p.start("/bin/sh", {"-c", script});
    // Waits up to 600000 ms, that is ten minutes, which leaves room for the demo-data run in
    // freshHomeWorksWithoutDb.
    p.waitForFinished(600000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class CliBaseTest : public QObject {
    Q_OBJECT
private slots:
    // A second init must keep existing rows and the business name the first init stored.
    void initTwiceIsHarmless() {
        // The false argument gives a database that has not been through init; commandsNeedASchema
        // shows commands refusing such a database.
        test::TestDatabase t(false);
        auto r = test::runCli(t.url(),
                              {"init", "--business-code", "01", "--business-name", "한빛레미콘"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The first init reports the schema version it reached, which must be the latest one.
        QVERIFY(r.out.contains(QString("schema version %1").arg(schema::latestVersion())));
        // This row is added between the two runs, so it survives only if the second init leaves
        // existing tables alone.
        t.db().insert("customer", {{"grcd", "A001"}, {"name", "남는 거래처"}});
        r = test::runCli(t.url(), {"init"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(count(t.db(), "select count(*) from customer"), 1);
        // The second init gives no business name, so the name from the first run must remain.
        QCOMPARE(t.db().scalar("select name from enrol").toString(), QString("한빛레미콘"));
    }

    // Each row gives the arguments, the text fed to standard input, and a text the error must
    // contain. An empty "named" is contained in any text, so those rows only check the exit code
    // and the other rules.
    void badInputExitsTwo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("named");
        const QString longValue = QString(200, 'x');
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << QString() << QString();
        QTest::newRow("unknown option")
            << QStringList{"init", "--colour", "red"} << QString() << "unknown option --colour";
        QTest::newRow("switch with an extra argument")
            << QStringList{"report", "customer-codes", "--text", "extra"} << QString()
            << "unexpected argument extra";
        QTest::newRow("unknown option of a report")
            << QStringList{"report", "customer-codes", "--text", "--colour"} << QString()
            << "unknown option --colour";
        QTest::newRow("long value cited short")
            << QStringList{"amount", "--vat", longValue, "--m3", "1", "--price", "1"} << QString()
            << "'" + longValue.left(80) + "...'";
        // A six-character password is refused, and the error names 5, the most the login field
        // takes (see passwordRule).
        QTest::newRow("password longer than the login takes")
            << QStringList{"user", "set", "--code", "001", "--name", "김"} << "123456\n"
            << "5";
        QTest::newRow("code without name")
            << QStringList{"init", "--business-code", "01"} << QString() << QString();
        // The password is read from standard input, so the rows for user set feed one line there.
        QTest::newRow("user without name") << QStringList{"user", "set", "--code", "001"} << "pw\n"
                                           << QString();
        QTest::newRow("bad status")
            << QStringList{"user", "set", "--code", "001", "--name", "김", "--status", "휴직"}
            << "pw\n"
            << QString();
        QTest::newRow("empty password")
            << QStringList{"user", "set", "--code", "001", "--name", "김"} << "\n"
            << QString();
        // An eleven-character name must be refused as too long.
        QTest::newRow("name too long")
            << QStringList{"user", "set", "--code", "001", "--name", "가나다라마바사아자차카"}
            << "pw\n"
            << QString();
        QTest::newRow("bad scale")
            << QStringList{"demo-data", "--scale", "huge"} << QString() << QString();
    }
    // The unknown-command row may print usage over several lines; every other error must fit on
    // one line.
    void badInputExitsTwo() {
        QFETCH(QStringList, args);
        QFETCH(QString, input);
        QFETCH(QString, named);
        test::TestDatabase t;
        const auto r = test::runCli(t.url(), args, input);
        // 2 is the exit code for refused input. A failing check prints the program's stderr.
        QVERIFY2(r.exitCode == 2, qPrintable(r.err));
        QVERIFY(!r.err.trimmed().isEmpty());
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        QVERIFY(!r.err.contains(QString(81, 'x')));
        if (args.first() != "frobnicate")
            QVERIFY2(!r.err.trimmed().contains('\n'), qPrintable(r.err));
        // Both tables must still be empty, so a refused command writes nothing.
        QCOMPARE(count(t.db(), "select count(*) from youngup"), 0);
        QCOMPARE(count(t.db(), "select count(*) from customer"), 0);
    }

    // The first run creates the user and the second run with the same code updates that row,
    // replacing both status and password.
    void userSetStoresAHashAndUpdates() {
        test::TestDatabase t;
        auto r =
            test::runCli(t.url(), {"user", "set", "--code", "610", "--name", "관리자"}, "s3crt\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The password must not be echoed to the output.
        QVERIFY(!r.out.contains("s3crt"));
        const QString stored =
            t.db().scalar("select pass from youngup where code = '610'").toString();
        // The stored value must be a hash, not the typed text.
        QVERIFY(passwords::isHash(stored));
        QVERIFY(passwords::verifyUser(t.db(), "610", "s3crt"));
        r = test::runCli(t.url(),
                         {"user", "set", "--code", "610", "--name", "관리자", "--status", "퇴사"},
                         "other\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // One row only: the same code updates the user rather than adding a second one.
        QCOMPARE(count(t.db(), "select count(*) from youngup"), 1);
        QCOMPARE(t.db().scalar("select man_status from youngup").toString(), QString("퇴사"));
        QVERIFY(passwords::verifyUser(t.db(), "610", "other"));
        // The old password stops working once the new one is set.
        QVERIFY(!passwords::verifyUser(t.db(), "610", "s3crt"));
    }

    // What would quietly fall back to the default database, or store mangled text, is refused.
    void badStartExitsTwo_data() {
        // Each script runs under sh with $DB set to the test database URL.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("named");
        // An empty --db must be refused and named in the error, rather than quietly using the
        // default database.
        QTest::newRow("empty --db") << "\"$CLI\" --db '' init"
                                    << "--db";
        // A settings file that does not exist must be refused, and its path named.
        QTest::newRow("missing settings file") << "\"$CLI\" --config /nonexistent/mixdesk.ini init"
                                               << "/nonexistent/mixdesk.ini";
        // The name argument holds a byte that is not valid UTF-8. Input from /dev/null means the
        // password read meets end of input instead of waiting.
        QTest::newRow("not UTF-8") << "\"$CLI\" --db \"$DB\" user set --code 001 --name "
                                      "\"$(printf 'a\\377b')\" < /dev/null"
                                   << "UTF-8";
    }
    void badStartExitsTwo() {
        QFETCH(QString, script);
        QFETCH(QString, named);
        test::TestDatabase t;
        QTemporaryDir home;
        // HOME points at an empty temporary folder, and both XDG variables are removed, so every
        // default path falls under that folder.
        const auto r = runShell(script, {{"DB", t.url()},
                                         {"HOME", home.path()},
                                         {"XDG_DATA_HOME", ""},
                                         {"XDG_CONFIG_HOME", ""}});
        QVERIFY2(r.exitCode == 2, qPrintable(r.err));
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        // Nothing may reach the database when start-up is refused.
        QCOMPARE(count(t.db(), "select count(*) from youngup"), 0);
        // Nothing was made in the home folder either.
        QCOMPARE(
            QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }

    // A fresh home folder without settings: the default database is made where the defaults
    // say, and the home shorthand of a settings file is the home folder.
    void freshHomeWorksWithoutDb() {
        // The same environment is used for both runs, so the default database and the ~ in the
        // settings file both resolve into this temporary home.
        QTemporaryDir home;
        const QMap<QString, QString> env = {
            {"HOME", home.path()}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}};
        // Neither command gets --db, so both use the default database. The && stops the chain if
        // init fails.
        auto r = runShell("\"$CLI\" init && \"$CLI\" demo-data", env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // This is the default database path under the home folder when XDG_DATA_HOME is unset.
        const QString file = home.filePath(".local/share/mixdesk/mixdesk.db");
        QVERIFY(QFileInfo::exists(file));
        {
            auto db = Database::open("sqlite:" + file);
            QVERIFY(count(*db, "select count(*) from r_mast") > 100);
        }
        // The settings file gives a ~-relative URL, which must expand to the temporary HOME.
        writeFile(home.filePath("m.ini"), "[database]\nurl=sqlite:~/tilde.db\n");
        r = runShell("\"$CLI\" --config \"$HOME/m.ini\" init", env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFileInfo::exists(home.filePath("tilde.db")));
    }

    // Each file has no data rows: empty, a header only, or blank lines only.
    void postalFileWithoutRowsIsRefused_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << QByteArray("post,dong,juso,ddd\n");
        QTest::newRow("blank lines") << QByteArray("\n\n");
    }
    void postalFileWithoutRowsIsRefused() {
        QFETCH(QByteArray, content);
        test::TestDatabase t;
        // The existing row must survive, so a refused import must not clear the table first.
        t.db().insert("zipcode", {{"post", "312-820"}, {"dong", "신관동"}, {"juso", "공주시"}});
        QTemporaryDir dir;
        writeFile(dir.filePath("z.csv"), content);
        const auto r = test::runCli(t.url(), {"import-zipcodes", dir.filePath("z.csv")});
        // A file without rows counts as bad input, exit 2.
        QVERIFY2(r.exitCode == 2, qPrintable(r.err));
        QCOMPARE(count(t.db(), "select count(*) from zipcode"), 1);
    }

    void newerDatabaseSaysTheProgramIsOlder() {
        test::TestDatabase t;
        // A version one above the latest makes the database look as if a newer program created it.
        t.db().exec("insert into schema_version (version, applied) values (?, '')",
                    {schema::latestVersion() + 1});
        // Both init and a plain report must fail on such a database.
        for (const QStringList& args :
             {QStringList{"init"}, QStringList{"report", "customer-codes", "--text"}}) {
            const auto r = test::runCli(t.url(), args);
            QVERIFY2(r.exitCode != 0, qPrintable(r.err));
            // Advice to run init would not help here, so it must not appear.
            QVERIFY2(!r.err.contains("run mixdesk-cli init"), qPrintable(r.err));
        }
        const auto r = test::runCli(t.url(), {"report", "customer-codes", "--text"});
        // The report run must fail as bad input, with a message saying the program is older than
        // the database.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("older than the database"), qPrintable(r.err));
    }

    // Commands on a database without a schema must refuse, and the error must point to init.
    void commandsNeedASchema() {
        test::TestDatabase t(false);
        const auto r =
            test::runCli(t.url(), {"user", "set", "--code", "001", "--name", "김"}, "pw\n");
        QVERIFY2(r.exitCode == 2, qPrintable(r.err));
        QVERIFY(r.err.contains("init"));
    }

    void demoPlantIsDeterministic() {
        // Databases a and b get the same options, so they must match; c differs only in seed.
        test::TestDatabase a, b, c;
        demo::Options o;
        demo::generate(a.db(), o);
        demo::generate(b.db(), o);
        o.seed = 2;
        demo::generate(c.db(), o);
        const QList<QStringList> tables = {
            {"customer", "grcd,name,kawn_sa,misu,vat,julsa", "grcd"},
            {"r_hyunjang", "grcd,code,name,misu,order_nul", "grcd,code"},
            {"r_mast", "ilja,seq,grcd,code,m3,danga,kum,vatkum,hap", "ilja,seq"},
            {"r_ipkum", "ilja,jun,grcd,code,hyun,au,gi,hal,dea,lee", "ilja,jun"},
            {"cholha", "o_ccode,o_fdate,o_scode,o_outorder,o_carnum", "o_ccode"},
            {"r_misu", "grcd,code,ilja,kum", "grcd,code"}};
        // Every listed table must digest the same in a and b, each read in its key order.
        for (const QStringList& tbl : tables) {
            QCOMPARE(digest(a.db(), tbl[0], tbl[1], tbl[2]),
                     digest(b.db(), tbl[0], tbl[1], tbl[2]));
        }
        // Seed 2 must produce different sales rows than the default seed.
        QVERIFY(digest(a.db(), "r_mast", "ilja,seq,grcd,code,m3,hap", "ilja,seq") !=
                digest(c.db(), "r_mast", "ilja,seq,grcd,code,m3,hap", "ilja,seq"));
        // A second run on a filled database is refused rather than doubling the plant.
        QVERIFY_THROWS_EXCEPTION(DbError, demo::generate(a.db(), demo::Options{}));
    }

    // The books of the demo plant hang together as the program expects.
    void demoPlantIsConsistent() {
        test::TestDatabase t;
        // Seed 7 is passed through the program, so this also checks that demo-data parses and uses
        // --seed.
        const auto r = test::runCli(t.url(), {"demo-data", "--seed", "7"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        Database& db = t.db();
        // A second run refuses the filled database as bad input and adds nothing.
        const int sales = count(db, "select count(*) from r_mast");
        // This run uses a different seed, but it must still be refused because r_mast already
        // holds rows.
        const auto again = test::runCli(t.url(), {"demo-data", "--seed", "8"});
        QCOMPARE(again.exitCode, 2);
        QVERIFY2(again.err.contains("예제 자료를 만들 수 없습니다"), qPrintable(again.err));
        // The sales count is unchanged, so the refused run added nothing.
        QCOMPARE(count(db, "select count(*) from r_mast"), sales);
        QVERIFY(count(db, "select count(*) from customer") >= 30);
        // Every registration number passes the check an electronic invoice needs.
        QCOMPARE(test::runCli(t.url(), {"check", "business-numbers"}).out,
                 QString("grcd,name,saupja\n"));
        // The business number of the enrolled business place must also pass
        // codes::validBusinessNumber.
        QVERIFY(codes::validBusinessNumber(db.scalar("select saupja from enrol").toString()));
        QVERIFY(count(db, "select count(*) from r_size where gubun = '0'") >= 25);
        QVERIFY(count(db, "select count(*) from car_code") >= 15);
        QVERIFY(count(db, "select count(*) from zipcode") > 0);
        QVERIFY(count(db, "select count(*) from r_mast") > 100);
        QVERIFY(count(db, "select count(*) from r_ipkum") > 20);
        // The customers must spread over exactly four distinct kawn_sa values.
        QCOMPARE(count(db, "select count(distinct kawn_sa) from customer"), 4);
        QVERIFY(count(db, "select count(*) from r_hyunjang where code = '000'") > 0);
        // Each query counts rows that break a rule, and every count must be zero. The rules are:
        // sales and receipts point at an existing customer and site; ul and yun equal the first 7
        // and 4 characters of ilja (for example, '2026-03-15' gives '2026-03' and '2026'); hap
        // equals kum plus vatkum; an order's remainder equals the ordered quantity minus the
        // shipped quantity, within 0.001.
        const QStringList orphans = {
            "select count(*) from r_mast m where not exists (select 1 from customer c where c.grcd "
            "= m.grcd)",
            "select count(*) from r_mast m where not exists (select 1 from r_hyunjang h where "
            "h.grcd = m.grcd and h.code = m.code)",
            "select count(*) from r_ipkum m where not exists (select 1 from r_hyunjang h where "
            "h.grcd = m.grcd and h.code = m.code)",
            "select count(*) from r_mast where ul <> substr(ilja, 1, 7) or yun <> substr(ilja, 1, "
            "4)",
            "select count(*) from r_ipkum where ul <> substr(ilja, 1, 7) or yun <> substr(ilja, 1, "
            "4)",
            "select count(*) from r_mast where hap <> kum + vatkum",
            "select count(*) from r_ipkum where hap_kum <> hyun + au + gi + hal + dea",
            "select count(*) from cholha c where not exists (select 1 from r_suju s where s.ilja = "
            "c.o_fdate and s.seq = c.o_scode)",
            "select count(*) from r_suju where abs(v_reorder - (order_m3 - v_outorder)) > 0.001",
            // Each product has exactly one current row.
            "select count(*) from (select remi_code from r_size group by remi_code having sum(case "
            "when gubun = '0' then 1 else 0 end) <> 1) x",
            // The latest contract line of a site and standard is open; the price rows in force
            // start within the books, not after them.
            "select count(*) from r_hyun_order o where coalesce(o.demand2, '') <> '9999-12-31' "
            "and not exists (select 1 from r_hyun_order n where n.grcd = o.grcd and n.code = "
            "o.code and n.standard = o.standard and n.demand1 > o.demand1)",
            "select count(*) from r_size where ilja > (select max(ilja) from r_mast)",
            // Receipts of customers held as a whole are booked on site '000'.
            "select count(*) from r_ipkum i join customer c on c.grcd = i.grcd where c.misu = 'G' "
            "and i.code <> '000'",
            "select count(*) from r_mast m join customer c on c.grcd = m.grcd where c.misu <> case "
            "m.misu when 'G' then 'G' else 'H' end",
        };
        // A failing rule prints its own SQL, so the broken rule is named.
        for (const QString& sql : orphans) QVERIFY2(count(db, sql) == 0, qPrintable(sql));
        // Contract lines count the sales of their period as shipped.
        QVERIFY(count(db,
                      "select count(*) from r_hyun_order o where exists (select 1 from r_mast "
                      "m where m.grcd = o.grcd and m.code = o.code and m.standard = "
                      "o.standard and m.ilja >= o.demand1 and m.ilja <= o.demand2)") > 0);
        // Shipped quantity of each order equals its tickets.
        QCOMPARE(count(db,
                       "select count(*) from r_suju s where abs(s.v_outorder - coalesce((select "
                       "sum(o_outorder) from cholha c where c.o_fdate = s.ilja and c.o_scode = "
                       "s.seq), 0)) > 0.001"),
                 0);
        // The demo's fixed passwords must verify for the supervisor and approval codes, and by
        // name for the sales user.
        QVERIFY(passwords::verifyUser(db, "610", demo::kSupervisorPassword));
        QVERIFY(passwords::verifyUser(db, "111", demo::kApprovalPassword));
        QVERIFY(passwords::verifyLogin(db, "김영업", demo::kUserPassword));
        // Every hash has its own salt, even where the passwords are the same.
        QCOMPARE(count(db, "select count(distinct pass) from youngup"),
                 count(db, "select count(*) from youngup"));
    }
};

QTEST_GUILESS_MAIN(CliBaseTest)
#include "test_cli_base.moc"
