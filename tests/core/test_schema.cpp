#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/firebird.h"
#include "core/schema.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// Name and normalised type of one column as read from a live database; compared field by field
// with the catalog.
struct LiveColumn {
    QString name, type;
};

// Normalised column types as both backends report them: varchar(n), text, double, integer.
QString normalise(QString type, int length) {
    // Lower-cases first so "VARCHAR(30)" and "varchar(30)" compare equal. A positive length wins:
    // ("character varying", 30) gives "varchar(30)". With length 0, a type already carrying its
    // width such as "varchar(30)" is kept, and a bare "varchar" stays "varchar". Other types fall
    // through lower-cased, e.g. "INTEGER" becomes "integer".
    type = type.toLower();
    if (type.startsWith("varchar") || type == "character varying")
        return length > 0                    ? QString("varchar(%1)").arg(length)
               : type.startsWith("varchar(") ? type
                                             : "varchar";
    // PostgreSQL reports doubles as "double precision"; mapped to the catalog's "double".
    if (type == "double precision") return "double";
    return type;
}

// Firebird has no unbounded text; the schema gives such columns this width there.
constexpr int kFirebirdTextWidth = 250;

// Builds the type string the catalog expects, in the same spelling that normalise and firebirdType
// produce. A Text column of width 30 gives "varchar(30)" on every backend; with width 0 it gives
// "varchar(250)" on Firebird and "text" elsewhere.
QString catalogType(const schema::Column& c, Backend backend) {
    switch (c.type) {
        case schema::Type::Number:
            return "double";
        case schema::Type::Integer:
            return "integer";
        case schema::Type::Text:
            if (c.width > 0) return QString("varchar(%1)").arg(c.width);
            return backend == Backend::Firebird ? QString("varchar(%1)").arg(kFirebirdTextWidth)
                                                : "text";
    }
    // An empty string matches no live type, so a column reaching this line fails the comparison.
    return {};
}

// Firebird's catalog: names in upper case, padded; types by their number.
QString firebirdType(int type, int length) {
    // Maps the three field-type codes the schema uses to the normalised names; the width comes
    // from rdb$character_length.
    switch (type) {
        case 37:
            return QString("varchar(%1)").arg(length);
        case 27:
            return "double";
        case 8:
            return "integer";
    }
    // Any other code is reported as "type N", so a mismatch shows the raw number in the failure
    // message.
    return QString("type %1").arg(type);
}

// Returns the table's columns in declaration order, which liveSchemaMatchesCatalog relies on when
// it pairs them with the catalog by index.
std::vector<LiveColumn> liveColumns(Database& db, const QString& table) {
    std::vector<LiveColumn> out;
    if (db.backend() == Backend::Firebird) {
        // Firebird keeps unquoted names in upper case and pads them, hence the upper-cased
        // parameter and the trim(lower(...)) on the result.
        Query q = db.query(
            "select trim(lower(r.rdb$field_name)), f.rdb$field_type, f.rdb$character_length "
            "from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = "
            "r.rdb$field_source where r.rdb$relation_name = ? order by r.rdb$field_position",
            {table.toUpper()});
        while (q.next())
            out.push_back({q.text(0), firebirdType(q.value(1).toInt(), q.value(2).toInt())});
    } else if (db.backend() == Backend::Sqlite) {
        // SQLite's declared type already carries its width, e.g. "varchar(30)", so length 0 is
        // passed and normalise keeps it.
        Query q = db.query("select name, type from pragma_table_info(?) order by cid", {table});
        while (q.next()) out.push_back({q.text(0), normalise(q.text(1), 0)});
    } else {
        // coalesce turns a missing character length into 0 for non-character types, so normalise
        // leaves "integer" or "text" unchanged.
        Query q = db.query(
            "select column_name, data_type, coalesce(character_maximum_length, 0) "
            "from information_schema.columns where table_schema = current_schema() "
            "and table_name = ? order by ordinal_position",
            {table});
        while (q.next()) out.push_back({q.text(0), normalise(q.text(1), q.value(2).toInt())});
    }
    return out;
}

