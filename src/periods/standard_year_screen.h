#pragma once

#include <QDialog>
#include <optional>

#include "periods/standard_year.h"
#include "report/document.h"
#include "ui/screen_registry.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace mixdesk {

// `Tsizemast_f` (menus "[&1] [확인] [규격별사용]" and "[확인] [규격별 사용]"): one KS
// standard's sales of a year by month and customer class, from the book the menu chose.
class StandardYearScreen : public QDialog {
    Q_OBJECT
public:
    explicit StandardYearScreen(ScreenContext& context);

    QTableWidget* grid() const { return grid_; }
    QTableWidget* footer() const { return footer_; }
    // The figures on the grid, when a standard was loaded.
    const std::optional<StandardYear>& loaded() const { return loaded_; }
    // The printout of the figures on the grid.
    report::ReportDocument printDocument() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clear();
    void load(const QString& standard);
    void display(const StandardYear& data);

    ScreenContext context_;
    QSpinBox* year_;
    QLineEdit* product_;
    QLabel* standard_;
    QLineEdit* total_;
    QPushButton* print_;
    QTableWidget* grid_;
    QTableWidget* footer_;
    std::optional<StandardYear> loaded_;
    bool activated_ = false;
};

}  // namespace mixdesk
