#pragma once

#include <QDialog>

#include "masters/product_service.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace mixdesk {

class Database;
class Prompter;

// The product search `Tsizefind_f` ("규격조회"): current rows, one product's rows or all rows;
// OK lists them in `Tsizelist_f`.
class Tsizefind_f : public QDialog {
    Q_OBJECT
public:
    Tsizefind_f(ProductService& service, Database& db, Prompter& prompter,
                QWidget* parent = nullptr);

    ProductService::Search choice() const;
    QString code() const;
    // Opens the list of the chosen rows over this dialog (window-modal, freed on close).
    void runSearch();

signals:
    void listOpened(QDialog* list);

private:
    void choiceChanged();
    void codeEntered();

    ProductService& service_;
    Database& db_;
    Prompter& prompter_;
    QRadioButton* recent_;
    QRadioButton* byCode_;
    QRadioButton* all_;
    QLabel* codeLabel_;
    QLineEdit* code_;
    QLineEdit* name_;
};

}  // namespace mixdesk
