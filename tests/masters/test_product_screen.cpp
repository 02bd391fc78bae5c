/*
 * Drives the product master screen through a ScreenFixture. The upper grid gridhord has one row
 * per product and the lower grid gridhord1 holds the dated rows of the chosen product. The screen
 * moves between modes such as Browse, NewProduct, AddRow and EditRow. Tests click named buttons
 * and type into named fields, then check focus, mode, the messages the fixture's prompter recorded
 * and the rows stored in r_size and r_mast. Going by the tests, gubun 0 marks the dated row in
 * force and 1 an older one, and the screen keeps exactly one row at 0 as rows are added or
 * deleted.
 */
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "core/database.h"
#include "masters/product_list_dialog.h"
#include "masters/product_screen.h"
#include "masters/product_search_dialog.h"
#include "screen_fixture.h"
#include "ui/status_bar.h"

using namespace mixdesk;

namespace {

using Fixture = test::ScreenFixture<ProductScreen>;

// dates is a space-separated list of "ilja:gubun" words, for example "2024-01-01:1"; each word
// becomes one row with the same standard and a price of 50000.
void seed(Fixture& f, const QString& code, const QString& dates, const QString& standard) {
    for (const QString& word : dates.split(' ')) {
        const QStringList p = word.split(':');
        f.db().insert("r_size", {{"remi_code", code},
                                 {"ilja", p[0]},
                                 {"kind", "레미콘"},
                                 {"standard", standard},
                                 {"rul_ks", "KS"},
                                 {"gubun", p[1]},
                                 {"sa_danga", 50000.0},
                                 {"kong", "4.5 ± 1.5%"}});
    }
}

// Returns the product's history in the same "ilja:gubun" format as seed, oldest first, so a test
// can compare it as one string.
QString datesOf(Fixture& f, const QString& code) {
    Query q =
        f.db().query("select ilja, gubun from r_size where remi_code = ? order by ilja", {code});
    QStringList out;
    while (q.next()) out << q.text(0) + ":" + q.text(1);
    return out.join(' ');
}

// A plant with two products: 0012 with three dated rows, 0013 with one.
void plant(Fixture& f) {
    // Product 0012 has two older rows and one in force, dated 2024-06-01.
    seed(f, "0012", "2024-01-01:1 2024-03-01:1 2024-06-01:0", "25-21-120");
    seed(f, "0013", "2024-06-01:0", "25-24-150");
    // The screen is opened only after seeding, so its grids load these rows.
    f.open();
}

}  // namespace

class TestProductScreen : public QObject {
    Q_OBJECT

private slots:
    void opening() {
        Fixture f;
        plant(f);
        QCOMPARE(f.column("gridhord", 0), (QStringList{"0012", "0013"}));
        // After loading, the lower grid holds the last product's rows.
        QCOMPARE(f.column("gridhord1", 1), QStringList{"2024-06-01"});
        QCOMPARE(f.get<QComboBox>("cmb_kong")->count(), 1);
        QVERIFY(f.get<QPushButton>("newbtn")->isEnabled());
        QVERIFY(f.get<QPushButton>("delbtn")->isEnabled());
        QVERIFY(!f.get<QPushButton>("savbtn")->isEnabled());
        QVERIFY(!f.get("edt_code")->isEnabled());
        QCOMPARE(f.screen->entryStatusBar()->panelText(0), QString("한빛레미콘"));
        QCOMPARE(f.screen->entryStatusBar()->panelText(1), QString());
        QCOMPARE(f.screen->entryStatusBar()->panelText(2), QString("조회및 등록"));
        f.selectRow("gridhord", 0);
        // Choosing a product above reloads the lower grid with that product's three dates.
        QCOMPARE(f.column("gridhord1", 1), (QStringList{"2024-01-01", "2024-03-01", "2024-06-01"}));
        f.selectRow("gridhord1", 1);
        QCOMPARE(f.get("edt_code")->text(), QString("0012"));
        QCOMPARE(f.get<QDateEdit>("edt_ilja")->date(), QDate(2024, 3, 1));
        // The selling price is shown with grouping, so 50000 appears as 50,000.
        QCOMPARE(f.get("edt_sdanga")->text(), QString("50,000"));
        QCOMPARE(f.get("edt_gubun")->text(), QString("1"));
        // The navigator of the lower bar walks the rows and the fields follow.
        f.click("nav_last");
        QCOMPARE(f.get<QDateEdit>("edt_ilja")->date(), QDate(2024, 6, 1));
        QCOMPARE(f.get("edt_gubun")->text(), QString("0"));
        f.click("nav_prior");
        f.click("nav_prior");
        QCOMPARE(f.get<QDateEdit>("edt_ilja")->date(), QDate(2024, 1, 1));
    }

