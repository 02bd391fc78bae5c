/*
 * Tests the form-wide key handling that installEntryKeys gives a window, the per-field Enter
 * actions and code fields built on it, the password panel, and the status bar's mode pictures.
 * Each test shows a real window and waits until it is active, because the checks read the
 * application's focus widget. Keys go through QTest to whichever widget holds the focus. The tests
 * then check where the focus went and whether values changed. Messages are read from a
 * ScriptedPrompter instead of dialogs.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/passwords.h"
#include "core/session.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "typing.h"
#include "ui/entry_keys.h"
#include "ui/password_panel.h"
#include "ui/status_bar.h"

using namespace mixdesk;

namespace {

// A form of every kind of input control, in tab order.
struct Form {
    // Seven controls laid out in the order Enter walks them; off is disabled, so every walk must
    // skip it.
    QWidget w;
    QLineEdit* a = new QLineEdit(&w);
    QComboBox* combo = new QComboBox(&w);
    QLineEdit* off = new QLineEdit(&w);
    QSpinBox* spin = new QSpinBox(&w);
    QDateEdit* date = new QDateEdit(&w);
    QCheckBox* check = new QCheckBox(&w);
    QLineEdit* last = new QLineEdit(&w);
    // installEntryKeys is called on the parent once all seven children exist.
    Form() {
        auto* l = new QVBoxLayout(&w);
        for (QWidget* c : std::initializer_list<QWidget*>{a, combo, off, spin, date, check, last})
            l->addWidget(c);
        combo->addItems({"가", "나"});
        off->setEnabled(false);
        spin->setRange(0, 100);
        spin->setValue(50);
        date->setDate(QDate(2026, 3, 1));
        installEntryKeys(&w);
        w.show();
    }
};

// The widget holding keyboard focus in the application, or null if there is none.
QWidget* focused() {
    return QApplication::focusWidget();
}

}  // namespace

class EntryKeysTest : public QObject {
    Q_OBJECT
private slots:
    void enterWalksTheFormSkippingDisabled() {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.a->setFocus();
        // Five Returns from a: the disabled off is skipped between combo and spin.
        const std::vector<QWidget*> order = {f.combo, f.spin, f.date, f.check, f.last};
        for (QWidget* expected : order) {
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(focused(), expected);
        }
        // Return on the spin box moves on without changing its value.
        QCOMPARE(f.spin->value(), 50);
    }

    void pageKeysStepBackAndForthWithoutChangingValues() {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.date->setFocus();
        // PageUp steps back one field and PageDown forward one, skipping off the same way Enter
        // does.
        QTest::keyClick(f.date, Qt::Key_PageUp);
        QCOMPARE(focused(), f.spin);
        QTest::keyClick(f.spin, Qt::Key_PageUp);
        QCOMPARE(focused(), f.combo);
        QTest::keyClick(f.combo, Qt::Key_PageDown);
        QCOMPARE(focused(), f.spin);
        // The Page keys only move the focus; the spin box, date and combo keep their values.
        QCOMPARE(f.spin->value(), 50);
        QCOMPARE(f.date->date(), QDate(2026, 3, 1));
        QCOMPARE(f.combo->currentIndex(), 0);
    }

    void fieldActionRunsFirstAndMayKeepTheFocus() {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        QStringList seen;
        // The action runs on Return before any move: Stay keeps the focus on a, and MoveOn goes to
        // the next field.
        setEnterAction(f.a, [&]() {
            seen << f.a->text();
            return f.a->text() == "멈춤" ? EnterOutcome::Stay : EnterOutcome::MoveOn;
        });
        f.a->setFocus();
        f.a->setText("멈춤");
        QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(focused(), f.a);
        f.a->setText("진행");
        QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(focused(), f.combo);
        // Both Returns reached the action, including the one that stayed.
        QCOMPARE(seen, (QStringList{"멈춤", "진행"}));
        // A named next field: the action moves the focus itself and stays.
        setEnterAction(f.a, [&]() {
            f.last->setFocus();
            return EnterOutcome::Stay;
        });
        f.a->setFocus();
        QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(focused(), f.last);
    }

    // A field reached by Enter, by Page Down or by the previous field's own action holds its
    // text selected, so typing replaces it; a masked time takes the digits from its start.
    // A click keeps the cursor where it went.
    void typingReplacesAFieldReachedByKeys_data() {
        // mask is the input mask, empty for none; shown is the starting text; how is the way the
        // field is reached; result is the text after typing.
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("result");
        QTest::newRow("Enter") << ""
                               << "18.00"
                               << "enter"
                               << "20";
        QTest::newRow("named next field") << ""
                                          << "18.00"
                                          << "action"
                                          << "20";
        QTest::newRow("Page Down") << ""
                                   << "18.00"
                                   << "page"
                                   << "20";
        // With mask 90:00;_, the typed 0830 fills the digit places from the start, giving 08:30
        // whatever time was shown.
        QTest::newRow("masked time") << "90:00;_"
                                     << "00:00"
                                     << "action"
                                     << "08:30";
        QTest::newRow("masked time by Enter") << "90:00;_"
                                              << "12:00"
                                              << "enter"
                                              << "08:30";
        // The click lands to the right of the text, so 20 is appended: 18.00 then 20 gives
        // 18.0020.
        QTest::newRow("click") << ""
                               << "18.00"
                               << "click"
                               << "18.0020";
    }
    // Builds its own two-field window, so from before the focus has exactly one field to go to.
    void typingReplacesAFieldReachedByKeys() {
        QFETCH(QString, mask);
        QFETCH(QString, shown);
        QFETCH(QString, how);
        QFETCH(QString, result);
        QWidget w;
        auto* before = new QLineEdit(&w);
        auto* field = new QLineEdit(&w);
        auto* l = new QVBoxLayout(&w);
        l->addWidget(before);
        l->addWidget(field);
        if (!mask.isEmpty()) field->setInputMask(mask);
        field->setText(shown);
        installEntryKeys(&w);
        // For action, before's own Enter action moves the focus into field and returns Stay.
        if (how == "action")
            setEnterAction(before, [field]() {
                field->setFocus();
                return EnterOutcome::Stay;
            });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        before->setFocus();
        if (how == "page")
            QTest::keyClick(before, Qt::Key_PageDown);
        else if (how == "click")
            QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center() + QPoint(40, 0));
        else
            QTest::keyClick(before, Qt::Key_Return);
        QCOMPARE(focused(), field);
        // Masked fields get four digits, the others two.
        QTest::keyClicks(field, mask.isEmpty() ? "20" : "0830");
        QCOMPARE(field->text(), result);
    }

    void letterCodeField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("text");
        // movedOn says whether the focus reached combo, the field after a.
        QTest::addColumn<bool>("movedOn");
        QTest::newRow("lower case becomes upper") << "ab" << true << QStringList() << "AB" << true;
        // A digit is refused as it is typed, so no Return is sent: the message shows once and the
        // field is cleared.
        QTest::newRow("digit refused and cleared")
            << "A1" << false << QStringList{"영문으로 입력하시오"} << "" << false;
        QTest::newRow("korean refused")
            << "가" << false << QStringList{"영문으로 입력하시오"} << "" << false;
        // Return on an empty code field asks for a code and keeps the focus.
        QTest::newRow("empty enter")
            << "" << true << QStringList{"코드를 입력하시오"} << "" << false;
    }
    void letterCodeField() {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QStringList, messages);
        QFETCH(QString, text);
        QFETCH(bool, movedOn);
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        test::ScriptedPrompter prompter;
        CodeField letters;
        letters.chars = CodeField::Chars::Letters;
        // installCodeField takes over a's typing and Enter, showing its refusals through the
        // prompter.
        installCodeField(f.a, prompter, letters);
        f.a->setFocus();
        test::typeText(f.a, typed);
        if (enter) QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(prompter.shown, messages);
        QCOMPARE(f.a->text(), text);
        QCOMPARE(focused() == f.combo, movedOn);
    }

    void oneLetterFieldMovesOnAtOnce() {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        test::ScriptedPrompter prompter;
        QString proposed;
        CodeField one;
        one.chars = CodeField::Chars::Letters;
        // advanceOnLetter runs then as soon as one letter is typed, without waiting for Return.
        one.advanceOnLetter = true;
        one.then = [&]() {
            // then sees the letter already in the field: B gives B001.
            proposed = f.a->text() + "001";
            return EnterOutcome::MoveOn;
        };
        installCodeField(f.a, prompter, one);
        f.a->setFocus();
        QTest::keyClick(f.a, Qt::Key_B);
        QCOMPARE(f.a->text(), QString("B"));
        QCOMPARE(proposed, QString("B001"));
        QCOMPARE(focused(), f.combo);
    }

    void digitCodeFieldAsksIfTaken() {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        test::ScriptedPrompter prompter;
        QStringList asked;
        CodeField digits;
        // width 3 pads a shorter code with zeros, and taken is asked about the padded code.
        digits.width = 3;
        digits.taken = [&](const QString& c) {
            asked << c;
            return c == "012";
        };
        installCodeField(f.a, prompter, digits);
        f.a->setFocus();
        QTest::keyClicks(f.a, "12");
        // 12 pads to 012, which taken reports as in use: the message shows, the field is cleared
        // and the focus stays.
        QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(prompter.shown, QStringList{"이미 코드가 존재합니다."});
        QVERIFY(f.a->text().isEmpty());
        QCOMPARE(focused(), f.a);
        // Typed into the cleared field, so 1234 is the whole text.
        QTest::keyClicks(f.a, "1234");
        QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(f.a->text(), QString("234"));  // the last three digits, as zero_pad keeps them
        QCOMPARE(asked, (QStringList{"012", "234"}));
        QCOMPARE(focused(), f.combo);
    }

    void passwordPanelChecksTheStoredHash_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("granted");
        // Each row names the youngup code to check, what is typed and whether access is granted.
        QTest::newRow("610 right") << "610"
                                   << "6100" << true;
        QTest::newRow("610 wrong") << "610"
                                   << "1110" << false;
        QTest::newRow("111 right") << "111"
                                   << "1110" << true;
        // A password is bound to its own code: 6100 matches only 610's hash.
        QTest::newRow("111 with the 610 password") << "111"
                                                   << "6100" << false;
        QTest::newRow("empty text") << "610"
                                    << "" << false;
        // A code with no row refuses even an empty entry.
        QTest::newRow("missing row") << "999"
                                     << "" << false;
        // <hash> is replaced by the stored hash of 6100; typing it is refused, so the panel hashes
        // what is typed before comparing.
        QTest::newRow("the hash itself") << "610"
                                         << "<hash>" << false;
    }
    void passwordPanelChecksTheStoredHash() {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(bool, granted);
        test::TestDatabase t;
        // Only hashes go into pass, for codes 610 and 111.
        const QString hash610 = passwords::hash("6100");
        t.db().insert("youngup", {{"code", "610"}, {"man", "관리"}, {"pass", hash610}});
        t.db().insert("youngup",
                      {{"code", "111"}, {"man", "결재"}, {"pass", passwords::hash("1110")}});
        test::ScriptedPrompter prompter;
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* panel = new PasswordPanel(t.db(), prompter, &w, code);
        layout->addWidget(panel);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        int grants = 0, refusals = 0;
        // request shows the panel, and each row expects exactly one of the two callbacks to run
        // when Return ends the entry.
        panel->request([&]() { ++grants; }, [&]() { ++refusals; });
        QVERIFY(panel->isVisible());
        QVERIFY(panel->edit()->hasFocus());
        QCOMPARE(panel->edit()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(panel->edit(), typed == "<hash>" ? hash610 : typed);
        QTest::keyClick(panel->edit(), Qt::Key_Return);
        QCOMPARE(grants, granted ? 1 : 0);
        QCOMPARE(refusals, granted ? 0 : 1);
        QCOMPARE(prompter.shown, granted ? QStringList() : QStringList{"암호가 틀렸습니다."});
        // Either way the panel hides and clears its text, so a typed password does not stay in the
        // edit.
        QVERIFY(!panel->isVisible());
        QVERIFY(panel->edit()->text().isEmpty());
    }

    void passwordPanelEscapeSaysNothing() {
        test::TestDatabase t;
        test::ScriptedPrompter prompter;
        QWidget w;
        auto* panel = new PasswordPanel(t.db(), prompter, &w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        bool grantedCalled = false;
        panel->request([&]() { grantedCalled = true; });
        QTest::keyClicks(panel->edit(), "6100");
        // Escape ends the request with no grant, no refusal message, and the panel hidden.
        QTest::keyClick(panel->edit(), Qt::Key_Escape);
        QVERIFY(!grantedCalled);
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(!panel->isVisible());
    }

    void statusBarPictures() {
        Session session;
        QTemporaryDir dir;
        // Built in: the picture twice side by side.
        EntryStatusBar builtIn(session);
        // The built-in picture for mode 2, asked for with no picture folder.
        const QPixmap one = EntryStatusBar::modePicture(2, {});
        QVERIFY(!one.isNull());
        builtIn.showMode(2);
        QCOMPARE(builtIn.pictureMode(), 2);
        QVERIFY(builtIn.panelText(2).isEmpty());
        auto* panel = builtIn.findChild<QLabel*>("panel3");
        // Mode 2 shows its picture twice side by side in panel3, so the label is twice the
        // picture's width, and the panel text stays empty.
        QCOMPARE(panel->pixmap().width(), one.width() * 2);
        // Mode 0 shows text instead of a picture, so pictureMode reads 0.
        builtIn.showMode(0);
        QCOMPARE(builtIn.panelText(2), QString("조회및 등록"));
        QCOMPARE(builtIn.pictureMode(), 0);

        // The picture folder overrides the built-in picture.
        QImage own(7, 5, QImage::Format_RGB32);
        own.fill(Qt::red);
        QVERIFY(own.save(dir.filePath("등록.bmp")));
        EntryStatusBar overridden(session, dir.path());
        overridden.showMode(1);
        const QPixmap shown = overridden.findChild<QLabel*>("panel3")->pixmap();
        // Two copies side by side make 14 by 5; pixel (10, 2) lies in the second copy, so both
        // copies come from the file.
        QCOMPARE(shown.size(), QSize(14, 5));
        QCOMPARE(shown.toImage().pixelColor(10, 2), QColor(Qt::red));
        QVERIFY(!EntryStatusBar::modePicture(2, dir.path()).isNull());  // edit: built in
    }
};

QTEST_MAIN(EntryKeysTest)
#include "test_entry_keys.moc"
