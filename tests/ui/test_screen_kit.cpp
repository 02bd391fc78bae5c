#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/database.h"
#include "support/scripted_prompter.h"
#include "typing.h"
#include "ui/entry_modes.h"
#include "ui/guarded.h"
#include "ui/number_input.h"

using namespace mixdesk;

namespace {

// Two number fields and a plain one after them, in tab order.
struct NumberForm {
    test::ScriptedPrompter prompter;
    QWidget w;
    QLineEdit* m3 = new QLineEdit(&w);
    QLineEdit* kum = new QLineEdit(&w);
    QLineEdit* memo = new QLineEdit(&w);
    int actions = 0;
    NumberField quantity{m3, prompter, {"수  량", 2, false}, "#,##0.00", [this] {
                             ++actions;
                             return EnterOutcome::MoveOn;
                         }};
    NumberField amount{kum, prompter, {"금  액", 0, true}, "#,##0"};
    NumberForm() {
        auto* l = new QVBoxLayout(&w);
        for (QWidget* c : {m3, kum, memo}) l->addWidget(c);
        w.show();
    }
};

}  // namespace

// What hand-built screens take from the kit: typed number fields, the mode controller and the
// database-error boundary.
class ScreenKitTest : public QObject {
    Q_OBJECT
private slots:
    // A text that is no number is refused on Enter and at save, with the field named; the
    // text stays for the clerk to correct and is never read as 0.
    void numberFieldRefuses_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unit letter") << "12t"
                                     << "수량을 숫자로 입력하시오.";
        QTest::newRow("comma for a point") << "2,5"
                                           << "수량을 숫자로 입력하시오.";
        QTest::newRow("below zero") << "-1"
                                    << "수량을 0 이상으로 입력하시오.";
        QTest::newRow("three decimals") << "1.125"
                                        << "수량을 소수 2자리까지 입력하시오.";
    }
    void numberFieldRefuses() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        NumberForm f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.m3->setFocus();
        test::typeText(f.m3, typed);
        QTest::keyClick(f.m3, Qt::Key_Return);
        QCOMPARE(f.prompter.shown, QStringList{refusal});
        QCOMPARE(QApplication::focusWidget(), f.m3);
        QCOMPARE(f.m3->text(), typed);
        QCOMPARE(f.actions, 0);
        QVERIFY(!f.quantity.peek());
        QCOMPARE(f.prompter.shown.size(), 1);

        f.memo->setFocus();
        QVERIFY(!numbersValid({&f.amount, &f.quantity}));
        QCOMPARE(f.prompter.shown, (QStringList{refusal, refusal}));
        QCOMPARE(QApplication::focusWidget(), f.m3);
        QCOMPARE(f.m3->text(), typed);
    }

    // A good number runs the field's own action and moves on; it reads exactly and shows in
    // the field's format.
    void numberFieldReadsAndShows() {
        NumberForm f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.m3->setFocus();
        test::typeText(f.m3, "1,234.25");
        QTest::keyClick(f.m3, Qt::Key_Return);
        QCOMPARE(f.actions, 1);
        QCOMPARE(QApplication::focusWidget(), f.kum);
        QCOMPARE(f.quantity.value()->toString(), QString("1234.25"));
        f.kum->setText("-5,000");
        QCOMPARE(f.amount.value()->roundHalfEven(), -5000);
        QVERIFY(numbersValid({&f.quantity, &f.amount}));
        QVERIFY(f.prompter.shown.isEmpty());
        f.amount.show(money::Exact(1234567));
        QCOMPARE(f.kum->text(), QString("1,234,567"));
        f.quantity.show(*money::Exact::parse("0.5"));
        QCOMPARE(f.m3->text(), QString("0.50"));
        f.kum->clear();
        QCOMPARE(f.amount.value()->roundHalfEven(), 0);  // an empty amount is none
    }

    // Which field takes typing in which mode, and which button works when.
    void modesLockFieldsAndButtons_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("open");  // fields that take typing: p plain, k key, n numbered
        QTest::addColumn<QString>("buttons");  // n 등록, s 저장
        QTest::newRow("browse") << EntryModes::Browse << ""
                                << "n";
        QTest::newRow("new") << EntryModes::New << "pk"
                             << "s";
        QTest::newRow("edit") << EntryModes::Edit << "pn"
                              << "s";
    }
    void modesLockFieldsAndButtons() {
        QFETCH(int, mode);
        QFETCH(QString, open);
        QFETCH(QString, buttons);
        QWidget w;
        auto* plain = new QLineEdit(&w);
        auto* key = new QLineEdit(&w);
        auto* numbered = new QLineEdit(&w);
        auto* shown = new QLineEdit(&w);
        auto* newbtn = new QPushButton(&w);
        auto* savbtn = new QPushButton(&w);
        EntryModes modes;
        modes.addField(plain);
        modes.addField(key, EntryModes::Lock::InEdit);
        modes.addField(numbered, EntryModes::Lock::InNew);
        modes.addField(shown, EntryModes::Lock::Always);
        modes.addButton(newbtn, [](int m) { return m == EntryModes::Browse; });
        modes.addButton(savbtn, [](int m) { return m != EntryModes::Browse; });
        if (mode != EntryModes::Browse) QVERIFY(modes.begin(mode));
        QCOMPARE(modes.mode(), mode);
        QCOMPARE(plain->isEnabled(), open.contains('p'));
        QCOMPARE(key->isEnabled(), open.contains('k'));
        QCOMPARE(numbered->isEnabled(), open.contains('n'));
        QVERIFY(!shown->isEnabled());
        QCOMPARE(newbtn->isEnabled(), buttons.contains('n'));
        QCOMPARE(savbtn->isEnabled(), buttons.contains('s'));
        w.show();
        QCOMPARE(modes.firstOpenField(),
                 open.isEmpty() ? nullptr : static_cast<QWidget*>(open[0] == 'p' ? plain : key));
    }

    // 등록 and 수정 start only from 조회; ending clears the row and locks it again.
    void modesGuardAndClear() {
        QWidget w;
        auto* code = new QLineEdit(&w);
        auto* choice = new QComboBox(&w);
        choice->addItems({"영수", "청구"});
        bool selected = false;
        auto* edtbtn = new QPushButton(&w);
        EntryModes modes;
        modes.addField(code, EntryModes::Lock::InEdit);
        modes.addField(choice);
        modes.addButton(edtbtn, [&](int m) { return m == EntryModes::Browse && selected; });
        QVERIFY(!edtbtn->isEnabled());
        selected = true;
        modes.refresh();
        QVERIFY(edtbtn->isEnabled());
        QVERIFY(modes.begin(EntryModes::New));
        code->setText("A001");
        choice->setCurrentIndex(1);
        QVERIFY(!modes.begin(EntryModes::Edit));
        QCOMPARE(modes.mode(), EntryModes::New);
        QCOMPARE(code->text(), QString("A001"));
        modes.end();
        QVERIFY(modes.browsing());
        QCOMPARE(code->text(), QString());
        QCOMPARE(choice->currentIndex(), 0);
        QVERIFY(!code->isEnabled());
    }

    // A database error reaches the clerk as the database's message; the action reports that
    // it did not run through.
    void guardedShowsTheError() {
        test::ScriptedPrompter prompter;
        QVERIFY(guarded(prompter, [] {}));
        QVERIFY(prompter.shown.isEmpty());
        const DbError e("insert into tax", "UNIQUE constraint failed: tax.kawn");
        QVERIFY(!guarded(prompter, [&] { throw e; }));
        QCOMPARE(prompter.shown, QStringList{e.userMessage()});
        QVERIFY(prompter.last().contains("UNIQUE constraint failed"));
        QVERIFY(!guarded(prompter, [] { throw std::runtime_error("디스크가 가득 찼습니다"); }));
        QCOMPARE(prompter.last(), QString("디스크가 가득 찼습니다"));
    }
};

QTEST_MAIN(ScreenKitTest)
#include "test_screen_kit.moc"
