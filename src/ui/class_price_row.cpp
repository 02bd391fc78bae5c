/*
 * Builds a frame whose grid is rebuilt each time the class list changes. Row 0 holds the class
 * captions and row 1 one price field per class. Each field's Enter action passes focus along the
 * row. price() parses a field's text into whole won.
 */
#include "ui/class_price_row.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/entry_keys.h"

namespace mixdesk {

ClassPriceRow::ClassPriceRow(const QString& classCaption, const QString& priceCaption,
                             QWidget* parent)
    : QFrame(parent), classCaption_(classCaption), priceCaption_(priceCaption) {
    setFrameShape(QFrame::StyledPanel);
    // The layout starts empty; setClasses fills it.
    new QGridLayout(this);
}

void ClassPriceRow::setClasses(const QStringList& classes, QWidget* after) {
    auto* g = static_cast<QGridLayout*>(layout());
    // Every item is taken out and its widget deleted, so the old captions and fields are destroyed
    // before new ones are built. The stored field pointers are therefore cleared below.
    while (QLayoutItem* item = g->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    fields_.clear();
    classes_ = classes;
    g->addWidget(new QLabel(classCaption_), 0, 0);
    g->addWidget(new QLabel(priceCaption_), 1, 0);
    for (int i = 0; i < classes.size(); ++i) {
        auto* head = new QLabel(classes[i]);
        head->setAlignment(Qt::AlignCenter);
        g->addWidget(head, 0, i + 1);
        auto* e = new QLineEdit;
        e->setObjectName(QString("price_%1").arg(i));
        e->setAlignment(Qt::AlignRight);
        g->addWidget(e, 1, i + 1);
        fields_.push_back(e);
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        QWidget* next = i + 1 < fields_.size() ? fields_[i + 1] : after;
        // The action returns Stay so the entry filter does not move focus a second time. With
        // `after` null, the last field keeps focus.
        setEnterAction(fields_[i], [next] {
            if (next) next->setFocus();
            return EnterOutcome::Stay;
        });
    }
}

// Commas are dropped and the text trimmed, so "12,000" gives 12000 with ok true. Empty text gives
// none with ok true, and "abc" gives none with ok false. An index out of range throws from at().
std::optional<qint64> ClassPriceRow::price(int i, bool* ok) const {
    const QString text = fields_.at(size_t(i))->text().remove(',').trimmed();
    *ok = true;
    if (text.isEmpty()) return std::nullopt;
    const qint64 v = text.toLongLong(ok);
    if (!*ok) return std::nullopt;
    return v;
}

}  // namespace mixdesk
