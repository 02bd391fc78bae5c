#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "core/money.h"

namespace mixdesk {
class Database;
struct Session;
}  // namespace mixdesk

namespace mixdesk::receivables {

// One account: a site, or a customer's combined balance on site "000".
struct LedgerAccount {
    QString grcd, code;
    int bookKind = 0;  // 0 the sales book, 1 the tax-invoice book
    QString asOf;      // 'yyyy-mm-dd': the ledger runs through this day
};

// The as-of date of the ledger: the latest receivables computation, else `fallback`.
QString ledgerAsOf(Database& db, const QString& fallback);

struct LedgerRow {
    enum Kind { Opening, Sale, Receipt, MonthTotal, Cumulative };
    Kind kind = Sale;
    QString label;                        // the date, or "이월미수", "월계", "누계"
    QString remi_code, jaepum, standard;  // a bill receipt: its maturity date in standard
    money::Exact m3, danga;
    qint64 kum = 0, vatkum = 0, hap = 0, ipkum = 0;
    qint64 misu = 0;  // the balance after the line
    QString siteName;
};

struct Ledger {
    QString customerName, siteName;
    qint64 opening = 0;
    qint64 balance = 0;  // the final balance ("외상 매출 잔액")
    std::vector<LedgerRow> rows;
};

// From the initial balance to the as-of date: each date's sales, then its receipts (one line per
// amount), the month's "월계" and "누계" lines at each change of month and after the last date.
Ledger buildLedger(Database& db, const Session& session, const LedgerAccount& account);

// The ledger grid's columns; `number` columns hold numbers.
struct LedgerColumn {
    QString heading;
    bool number;
};
const std::vector<LedgerColumn>& ledgerColumns();
// The row's cells in column order; empty amounts are null.
QVariantList ledgerCells(const LedgerRow& row);

// "yyyy-mm" of the month before `month` ("yyyy-mm"); January's is December of the year before.
QString previousMonth(const QString& month);

// The key figures of the account for the as-of date.
struct KeyFigures {
    qint64 salesLastYear = 0, salesPreviousMonth = 0, salesMonth = 0;
    qint64 receiptsLastYear = 0, receiptsPreviousMonth = 0, receiptsMonth = 0;
    QString month, previousMonth;
};
KeyFigures keyFigures(Database& db, const LedgerAccount& account);

// The salesperson history: hyun_damdang rows of the account, oldest first.
struct SalespersonSpell {
    QString ilja, man_code, man_name;
};
std::vector<SalespersonSpell> salespersonHistory(Database& db, const LedgerAccount& account);

// Sales by price, product and standard, highest price first.
struct ProductSum {
    QString remi_code, standard;
    money::Exact danga, m3;
    qint64 kum = 0, vatkum = 0, hap = 0;
};
std::vector<ProductSum> productSums(Database& db, const Session& session,
                                    const LedgerAccount& account);
const std::vector<LedgerColumn>& productColumns();
QVariantList productCells(const ProductSum& p);

}  // namespace mixdesk::receivables
