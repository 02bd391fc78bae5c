#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <array>

#include "core/session.h"
#include "report/document.h"
#include "report/formats.h"
#include "report/layout.h"
#include "report/registry.h"
#include "report/rows.h"

namespace mixdesk {
class Database;
}

namespace mixdesk::reports {

// Quantity, supply amount, VAT and total of a set of sales lines, exact.
struct SalesTotals {
    report::Decimal m3{0, 2};
    report::Decimal kum{0, 0};
    report::Decimal vatkum{0, 0};
    report::Decimal hap{0, 0};
};

// The totals of the daily sales report: government (class K) and private (the other classes,
// within the data level) for the day, the month to the day and the year to the day.
struct DailySalesTotals {
    enum Period { Day, Month, Year };
    std::array<SalesTotals, 3> government;
    std::array<SalesTotals, 3> privateSector;
};

// The daily sales report "[ 판   매   일   보 ]" of one book and date, for the session's data
// level, book (book_kind), product text, company and ISO document code.
class DailySalesReport {
public:
    DailySalesReport(Database& db, const Session& session) : db_(db), session_(session) {}

    // The day's lines within the data level, ordered by class, customer name, site, product.
    report::Rows rows(const QString& date) const;
    DailySalesTotals totals(const QString& date) const;
    report::Layout layout(const QString& date, const DailySalesTotals& totals,
                          const QImage& approval) const;
    // Rows, totals and layout together; `printedAt` defaults to now.
    report::ReportDocument build(const QString& date, const QImage& approval = {},
                                 const QDateTime& printedAt = {}) const;

private:
    SalesTotals sum(const QString& where, const QVariantList& params) const;

    Database& db_;
    const Session& session_;
};

// `report daily-sales --date YYYY-MM-DD [--book sales|tax|union|purchase] [--level P|Q|R]`.
report::ReportDefinition dailySalesDefinition();

}  // namespace mixdesk::reports