// Returns the primary-key column names in key order; an empty list means no primary key.
// QStringList comparison is order-sensitive, so ("ilja", "seq") differs from ("seq", "ilja").
QStringList liveKey(Database& db, const QString& table) {
    QStringList key;
    if (db.backend() == Backend::Firebird) {
        Query q = db.query(
            "select trim(lower(s.rdb$field_name)) from rdb$relation_constraints c join "
            "rdb$index_segments s on s.rdb$index_name = c.rdb$index_name where "
            "c.rdb$relation_name = ? and c.rdb$constraint_type = 'PRIMARY KEY' "
            "order by s.rdb$field_position",
            {table.toUpper()});
        while (q.next()) key << q.text(0);
    } else if (db.backend() == Backend::Sqlite) {
        // pk is the column's 1-based position in the key and 0 for other columns, so the filter
        // and ordering give the key in order.
        Query q =
            db.query("select name from pragma_table_info(?) where pk > 0 order by pk", {table});
        while (q.next()) key << q.text(0);
    } else {
        // The join also matches on table_schema, so a constraint of the same name in another
        // schema is not mixed in.
        Query q = db.query(
            "select k.column_name from information_schema.table_constraints c "
            "join information_schema.key_column_usage k on k.constraint_name = c.constraint_name "
            "and k.table_schema = c.table_schema "
            "where c.table_schema = current_schema() and c.table_name = ? "
            "and c.constraint_type = 'PRIMARY KEY' order by k.ordinal_position",
            {table});
        while (q.next()) key << q.text(0);
    }
    return key;
}

// Lists base tables in alphabetical order, lower-case on Firebird. Each backend leaves out views
// and system tables by its own test: SQLite by type, Firebird by system flag and view_blr,
// PostgreSQL by table_type.
QStringList liveTables(Database& db) {
    QStringList names;
    Query q = db.backend() == Backend::Sqlite
                  ? db.query("select name from sqlite_master where type = 'table' order by name")
              : db.backend() == Backend::Firebird
                  ? db.query(
                        "select trim(lower(rdb$relation_name)) from rdb$relations where "
                        "rdb$system_flag = 0 and rdb$view_blr is null order by 1")
                  : db.query(
                        "select table_name from information_schema.tables where table_schema "
                        "= current_schema() and table_type = 'BASE TABLE' order by table_name");
    while (q.next()) names << q.text(0);
    return names;
}

// Returns a one-parameter query that yields a row only if an index of that name exists, for use
// with Database::exists. Firebird stores index names in upper case, so the parameter is
// upper-cased there; the cast gives the bare parameter a type for upper().
QString indexQuery(const Database& db) {
    switch (db.backend()) {
        case Backend::Sqlite:
            return "select name from sqlite_master where type = 'index' and name = ?";
        case Backend::Postgres:
            return "select indexname from pg_indexes where indexname = ?";
        case Backend::Firebird:
            return "select 1 from rdb$indices where rdb$index_name = upper(cast(? as "
                   "varchar(63)))";
    }
    return {};
}

}  // namespace

// QTest runs each private slot as a test function; a slot ending in _data supplies the rows for
// the slot of the same name.
class SchemaTest : public QObject {
    Q_OBJECT
private slots:
    // Each backend's live schema equals the catalog, so the two backends equal each other.
    void liveSchemaMatchesCatalog() {
        // Constructed without an argument, the database is expected to hold every catalog table
        // already.
        test::TestDatabase t;
        QStringList expected = {"schema_version"};
        // Firebird's number locks take a row of their own table.
        if (t.db().backend() == Backend::Firebird) expected << "mixdesk_lock";
        // The catalog's names are added and the list sorted because liveTables returns names in
        // alphabetical order.
        for (const auto& table : schema::tables()) expected << table.name;
        expected.sort();
        QCOMPARE(liveTables(t.db()), expected);
        for (const auto& table : schema::tables()) {
            const auto live = liveColumns(t.db(), table.name);
            // Counts are compared first so the loop below never indexes past either list.
            QCOMPARE(int(live.size()), int(table.columns.size()));
            for (size_t i = 0; i < live.size(); ++i) {
                QCOMPARE(live[i].name, table.columns[i].name);
                QCOMPARE(live[i].type, catalogType(table.columns[i], t.db().backend()));
            }
            QCOMPARE(liveKey(t.db(), table.name), table.key);
        }
    }

