/*
 * Tests the code lookup service and its modal popup against a database that fillPlant fills with
 * customers, sites, products, site orders, transport companies and salespeople.
 * LookupService::find is called directly to check whether a lookup resolves to one row or to a
 * list, which keys the list holds and in what order, and which caption and column titles it
 * carries. code_find and installLookupField are driven through the real popup. onPopup queues a
 * step that acts on the popup while the blocking call waits in its modal loop. The scripted
 * prompter counts messages shown when a lookup fails.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/database.h"
#include "core/lookup.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "ui/code_lookup.h"

using namespace mixdesk;
namespace k = lookup_kind;

namespace {

// Customer names holding '%', '_' and a quote check that search text is matched literally. kawn_sa
// "K" and "L" are the only rows a PublicCustomer list returns, namely A001 and C001.
void fillPlant(Database& db) {
    auto customer = [&](const char* grcd, const QString& name, const char* kawn, const char* vat,
                        const char* rank, const char* julsa) {
        db.insert("customer", {{"grcd", grcd},
                               {"name", name},
                               {"kawn_sa", kawn},
                               {"vat", vat},
                               {"rank", rank},
                               {"julsa", julsa}});
    };
    customer("A001", "대한건설", "K", "N", "A", "10");
    customer("A002", "대한토건", "S", "V", "B", "1");
    customer("B001", "가%나상사", "T", "V", "C", "");
    customer("B002", "가나다건설", "S", "V", "A", "");
    customer("C001", "서울시청", "L", "N", "A", "100");
    customer("C002", "할_인마트", "S", "X", "D", "");
    customer("C003", "할인상사", "S", "V", "A", "");
    customer("D001", "가'나", "S", "V", "A", "");
    auto site = [&](const char* code, const QString& name, const char* misu, const char* man) {
        db.insert("r_hyunjang", {{"grcd", "A001"},
                                 {"code", code},
                                 {"name", name},
                                 {"misu", misu},
                                 {"man_code", man},
                                 {"man_name", "김영업"}});
    };
    // All four sites belong to A001. Site "000" is left out of Site lists but appears for
    // ReceivableSite, and site "002" with misu "G" is skipped by ReceivableSite.
    site("000", "현장통합", "T", "001");
    site("001", "강남현장", "H", "001");
    site("002", "수원현장", "G", "002");
    site("003", "화성현장", "H", "002");
    auto product = [&](const char* code, const char* ilja, const char* standard, const char* kind,
                       const char* gubun, const char* ks, double kwan, double sa) {
        db.insert("r_size", {{"remi_code", code},
                             {"ilja", ilja},
                             {"standard", standard},
                             {"kind", kind},
                             {"gubun", gubun},
                             {"rul_ks", ks},
                             {"kwan_danga", kwan},
                             {"sa_danga", sa}});
    };
    // 0102 has two dated rows, so a search for it lists instead of resolving. 0201, with gubun
    // "1", never shows in the Product list, and only 0101 and 0102 carry "KS".
    product("0101", "2026-01-01", "25-210-12", "보통", "0", "KS", 48125.6, 52000.4);
    product("0102", "2026-01-01", "25-240-15", "보통", "0", "KS", 50000, 55000);
    product("0102", "2026-06-01", "25-240-15", "보통", "0", "KS", 51000, 56000);
    product("0201", "2026-01-01", "25-180-08", "보통", "1", "", 40000, 45000);
    product("0301", "2026-01-01", "40-180-08", "포장", "0", "", 42000, 47000);
    // Site A001/001 orders two standards, so its contract list is 0101 and 0301, the products with
    // those standards.
    db.insert("r_hyun_order",
              {{"grcd", "A001"}, {"code", "001"}, {"standard", "25-210-12"}, {"demand1", "x"}});
    db.insert("r_hyun_order",
              {{"grcd", "A001"}, {"code", "001"}, {"standard", "40-180-08"}, {"demand1", "x"}});
    db.insert("car_cust", {{"code", "01"}, {"name", "대성운수"}});
    db.insert("car_cust", {{"code", "02"}, {"name", "가람운송"}});
    db.insert("youngup", {{"code", "001"}, {"man", "김영업"}});
    db.insert("youngup", {{"code", "002"}, {"man", "박영업"}});
    // The "610" row is left out of the salesperson list, as the find data expects.
    db.insert("youngup", {{"code", "610"}, {"man", "관리자"}});
}

// The key column of each kind, to name popup rows.
QString keyField(int kind) {
    // Customers and products name rows by their own key column; every other kind falls through to
    // "code".
    switch (kind) {
        case k::Customer:
        case k::PublicCustomer:
            return "grcd";
        case k::Product:
        case k::ContractProduct:
        case k::KsProduct:
            return "remi_code";
    }
    return "code";
}

// Keys are kept in row order with duplicates, so the two 0102 rows show up twice.
QStringList keys(const LookupRows& rows, int kind) {
    QStringList out;
    for (int r = 0; r < rows.size(); ++r) out << rows.value(r, keyField(kind)).toString();
    return out;
}

QStringList titles(const std::vector<LookupColumn>& columns) {
    QStringList out;
    for (const LookupColumn& c : columns) out << c.title;
    return out;
}

// Runs `step` on the popup as soon as it is shown modally.
void onPopup(std::function<void(TP_Formf*)> step) {
    // A zero-delay timer runs on the next pass of the event loop, which is the popup's modal loop
    // when code_find opens one. Without a modal popup the step is skipped, so a test that expects
    // a popup must also check the popup's effects.
    QTimer::singleShot(0, [step]() {
        auto* popup = qobject_cast<TP_Formf*>(QApplication::activeModalWidget());
        if (!popup) return;
        step(popup);
    });
}

}  // namespace

class LookupTest : public QObject {
    Q_OBJECT
private slots:
    // Uppercase letters with digits and all-digit text count as codes. Lowercase or Korean text is
    // a name, and so is any text with a dash third, as in "12-3456" and "AB-1"; empty text counts
    // as a code.
    void codeOrName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byName");
        QTest::newRow("letter and digits") << "A001" << false;
        QTest::newRow("lower case") << "abc" << true;
        QTest::newRow("korean word") << "대한" << true;
        QTest::newRow("dash third") << "12-3456" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digits") << "0101" << false;
        QTest::newRow("upper then dash third") << "AB-1" << true;
    }
    void codeOrName() {
        QFETCH(QString, text);
        QFETCH(bool, byName);
        QCOMPARE(LookupService::isNameSearch(text), byName);
    }

    // Each row gives the kind, the text, the customer and site context, and then either the code
    // of a single hit or the keys listed, in order.
    void find_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("single");     // code of a single hit
        QTest::addColumn<QStringList>("popup");  // keys listed otherwise, in order

        const QStringList allCustomers = {"A001", "A002", "B001", "B002",
                                          "C001", "C002", "C003", "D001"};
        QTest::newRow("customer code") << k::Customer << "A002"
                                       << ""
                                       << ""
                                       << "A002" << QStringList();
        // An unknown code falls back to listing every customer in code order.
        QTest::newRow("unknown code lists all") << k::Customer << "Z999"
                                                << ""
                                                << ""
                                                << "" << allCustomers;
        QTest::newRow("empty text lists all") << k::Customer << ""
                                              << ""
                                              << ""
                                              << "" << allCustomers;
        QTest::newRow("name fragment keeps its rows") << k::Customer << "대한"
                                                      << ""
                                                      << ""
                                                      << "" << QStringList{"A001", "A002"};
        // A name that matches nothing gives an empty list rather than a single hit.
        QTest::newRow("name matching nothing is empty") << k::Customer << "없는"
                                                        << ""
                                                        << ""
                                                        << "" << QStringList();
        QTest::newRow("percent is literal") << k::Customer << "가%"
                                            << ""
                                            << ""
                                            << "B001" << QStringList();
        QTest::newRow("underscore is literal") << k::Customer << "할_"
                                               << ""
                                               << ""
                                               << "C002" << QStringList();
        QTest::newRow("quote is literal") << k::Customer << "가'"
                                          << ""
                                          << ""
                                          << "D001" << QStringList();
        QTest::newRow("public customer code") << k::PublicCustomer << "C001"
                                              << ""
                                              << ""
                                              << "C001" << QStringList();
        QTest::newRow("private code is not public") << k::PublicCustomer << "A002"
                                                    << ""
                                                    << ""
                                                    << "" << QStringList{"A001", "C001"};
        QTest::newRow("site code") << k::Site << "001"
                                   << "A001"
                                   << ""
                                   << "001" << QStringList();
        // Site lists run newest first by code, without "000".
        QTest::newRow("site list without 000, newest first")
            << k::Site << ""
            << "A001"
            << ""
            << "" << QStringList{"003", "002", "001"};
        QTest::newRow("site of another customer") << k::Site << "009"
                                                  << "A002"
                                                  << ""
                                                  << "" << QStringList();
        QTest::newRow("site name") << k::Site << "수원"
                                   << "A001"
                                   << ""
                                   << "002" << QStringList();
        // "002" has misu "G", so it is no single hit; the list keeps "000" and drops "002".
        QTest::newRow("receivable site skips G") << k::ReceivableSite << "002"
                                                 << "A001"
                                                 << ""
                                                 << "" << QStringList{"003", "001", "000"};
        QTest::newRow("product code") << k::Product << "0101"
                                      << ""
                                      << ""
                                      << "0101" << QStringList();
        // Two rows under one code cannot resolve, so the whole product list is shown, with 0201
        // excluded.
        QTest::newRow("product with two rows lists all")
            << k::Product << "0102"
            << ""
            << ""
            << "" << QStringList{"0101", "0102", "0102", "0301"};
        QTest::newRow("product of another class")
            << k::Product << "0201"
            << ""
            << ""
            << "" << QStringList{"0101", "0102", "0102", "0301"};
        QTest::newRow("contract product") << k::ContractProduct << "0301"
                                          << "A001"
                                          << "001"
                                          << "0301" << QStringList();
        QTest::newRow("contract list of the site") << k::ContractProduct << "9999"
                                                   << "A001"
                                                   << "001"
                                                   << "" << QStringList{"0101", "0301"};
        // KS lookups match the standard by substring: "210" finds only 0101. "25-" lists 0101 and
        // 0102, with 0102 once even though it has two dated rows.
        QTest::newRow("KS by standard") << k::KsProduct << "210"
                                        << ""
                                        << ""
                                        << "0101" << QStringList();
        QTest::newRow("KS list by standard") << k::KsProduct << "25-"
                                             << ""
                                             << ""
                                             << "" << QStringList{"0101", "0102"};
        QTest::newRow("company code") << k::Company << "02"
                                      << ""
                                      << ""
                                      << "02" << QStringList();
        QTest::newRow("company exact name") << k::Company << "대성운수"
                                            << ""
                                            << ""
                                            << "01" << QStringList();
        // Part of a company name lists every company by name, so "02" comes before "01".
        QTest::newRow("company part of a name lists all by name") << k::Company << "대성"
                                                                  << ""
                                                                  << ""
                                                                  << "" << QStringList{"02", "01"};
        QTest::newRow("salesperson code") << k::Salesperson << "002"
                                          << ""
                                          << ""
                                          << "002" << QStringList();
        QTest::newRow("salesperson list leaves the password rows out")
            << k::Salesperson << ""
            << ""
            << ""
            << "" << QStringList{"001", "002"};
        QTest::newRow("salesperson unknown name lists by name") << k::Salesperson << "최"
                                                                << ""
                                                                << ""
                                                                << "" << QStringList{"001", "002"};
    }
    // Each data row gets a fresh database. Every list outcome must carry popup columns, even an
    // empty one.
    void find() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, customer);
        QFETCH(QString, site);
        QFETCH(QString, single);
        QFETCH(QStringList, popup);
        test::TestDatabase t;
        fillPlant(t.db());
        LookupService service(t.db());
        const LookupOutcome o = service.find({kind, text, customer, site});
        QCOMPARE(o.single, !single.isEmpty());
        if (o.single) {
            QCOMPARE(o.result.code, single);
            QVERIFY(o.result.found);
        } else {
            QCOMPARE(keys(o.rows, kind), popup);
            QVERIFY(!o.columns.empty());
        }
    }

    // What val3, val4 and val5 hold depends on the kind: vat, kawn_sa and julsa for a customer,
    // and man_code and misu for a site.
    void singleHitValues() {
        test::TestDatabase t;
        fillPlant(t.db());
        LookupService service(t.db());
        const LookupResult c = service.find({k::Customer, "A001", {}, {}}).result;
        QCOMPARE(c.name, QString("대한건설"));
        QCOMPARE(c.val3, QString("N"));   // vat
        QCOMPARE(c.val4, QString("K"));   // kawn_sa
        QCOMPARE(c.val5, QString("10"));  // julsa
        QCOMPARE(c.row.value("rank").toString(), QString("A"));

        const LookupResult s = service.find({k::Site, "003", "A001", {}}).result;
        QCOMPARE(s.name, QString("화성현장"));
        QCOMPARE(s.val3, QString("002"));  // man_code
        QCOMPARE(s.val4, QString("H"));    // misu

        // A single product hit reads its prices as whole numbers.
        const LookupResult p = service.find({k::Product, "0101", {}, {}}).result;
        QCOMPARE(p.name, QString("25-210-12"));
        QCOMPARE(p.val4, QString("보통"));
        // Prices are rounded to whole numbers: 48125.6 becomes 48126 and 52000.4 becomes 52000.
        QCOMPARE(p.kwan_danga, 48126.0);
        QCOMPARE(p.sa_danga, 52000.0);

        const LookupResult m = service.find({k::Salesperson, "001", {}, {}}).result;
        QCOMPARE(m.name, QString("김영업"));
        // The salesperson's row carries no "pass" field.
        QVERIFY(!m.row.contains("pass"));
    }

    // A code search puts the code column first, while a name search such as "대한" puts the name
    // first. The caption depends on the kind.
    void popupColumns() {
        test::TestDatabase t;
        fillPlant(t.db());
        LookupService service(t.db());
        LookupOutcome o = service.find({k::Customer, "Z", {}, {}});
        QCOMPARE(o.caption, QString("거래코드조회"));
        QCOMPARE(titles(o.columns), (QStringList{"코  드", "거래처명", "관/사"}));
        o = service.find({k::Customer, "대한", {}, {}});
        QCOMPARE(titles(o.columns), (QStringList{"거래처명", "코  드", "관/사"}));
        o = service.find({k::Company, "없는회사", {}, {}});
        QCOMPARE(o.caption, QString("운반회사조회"));
        QCOMPARE(titles(o.columns), (QStringList{"회사명", "코  드"}));
        o = service.find({k::Product, "", {}, {}});
        QCOMPARE(titles(o.columns), (QStringList{"코드", "제품명", "규격"}));
        o = service.find({k::Salesperson, "", {}, {}});
        QCOMPARE(o.caption, QString("담당자 조회"));
    }

    // Single hit: the answer comes back without any popup.
    void codeFindSingleHitShowsNoPopup() {
        // code_find returns without a modal loop, so processEvents runs the queued step only
        // afterwards, when no popup is active, and popupSeen stays false.
        test::TestDatabase t;
        fillPlant(t.db());
        test::ScriptedPrompter prompter;
        bool popupSeen = false;
        onPopup([&](TP_Formf* p) {
            popupSeen = true;
            p->reject();
        });
        const LookupResult r = code_find(t.db(), prompter, {k::Customer, "A001", {}, {}});
        QCoreApplication::processEvents();
        QVERIFY(!popupSeen);
        QVERIFY(r.found);
        QCOMPARE(r.name, QString("대한건설"));
    }

    // The popup opens on row 0 in code order. Two Downs reach row 2, which is B001.
    void popupEnterAcceptsCurrentRow() {
        test::TestDatabase t;
        fillPlant(t.db());
        test::ScriptedPrompter prompter;
        QString caption;
        int rows = 0;
        onPopup([&](TP_Formf* p) {
            caption = p->windowTitle();
            rows = p->grid()->model()->rowCount();
            QTest::keyClick(p->grid(), Qt::Key_Down);
            QTest::keyClick(p->grid(), Qt::Key_Down);
            QTest::keyClick(p->grid(), Qt::Key_Return);
        });
        const LookupResult r = code_find(t.db(), prompter, {k::Customer, "Z999", {}, {}});
        QCOMPARE(caption, QString("거래코드조회"));
        QCOMPARE(rows, 8);
        QVERIFY(r.found);
        QCOMPARE(r.code, QString("B001"));
        QCOMPARE(r.name, QString("가%나상사"));
    }

    void popupClickAcceptsRow() {
        test::TestDatabase t;
        fillPlant(t.db());
        test::ScriptedPrompter prompter;
        onPopup([&](TP_Formf* p) {
            // The resize makes sure the second row has a visible cell to click.
            QTableView* g = p->grid();
            g->resize(300, 300);
            const QRect cell = g->visualRect(g->model()->index(1, 0));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        });
        // Sites of A001 newest first: 003, 002, 001; the second row is 002.
        const LookupResult r = code_find(t.db(), prompter, {k::Site, "", "A001", {}});
        QVERIFY(r.found);
        QCOMPARE(r.code, QString("002"));
        QCOMPARE(r.name, QString("수원현장"));
        QCOMPARE(r.val4, QString("G"));
    }

    // Esc keeps the typed code and leaves the name field as the previous lookup left it.
    void escapeKeepsTypedCode() {
        // installLookupField ties the code edit to the name edit. A single hit on Enter fills the
        // name and moves focus on to the next widget, after.
        test::TestDatabase t;
        fillPlant(t.db());
        test::ScriptedPrompter prompter;
        QWidget form;
        auto* code = new QLineEdit(&form);
        auto* name = new QLineEdit(&form);
        auto* after = new QLineEdit(&form);
        name->setEnabled(false);  // the name beside a code is shown, not typed
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        installLookupField(code, name, t.db(), prompter, {k::Customer, {}, {}});

        code->setFocus();
        code->setText("A002");
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(name->text(), QString("대한토건"));
        QVERIFY(after->hasFocus());

        code->setFocus();
        code->setText("Q77");
        // The step is queued before Return, so it runs inside the popup's modal loop.
        onPopup([](TP_Formf* p) { QTest::keyClick(p->grid(), Qt::Key_Escape); });
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(code->text(), QString("Q77"));
        QCOMPARE(name->text(), QString("대한토건"));
    }

    // The first three rows come in code order. A click on the second header title reorders the
    // same open popup by name, and the step reads the rows before rejecting it.
    void titleClickResorts() {
        test::TestDatabase t;
        fillPlant(t.db());
        test::ScriptedPrompter prompter;
        QStringList before, after;
        onPopup([&](TP_Formf* p) {
            QTableView* g = p->grid();
            for (int r = 0; r < 3; ++r) before << g->model()->index(r, 1).data().toString();
            g->resize(300, 300);
            QHeaderView* h = g->horizontalHeader();
            const QPoint title(h->sectionViewportPosition(1) + h->sectionSize(1) / 2,
                               h->height() / 2);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);  // 거래처명
            for (int r = 0; r < 3; ++r) after << g->model()->index(r, 1).data().toString();
            p->reject();
        });
        code_find(t.db(), prompter, {k::Customer, "Z999", {}, {}});
        QCOMPARE(before, (QStringList{"대한건설", "대한토건", "가%나상사"}));
        // By name now: the three names beginning with 가 come first, whatever the collation.
        for (const QString& name : after) QVERIFY2(name.startsWith("가"), qPrintable(name));
    }

    // resorted returns empty fields for kinds that do not resort and for any sort field the popup
    // does not list.
    void kindsWithoutResortKeepTheList() {
        test::TestDatabase t;
        fillPlant(t.db());
        LookupService service(t.db());
        QVERIFY(service.resorted({k::Company, "", {}, {}}, "name").fields.isEmpty());
        // Only the popup's own fields sort; anything else is refused, never spliced into SQL.
        QVERIFY(service.resorted({k::Customer, "", {}, {}}, "name; drop table customer")
                    .fields.isEmpty());
        // Resorting by name reads all four of A001's sites, including "000", which find's Site
        // list leaves out.
        const LookupRows sites = service.resorted({k::Site, "", "A001", {}}, "name");
        QCOMPARE(sites.value(0, "name").toString(), QString("강남현장"));
        QCOMPARE(sites.size(), 4);
    }

    // Dropping car_cust makes the lookup fail. The result is not found but keeps the typed code,
    // and exactly one message is shown.
    void databaseErrorKeepsTypedText() {
        test::TestDatabase t;
        fillPlant(t.db());
        t.db().exec("drop table car_cust");
        test::ScriptedPrompter prompter;
        const LookupResult r = code_find(t.db(), prompter, {k::Company, "01", {}, {}});
        QVERIFY(!r.found);
        QCOMPARE(r.code, QString("01"));
        QCOMPARE(prompter.shown.size(), 1);
    }
};

QTEST_MAIN(LookupTest)
#include "test_lookup.moc"
