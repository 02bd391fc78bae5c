#pragma once

// A screen of the customer family opened on the small plant of test_customer_fixture.h, with
// the supervisor password "6100" stored for row '610'.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/passwords.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "test_customer_fixture.h"
#include "ui/screen_registry.h"

namespace mixdesk::test {

template <class Screen>
struct CustomerScreenFixture {
    TestDatabase t;
    QTemporaryDir dir;
    Settings settings{dir.filePath("mixdesk.ini")};
    Session session;
    ScriptedPrompter prompter;
    ScreenContext context{session, t.db(), prompter, settings};
    std::unique_ptr<Screen> screen;

    CustomerScreenFixture() {
        session.cur_saup = "01";
        session.cur_saup_name = "시험공장";
        session.login_user = "김영업";
        seedPlant(t.db());
        t.db().insert("youngup", {{"saup", "01"},
                                  {"code", "610"},
                                  {"man", "관리자"},
                                  {"pass", passwords::hash("6100")}});
        screen = std::make_unique<Screen>(context);
        screen->show();
        if (!QTest::qWaitForWindowActive(screen.get())) qFatal("screen did not open");
    }
    Database& db() { return t.db(); }
    template <class W = QLineEdit>
    W* get(const char* name) {
        W* w = screen->template findChild<W*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void type(const char* name, const QString& text) {
        get(name)->setFocus();
        get(name)->selectAll();
        // Hangul has no key of its own for QTest: it arrives as the input method would leave it.
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(get(name), text);
        else
            get(name)->insert(text);
    }
    void enter(const char* name) { QTest::keyClick(get<QWidget>(name), Qt::Key_Return); }
    void password(const QString& text) {
        QLineEdit* e = get("pass_edit");
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    QString focused() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    // Clicks the list row whose first column shows `code`.
    void choose(const char* grid, const QString& code) {
        auto* list = get<QAbstractItemView>(grid);
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            const QModelIndex i = list->model()->index(r, 0);
            if (i.data().toString() == code) {
                list->setCurrentIndex(i);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(i).center());
                return;
            }
        }
        qFatal("no row %s", qPrintable(code));
    }
};

}  // namespace mixdesk::test
