#include <QTest>
#include <memory>

#include "core/database.h"
#include "support/test_database.h"
#include "tax/tax_registers.h"
#include "tax_fixture.h"

using namespace mixdesk;

namespace {

// "seq=tax_ilja/tax_seq" of the sales rows of a day.
QStringList salesMarks(Database& db, const QString& day) {
    Query q =
        db.query("select seq, tax_ilja, tax_seq from r_mast where ilja = ? order by seq", {day});
    QStringList out;
    while (q.next()) out << q.text(0) + "=" + q.text(1) + "/" + q.text(2);
    return out;
}

// Makes every update of the sales row numbered `seq` fail in the database.
void failUpdatesOf(Database& db, const QString& seq) {
    if (db.backend() == Backend::Sqlite) {
        db.exec("create trigger no_mark before update on r_mast when new.seq = '" + seq +
                "' begin select raise(abort, 'locked'); end");
    } else {
        db.exec(
            "create function no_mark() returns trigger language plpgsql as $$ begin if "
            "new.seq = '" +
            seq + "' then raise exception 'locked'; end if; return new; end $$");
        db.exec(
            "create trigger no_mark before update on r_mast for each row execute function "
            "no_mark()");
    }
}

}  // namespace

// The registers of the tax and union books and the marks copied back into the sales book.
class TestTaxRegisters : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }
    void row(const QString& table, const QString& day, const QString& seq,
             const QString& taxIlja = {}, const QString& taxSeq = {}) {
        test::bookRow(db(), table, day, seq, "A001", "001", "25-24-150", 2, 60000, taxIlja, taxSeq);
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedTaxPlant(db());
    }
    void cleanup() { tdb.reset(); }

    // The marks of the period's invoiced tax rows land on their sales twins; an open tax row,
    // a tax row without a twin and a day outside the period mark nothing. A failure on the
    // third row leaves the sales book as it was.
    void copyMarks() {
        for (const char* seq : {"01", "02", "03", "04"}) row("r_mast", "2026-03-02", seq);
        row("r_mast", "2026-04-01", "01");
        row("tax_mast", "2026-03-02", "01", "2026-03-31", "01-01");
        row("tax_mast", "2026-03-02", "02", "2026-03-31", "01-02");
        row("tax_mast", "2026-03-02", "03");
        row("tax_mast", "2026-03-02", "04", "2026-03-31", "01-02");
        row("tax_mast", "2026-03-02", "09", "2026-03-31", "01-02");
        row("tax_mast", "2026-04-01", "01", "2026-04-30", "02-01");

        failUpdatesOf(db(), "04");
        QVERIFY_THROWS_EXCEPTION(DbError, copyInvoiceMarks(db(), "2026-03-01", "2026-03-31"));
        QCOMPARE(salesMarks(db(), "2026-03-02"), (QStringList{"01=/", "02=/", "03=/", "04=/"}));

        db().exec("drop trigger no_mark" +
                  QString(db().backend() == Backend::Sqlite ? "" : " on r_mast"));
        QCOMPARE(copyInvoiceMarks(db(), "2026-03-01", "2026-03-31"), 3);
        QCOMPARE(salesMarks(db(), "2026-03-02"),
                 (QStringList{"01=2026-03-31/01-01", "02=2026-03-31/01-02", "03=/",
                              "04=2026-03-31/01-02"}));
        QCOMPARE(salesMarks(db(), "2026-04-01"), QStringList{"01=/"});
    }
};

QTEST_GUILESS_MAIN(TestTaxRegisters)
#include "test_tax_registers.moc"
