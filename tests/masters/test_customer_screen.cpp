/*
 * Drives the customer screen through its fixture with clicks, keys and Enter presses on named
 * widgets. It then checks focus, prompts, the screen mode and the rows counted in the database
 * seeded by seedPlant. Prompts the screen shows are recorded in the fixture's prompter, whose
 * queued answers reply to yes/no questions. Edit and delete go through a password, which the tests
 * give as 6100 or, to be refused, 1234.
 */
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "core/codes.h"
#include "masters/credit_widgets.h"
#include "masters/customer_screen.h"
#include "test_customer_screen_fixture.h"

using namespace mixdesk;
using Fixture = test::CustomerScreenFixture<CustomerScreen>;

class TestCustomerScreen : public QObject {
    Q_OBJECT

private slots:
    void newWholeCustomerByKeys() {
        Fixture f;
        f.click("newbtn");
        QCOMPARE(f.focused(), QString("CU01"));
        // Pressing B fills the code's letter and proposes 002 in CU02, the number after the seeded
        // B001, moving focus there.
        QTest::keyClick(f.get("CU01"), Qt::Key_B);
        QCOMPARE(f.get("CU01")->text(), QString("B"));
        QCOMPARE(f.get("CU02")->text(), QString("002"));
        QCOMPARE(f.focused(), QString("CU02"));
        f.enter("CU02");
        QCOMPARE(f.focused(), QString("CU03"));
        f.type("CU03", "조달청");
        f.enter("CU03");
        // A name already stored under another code is only reported; focus still moves on to CU04.
        QCOMPARE(f.prompter.last(),
                 QString("이미 등록된 거래처 입니다.\r거래처 코드는 'B001'입니다."));
        QCOMPARE(f.focused(), QString("CU04"));

        // 관수1 makes the customer a whole-customer account held on '000'.
        auto* classes = f.get<QComboBox>("CU12");
        classes->setFocus();
        // Two Up presses on CU12 reach 관수1, which sets CU13 and CU14 and shows the DamPAN group
        // with 100 in cu25.
        QTest::keyClick(classes, Qt::Key_Up);
        QTest::keyClick(classes, Qt::Key_Up);
        QCOMPARE(classes->currentText(), QString("관수1"));
        QCOMPARE(f.get<QComboBox>("CU13")->currentText(), QString("현장통합"));
        QCOMPARE(f.get<QComboBox>("CU14")->currentText(), QString("포함"));
        QVERIFY(f.get<QGroupBox>("DamPAN")->isVisible());
        QCOMPARE(f.get("cu25")->text(), QString("100"));
        f.enter("CU12");
        f.enter("CU13");
        // After Enter on CU12 and CU13, CU20 and CU21 hold rep 100 and its seeded name, the value
        // shown in cu25.
        QCOMPARE(f.get("CU20")->text(), QString("100"));
        QCOMPARE(f.get("CU21")->text(), QString("관급담당"));
        f.type("CU24", "대한시공");
        f.click("savbtn");

        // Saving writes the customer with the codes that follow from 관수1 and a single '000' site
        // row holding the rep and the builder typed in CU24.
        QCOMPARE(test::count(f.db(), "customer",
                             "grcd = 'B002' and name = '조달청' and kawn_sa = 'K' and misu = 'G' "
                             "and vat = 'N' and julsa = '0' and rank = 'A' and saup = '01'"),
                 1);
        QCOMPARE(test::count(f.db(), "r_hyunjang",
                             "grcd = 'B002' and code = '000' and misu = 'T' and man_code = '100' "
                             "and build = '대한시공' and order_nul = 100"),
                 1);
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QVERIFY(!f.get<QGroupBox>("DamPAN")->isVisible());
    }

    // A registration number failing the check digit is warned about on Enter and saved all
    // the same: old records hold such numbers.
    void businessNumberWarnsButSaves() {
        Fixture f;
        f.click("newbtn");
        QTest::keyClick(f.get("CU01"), Qt::Key_C);
        f.enter("CU02");
        f.type("CU03", "세종건설");
        f.enter("CU03");
        const qsizetype shown = f.prompter.shown.size();
        f.type("cu05", "104-81-37225");
        f.enter("cu05");
        // The first number adds no prompt; the second shows kBadBusinessNumber, yet focus moves on
        // in both cases.
        QCOMPARE(f.prompter.shown.size(), shown);
        QCOMPARE(f.focused(), QString("CU06"));
        f.get("cu05")->clear();
        f.type("cu05", "104-81-37226");
        f.enter("cu05");
        QCOMPARE(f.prompter.last(), QString(codes::kBadBusinessNumber));
        QCOMPARE(f.focused(), QString("CU06"));
        f.click("savbtn");
        QCOMPARE(test::count(f.db(), "customer", "name = '세종건설' and saupja = '104-81-37226'"),
                 1);
    }

