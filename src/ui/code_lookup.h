#pragma once

#include <QDialog>
#include <QRect>
#include <functional>

#include "core/lookup.h"

class QLineEdit;
class QTableView;

namespace mixdesk {

class Database;
class Prompter;
class LookupRowsModel;

// The popup list of the code lookup. Enter or a click on a cell accepts the current row; Esc
// closes without accepting; a click on a column title re-sorts where the kind allows it.
class TP_Formf : public QDialog {
    Q_OBJECT
public:
    // Database errors of a re-sort are shown through the prompter.
    TP_Formf(LookupService& service, Prompter& prompter, QWidget* parent = nullptr);
    ~TP_Formf() override;

    // Shows the outcome's list (does not execute the dialog).
    void present(const LookupRequest& request, LookupOutcome outcome);
    // The accepted row after exec() returned Accepted.
    const LookupResult& chosen() const { return result_; }
    QTableView* grid() const { return grid_; }
    const LookupRows& rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void acceptRow(int row);
    void resortBy(int column);

    LookupService& service_;
    Prompter& prompter_;
    QTableView* grid_;
    LookupRowsModel* model_;
    LookupRequest request_;
    std::vector<LookupColumn> columns_;
    LookupResult result_;
};

// Where the popup appears, relative to the parent's window: the plant's screens all use
// top 146, left 500, width 254, height 356.
inline QRect defaultLookupRect() {
    return QRect(500, 146, 254, 356);
}

// The shared lookup: a single hit answers at once; otherwise the popup is shown modally. Esc
// answers found = false with the typed text as code. A database error is shown through the
// prompter and answers found = false.
LookupResult code_find(Database& db, Prompter& prompter, const LookupRequest& request,
                       QWidget* parent = nullptr, QRect rect = defaultLookupRect());

// Writes a result into a code field and its name field: the code always, the name only when
// a row was chosen (Esc leaves the name as the previous lookup left it).
void applyLookup(const LookupResult& result, QLineEdit* codeField, QLineEdit* nameField);

// Wires the usual lookup field: Enter runs code_find with the field's text (prepare() may add
// the customer or site), fills code and name, calls done() and moves to the next control
// unless done() returns false.
struct LookupField {
    int kind = lookup_kind::Customer;
    std::function<void(LookupRequest&)> prepare;
    std::function<bool(const LookupResult&)> done;
};
void installLookupField(QLineEdit* codeField, QLineEdit* nameField, Database& db,
                        Prompter& prompter, LookupField options);

}  // namespace mixdesk
