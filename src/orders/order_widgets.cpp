#include "orders/order_widgets.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "core/database.h"
#include "ui/prompter.h"

namespace mixdesk::order_widgets {

bool guarded(Prompter& prompter, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const DbError& e) {
        prompter.error(e.userMessage());
        return false;
    }
}

QTableWidget* makeGrid(const char* name, const QStringList& titles) {
    auto* g = new QTableWidget(0, int(titles.size()));
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

void setCell(QTableWidget* grid, int row, int column, const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}

QDateEdit* makeDateEdit(const char* name) {
    auto* d = new QDateEdit(QDate::currentDate());
    d->setObjectName(name);
    d->setDisplayFormat("yyyy-MM-dd");
    d->setCalendarPopup(true);
    return d;
}

double parseNumber(const QString& text) {
    QString t = text.trimmed();
    t.remove(',');
    return t.toDouble();
}

QLabel* makeTotal(const char* name) {
    auto* l = new QLabel("0.00");
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

}  // namespace mixdesk::order_widgets