    void storedCodeIsRefusedAtTheCode() {
        Fixture f;
        f.click("newbtn");
        QTest::keyClick(f.get("CU01"), Qt::Key_A);
        f.type("CU02", "1");
        // The code typed is checked on Enter against stored codes: the message appears, CU02 is
        // emptied and focus stays.
        f.enter("CU02");
        QCOMPARE(f.prompter.last(), QString("이미 코드가 존재합니다."));
        QCOMPARE(f.get("CU02")->text(), QString());
        QCOMPARE(f.focused(), QString("CU02"));
    }

    void duplicateAtSaveClearsOnlyTheCode() {
        Fixture f;
        f.click("newbtn");
        QTest::keyClick(f.get("CU01"), Qt::Key_A);
        // setText skips the Enter check, so the duplicate A001 is only caught at save, which
        // clears letter and number but keeps the rest and stays in ModeNew.
        f.get("CU02")->setText("001");
        f.type("CU03", "새거래처");
        f.type("CU04", "대표");
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("코드가 이미 존재합니다.\r 다시 입력하시오."));
        QCOMPARE(f.get("CU01")->text(), QString());
        QCOMPARE(f.get("CU02")->text(), QString());
        QCOMPARE(f.get("CU03")->text(), QString("새거래처"));
        QCOMPARE(f.get("CU04")->text(), QString("대표"));
        QCOMPARE(f.screen->mode(), int(ModeNew));
        QCOMPARE(test::count(f.db(), "customer", "grcd = 'A001' and name = '가나건설'"), 1);
    }

    void letterWithoutFreeNumberSaysSo() {
        Fixture f;
        // With E999 stored there is no number left under E, so the letter is refused and both code
        // fields are cleared.
        f.db().insert("customer", {{"cust_set", "E"}, {"cust_seq", "999"}, {"grcd", "E999"}});
        f.click("newbtn");
        QTest::keyClick(f.get("CU01"), Qt::Key_E);
        QCOMPARE(f.prompter.last(), QString("'E' 코드는 더 이상 등록할 번호가 없습니다."));
        QCOMPARE(f.get("CU01")->text(), QString());
        QCOMPARE(f.get("CU02")->text(), QString());
        QCOMPARE(f.focused(), QString("CU01"));
    }

    void perSiteSwitchCancelKeepsTheEditThenConfirmDeletes() {
        Fixture f;
        // D001 is a whole-customer account, so the DamPAN group shows; one Up on CU13 switches it
        // to 현장별 and hides it.
        f.choose("cust_grid", "D001");
        QVERIFY(f.get<QGroupBox>("DamPAN")->isVisible());
        f.click("edtbtn");
        f.password("6100");
        QCOMPARE(f.screen->mode(), int(ModeEdit));
        QCOMPARE(f.focused(), QString("CU03"));
        QVERIFY(!f.get("CU01")->isEnabled());
        auto* modes = f.get<QComboBox>("CU13");
        modes->setFocus();
        QTest::keyClick(modes, Qt::Key_Up);
        QCOMPARE(modes->currentText(), QString("현장별"));
        QVERIFY(!f.get<QGroupBox>("DamPAN")->isVisible());

        // Refusing the deletion prompt keeps edit mode and the choice, and leaves the seeded '000'
        // receipt and the customer's misu unchanged.
        f.prompter.answers = {false};
        f.click("savbtn");
        QCOMPARE(
            f.prompter.last(),
            QString("000 : 현장통합 코드로 입금된 자료가 모두 삭제됩니다. \r 삭제하겠습니까?"));
        QCOMPARE(f.screen->mode(), int(ModeEdit));
        QCOMPARE(modes->currentText(), QString("현장별"));
        QCOMPARE(test::count(f.db(), "r_ipkum", "grcd = 'D001' and code = '000'"), 1);
        QCOMPARE(test::count(f.db(), "customer", "grcd = 'D001' and misu = 'G'"), 1);

        // Confirming saves misu H and removes the '000' site with its receipts and initial
        // balance.
        f.prompter.answers = {true};
        f.click("savbtn");
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(test::count(f.db(), "customer", "grcd = 'D001' and misu = 'H'"), 1);
        for (const char* t : {"r_hyunjang", "r_ipkum", "tax_ipkum", "r_misu"})
            QCOMPARE(test::count(f.db(), t, "grcd = 'D001' and code = '000'"), 0);
    }

    // Limits change only in 수정, behind the supervisor password, and a change of the other
    // fields without them keeps them.
    void creditLimitsNeedTheSupervisor() {
        Fixture f;
        f.choose("cust_grid", "A001");
        CreditFields* credit = f.screen->creditFields();
        // The limit field is read-only until edit mode is entered with the password.
        QVERIFY(credit->limitEdit()->isReadOnly());
        f.click("edtbtn");
        f.password("6100");
        credit->limitEdit()->setText("12,000,000");
        credit->daysEdit()->setText("45");
        f.click("savbtn");
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(test::count(f.db(), "customer",
                             "grcd = 'A001' and credit_limit = 12000000 and credit_days = 45"),
                 1);
        f.choose("cust_grid", "A001");
        QCOMPARE(credit->limitEdit()->text(), QString("12,000,000"));
        QCOMPARE(credit->daysEdit()->text(), QString("45"));
        // A change through the service with credit reset leaves the stored limit as it was.
        CustomerService service(f.db());
        Customer c = *service.find("A001");
        c.credit.reset();
        c.memo = "메모";
        QVERIFY(service.change(c, {}, [](const QString&) { return true; }).ok());
        QCOMPARE(test::count(f.db(), "customer", "grcd = 'A001' and credit_limit = 12000000"), 1);
        f.click("newbtn");
        // New mode makes the limit read-only again.
        QVERIFY(credit->limitEdit()->isReadOnly());
    }

    void wrongPasswordChangesNothing() {
        Fixture f;
        f.choose("cust_grid", "A001");
        f.click("delbtn");
        // A wrong password shows its message and leaves the screen in browse mode with the
        // customer still stored.
        f.password("1234");
        QCOMPARE(f.prompter.last(), QString("암호가 틀렸습니다."));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(test::count(f.db(), "customer", "grcd = 'A001'"), 1);
    }

    void deleteAsksAndRemovesTheBooks() {
        Fixture f;
        f.choose("cust_grid", "A001");
        QCOMPARE(f.get("CU03")->text(), QString("가나건설"));
        f.click("delbtn");
        // The answer is queued before the password, since the deletion question comes after it.
        f.prompter.answers = {true};
        f.password("6100");
        QCOMPARE(f.prompter.last(),
                 QString("판매 및 입금등 모든자료가 삭제됩니다. \r 삭제하겠습니까?"));
        QCOMPARE(test::count(f.db(), "customer", "grcd = 'A001'"), 0);
        // Sales rows go with the customer, while both jo_tax rows seeded for A001's two sites
        // stay.
        QCOMPARE(test::count(f.db(), "r_mast", "grcd = 'A001'"), 0);
        QCOMPARE(test::count(f.db(), "jo_tax", "grcd = 'A001'"), 2);
        QCOMPARE(f.get("CU03")->text(), QString());
    }

    void siteButtonOpensTheSiteScreen() {
        Fixture f;
        QCOMPARE(f.openedBy("BitBtn1"), QString("THYUNJANG_F"));
    }

    void searchAndTitleOrder() {
        Fixture f;
        // Only 가나건설 contains the searched word, and Enter moves focus to the list.
        f.type("find_edit", "건설");
        f.enter("find_edit");
        auto* list = f.get<QAbstractItemView>("cust_grid");
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 1).data().toString(), QString("가나건설"));
        QCOMPARE(f.focused(), QString("cust_grid"));

        // A title click lists every customer again in its order; the search is dropped.
        auto titleClick = [list](int column) {
            // Clicks 5 pixels inside the header section of the column, halfway down.
            QHeaderView* h = static_cast<QTableView*>(list)->horizontalHeader();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
        };
        // Sorting by code lists all four customers again and empties the search field.
        titleClick(0);
        QCOMPARE(f.column("cust_grid", 0), (QStringList{"A001", "B001", "C001", "D001"}));
        QCOMPARE(f.get("find_edit")->text(), QString());
        f.type("find_edit", "건설");
        f.enter("find_edit");
        // A title click after a new search sorts every customer by name, not only the match.
        titleClick(1);
        QCOMPARE(f.column("cust_grid", 1),
                 (QStringList{"가나건설", "다라상사", "마바산업", "조달청"}));
    }

    void customerDeletedByAnotherClerkIsReported() {
        Fixture f;
        f.choose("cust_grid", "C001");
        // A second connection deletes C001 behind the screen's back before the delete button is
        // pressed.
        std::unique_ptr<Database> other = f.t.openAnother();
        other->exec("delete from customer where grcd = 'C001'");
        f.click("delbtn");
        f.prompter.answers = {true};
        f.password("6100");
        // The screen reports kRowGoneOnDelete and reloads the list without C001.
        QCOMPARE(f.prompter.last(), QString(kRowGoneOnDelete));
        QCOMPARE(f.column("cust_grid", 0), (QStringList{"A001", "B001", "D001"}));
        // Nothing of the customer's books went with a deletion that did not happen.
        QCOMPARE(test::count(f.db(), "r_mast", "grcd = 'C001'"), 1);
    }
};

QTEST_MAIN(TestCustomerScreen)
#include "test_customer_screen.moc"
