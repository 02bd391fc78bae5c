#pragma once

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace mixdesk::test {

// What a clerk sees of a day sheet as it opens: the titles of the day list's columns, whether
// the last one is cut off at the right, the detail labels used twice, the window.
struct DaySheetLook {
    QStringList columns;
    bool cutOff = false;
    QStringList repeatedLabels;
    QString title;
    int width = 0;
};

inline DaySheetLook lookOf(QWidget* screen) {
    QApplication::processEvents();
    DaySheetLook look;
    auto* list = screen->findChild<QTableView*>("gridhord");
    int right = 0;
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        if (list->isColumnHidden(c)) continue;
        look.columns << list->model()->headerData(c, Qt::Horizontal).toString();
        right = std::max(right, list->columnViewportPosition(c) + list->columnWidth(c));
    }
    look.cutOff = right > list->viewport()->width() || list->horizontalScrollBar()->maximum() > 0;
    QStringList seen;
    for (QLabel* l : screen->findChild<QWidget*>("detail_panel")->findChildren<QLabel*>()) {
        if (seen.contains(l->text()) && !look.repeatedLabels.contains(l->text()))
            look.repeatedLabels << l->text();
        seen << l->text();
    }
    look.title = screen->windowTitle();
    look.width = screen->frameGeometry().width();
    return look;
}

}  // namespace mixdesk::test
