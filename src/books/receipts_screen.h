#pragma once

#include <optional>

#include "books/receipts_service.h"
#include "ui/entry_screen.h"
#include "ui/screen_registry.h"

class QLabel;
class QTabWidget;

namespace mixdesk {

class DaySheet;

// The receipts day sheet of one book (`Tipkum_f`, "입금 관리"): the receipts of a date, new
// rows numbered at save, changes and deletions after a reason and the supervisor password, the
// day approval kept on r_ipkum and this book's history of changes. The book is the session's
// book_kind when the screen opens (1 the tax book, else the receipts book). Every rule is the
// service's; the screen shows its answers.
class ReceiptsScreen : public EntryScreen {
    Q_OBJECT
public:
    explicit ReceiptsScreen(ScreenContext& context);
    ~ReceiptsScreen() override;

    BookKind book() const { return receipts_.book(); }
    DaySheet* daySheet() const { return sheet_; }
    void loadDay(const QString& day);

protected:
    void enteredMode(int mode) override;
    void rowShown(const Record& row) override;
    bool confirmDelete(const Record& row) override;
    void helpButton() override { printDailyReceipts(); }  // captioned 출력
    void printDailyReceipts();
    void find() override;  // 조회

private:
    static EntrySpec makeSpec(ReceiptsScreen* self, ScreenContext& context);
    SaveResult saveRow(int mode);
    void removeRow(const Record& row);
    std::vector<Record> loadList();
    void refreshHistory();
    void authorise(bool forDelete);
    void openScreen(const QString& which);
    bool siteChosen(const LookupResult& r);
    void dueDate();
    qint64 won(const QString& field) const;
    ReceiptRow rowFromFields() const;

    ScreenContext context_;
    ReceiptsBook receipts_;
    DaySheet* sheet_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLabel* sumRow_ = nullptr;
    std::vector<ReceiptRow> dayRows_;
    QString day_;
    std::optional<ReceiptRow> loaded_;
    QString proposedJun_;
    QString reason_;
    bool opened_ = false;
};

// The receipts screen under 입금관리 (receipts book) and 입금 관리 (tax-invoice menu).
void registerReceiptsScreens(ScreenRegistry& registry);

}  // namespace mixdesk
