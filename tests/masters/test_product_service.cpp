/*
 * Checks ProductService against a fresh test database for each test function: init builds the
 * TestDatabase and sets the session's cur_saup, and cleanup drops it. The helpers write rows
 * straight into r_size, the three book tables, r_suju and r_hyun_order, so each case starts from a
 * known state. datesOf reads a product's dates back as "date:gubun" words, which lets one string
 * comparison check both the set of rows and which row is current (gubun 0). The cases cover
 * registering, adding, editing and deleting dated rows while one current row is kept per code;
 * removing a product across tables inside one transaction; and the three search lists.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "core/session.h"
#include "masters/product_service.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// Builds a row with a fixed kind and two prices, so each case sets only the fields it checks;
// 61000 and 58000 are read back in registerPadsCodeAndStoresEveryField.
ProductRow product(const QString& code, const QString& ilja,
                   const QString& standard = "25-21-120") {
    ProductRow r;
    r.remi_code = code;
    r.ilja = ilja;
    r.kind = "레미콘";
    r.standard = standard;
    r.kwan_danga = 61000;
    r.sa_danga = 58000;
    return r;
}

// Dates of one product with their gubun, oldest first: "2024-01-01:1 2024-06-01:0".
QString datesOf(Database& db, const QString& code) {
    // Ordering by ilja on ISO date text gives oldest-first output whatever order the rows were
    // inserted in.
    Query q = db.query("select ilja, gubun from r_size where remi_code = ? order by ilja", {code});
    QStringList out;
    while (q.next()) out << q.text(0) + ":" + q.text(1);
    return out.join(' ');
}

// book is used as a table name, so r_mast, tax_mast and jo_mast must share these columns; danga is
// fixed at 60000 so edits can be shown to leave it alone.
void bookLine(Database& db, const char* book, const QString& seq, const QString& code,
              const QString& standard) {
    db.insert(book, {{"ilja", "2024-03-02"},
                     {"seq", seq},
                     {"remi_code", code},
                     {"standard", standard},
                     {"kind", "레미콘"},
                     {"danga", 60000.0}});
}

// Orders keep the standard in v_rule, not in a standard column as the books do.
void order(Database& db, const QString& seq, const QString& code, const QString& standard) {
    db.insert("r_suju", {{"ilja", "2024-03-02"},
                         {"seq", seq},
                         {"remi_code", code},
                         {"v_rule", standard},
                         {"kind", "레미콘"},
                         {"danga", 60000.0}});
}

// A contract line is linked to a product only through its standard; demand1 to 9999-12-31 leaves
// the line open-ended.
void contractLine(Database& db, const QString& site, const QString& standard) {
    db.insert("r_hyun_order", {{"grcd", "A001"},
                               {"code", site},
                               {"standard", standard},
                               {"demand1", "2024-01-01"},
                               {"demand2", "9999-12-31"},
                               {"cost", 60000.0}});
}

// Runs a count query and converts the single value to int.
int count(Database& db, const QString& sql, const QVariantList& params = {}) {
    return db.scalar(sql, params).toInt();
}

}  // namespace

class TestProductService : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init and cleanup can replace the whole database for each test
    // function.
    std::unique_ptr<test::TestDatabase> tdb;
    // The session lives across test functions; init sets cur_saup again each time, and the
    // register case expects it stored as saup "01".
    Session session;
    Database& db() { return tdb->db(); }
    // A new ProductService is built on every call, so only stored rows carry state from one call
    // to the next.
    ProductService service() { return ProductService(db(), session); }

    // A product stored with dates given as "date:gubun" words.
    void seed(const QString& code, const QString& dates) {
        // SkipEmptyParts makes an empty string seed nothing, which gives the "no stored rows" data
        // rows; each word splits at ':' into the date and the gubun.
        for (const QString& word : dates.split(' ', Qt::SkipEmptyParts)) {
            const QStringList p = word.split(':');
            db().insert("r_size", {{"remi_code", code},
                                   {"ilja", p[0]},
                                   {"standard", "25-21-120"},
                                   {"kind", "레미콘"},
                                   {"gubun", p[1]}});
        }
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        session.cur_saup = "01";
    }
    void cleanup() { tdb.reset(); }

    void registerPadsCodeAndStoresEveryField() {
        // Code "7" is looked up later as "0007": registration pads the code to four digits.
        ProductRow r = product("7", "2024-01-05");
        r.gover_num = "3012345678";
        r.rul_ks = "KS";
        r.wc = 48.5;
        r.sa = 47.25;
        r.slg = 1.5;
        for (int i = 0; i < 6; ++i) {
            r.cement[i] = 300 + i;
            r.sand[i] = 800.5 + i;
            r.gravel[i] = 900 + i;
            r.ad[i] = 2.35 + i;
        }
        r.water_1 = 170;
        r.water_2 = 5.5;
        r.cement1 = "보통";
        r.cement2 = "고로";
        r.ad1 = "플라이애쉬";
        r.ad2 = "AE감수제";
        r.kong = "4.5 ± 1.5%";
        r.yeom = "0.30kg/㎥이하";
        QVERIFY(service().registerProduct(r).ok());

        const auto stored = service().row("0007", "2024-01-05");
        QVERIFY(stored.has_value());
        // The first row of a code is stored as current, gubun "0".
        QCOMPARE(stored->gubun, QString("0"));
        QCOMPARE(stored->standard, r.standard);
        QCOMPARE(stored->gover_num, r.gover_num);
        QCOMPARE(stored->rul_ks, QString("KS"));
        QCOMPARE(stored->wc, 48.5);
        QCOMPARE(stored->sa, 47.25);
        QCOMPARE(stored->slg, 1.5);
        QCOMPARE(stored->cement, r.cement);
        QCOMPARE(stored->sand, r.sand);
        QCOMPARE(stored->gravel, r.gravel);
        QCOMPARE(stored->ad, r.ad);
        QCOMPARE(stored->water_2, 5.5);
        QCOMPARE(stored->kwan_danga, 61000.0);
        QCOMPARE(stored->sa_danga, 58000.0);
        QCOMPARE(stored->kong, r.kong);
        QCOMPARE(stored->yeom, r.yeom);
        QCOMPARE(stored->ad2, r.ad2);
        // saup is filled in from the session's cur_saup, not from the row.
        QCOMPARE(db().scalar("select saup from r_size").toString(), QString("01"));
        // The Cement2 text list now offers the value that was just registered.
        QCOMPARE(service().textValues(ProductService::TextList::Cement2), QStringList{"고로"});
    }

    void registerRefusals_data() {
        QTest::addColumn<QString>("stored");  // dates of product 0007
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ilja");
        QTest::addColumn<QString>("message");
        // Each data row seeds 0007 with `stored`, then tries to register `code` on `ilja` and
        // expects the refusal `message`.
        QTest::newRow("same code and date") << "2024-01-05:0"
                                            << "0007"
                                            << "2024-01-05" << ProductService::kDuplicate;
        // A second product history under one code would give two current rows.
        QTest::newRow("code in use, other date") << "2024-01-05:0"
                                                 << "7"
                                                 << "2024-09-01" << ProductService::kDuplicate;
        // An empty stored string seeds nothing, so these rows fail on the code alone and not
        // because it is already in use.
        QTest::newRow("letters") << ""
                                 << "7a"
                                 << "2024-01-05" << ProductService::kBadCode;
        QTest::newRow("empty code") << ""
                                    << ""
                                    << "2024-01-05" << ProductService::kEmpty;
    }
    void registerRefusals() {
        QFETCH(QString, stored);
        QFETCH(QString, code);
        QFETCH(QString, ilja);
        QFETCH(QString, message);
        // The snapshot is taken after seeding, so a refusal must leave 0007's dates exactly as
        // seeded.
        seed("0007", stored);
        const QString before = datesOf(db(), "0007");
        QCOMPARE(service().registerProduct(product(code, ilja)).refusal, message);
        QCOMPARE(datesOf(db(), "0007"), before);
        // Counting the whole table also proves that nothing was stored under another form of the
        // code, such as "7a" or "".
        QCOMPARE(count(db(), "select count(*) from r_size"), stored.isEmpty() ? 0 : 1);
    }

    void addDatedRow_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        // The new latest date takes gubun 0 and the old current row drops to 1; earlier or
        // in-between dates join as history.
        QTest::newRow("later becomes current") << "2024-01-01:1 2024-03-01:0"
                                               << "2024-06-01"
                                               << "2024-01-01:1 2024-03-01:1 2024-06-01:0";
        QTest::newRow("earlier is history") << "2024-01-01:1 2024-03-01:0"
                                            << "2023-06-01"
                                            << "2023-06-01:1 2024-01-01:1 2024-03-01:0";
        QTest::newRow("between is history") << "2024-01-01:1 2024-03-01:0"
                                            << "2024-02-01"
                                            << "2024-01-01:1 2024-02-01:1 2024-03-01:0";
        // A hand-chosen current row is superseded by a row dated after every other row.
        QTest::newRow("later than a hand-chosen current")
            << "2024-01-01:0 2024-03-01:1"
            << "2024-06-01"
            << "2024-01-01:1 2024-03-01:1 2024-06-01:0";
        QTest::newRow("first row of a code") << ""
                                             << "2024-06-01"
                                             << "2024-06-01:0";
    }
    void addDatedRow() {
        QFETCH(QString, stored);
        QFETCH(QString, added);
        QFETCH(QString, expected);
        seed("0012", stored);
        // Code "12" is padded to "0012" here as well.
        ProductRow r = product("12", added);
        // 63000 differs from the product() default of 58000, so the check below proves that the
        // added row's own fields were stored.
        r.sa_danga = 63000;
        QVERIFY(service().addDatedRow(r).ok());
        QCOMPARE(datesOf(db(), "0012"), expected);
        QCOMPARE(service().row("0012", added)->sa_danga, 63000.0);
    }

    // Reusing a stored date is refused, and both the dates and the current row stay unchanged.
    void addDatedRowRefusesExistingDate() {
        seed("0012", "2024-01-01:1 2024-03-01:0");
        QCOMPARE(service().addDatedRow(product("0012", "2024-01-01")).refusal,
                 QString(ProductService::kDuplicate));
        QCOMPARE(datesOf(db(), "0012"), QString("2024-01-01:1 2024-03-01:0"));
    }

    void deleteDatedRow_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message");
        // Each data row deletes one date of 0012 and expects the remaining dates; an empty message
        // means the delete was accepted.
        QTest::newRow("current of three promotes the latest remaining")
            << "2024-01-01:1 2024-03-01:1 2024-06-01:0"
            << "2024-06-01"
            << "2024-01-01:1 2024-03-01:0"
            << "";
        QTest::newRow("superseded row leaves the current")
            << "2024-01-01:1 2024-03-01:1 2024-06-01:0"
            << "2024-03-01"
            << "2024-01-01:1 2024-06-01:0"
            << "";
        // The deleted row is the current one even though it is not the latest, so 2024-06-01 moves
        // from 1 to 0.
        QTest::newRow("hand-chosen current hands over to the latest")
            << "2024-01-01:1 2024-03-01:0 2024-06-01:1"
            << "2024-03-01"
            << "2024-01-01:1 2024-06-01:0"
            << "";
        // Deleting the last row of a code is refused with kOnlyRow, and the row stays.
        QTest::newRow("only row refused") << "2024-06-01:0"
                                          << "2024-06-01"
                                          << "2024-06-01:0" << ProductService::kOnlyRow;
    }
    void deleteDatedRow() {
        QFETCH(QString, stored);
        QFETCH(QString, deleted);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        seed("0012", stored);
        // A second product with its own current row shows that the delete and the promotion touch
        // only code 0012.
        seed("0013", "2024-06-01:0");
        QCOMPARE(service().deleteDatedRow("0012", deleted).refusal, message);
        QCOMPARE(datesOf(db(), "0012"), expected);
        QCOMPARE(datesOf(db(), "0013"), QString("2024-06-01:0"));
    }

    // Editing the current row of 0012 must carry its new standard and kind into every book and
    // order line of 0012, keep each danga, and leave both the older dated row and product 0013
    // untouched.
    void editCarriesStandardIntoBooksAndOrders() {
        seed("0012", "2024-01-01:1 2024-03-01:0");
        seed("0013", "2024-03-01:0");
        for (const char* book : {"r_mast", "tax_mast", "jo_mast"}) {
            bookLine(db(), book, "01", "0012", "25-21-120");
            bookLine(db(), book, "02", "0013", "25-21-120");
        }
        order(db(), "01", "0012", "25-21-120");
        order(db(), "02", "0013", "25-21-120");

        // The row edited is the current one, 2024-03-01:0.
        ProductRow r = *service().row("0012", "2024-03-01");
        r.standard = "25-24-150";
        r.kind = "고강도";
        r.sa_danga = 99000;
        QVERIFY(service().editRow(r).ok());

        QCOMPARE(service().row("0012", "2024-03-01")->standard, QString("25-24-150"));
        QCOMPARE(service().row("0012", "2024-03-01")->sa_danga, 99000.0);
        QCOMPARE(service().row("0012", "2024-01-01")->standard, QString("25-21-120"));
        for (const char* book : {"r_mast", "tax_mast", "jo_mast"}) {
            // The cast to integer makes danga 60000.0 read as "60000" in the joined string.
            const QString sql = QString(
                                    "select standard || '/' || kind || '/' || "
                                    "cast(danga as integer) from %1 where seq = ?")
                                    .arg(book);
            QCOMPARE(db().scalar(sql, {"01"}).toString(), QString("25-24-150/고강도/60000"));
            QCOMPARE(db().scalar(sql, {"02"}).toString(), QString("25-21-120/레미콘/60000"));
        }
        const QString sql =
            "select v_rule || '/' || kind || '/' || cast(danga as integer) "
            "from r_suju where seq = ?";
        QCOMPARE(db().scalar(sql, {"01"}).toString(), QString("25-24-150/고강도/60000"));
        QCOMPARE(db().scalar(sql, {"02"}).toString(), QString("25-21-120/레미콘/60000"));
    }

    void editKeepsOneCurrentRow_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("gubun");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message");
        // Setting gubun 0 on a row makes it current and drops the previous current row to 1.
        QTest::newRow("0 on an old row makes it current")
            << "2024-01-01:1 2024-03-01:1 2024-06-01:0"
            << "2024-01-01"
            << "0"
            << "2024-01-01:0 2024-03-01:1 2024-06-01:1"
            << "";
        // Taking gubun 0 away hands it to the latest remaining row, 2024-06-01.
        QTest::newRow("1 on the current hands over to the latest other")
            << "2024-01-01:0 2024-03-01:1 2024-06-01:1"
            << "2024-01-01"
            << "1"
            << "2024-01-01:1 2024-03-01:1 2024-06-01:0"
            << "";
        // A code would be left with no current row, so this is refused with kNeedCurrent.
        QTest::newRow("1 on the only row refused")
            << "2024-06-01:0"
            << "2024-06-01"
            << "1"
            << "2024-06-01:0" << ProductService::kNeedCurrent;
        // gubun accepts only "0" and "1"; "2" and an empty value are both refused with kBadGubun.
        QTest::newRow("other value refused")
            << "2024-01-01:1 2024-06-01:0"
            << "2024-01-01"
            << "2"
            << "2024-01-01:1 2024-06-01:0" << ProductService::kBadGubun;
        QTest::newRow("empty refused") << "2024-01-01:1 2024-06-01:0"
                                       << "2024-06-01"
                                       << ""
                                       << "2024-01-01:1 2024-06-01:0" << ProductService::kBadGubun;
    }
    void editKeepsOneCurrentRow() {
        QFETCH(QString, stored);
        QFETCH(QString, edited);
        QFETCH(QString, gubun);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        seed("0012", stored);
        // The row is read back from the store and only its gubun is changed, so every other field
        // matches what is stored.
        ProductRow r = *service().row("0012", edited);
        r.gubun = gubun;
        QCOMPARE(service().editRow(r).refusal, message);
        QCOMPARE(datesOf(db(), "0012"), expected);
    }

    void deleteProductRemovesOnlyThatProduct() {
        seed("0012", "2024-01-01:1 2024-03-01:0");
        // Giving 0012 a standard of its own lets the contract lines deleted by standard be told
        // apart from those of 0013.
        db().exec("update r_size set standard = '25-24-150' where remi_code = '0012'");
        seed("0013", "2024-03-01:0");  // standard 25-21-120
        for (const char* book : {"r_mast", "tax_mast", "jo_mast"}) {
            bookLine(db(), book, "01", "0012", "25-24-150");
            bookLine(db(), book, "02", "0013", "25-21-120");
        }
        order(db(), "01", "0012", "25-24-150");
        order(db(), "02", "0013", "25-21-120");
        contractLine(db(), "001", "25-24-150");
        contractLine(db(), "002", "25-21-120");

        // ProductDeletion reports what was removed: 2 r_size rows, 1 contract line and 1 order of
        // 0012.
        const ProductDeletion d = service().deleteProduct("0012");
        QCOMPARE(d.sizes, 2);
        QCOMPARE(d.contractLines, 1);
        QCOMPARE(d.orders, 1);
        QCOMPARE(count(db(), "select count(*) from r_size where remi_code = '0012'"), 0);
        QCOMPARE(datesOf(db(), "0013"), QString("2024-03-01:0"));
        // Every book keeps only its 0013 line.
        for (const char* book : {"r_mast", "tax_mast", "jo_mast"})
            QCOMPARE(db().scalar(QString("select remi_code from %1").arg(book)).toString(),
                     QString("0013"));
        QCOMPARE(db().scalar("select remi_code from r_suju").toString(), QString("0013"));
        // Only the contract line for 0012's standard 25-24-150 was removed.
        QCOMPARE(db().scalar("select standard from r_hyun_order").toString(), QString("25-21-120"));
    }

    // A contract line stays while another product still uses its standard; the r_suju row is
    // 0013's, so no orders are counted as removed.
    void deleteProductKeepsContractLinesOfASharedStandard() {
        seed("0012", "2024-03-01:0");
        seed("0013", "2024-03-01:0");  // the same standard 25-21-120
        contractLine(db(), "001", "25-21-120");
        order(db(), "01", "0013", "25-21-120");  // another product's order, same standard
        const ProductDeletion d = service().deleteProduct("0012");
        QCOMPARE(d.contractLines, 0);
        QCOMPARE(d.orders, 0);
        QCOMPARE(count(db(), "select count(*) from r_hyun_order"), 1);
        QCOMPARE(count(db(), "select count(*) from r_suju"), 1);
    }

    void deleteProductIsOneTransaction() {
        seed("0012", "2024-03-01:0");
        bookLine(db(), "r_mast", "01", "0012", "25-21-120");
        order(db(), "01", "0012", "25-21-120");
        // The last statement of the delete fails: nothing before it may stay deleted.
        if (db().backend() == Backend::Sqlite) {
            db().exec(
                "create trigger keep_orders before delete on r_suju "
                "begin select raise(abort, 'orders are locked'); end");
        } else {
            db().exec(
                "create function keep_orders() returns trigger language plpgsql as "
                "$$ begin raise exception 'orders are locked'; end $$");
            db().exec(
                "create trigger keep_orders before delete on r_suju "
                "for each row execute function keep_orders()");
        }
        // The DbError reaches the caller, and the counts that follow show that the r_size and
        // r_mast deletes made earlier were rolled back.
        QVERIFY_THROWS_EXCEPTION(DbError, service().deleteProduct("0012"));
        QCOMPARE(count(db(), "select count(*) from r_size"), 1);
        QCOMPARE(count(db(), "select count(*) from r_mast"), 1);
        QCOMPARE(count(db(), "select count(*) from r_suju"), 1);
    }

    void searchLists() {
        // 0013 is seeded first, so the code-then-date order of the results below cannot come from
        // insertion order.
        seed("0013", "2024-03-01:0");
        seed("0012", "2024-01-01:1 2024-03-01:0");
        auto keys = [](const std::vector<ProductRow>& rows) {
            QStringList out;
            for (const ProductRow& r : rows) out << r.remi_code + "@" + r.ilja;
            return out.join(' ');
        };
        using S = ProductService::Search;
        // Current gives each code's gubun 0 row, ByCode gives every date of one code, and All
        // gives every row.
        QCOMPARE(keys(service().search(S::Current)), QString("0012@2024-03-01 0013@2024-03-01"));
        QCOMPARE(keys(service().search(S::ByCode, "0012")),
                 QString("0012@2024-01-01 0012@2024-03-01"));
        QCOMPARE(keys(service().search(S::All)),
                 QString("0012@2024-01-01 0012@2024-03-01 0013@2024-03-01"));
    }
};

// No widgets are needed, so the GUI-less main is used; the moc include is required because
// Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestProductService)
#include "test_product_service.moc"
