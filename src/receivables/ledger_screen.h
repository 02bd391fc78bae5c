#pragma once

#include <QDialog>

#include "receivables/ledger.h"
#include "receivables/overview.h"
#include "report/document.h"
#include "ui/screen_registry.h"

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QTabWidget;

class QChartView;

namespace mixdesk {

// The customer ledger `Twonjang_f` ("거래처 원장") of one site, or of a customer's combined
// balance on "000": the running ledger with monthly and cumulative lines, the key figures, and
// the sales by product with a bar chart. The overview hands over the site's statistics.
class LedgerScreen : public QDialog {
    Q_OBJECT
public:
    LedgerScreen(ScreenContext& context, const receivables::OverviewRow& handedOver);

    // Reads the ledger, the key figures, the history and the product sums of the account.
    void load(const QString& grcd, const QString& code);
    void exportLedger();    // "Excel 변환" of the ledger page
    void exportProducts();  // "Excel 변환" of the product page
    void print();           // the ledger page through the report engine

    const receivables::Ledger& ledger() const { return ledger_; }
    const std::vector<receivables::ProductSum>& products() const { return products_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* statusGroup(QWidget* parent, const QString& suffix);
    void showFigures();
    void fillLedger();
    void fillKeyFigures();
    void fillProducts();
    void exportSheet(const report::ReportDocument& doc, const QString& name);

    ScreenContext context_;
    receivables::OverviewRow figures_;
    receivables::LedgerAccount account_;
    receivables::Ledger ledger_;
    receivables::KeyFigures keys_;
    std::vector<receivables::ProductSum> products_;

    QTabWidget* pages_;
    QLineEdit* grcd_;
    QLineEdit* code_;
    QLabel* grcdName_;
    QLabel* codeName_;
    QLabel* balance_;
    QLabel* netBalance_;
    std::vector<QLabel*> statusLabels_;  // the status groups of both pages, in field order
    QStandardItemModel* ledgerModel_;
    QTableView* ledgerGrid_;
    QStandardItemModel* keyModel_;
    std::vector<QLabel*> infoLabels_;
    QStandardItemModel* historyModel_;
    QStandardItemModel* productModel_;
    QChartView* chart_;
};

}  // namespace mixdesk
