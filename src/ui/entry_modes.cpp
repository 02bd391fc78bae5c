/*
 * Keeps an entry screen's fields and buttons in step with its mode. Each field registered here is
 * enabled from its lock and the current mode, and each button from its predicate. setMode(),
 * begin() and refresh() reapply both lists, and end() empties the fields before it returns to
 * browse.
 */
#include "ui/entry_modes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace mixdesk {

void EntryModes::addField(QWidget* field, Lock lock) {
    fields_.emplace_back(field, lock);
    field->setEnabled(open(lock));
}

void EntryModes::addButton(QPushButton* button, std::function<bool(int mode)> on) {
    button->setEnabled(on(mode_));
    buttons_.emplace_back(button, std::move(on));
}

// None opens in both 등록 and 수정, InEdit only in 등록, InNew only in 수정, and Always never opens.
bool EntryModes::open(Lock lock) const {
    switch (lock) {
        case Lock::None:
            return mode_ != Browse;
        case Lock::InEdit:
            return mode_ == New;
        case Lock::InNew:
            return mode_ == Edit;
        case Lock::Always:
            return false;
    }
    return false;
}

bool EntryModes::begin(int mode) {
    // A second begin while typing is refused, and so is Browse as a target, so only end() or
    // setMode() lead back to 조회.
    if (mode_ != Browse || mode == Browse) return false;
    setMode(mode);
    return true;
}

void EntryModes::end() {
    clear();
    setMode(Browse);
}

void EntryModes::setMode(int mode) {
    mode_ = mode;
    refresh();
}

void EntryModes::refresh() {
    for (const auto& [b, on] : buttons_) b->setEnabled(on(mode_));
    for (const auto& [w, lock] : fields_) w->setEnabled(open(lock));
}

void EntryModes::clear() {
    for (const auto& [w, lock] : fields_) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->isEditable() ? c->setEditText(QString()) : c->setCurrentIndex(0);
    }
}

QWidget* EntryModes::firstOpenField() const {
    for (const auto& [w, lock] : fields_)
        if (w->isEnabled() && !w->isHidden()) return w;
    return nullptr;
}

}  // namespace mixdesk
