/*
 * Opens one screen of type Screen on its own test database, with a settings file in a temporary
 * directory, a session set to business "01" and a scripted prompter. Members are built in
 * declaration order, and context refers to the four members above it. A test constructs the
 * fixture, calls open, then uses the helpers, which find controls by object name and query the
 * database.
 */
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/session.h"
#include "core/settings.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "ui/screen_registry.h"

namespace mixdesk::test {

// One screen of the product and vehicle families, opened on a fresh database.
template <class Screen>
struct ScreenFixture {
    TestDatabase t;
    QTemporaryDir dir;
    // The settings file lives in the temporary directory, so it goes away with the fixture.
    Settings settings{dir.filePath("mixdesk.ini")};
    Session session;
    ScriptedPrompter prompter;
    ScreenContext context{session, t.db(), prompter, settings};
    std::unique_ptr<Screen> screen;

    // These session values are set before open, so the screen sees them when it is constructed.
    ScreenFixture() {
        session.cur_saup = "01";
        session.cur_saup_name = "한빛레미콘";
        session.login_user = "김영업";
    }
    Database& db() { return t.db(); }
    void open() {
        screen = std::make_unique<Screen>(context);
        screen->show();
        // Waits until the window is active so that key clicks reach it; on failure QVERIFY only
        // returns from open.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    }
    template <class W = QLineEdit>
    W* get(const char* name) {
        W* w = screen->template findChild<W*>(name);
        // A missing control aborts the whole test run, not only the current test.
        if (!w) qFatal("no control %s", name);
        return w;
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // Typed key by key; Korean text (which QTest cannot type) goes in as the input method would.
    void keys(const char* name, const QString& text) {
        QLineEdit* e = get(name);
        e->setFocus();
        // A single non-ASCII character makes the whole text go in through insert instead of key
        // clicks.
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(e, text);
        else
            e->insert(text);
    }
    // Replaces the field's text by typing.
    void type(const char* name, const QString& text) {
        get(name)->setFocus();
        get(name)->selectAll();
        // selectAll first, so the typed text replaces what was there.
        keys(name, text);
    }
    void enter(const char* name) { QTest::keyClick(get<QWidget>(name), Qt::Key_Return); }
    QString focused() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    void selectRow(const char* grid, int row) {
        QTableView* list = get<QTableView>(grid);
        int column = 0;
        while (list->isColumnHidden(column)) ++column;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, column)).center());
    }
    QStringList column(const char* grid, int col) {
        QTableView* list = get<QTableView>(grid);
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out << list->model()->index(r, col).data().toString();
        return out;
    }
    QString stored(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toString();
    }
};

}  // namespace mixdesk::test