    void newProductTypedWithKeys() {
        Fixture f;
        plant(f);
        f.click("newbtn");
        QCOMPARE(f.focused(), QString("edt_code"));
        QVERIFY(!f.get<QPushButton>("newbtn")->isEnabled());
        QTest::keyClicks(f.get("edt_code"), "7");
        f.enter("edt_code");
        // The typed code 7 is padded to four digits on Enter, and the kind field is filled in.
        QCOMPARE(f.get("edt_code")->text(), QString("0007"));
        QCOMPARE(f.get("edt_kind")->text(), QString("레미콘"));
        QCOMPARE(f.focused(), QString("edt_ilja"));
        f.get<QDateEdit>("edt_ilja")->setDate(QDate(2024, 9, 1));
        f.enter("edt_ilja");
        // Enter on the date and then on the kind leads to the standard.
        f.enter("edt_kind");
        QCOMPARE(f.focused(), QString("edt_standard"));
        f.keys("edt_standard", "25-30-150");
        // Arrow keys move between the fields too.
        QTest::keyClick(f.get("edt_standard"), Qt::Key_Down);
        QCOMPARE(f.focused(), QString("edt_num"));
        QTest::keyClick(f.get("edt_num"), Qt::Key_Up);
        QCOMPARE(f.focused(), QString("edt_standard"));
        // A comma where the point belongs is refused on Enter and at 저장, never read as 95.
        f.type("edt_wc", "9,5");
        f.enter("edt_wc");
        QCOMPARE(f.prompter.shown, QStringList{"W/C(%)을(를) 숫자로 입력하시오."});
        QCOMPARE(f.focused(), QString("edt_wc"));
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("W/C(%)을(를) 숫자로 입력하시오."));
        QCOMPARE(f.focused(), QString("edt_wc"));
        QCOMPARE(f.stored("select count(*) from r_size where remi_code = '0007'"), QString("0"));
        // After the refusal the screen stays in new-product entry and nothing is saved.
        QCOMPARE(f.screen->mode(), int(ProductScreen::NewProduct));
        f.prompter.shown.clear();
        f.get("edt_wc")->clear();
        // Amounts take numbers only.
        f.type("edt_sdanga", "6x1,500");
        // The letter is dropped as it is typed and the grouping is redone, so "6x1,500" reads
        // 61,500.
        QCOMPARE(f.get("edt_sdanga")->text(), QString("61,500"));
        f.type("C1", "330.5");
        // The point is dropped as it is typed, so 330.5 becomes 3305; the field is retyped as 330
        // below.
        QCOMPARE(f.get("C1")->text(), QString("3305"));  // cement 1-3 are whole numbers
        f.type("C1", "330");
        f.type("G4", "12.5");
        // Pressing go fills the air and chloride combo boxes with the values checked next.
        QTest::mouseClick(f.get<QPushButton>("go"), Qt::LeftButton);
        QCOMPARE(f.get<QComboBox>("cmb_kong")->currentText(), QString("3.5 ± 1.5%"));
        QCOMPARE(f.get<QComboBox>("cmb_yeom")->currentText(), QString("0.30kg/㎥이하"));
        f.enter("cmb_yeom");
        QCOMPARE(f.focused(), QString("savbtn"));
        // Enter on the save button saves, and the first row of a new product is stored as the one
        // in force.
        f.enter("savbtn");
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(datesOf(f, "0007"), QString("2024-09-01:0"));
        QCOMPARE(f.stored("select standard || '/' || kind || '/' || cement_1 || '/' || yeom "
                          "from r_size where remi_code = '0007'"),
                 QString("25-30-150/레미콘/330/0.30kg/㎥이하"));
        QCOMPARE(f.stored("select sa_danga from r_size where remi_code = '0007'").toDouble(),
                 61500.0);
        QCOMPARE(f.stored("select gravel_4 from r_size where remi_code = '0007'").toDouble(), 12.5);
        // The new code appears in the upper grid in code order, before 0012.
        QCOMPARE(f.column("gridhord", 0), (QStringList{"0007", "0012", "0013"}));
        QVERIFY(!f.get("edt_code")->isEnabled());
        QCOMPARE(f.focused(), QString("newbtn"));
    }

    // After a new product is saved the screen browses: its row answers the lower grid and
    // 추가 adds a dated row without 취소 first.
    void afterANewProductTheLowerBarWorks() {
        Fixture f;
        plant(f);
        f.click("newbtn");
        QTest::keyClicks(f.get("edt_code"), "7");
        f.enter("edt_code");
        f.get<QDateEdit>("edt_ilja")->setDate(QDate(2024, 9, 1));
        f.keys("edt_standard", "25-30-150");
        f.type("edt_sdanga", "61500");
        f.click("savbtn");
        // A saved new product puts the screen back in browse mode.
        QCOMPARE(f.screen->mode(), int(ProductScreen::Browse));
        QCOMPARE(f.column("gridhord1", 1), QStringList{"2024-09-01"});
        f.selectRow("gridhord1", 0);
        QCOMPARE(f.get("edt_code")->text(), QString("0007"));
        QCOMPARE(f.get("edt_sdanga")->text(), QString("61,500"));
        // Adding a dated row works straight from browse mode and starts at the W/C field.
        f.click("chubtn");
        QCOMPARE(f.screen->mode(), int(ProductScreen::AddRow));
        QCOMPARE(f.focused(), QString("edt_wc"));
        f.get<QDateEdit>("edt_ilja")->setDate(QDate(2024, 12, 1));
        f.type("edt_sdanga", "63000");
        f.click("jeobtn");
        QCOMPARE(f.prompter.shown, QStringList());
        // The later row becomes the one in force and the earlier 2024-09-01 row turns into
        // history.
        QCOMPARE(datesOf(f, "0007"), QString("2024-09-01:1 2024-12-01:0"));
        f.selectRow("gridhord1", 0);
        f.click("subtn");
        QCOMPARE(f.screen->mode(), int(ProductScreen::EditRow));
    }

    void newProductWithACodeInUseIsRefused() {
        Fixture f;
        plant(f);
        f.click("newbtn");
        // The typed 12 is padded to 0012, a code that already exists.
        QTest::keyClicks(f.get("edt_code"), "12");
        f.enter("edt_code");
        f.get<QDateEdit>("edt_ilja")->setDate(QDate(2025, 1, 1));
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("이미 코드가 존재합니다."));
        QCOMPARE(datesOf(f, "0012"), QString("2024-01-01:1 2024-03-01:1 2024-06-01:0"));
        // The refusal keeps the screen in new-product entry, so the clerk can type another code.
        QCOMPARE(f.screen->mode(), int(ProductScreen::NewProduct));
    }

    void addingADatedRow_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        // A later date takes over as the row in force; an earlier one is filed as history and
        // 2024-06-01 stays in force.
        QTest::newRow("later becomes current")
            << QDate(2024, 9, 1) << "2024-01-01:1 2024-03-01:1 2024-06-01:1 2024-09-01:0";
        QTest::newRow("earlier is history")
            << QDate(2024, 2, 1) << "2024-01-01:1 2024-02-01:1 2024-03-01:1 2024-06-01:0";
    }
    void addingADatedRow() {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        Fixture f;
        plant(f);
        f.selectRow("gridhord", 0);
        // Both data rows start from the same fields, so the different histories they expect come
        // from the chosen date alone.
        f.selectRow("gridhord1", 0);  // the fields hold the oldest row
        f.click("chubtn");
        QCOMPARE(f.focused(), QString("edt_wc"));
        QCOMPARE(f.get("edt_code")->text(), QString("0012"));
        // Adding a row presets today's date and sets picture mode 1; editing uses 2.
        QCOMPARE(f.get<QDateEdit>("edt_ilja")->date(), QDate::currentDate());
        QCOMPARE(f.screen->entryStatusBar()->pictureMode(), 1);
        f.get<QDateEdit>("edt_ilja")->setDate(date);
        f.type("edt_sdanga", "63000");
        // Enter on the last field moves focus to the save button of the lower bar.
        f.enter("cmb_yeom");
        QCOMPARE(f.focused(), QString("jeobtn"));
        f.click("jeobtn");
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(datesOf(f, "0012"), expected);
        QCOMPARE(f.stored("select sa_danga from r_size where remi_code = '0012' and ilja = ?",
                          {date.toString("yyyy-MM-dd")})
                     .toDouble(),
                 63000.0);
        // The lower grid now shows all four dated rows.
        QCOMPARE(f.column("gridhord1", 1).size(), 4);
        // After saving, focus returns to the add button, ready for another dated row.
        QCOMPARE(f.focused(), QString("chubtn"));
    }

    void deletingDatedRows() {
        Fixture f;
        plant(f);
        // The only row of 0013 (shown below after opening) is deleted with the upper delete.
        f.selectRow("gridhord1", 0);
        // The only dated row of a product cannot be deleted from below; the clerk is told to
        // delete the product above, and the row stays.
        f.click("sakbtn");
        QCOMPARE(f.prompter.last(), QString("이 자료는 위에서 삭제하시오."));
        QCOMPARE(datesOf(f, "0013"), QString("2024-06-01:0"));
        // Deleting the current of three makes the latest remaining row current.
        f.selectRow("gridhord", 0);
        f.selectRow("gridhord1", 2);
        // Only the first delete question is answered no.
        f.prompter.answers = {false};
        f.click("sakbtn");
        QCOMPARE(f.prompter.last(), QString("삭제하겠습니까?"));
        QCOMPARE(f.screen->entryStatusBar()->panelText(2), QString("조회및 등록"));
        QCOMPARE(datesOf(f, "0012"), QString("2024-01-01:1 2024-03-01:1 2024-06-01:0"));
        f.click("sakbtn");
        // Deleting the row in force makes the latest remaining one, 2024-03-01, the row in force.
        QCOMPARE(datesOf(f, "0012"), QString("2024-01-01:1 2024-03-01:0"));
        QCOMPARE(f.column("gridhord1", 1), (QStringList{"2024-01-01", "2024-03-01"}));
        // The upper grid shows each product's date in force: 0012 now 2024-03-01, 0013 still
        // 2024-06-01.
        QCOMPARE(f.column("gridhord", 1), (QStringList{"2024-03-01", "2024-06-01"}));
    }

    void editingARowCarriesTheStandard() {
        Fixture f;
        plant(f);
        // A stored r_mast row that uses 0012 with its old standard, to check that editing carries
        // the new standard into it.
        f.db().insert("r_mast", {{"ilja", "2024-07-01"},
                                 {"seq", "01"},
                                 {"remi_code", "0012"},
                                 {"standard", "25-21-120"},
                                 {"danga", 50000.0}});
        f.selectRow("gridhord", 0);
        f.selectRow("gridhord1", 2);
        f.click("subtn");
        QCOMPARE(f.focused(), QString("edt_kind"));
        QVERIFY(!f.get("edt_code")->isEnabled());
        QVERIFY(!f.get<QDateEdit>("edt_ilja")->isEnabled());
        QCOMPARE(f.screen->entryStatusBar()->pictureMode(), 2);
        f.type("edt_standard", "25-21-150");
        f.type("edt_gubun", "2");  // only 0 or 1 can be typed
        // The row's own 0 remains because the typed 2 is not accepted.
        QCOMPARE(f.get("edt_gubun")->text(), QString("0"));
        f.get("edt_gubun")->clear();
        // An empty gubun is refused at save with the 0-or-1 message.
        f.click("jeobtn");
        QCOMPARE(f.prompter.last(), QString("구분은 0 또는 1로 입력하시오."));
        f.type("edt_gubun", "0");
        f.click("jeobtn");
        QCOMPARE(f.stored("select standard from r_size where remi_code = '0012' and "
                          "ilja = '2024-06-01'"),
                 QString("25-21-150"));
        // Only the standard changes in r_mast; the price stays 50000.
        QCOMPARE(f.stored("select standard || '/' || cast(danga as integer) from r_mast"),
                 QString("25-21-150/50000"));
        // The upper grid shows the edited standard for 0012.
        QCOMPARE(f.column("gridhord", 3), (QStringList{"25-21-150", "25-24-150"}));
    }

    void deletingAProductTakesTheUpperSelection() {
        Fixture f;
        plant(f);
        // One r_mast row for each product, to show that deleting a product removes only its own
        // rows there.
        f.db().insert("r_mast", {{"ilja", "2024-07-01"}, {"seq", "01"}, {"remi_code", "0012"}});
        f.db().insert("r_mast", {{"ilja", "2024-07-01"}, {"seq", "02"}, {"remi_code", "0013"}});
        // The fields show a row of 0013 while 0012 is chosen above: 0012 goes.
        f.selectRow("gridhord1", 0);
        f.selectRow("gridhord", 0);
        f.prompter.answers = {false};
        f.click("delbtn");
        // The question warns that sales, order and shipping data go too; answering no keeps all
        // four r_size rows.
        QCOMPARE(f.prompter.last(),
                 QString("모든 판매, 수주, 출하 자료가 삭제됩니다. \r삭제하겠습니까?"));
        QCOMPARE(f.stored("select count(*) from r_size"), QString("4"));
        f.selectRow("gridhord", 0);
        f.click("delbtn");
        // Product 0012 leaves the upper grid, r_size and r_mast, while 0013 keeps its rows.
        QCOMPARE(f.column("gridhord", 0), QStringList{"0013"});
        QCOMPARE(f.stored("select remi_code from r_mast"), QString("0013"));
        QCOMPARE(datesOf(f, "0013"), QString("2024-06-01:0"));
    }

    void searchLists_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("dates");
        // The current list shows the row in force of each product, the by-code list one product's
        // history and the all list every dated row.
        QTest::newRow("current") << "rb_recent"
                                 << "최근 자료" << QStringList{"2024-06-01", "2024-06-01"};
        QTest::newRow("by code") << "rb_code"
                                 << "코드별 자료"
                                 << QStringList{"2024-01-01", "2024-03-01", "2024-06-01"};
        QTest::newRow("all") << "rb_all"
                             << "모든 자료"
                             << QStringList{"2024-01-01", "2024-03-01", "2024-06-01", "2024-06-01"};
    }
    void searchLists() {
        QFETCH(QString, choice);
        QFETCH(QString, heading);
        QFETCH(QStringList, dates);
        Fixture f;
        plant(f);
        // The search dialog is built directly on the fixture's database and prompter, with the
        // screen as its parent.
        ProductService service(f.db(), f.session);
        Tsizefind_f find(service, f.db(), f.prompter, f.screen.get());
        find.show();
        QTest::mouseClick(find.findChild<QRadioButton*>(choice), Qt::LeftButton);
        // The code field is shown only for the by-code choice.
        QCOMPARE(find.findChild<QLineEdit*>("edt_code")->isVisible(), choice == "rb_code");
        if (choice == "rb_code") {
            QLineEdit* code = find.findChild<QLineEdit*>("edt_code");
            code->setFocus();
            QTest::keyClicks(code, "0012");
            // 0012 has a single row in force, so its standard fills in without a popup.
            QTest::keyClick(code, Qt::Key_Return);  // one current row: no popup
            QCOMPARE(find.findChild<QLineEdit*>("edt_name")->text(), QString("25-21-120"));
        }
        Tsizelist_f* list = nullptr;
        // Connected before okbtn is clicked, so the list dialog it opens is caught.
        connect(&find, &Tsizefind_f::listOpened, this,
                [&](QDialog* d) { list = qobject_cast<Tsizelist_f*>(d); });
        QTest::mouseClick(find.findChild<QPushButton*>("okbtn"), Qt::LeftButton);
        QVERIFY(list);
        QCOMPARE(list->heading(), heading);
        QStringList got;
        for (int r = 0; r < list->grid()->model()->rowCount(); ++r)
            got << list->grid()->model()->index(r, 0).data().toString();
        QCOMPARE(got, dates);
        // The thirteenth column header names gravel 4.
        QCOMPARE(list->grid()->model()->headerData(12, Qt::Horizontal).toString(),
                 QString("자갈4"));
        list->close();
    }
};

// The screen needs a full widget application, unlike the GUI-less service tests.
QTEST_MAIN(TestProductScreen)
#include "test_product_screen.moc"
