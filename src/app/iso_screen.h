#pragma once

#include <QDialog>
#include <vector>

#include "core/iso.h"
#include "ui/screen_registry.h"

class QLineEdit;
class QTableWidget;
class QToolButton;

namespace mixdesk {

// The ISO form number screen TISO_F: three fields and a grid over all rows of iso, with a record
// navigator (first, prior, next, last, insert, delete, edit, post, cancel, refresh). Typing in a
// field starts editing the current row; moving to another row posts pending changes first.
class IsoScreen : public QDialog {
    Q_OBJECT
public:
    explicit IsoScreen(ScreenContext& ctx);

    // Navigator buttons by their names: nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete,
    // nbEdit, nbPost, nbCancel, nbRefresh.
    QToolButton* navigatorButton(const QString& name) const;

private:
    enum class State { Browse, Edit, Insert };
    void reload(const QString& selectCode = {});
    void display(int row);
    void moveTo(int row);
    bool post();
    void cancel();
    void insertRow();
    void deleteRow();
    void edited();

    IsoRepository repo_;
    Prompter& prompter_;
    std::vector<IsoRow> rows_;
    int current_ = -1;
    State state_ = State::Browse;
    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* num_;
    QTableWidget* grid_;
    QWidget* navigator_;
};

}  // namespace mixdesk