    // Each row names a table and its expected key in order; the row name only labels the output.
    void tablesHaveTheirKeysAndColumns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("key");
        QTest::newRow("customer") << "customer" << QStringList{"grcd"};
        QTest::newRow("sites") << "r_hyunjang" << QStringList{"grcd", "code"};
        QTest::newRow("sales") << "r_mast" << QStringList{"ilja", "seq"};
        QTest::newRow("tax sales") << "tax_mast" << QStringList{"ilja", "seq"};
        QTest::newRow("receipts") << "r_ipkum" << QStringList{"ilja", "jun"};
        QTest::newRow("orders") << "r_suju" << QStringList{"ilja", "seq"};
        QTest::newRow("products") << "r_size" << QStringList{"remi_code", "ilja"};
        QTest::newRow("closing") << "makam" << QStringList{"grcd", "code", "ilja"};
        QTest::newRow("transport cost") << "carprice" << QStringList{"ilja", "seq"};
        QTest::newRow("contract lines")
            << "r_hyun_order" << QStringList{"grcd", "code", "standard", "demand1"};
    }
    void tablesHaveTheirKeysAndColumns() {
        QFETCH(QString, table);
        QFETCH(QStringList, key);
        test::TestDatabase t;
        QCOMPARE(liveKey(t.db(), table), key);
    }

    void passwordColumnHoldsAHash() { QVERIFY(schema::textWidth("youngup", "pass") >= 128); }

    void siteListViewReadsSites() {
        test::TestDatabase t;
        // The row is written to r_hyunjang and read back through h_hyunjang. The test therefore
        // fails unless h_hyunjang shows r_hyunjang's rows with these five columns.
        t.db().insert("r_hyunjang", {{"grcd", "A001"},
                                     {"code", "001"},
                                     {"name", "공원 현장"},
                                     {"man_code", "001"},
                                     {"misu", "H"}});
        Query q = t.db().query("select grcd, code, name, man_code, misu from h_hyunjang");
        QVERIFY(q.next());
        QCOMPARE(q.text(2), QString("공원 현장"));
    }

    // A database of the first version gets the later indexes, its rows kept.
    void upgradeAddsTheIndexes() {
        // Built with false and brought to version 1 by hand: the version-1 statements run and the
        // version row is written, so migrate starts after version 1.
        test::TestDatabase t(false);
        Database& db = t.db();
        for (const QString& s : schema::migrationStatements(1, db.backend())) db.exec(s);
        db.exec("insert into schema_version (version, applied) values (1, '')");
        // One row in each of three tables that the later versions touch, to check they survive.
        db.insert("cholha", {{"o_ccode", "202612120001"}, {"o_carnum", "70-1001-1"}});
        db.insert("rd_ipkum", {{"ilja", "2026-12-01"}, {"jun", "01"}, {"status", "D"}});
        db.exec("insert into carprice (ilja, seq, carry_kum) values ('2026-12-01', '999', 5)");
        QCOMPARE(schema::migrate(db), schema::latestVersion());
        // The rebuilt transport-cost table keeps its rows and takes six-character numbers.
        QCOMPARE(db.scalar("select carry_kum from carprice where seq = '999'").toInt(), 5);
        // seq "123456" has six characters; the insert must not throw after the rebuild.
        db.exec("insert into carprice (ilja, seq) values ('2026-12-01', '123456')");
        // Receipt history from before the book was recorded belongs to the receipts book.
        QCOMPARE(db.scalar("select count(*) from rd_ipkum where book_kind = 0").toInt(), 1);
        const QString sql = indexQuery(db);
        // Names are given in lower case; indexQuery upper-cases them for Firebird.
        for (const char* index : {"cholha_truck", "r_suju_product", "r_suju_customer",
                                  "r_mast_product", "tax_mast_product", "jo_mast_product"})
            QVERIFY2(db.exists(sql, {QString(index)}), index);
        QCOMPARE(db.scalar("select count(*) from cholha").toInt(), 1);
    }

    // Invoice numbers stored without their zero are padded, with the marks of their rows; a
    // year holding one number twice stops the upgrade with the invoices named, nothing
    // changed. On PostgreSQL the transport-cost key carries its table's name.
    void upgradePadsInvoiceNumbers() {
        // Runs the statements of versions 1 to 7 and records each in schema_version, so the
        // database reports version 7.
        const auto atVersion7 = [](Database& db) {
            for (int v = 1; v <= 7; ++v) {
                for (const QString& s : schema::migrationStatements(v, db.backend())) db.exec(s);
                db.exec("insert into schema_version (version, applied) values (?, '')", {v});
            }
        };
        // Writes a tax row with the given date, kawn and ho for customer A001.
        const auto invoice = [](Database& db, const QString& ilja, const QString& kawn,
                                const QString& ho) {
            db.insert("tax", {{"ilja", ilja}, {"kawn", kawn}, {"ho", ho}, {"grcd", "A001"}});
        };
        {
            test::TestDatabase t(false);
            Database& db = t.db();
            atVersion7(db);
            // Padded, "1"/"3" of 2026-03-31 becomes 01-03, the same as the 2026-04-30 invoice. The
            // 2025 invoice is in another year and does not clash.
            invoice(db, "2026-03-31", "1", "3");
            invoice(db, "2026-04-30", "01", "03");
            invoice(db, "2025-04-30", "01", "03");
            try {
                schema::migrate(db);
                QFAIL("the upgrade merged two invoices 01-03 of 2026");
            } catch (const DbError& e) {
                QVERIFY2(e.userMessage().contains("tax 2026년 01권 03호 2건"),
                         qPrintable(e.userMessage()));
            }
            // After the refusal the version is still 7 and the unpadded "3" row is still there, so
            // none of the upgrade's changes stayed.
            QCOMPARE(schema::installedVersion(db), 7);
            QCOMPARE(db.scalar("select count(*) from tax where ho = '3'").toInt(), 1);
        }
        test::TestDatabase t(false);
        Database& db = t.db();
        atVersion7(db);
        invoice(db, "2026-03-31", "1", "3");
        // The two books refer to the invoice as "1-3" and "01-3"; both must end as "01-03", like
        // the tax row.
        db.insert("tax_mast", {{"ilja", "2026-03-02"},
                               {"seq", "01"},
                               {"tax_ilja", "2026-03-31"},
                               {"tax_seq", "1-3"}});
        db.insert("r_mast", {{"ilja", "2026-03-02"},
                             {"seq", "01"},
                             {"tax_ilja", "2026-03-31"},
                             {"tax_seq", "01-3"}});
        QCOMPARE(schema::migrate(db), schema::latestVersion());
        QCOMPARE(db.scalar("select kawn || '-' || ho from tax").toString(), QString("01-03"));
        for (const char* book : {"tax_mast", "r_mast"})
            QCOMPARE(db.scalar(QString("select tax_seq from %1").arg(book)).toString(),
                     QString("01-03"));
        // Only PostgreSQL is checked here; contype 'p' in pg_constraint selects carprice's
        // primary-key constraint.
        if (db.backend() == Backend::Postgres)
            QCOMPARE(db.scalar("select conname from pg_constraint where conrelid = "
                               "'carprice'::regclass and contype = 'p'")
                         .toString(),
                     QString("carprice_pkey"));
    }

    // A plant's database from the old system: dialect 1, its own index names and types, no
    // version table. Opening it backs it up, then adds what the program needs in place; the
    // dispatching program's dialect-1 statements still work on it.
    void legacyFirebirdDatabaseIsUpgradedInPlace() {
        // QSKIP ends the test function here and reports it as skipped.
        if (test::backendUnderTest() != Backend::Firebird) QSKIP("a Firebird database file");
        firebird::prepareEmbedded();  // isql-fb shares the program's engine settings
        QTemporaryDir dir;
        const QString file = dir.filePath("plant.fdb");
        // Runs isql-fb with the script fed on standard input, then closes input so the tool
        // reaches end of file; waits up to 60 seconds. It returns output and errors together so a
        // failed assertion can print them.
        const auto isql = [&](const QString& script) {
            QProcess p;
            p.start("isql-fb", {"-q", "-user", "SYSDBA"});
            p.waitForStarted();
            p.write(script.toUtf8());
            p.closeWriteChannel();
            p.waitForFinished(60000);
            return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        };
        // In dialect 1 double quotes delimit strings, which the inserts use. If the file is
        // missing afterwards, the isql output is printed.
        const QString made = isql(
            "set sql dialect 1;\n"
            "create database '" +
            file +
            "' user 'SYSDBA' default character set utf8;\n"
            "create table customer (saup varchar(2), grcd varchar(4) not null primary key, "
            "name varchar(30), misu varchar(1));\n"
            "create table r_suju (ilja varchar(10) not null, seq varchar(2) not null, "
            "grcd varchar(4), code varchar(3), order_m3 numeric(9,2), v_okno varchar(2), "
            "v_outorder double precision, v_reorder double precision, "
            "primary key (ilja, seq));\n"
            "create index suju_day on r_suju (ilja);\n"
            "create table cholha (o_ccode varchar(20) not null primary key, o_fdate varchar(10), "
            "o_scode varchar(2), o_outorder double precision);\n"
            "create table tax (ilja varchar(10), kawn varchar(2), ho varchar(2), grcd varchar(4),"
            " hap double precision);\n"
            "insert into customer values (\"01\", \"A001\", \"한빛건설\", \"H\");\n"
            "insert into r_suju (ilja, seq, grcd, code, order_m3, v_okno) values "
            "(\"2026-12-01\", \"01\", \"A001\", \"001\", 12.5, \"OK\");\n"
            "insert into tax values (\"2026-11-30\", \"1\", \"3\", \"A001\", 110000);\n"
            "commit;\n");
        QVERIFY2(QFileInfo::exists(file), qPrintable(made));
        // Folds field type and scale into one integer (type × 1000 + scale + 100), so a change to
        // either shows as a different number before and after the upgrade.
        const auto fieldType = [](Database& db, const char* table, const char* column) {
            return db
                .scalar(
                    "select f.rdb$field_type * 1000 + f.rdb$field_scale + 100 from "
                    "rdb$relation_fields r join rdb$fields f on f.rdb$field_name = "
                    "r.rdb$field_source where r.rdb$relation_name = ? and "
                    "r.rdb$field_name = ?",
                    {QString(table).toUpper(), QString(column).toUpper()})
                .toInt();
        };
        auto db = Database::open("firebird:" + file);
        QVERIFY(schema::isLegacy(*db));
        const int orderType = fieldType(*db, "r_suju", "order_m3");
        QCOMPARE(schema::migrate(*db), schema::latestVersion());
        QVERIFY(!schema::isLegacy(*db));
        // The legacy upgrade leaves exactly one schema_version row.
        QCOMPARE(db->scalar("select count(*) from schema_version").toInt(), 1);
        // The upgrade must have written a .fbk file into a backup folder beside the database file.
        QVERIFY(!QDir(dir.filePath("backup")).entryList({"*.fbk"}).isEmpty());
        // Rows and types as they were; the added columns, tables and indexes are there.
        QCOMPARE(db->scalar("select name from customer where grcd = 'A001'").toString(),
                 QString("한빛건설"));
        QCOMPARE(db->scalar("select order_m3 from r_suju").toDouble(), 12.5);
        // The numeric(9,2) column keeps its field type and scale through the upgrade.
        QCOMPARE(fieldType(*db, "r_suju", "order_m3"), orderType);
        QVERIFY(db->exists("select hold_reason from r_suju where v_okno = 'OK'"));
        QCOMPARE(db->scalar("select count(*) from r_mast").toInt(), 0);
        // SUJU_DAY is the legacy database's own index and must survive; the other three are added.
        // The names are upper case because rdb$indices is queried directly, without indexQuery.
        for (const char* index : {"SUJU_DAY", "R_SUJU_SITE", "CHOLHA_ORDER", "TAX_YEAR_NUMBER"})
            QVERIFY2(
                db->exists("select 1 from rdb$indices where rdb$index_name = ?", {QString(index)}),
                index);
        // The legacy invoice "1"/"3" is padded like the others.
        QCOMPARE(db->scalar("select kawn || '-' || ho from tax").toString(), QString("01-03"));
        // Closes the program's connection before isql-fb opens the file.
        db.reset();
        // The dispatcher's dialect-1 statements, double-quoted text and all.
        const QString shipped =
            isql("connect '" + file +
                 "' user 'SYSDBA';\n"
                 "insert into cholha (o_ccode, o_fdate, o_scode, o_outorder) values "
                 "(\"202612010001\", \"2026-12-01\", \"01\", 6);\n"
                 "update r_suju set v_outorder = 6, v_reorder = order_m3 - 6 where ilja = "
                 "\"2026-12-01\" and seq = \"01\";\ncommit;\n");
        // After the dispatcher's writes, reopening and migrating must still report the latest
        // version.
        db = Database::open("firebird:" + file);
        QCOMPARE(schema::migrate(*db), schema::latestVersion());
        // order_m3 of 12.5 minus the shipped 6 leaves 6.5 in v_reorder.
        QCOMPARE(db->scalar("select v_reorder from r_suju").toDouble(), 6.5);
        QVERIFY2(db->exists("select 1 from cholha where o_fdate = '2026-12-01'"),
                 qPrintable(shipped));
    }

    void migrateIsIdempotent() {
        test::TestDatabase t;
        // A second migrate returns the same version and adds no rows, leaving one schema_version
        // row per version.
        QCOMPARE(schema::installedVersion(t.db()), schema::latestVersion());
        QCOMPARE(schema::migrate(t.db()), schema::latestVersion());
        QCOMPARE(t.db().scalar("select count(*) from schema_version").toInt(),
                 schema::latestVersion());
    }

    // Widths hold for every writer, not only the program's own insert helper.
    void tooLongTextRefused_data() {
        QTest::addColumn<bool>("throughHelper");
        QTest::newRow("insert helper") << true;
        QTest::newRow("plain statement") << false;
    }
    void tooLongTextRefused() {
        QFETCH(bool, throughHelper);
        test::TestDatabase t;
        // 31 copies of one Hangul syllable, one more than the width of 30 checked below.
        const QString name = QString(31, QChar(u'가'));
        try {
            if (throughHelper)
                t.db().insert("customer", {{"grcd", "A001"}, {"name", name}});
            else
                t.db().exec("insert into customer (grcd, name) values (?, ?)", {"A001", name});
            QFAIL("a 31-character customer name was stored");
        } catch (const ValueTooLong& e) {
            QVERIFY(throughHelper);
            QVERIFY(e.userMessage().contains("customer.name"));
            QVERIFY(e.userMessage().contains("30"));
        } catch (const DbError&) {
            QVERIFY(!throughHelper);
        }
        // Either way no row was stored.
        QCOMPARE(t.db().scalar("select count(*) from customer").toInt(), 0);
        // Exactly the width is fine, also in Korean characters.
        t.db().insert("customer", {{"grcd", "A001"}, {"name", QString(30, QChar(u'가'))}});
        QCOMPARE(t.db().scalar("select count(*) from customer").toInt(), 1);
    }
};

// Provides main() with a QCoreApplication, so the test runs without a GUI.
QTEST_GUILESS_MAIN(SchemaTest)
#include "test_schema.moc"
