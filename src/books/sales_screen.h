#pragma once

#include <optional>

#include "books/sales_service.h"
#include "ui/entry_screen.h"
#include "ui/screen_registry.h"

class QLabel;
class QTabWidget;

namespace mixdesk {

class DaySheet;

// The day sheet of one sales book (`Tmast_f`, "판매 관리"): the rows of a date, hand rows,
// changes and deletions after a reason and the supervisor password, the day approval, the
// history of changes and the daily sales report. The book is the session's book_kind when the
// screen opens. Every rule is the service's; the screen shows its answers.
class SalesScreen : public EntryScreen {
    Q_OBJECT
public:
    explicit SalesScreen(ScreenContext& context);
    ~SalesScreen() override;

    BookKind book() const { return book_; }
    DaySheet* daySheet() const { return sheet_; }
    // Loads a date: the grid, the sum row, the history and the approval.
    void loadDay(const QString& day);

protected:
    void enteredMode(int mode) override;
    void rowShown(const Record& row) override;
    bool confirmDelete(const Record& row) override;
    void helpButton() override { printDailySales(); }  // captioned 출력
    void printDailySales();
    void find() override;  // 조회

private:
    static EntrySpec makeSpec(SalesScreen* self, ScreenContext& context);
    SaveResult saveRow(int mode);
    void removeRow(const Record& row);
    std::vector<Record> loadList();
    void refreshHistory();
    void authorise(bool forDelete);
    void openScreen(const QString& menuItem);

    // Cell actions.
    bool customerChosen(const LookupResult& r);
    bool siteChosen(const LookupResult& r);
    bool productChosen(const LookupResult& r);
    void amounts();
    void rateFromPrice();
    void amountsFromTotal();
    // A number field as the kit reads it: none for a text that is no number, which the kit
    // refuses on Enter and before a save reaches saveRow; `given` is none for an empty field too.
    std::optional<money::Exact> number(const QString& field) const;
    std::optional<money::Exact> given(const QString& field) const;
    void setNumber(const QString& field, const std::optional<money::Exact>& v);
    std::optional<SalesRow> rowFromFields() const;

    ScreenContext context_;
    BookKind book_;
    SalesBook sales_;
    DaySheet* sheet_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLabel* sumRow_ = nullptr;
    std::vector<SalesRow> dayRows_;
    QString day_;                     // the date the grid shows
    std::optional<SalesRow> loaded_;  // the stored row last clicked
    QString proposedSeq_;             // the number shown on a new row until save numbers it
    QString reason_;
    bool opened_ = false;
};

// The sales screen under its four menu entries: 판매관리, 판매 관리 (tax and union menus),
// [&I]매입자료.
void registerBooksScreens(ScreenRegistry& registry);

}  // namespace mixdesk
