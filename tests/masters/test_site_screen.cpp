/*
 * Drives SiteScreen through CustomerScreenFixture by choosing grid rows, typing and pressing Enter
 * in named fields, clicking the top-row buttons and answering the password and prompter, then
 * checks focus, enabled widgets, grid text and stored rows via test::count. The cases cover new
 * sites for per-site and whole-public customers, code padding and duplicate refusal, the contract
 * panel's lines and totals, grouping changes that move receipts, deletes behind a confirmation,
 * header sorting, the site-list print dialog, credit limits, and which buttons each step leaves
 * enabled.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <QRadioButton>
#include "masters/contract_panel_widgets.h"
#include "masters/credit_widgets.h"
#include "masters/site_list_dialog.h"
#include "masters/site_screen.h"
#include "report/output.h"
#include "test_customer_screen_fixture.h"

using namespace mixdesk;
using Fixture = test::CustomerScreenFixture<SiteScreen>;

namespace {
// Reads column 0 of every row of hyun_grid in display order, so a resort shows up as a change of
// order.
QStringList codes(Fixture& f) {
    auto* grid = f.get<QTableWidget>("hyun_grid");
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, 0)->text();
    return out;
}

// The buttons of the top row that work now.
QStringList enabledButtons(Fixture& f) {
    // The result follows the order of this list, so a comparison does not depend on widget
    // creation or focus order.
    QStringList out;
    for (const char* n : {"newbtn", "edtbtn", "delbtn", "savbtn", "canbtn"})
        if (f.get<QWidget>(n)->isEnabled()) out << n;
    return out;
}

QStringList enabledFields(Fixture& f) {
    QStringList out;
    for (const char* n : {"hy01", "hy03", "hy04", "HY05", "hy06", "HY08", "hy09", "hy10", "hy11",
                          "hy12", "hy13", "hy14", "hy15", "hy17", "hy18", "hy19", "hy20", "hy21"})
        if (f.get<QWidget>(n)->isEnabled()) out << n;
    return out;
}

// Site B001/002 (관수1, per site) with one open line of 25-24-150 and sales in and out of it.
void seedContract(Database& db) {
    // The fixture's own rows for B001/002 are deleted first, so the seeded line and sales are the
    // only ones the panel can total.
    for (const char* t : {"r_mast", "r_hyun_order"})
        db.exec(QString("delete from %1 where grcd = 'B001' and code = '002'").arg(t));
    // One open line from 2026-01-01 of 100 m³ at cost 100, which the panel shows as 10,000.
    db.insert("r_hyun_order", {{"saup", "01"},
                               {"grcd", "B001"},
                               {"code", "002"},
                               {"standard", "25-24-150"},
                               {"demand1", "2026-01-01"},
                               {"demand2", "9999-12-31"},
                               {"amount", 100.0},
                               {"cost", 100.0}});
    // Product 0101 carries 25-24-150 at kwan_danga 110; that price is the one proposed for a new
    // contract line.
    db.insert("r_size", {{"remi_code", "0101"},
                         {"ilja", "2026-01-01"},
                         {"standard", "25-24-150"},
                         {"kind", "레미콘"},
                         {"rul_ks", "KS"},
                         {"kwan_danga", 110.0}});
    // 60 + 10 m³ of 25-24-150 gives 70.00 and 7,000 against the line, leaving 30.00; the 5 m³ of
    // 25-21-120 has no contract, and 7,000 + 450 gives the 7,450 in hy18.
    const std::tuple<const char*, const char*, double, double> sales[] = {
        {"2026-02-01", "25-24-150", 60, 6000},
        {"2026-06-01", "25-24-150", 10, 1000},
        {"2026-02-01", "25-21-120", 5, 450}};
    // seq values are "01", "02" and "03", padded to two digits.
    int seq = 1;
    for (const auto& [ilja, standard, m3, hap] : sales)
        db.insert("r_mast", {{"ilja", ilja},
                             {"seq", QString::number(seq++).rightJustified(2, '0')},
                             {"grcd", "B001"},
                             {"code", "002"},
                             {"standard", standard},
                             {"m3", m3},
                             {"hap", hap}});
}

QStringList gridRow(QTableWidget* grid, int row) {
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) out << grid->item(row, c)->text();
    return out;
}
}  // namespace

class TestSiteScreen : public QObject {
    Q_OBJECT

private slots:
    void newSiteOfAPerSiteCustomer() {
        Fixture f;
        QCOMPARE(f.focused(), QString("sel_name"));
        // Choosing a customer switches to the second tab and lists its sites in stored order, 002
        // before 001.
        f.choose("cust_grid", "A001");
        QCOMPARE(f.get<QTabWidget>("tab_s")->currentIndex(), 1);
        QCOMPARE(codes(f), (QStringList{"002", "001"}));
        QCOMPARE(f.get("hy19")->text(), QString("민수1"));
        QCOMPARE(f.get("hy21")->text(), QString("별도"));
        f.click("newbtn");
        // New proposes the next free code, one past the highest stored 002.
        QCOMPARE(f.get("hy03")->text(), QString("003"));
        QCOMPARE(f.focused(), QString("hy03"));
        QCOMPARE(enabledFields(f), (QStringList{"hy03", "hy04", "HY05", "hy06", "HY08", "hy09",
                                                "hy10", "hy11", "hy20"}));
        f.enter("hy03");
        QCOMPARE(f.focused(), QString("hy04"));
        f.type("hy04", "신축현장");
        f.enter("hy04");
        QCOMPARE(f.focused(), QString("HY05"));
        f.type("hy06", "001");
        f.enter("hy06");
        // Pressing Enter on man code 001 fills hy07 with that person's name.
        QCOMPARE(f.get("hy07")->text(), QString("김영업"));
        QCOMPARE(f.focused(), QString("HY08"));
        f.type("hy10", "95.5");
        f.click("savbtn");
        // grcode is grcd followed by code (A001 + 003), and hy10's 95.5 is stored as order_nul.
        QCOMPARE(test::count(f.db(), "r_hyunjang",
                             "grcd = 'A001' and code = '003' and name = '신축현장' and "
                             "man_code = '001' and man_name = '김영업' and misu = 'H' and "
                             "grcd_name = '가나건설' and kawn_sa = 'S' and grcode = 'A001003' and "
                             "order_nul = 95.5 and saup = '01'"),
                 1);
        // After the save the grid reloads in code order and the screen returns to Browse.
        QCOMPARE(codes(f), (QStringList{"001", "002", "003"}));
        QCOMPARE(f.screen->mode(), int(SiteScreen::Browse));
    }

    // A code typed without Enter is padded at save, and 등록 then proposes the next one.
    void typedCodeIsPaddedAtSave() {
        Fixture f;
        f.choose("cust_grid", "A001");
        f.click("newbtn");
        // "9" is typed without Enter, so the padding to "009" and the duplicate check happen only
        // at save.
        f.type("hy03", "9");
        f.type("hy04", "신축현장");
        f.type("hy06", "001");
        f.enter("hy06");
        f.click("savbtn");
        // No prompt appears, because code 009 is free.
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(test::count(f.db(), "r_hyunjang",
                             "grcd = 'A001' and code = '009' and grcode = 'A001009'"),
                 1);
        QCOMPARE(codes(f), (QStringList{"001", "002", "009"}));
        f.click("newbtn");
        QCOMPARE(f.get("hy03")->text(), QString("010"));
    }

    // The contract panel of a government site: products under contract and sold without one,
    // a new line entered on the lower grid closing the open one only when it is saved, and
    // the only line deleted taking its product off the upper grid.
    void contractLinesOfAGovernmentSite() {
        Fixture f;
        seedContract(f.db());
        f.choose("cust_grid", "B001");
        f.choose("hyun_grid", "002");
        auto* panel = f.get<ContractPanel>("order");
        auto* upper = f.get<QTableWidget>("gridhord");
        auto* lower = f.get<QTableWidget>("gridhord1");
        QVERIFY(panel->isEnabled());
        // The upper grid has one row for the contracted 25-24-150 and one for 25-21-120, which was
        // sold without a contract.
        QCOMPARE(upper->rowCount(), 2);
        QCOMPARE(gridRow(upper, 0),
                 (QStringList{"25-24-150", "레미콘", "", "2026-01-01", "9999-12-31", "100.00",
                              "100", "10,000", "", "", "70.00", "7,000", "30.00"}));
        QCOMPARE(gridRow(upper, 1).mid(10, 2), (QStringList{"5.00", "450"}));
        QCOMPARE(f.get("hy17")->text(), QString("10,000"));
        QCOMPARE(f.get("hy18")->text(), QString("7,450"));

        upper->setCurrentCell(0, 0);
        // showProduct(0) loads the lines of upper row 0 into the lower grid.
        panel->showProduct(0);
        QCOMPARE(lower->rowCount(), 1);
        panel->addLine();
        QCOMPARE(panel->mode(), int(ContractPanel::AddLine));
        QCOMPARE(lower->currentColumn(), int(ContractPanel::Demand1));
        // The new line starts 2026-05-01; on Return the open line is closed the day before, cost
        // 110 comes from r_size, and Chul shows the 10 m³ sold on 2026-06-01.
        lower->item(1, ContractPanel::Demand1)->setText("2026-05-01");
        QTest::keyClick(lower, Qt::Key_Return);
        QCOMPARE(lower->item(0, ContractPanel::Demand2)->text(), QString("2026-04-30"));
        QCOMPARE(lower->item(1, ContractPanel::Cost)->text(), QString("110"));
        QCOMPARE(lower->item(1, ContractPanel::Chul)->text(), QString("10.00"));
        // Not stored before the new line is saved.
        QCOMPARE(test::count(f.db(), "r_hyun_order", "demand2 = '9999-12-31'"), 1);
        lower->item(1, ContractPanel::Amount)->setText("50");
        // The new price is the difference on the 40 m³ still to ship of the first line.
        QCOMPARE(lower->item(1, ContractPanel::Hap)->text(), QString("400"));
        panel->saveLower();
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(test::count(f.db(), "r_hyun_order",
                             "standard = '25-24-150' and ((demand1 = '2026-01-01' and demand2 = "
                             "'2026-04-30') or (demand1 = '2026-05-01' and demand2 = "
                             "'9999-12-31' and amount = 50 and cost = 110 and saup = '01'))"),
                 2);
        QCOMPARE(lower->rowCount(), 0);
        // The upper amount becomes 100 + 50 = 150.00, and the lower grid is cleared after the
        // save.
        QCOMPARE(upper->item(0, ContractPanel::Amount)->text(), QString("150.00"));

        // The customer and site are chosen again so that the panel reloads the two stored lines.
        f.choose("cust_grid", "B001");
        f.choose("hyun_grid", "002");
        panel->showProduct(0);
        // Row 0 is removed twice; each removal asks the same question, and both stored lines are
        // gone.
        for (int i = 0; i < 2; ++i) {
            lower->setCurrentCell(0, 0);
            panel->removeLine();
        }
        QCOMPARE(f.prompter.shown, (QStringList{"삭제하겠습니까?", "삭제하겠습니까?"}));
        QCOMPARE(test::count(f.db(), "r_hyun_order", "grcd = 'B001' and code = '002'"), 0);
        // The product stays listed with its sales only, as one sold without a contract.
        QCOMPARE(upper->rowCount(), 2);
        QCOMPARE(gridRow(upper, 1), (QStringList{"25-24-150", "", "", "", "", "", "", "", "", "",
                                                 "70.00", "7,000", ""}));
        // With no lines left, the contracted total hy17 drops to 0.
        QCOMPARE(f.get("hy17")->text(), QString("0"));
    }

    void newSiteOfAWholePublicCustomer() {
        Fixture f;
        f.choose("cust_grid", "B001");
        // B001 groups its sites as 현장통합, so the order panel is shown but disabled.
        QCOMPARE(f.get<QComboBox>("hy20")->currentText(), QString("현장통합"));
        QVERIFY(f.get<QGroupBox>("order")->isVisibleTo(f.screen.get()));
        QVERIFY(!f.get<QGroupBox>("order")->isEnabled());
        f.click("newbtn");
        QCOMPARE(f.get("hy03")->text(), QString("003"));
        // For this customer New also fills man code 100 and enables a different set of fields.
        QCOMPARE(f.get("hy06")->text(), QString("100"));
        QCOMPARE(enabledFields(f),
                 (QStringList{"hy03", "hy04", "hy12", "hy13", "hy14", "hy15", "hy20"}));
        f.type("hy04", "교량현장");
        f.enter("hy04");
        QCOMPARE(f.focused(), QString("hy12"));
        f.click("savbtn");
        // The site is stored with misu 'G', kawn_sa 'K' and today's date as ilja.
        QCOMPARE(test::count(f.db(), "r_hyunjang",
                             "grcd = 'B001' and code = '003' and misu = 'G' and man_code = '100' "
                             "and kawn_sa = 'K' and ilja = ?",
                             {QDate::currentDate().toString("yyyy-MM-dd")}),
                 1);
    }

    void storedCodeIsRefusedAtTheCode() {
        Fixture f;
        f.choose("cust_grid", "A001");
        f.click("newbtn");
        // "2" pads to 002, which A001 already has, so Enter refuses it, clears the code and keeps
        // the focus there.
        f.type("hy03", "2");
        f.enter("hy03");
        QCOMPARE(f.prompter.last(), QString("이미 코드가 존재합니다."));
        QCOMPARE(f.get("hy03")->text(), QString());
        QCOMPARE(f.focused(), QString("hy03"));
    }

    void duplicateAtSaveClearsOnlyTheCode() {
        Fixture f;
        f.choose("cust_grid", "A001");
        f.click("newbtn");
        // setText skips the Enter check, so the duplicate is caught only at save; the typed name
        // survives, and the stored 002 keeps its name.
        f.get("hy03")->setText("002");
        f.type("hy04", "덮어쓰기");
        f.type("hy06", "001");
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("이미 코드가 존재합니다."));
        QCOMPARE(f.get("hy03")->text(), QString());
        QCOMPARE(f.get("hy04")->text(), QString("덮어쓰기"));
        QCOMPARE(f.screen->mode(), int(SiteScreen::New));
        QCOMPARE(test::count(f.db(), "r_hyunjang",
                             "grcd = 'A001' and code = '002' and name = '파주현장'"),
                 1);
    }

    void editToWholeMovesTheReceipts() {
        Fixture f;
        f.choose("cust_grid", "B001");
        f.choose("hyun_grid", "002");
        QCOMPARE(f.get("hy04")->text(), QString("도로현장"));
        QCOMPARE(f.get<QComboBox>("hy20")->currentText(), QString("현장별"));
        f.click("edtbtn");
        // 수정 asks for the password 6100 before switching to Edit, and the code field stays locked.
        f.password("6100");
        QCOMPARE(f.screen->mode(), int(SiteScreen::Edit));
        QCOMPARE(f.focused(), QString("hy04"));
        QVERIFY(!f.get("hy03")->isEnabled());
        auto* grouping = f.get<QComboBox>("hy20");
        grouping->setFocus();
        // Key_Down moves hy20 from 현장별 to 현장통합, and Enter on it jumps to savbtn.
        QTest::keyClick(grouping, Qt::Key_Down);
        QCOMPARE(grouping->currentText(), QString("현장통합"));
        f.enter("hy20");
        QCOMPARE(f.focused(), QString("savbtn"));
        f.click("savbtn");
        // Saving the whole grouping moves the site's two receipts to the customer's 000 code and
        // marks its sale with misu 'G'.
        QCOMPARE(test::count(f.db(), "r_ipkum", "grcd = 'B001' and code = '000'"), 2);
        QCOMPARE(test::count(f.db(), "r_mast", "grcd = 'B001' and code = '002' and misu = 'G'"), 1);
        QCOMPARE(f.screen->mode(), int(SiteScreen::Browse));
    }

    void wholeGroupingNeedsTheCustomers000() {
        Fixture f;
        f.choose("cust_grid", "A001");
        f.choose("hyun_grid", "001");
        f.click("edtbtn");
        f.password("6100");
        auto* grouping = f.get<QComboBox>("hy20");
        grouping->setFocus();
        QTest::keyClick(grouping, Qt::Key_Down);
        // A001 has no 000 site, so the save is refused with a prompt, the screen stays in Edit,
        // and nothing is stored as 'G'.
        f.click("savbtn");
        QVERIFY(f.prompter.last().startsWith("거래처에 현장통합(000) 코드가 없습니다."));
        QCOMPARE(f.screen->mode(), int(SiteScreen::Edit));
        QCOMPARE(test::count(f.db(), "r_hyunjang", "grcd = 'A001' and misu = 'G'"), 0);
    }

    void deleteWithBooksAsksTwoLinesAndCancelKeepsAll() {
        Fixture f;
        f.choose("cust_grid", "A001");
        f.choose("hyun_grid", "001");
        f.click("delbtn");
        // The answer is queued before the password, so it replies to the question that follows a
        // correct password.
        f.prompter.answers = {false};
        f.password("6100");
        QCOMPARE(f.prompter.last(),
                 QString("판매나 입금된 자료가 존재합니다. \r 모두 삭제하시겠습니까?"));
        QCOMPARE(test::count(f.db(), "r_mast", "grcd = 'A001' and code = '001'"), 1);
        QCOMPARE(test::count(f.db(), "r_hyunjang", "grcd = 'A001' and code = '001'"), 1);
        QCOMPARE(f.screen->mode(), int(SiteScreen::Browse));

        f.click("delbtn");
        // Saying yes deletes the site row, while its tax row is still counted afterwards.
        f.prompter.answers = {true};
        f.password("6100");
        QCOMPARE(test::count(f.db(), "r_hyunjang", "grcd = 'A001' and code = '001'"), 0);
        QCOMPARE(test::count(f.db(), "tax", "grcd = 'A001' and code = '001'"), 1);
        QCOMPARE(codes(f), QStringList{"002"});
    }

    void titleClickResortsAndRowsStillMatch() {
        Fixture f;
        f.choose("cust_grid", "A001");
        QCOMPARE(codes(f), (QStringList{"002", "001"}));
        auto* grid = f.get<QTableWidget>("hyun_grid");
        QHeaderView* header = grid->horizontalHeader();
        // The point falls just inside header section 1, the name column.
        const QPoint name(header->sectionViewportPosition(1) + 5, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
        // A first click on the name header sorts ascending and a second click sorts descending.
        QCOMPARE(codes(f), (QStringList{"001", "002"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
        QCOMPARE(codes(f), (QStringList{"002", "001"}));
        // Clicking the resorted row 1 must show that row's own site, 001 일산현장, in the fields.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(1, 0)).center());
        QCOMPARE(f.get("hy03")->text(), QString("001"));
        QCOMPARE(f.get("hy04")->text(), QString("일산현장"));
    }

    void initialBalanceButtonOpensItsScreen() {
        Fixture f;
        // Button1 opens the screen named TMISU_F.
        QCOMPARE(f.openedBy("Button1"), QString("TMISU_F"));
    }

    // &4.출력 opens the site list printout; 일부출력 asks for the customer, found by Enter, and
    // prints that customer's sites only.
    void siteListOfOneCustomer() {
        Fixture f;
        QCOMPARE(f.openedBy("prnbtn"), QString("Thyunprn_f"));
        ScreenContext context = f.context;
        // The dialog is built on a copy of the fixture's context, outside the screen.
        SiteListDialog dialog(context);
        dialog.show();
        // prn01 stays hidden until 일부출력 (part_prn) is chosen.
        QVERIFY(!dialog.findChild<QLineEdit*>("prn01")->isVisibleTo(&dialog));
        QTest::mouseClick(dialog.findChild<QRadioButton*>("part_prn"), Qt::LeftButton);
        auto* code = dialog.findChild<QLineEdit*>("prn01");
        QVERIFY(code->isVisibleTo(&dialog));
        QTest::keyClicks(code, "B001");
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(dialog.findChild<QLineEdit*>("prn02")->text(), QString("조달청"));
        const QString text = report::documentText(dialog.document());
        QVERIFY(text.contains("도로현장") && text.contains("학교현장"));
        QVERIFY(!text.contains("일산현장") && !text.contains("현장통합"));
    }

    // Limits change only in 수정, behind the supervisor password; empty is none.
    void creditLimitsNeedTheSupervisor() {
        Fixture f;
        f.choose("cust_grid", "A001");
        f.choose("hyun_grid", "001");
        CreditFields* credit = f.screen->creditFields();
        // The limit field stays read-only while browsing.
        QVERIFY(credit->limitEdit()->isReadOnly());
        f.click("edtbtn");
        f.password("6100");
        QVERIFY(!credit->limitEdit()->isReadOnly());
        // The limit is accepted with thousands separators; the non-numeric days value blocks the
        // save and keeps the screen in Edit.
        credit->limitEdit()->setText("3,000,000");
        credit->daysEdit()->setText("삼십");
        f.click("savbtn");
        QCOMPARE(f.screen->mode(), int(SiteScreen::Edit));
        QCOMPARE(test::count(f.db(), "r_hyunjang", "credit_days is not null"), 0);
        credit->daysEdit()->setText("30");
        f.click("savbtn");
        QCOMPARE(f.screen->mode(), int(SiteScreen::Browse));
        QCOMPARE(test::count(f.db(), "r_hyunjang",
                             "grcd = 'A001' and code = '001' and credit_limit = 3000000 and "
                             "credit_days = 30"),
                 1);
        f.choose("hyun_grid", "001");
        QCOMPARE(credit->limitEdit()->text(), QString("3,000,000"));
        f.click("edtbtn");
        f.password("6100");
        // Clearing the limit stores it as null and leaves credit_days at 30.
        credit->limitEdit()->clear();
        f.click("savbtn");
        QCOMPARE(test::count(f.db(), "r_hyunjang",
                             "grcd = 'A001' and code = '001' and credit_limit is null and "
                             "credit_days = 30"),
                 1);
        // A new site starts without limits and cannot be given any before it is stored.
        f.click("newbtn");
        QVERIFY(credit->limitEdit()->isReadOnly());
        QCOMPARE(credit->limitEdit()->text(), QString());
    }

    // Each step leaves only the buttons that can act: 등록 needs a customer, 수정/삭제 a site
    // shown; while the password is asked nothing changes; a row being typed is saved or cancelled.
    void buttonsFollowTheClerksSteps() {
        Fixture f;
        // With no customer chosen, every top-row button is disabled.
        QCOMPARE(enabledButtons(f), QStringList());
        f.choose("cust_grid", "A001");
        QCOMPARE(enabledButtons(f), QStringList{"newbtn"});
        f.choose("hyun_grid", "001");
        QCOMPARE(enabledButtons(f), (QStringList{"newbtn", "edtbtn", "delbtn", "canbtn"}));
        f.click("edtbtn");
        // While the password is being asked, the buttons stay as they were in Browse.
        QCOMPARE(enabledButtons(f), (QStringList{"newbtn", "edtbtn", "delbtn", "canbtn"}));
        f.choose("hyun_grid", "002");  // ignored while the password is asked
        QCOMPARE(f.get("hy03")->text(), QString("001"));
        f.password("6100");
        // Once in Edit, only save and cancel remain enabled.
        QCOMPARE(enabledButtons(f), (QStringList{"savbtn", "canbtn"}));
        f.click("canbtn");
        QCOMPARE(enabledButtons(f), QStringList{"newbtn"});
        f.click("newbtn");
        QCOMPARE(enabledButtons(f), (QStringList{"savbtn", "canbtn"}));
        f.click("canbtn");
        QCOMPARE(enabledButtons(f), QStringList{"newbtn"});
        QCOMPARE(f.screen->mode(), int(SiteScreen::Browse));
    }

    void wrongPasswordStaysInBrowse() {
        Fixture f;
        f.choose("cust_grid", "A001");
        f.choose("hyun_grid", "001");
        f.click("edtbtn");
        // A wrong password shows the error, keeps Browse and leaves the fields disabled.
        f.password("0000");
        QCOMPARE(f.prompter.last(), QString("암호가 틀렸습니다."));
        QCOMPARE(f.screen->mode(), int(SiteScreen::Browse));
        QVERIFY(!f.get("hy04")->isEnabled());
    }
};

// This file uses QTEST_MAIN rather than the GUI-less main, because the screen under test builds
// real widgets.
QTEST_MAIN(TestSiteScreen)
#include "test_site_screen.moc"
