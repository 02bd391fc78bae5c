#pragma once

// A screen of the customer family opened on the small plant of test_customer_fixture.h, with
// the supervisor password "6100" stored for row '610'.

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>

#include "core/passwords.h"
#include "screen_fixture.h"
#include "test_customer_fixture.h"

namespace mixdesk::test {

template <class Screen>
struct CustomerScreenFixture : ScreenFixture<Screen> {
    CustomerScreenFixture() {
        seedPlant(this->db());
        this->db().insert("youngup", {{"saup", "01"},
                                      {"code", "610"},
                                      {"man", "관리자"},
                                      {"pass", passwords::hash("6100")}});
        this->open();
    }
    void password(const QString& text) {
        QLineEdit* e = this->get("pass_edit");
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Clicks the list row whose first column shows `code`.
    void choose(const char* grid, const QString& code) {
        auto* list = this->template get<QAbstractItemView>(grid);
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
    // The object name of the modal screen the button opens (closed again at once).
    QString openedBy(const char* button) {
        QString opened;
        QTimer::singleShot(0, [&opened]() {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->objectName();
                w->close();
            }
        });
        this->click(button);
        return opened;
    }
};

}  // namespace mixdesk::test
