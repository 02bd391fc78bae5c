#pragma once

#include <QDialog>
#include <QFrame>
#include <QString>

#include "core/lookup.h"

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace mixdesk {

class Database;
class Prompter;

// The customer and site range of the sales and receipt searches: start and end customer (hy03,
// hy07) and site (hy05, hy09) with their names (hy04, hy06, hy08, hy10), "&All" and "&Clear".
// The range is on once the end site has been looked up, and off again with "&All".
class CustomerRangePanel : public QFrame {
    Q_OBJECT
public:
    struct Names {
        const char* panel;
        const char* all;
        const char* clear;
    };
    CustomerRangePanel(QWidget* parent, const Names& names, int siteKind, Database& db,
                       Prompter& prompter);

    bool rangeOn() const { return rangeOn_; }
    // The start and end as customer code + site code, as the sites' grcode.
    QString fromCustomer() const;
    QString fromSite() const;
    QString toCustomer() const;
    QString toSite() const;

    // Empties the eight fields; the range stays as it was.
    void clearFields();
    // "처음", "000", "끝", "999" and the range off.
    void fillAll();

    QLineEdit* field(int index) const { return fields_[index]; }  // 0: hy03 ... 7: hy10
    QPushButton* allButton() const { return all_; }
    QPushButton* clearButton() const { return clear_; }

signals:
    // A lookup finished in field `index` (0 start customer, 2 start site, 4 end customer,
    // 6 end site); return focus as the screen wants it.
    void lookedUp(int index);

private:
    QString text(int index) const;

    QLineEdit* fields_[8];
    QPushButton* all_;
    QPushButton* clear_;
    bool rangeOn_ = false;
};

// The list window of a search: the period in a title bar ("기    간", the start, "부터", the
// end, "까지"), a record navigator, the grid and a close button. Summary lines are painted.
class ListWindow : public QDialog {
    Q_OBJECT
public:
    ListWindow(QWidget* parent, const QString& gridName, const QString& periodLabel,
               const QString& from, const QString& to, const QStringList& headers);
    QTableView* grid() const { return grid_; }

protected:
    // Appends a line; numbers right-aligned, the whole line on `colour` when it is valid.
    void addRow(const QStringList& cells, const QColor& colour, const QList<int>& numberColumns);

private:
    QTableView* grid_;
    QStandardItemModel* model_;
};

}  // namespace mixdesk
