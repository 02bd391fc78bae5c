#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace mixdesk {
class Database;
}

namespace mixdesk::receivables {

// One site of the overview, with the statistics last written by misu_ilja.
struct OverviewRow {
    QString grcd, grcd_name, code, name;
    qint64 misu_kum = 0, sil_misukum = 0;
    QString man_name, first_sale_date, last_sale_date, last_sukum_date;
    qint64 oemae_receive = 0, sil_receive = 0, year_maechul = 0, year_sukum = 0, mido_au = 0,
           jun_year_misu = 0, pan_bu = 0, sukum_bu = 0;
    QString status, man_code;
    double order_nul = 0;
    QString daepyo, post, address;
};

struct Overview {
    QString jobDate;                // the latest computation date, empty when never computed
    qint64 total = 0;               // sum of misu_kum of the listed sites
    std::vector<OverviewRow> rows;  // misu_kum descending
};

// Sites with a balance, an actual balance, sales of the year or a carried balance, except those
// of grouping G (their balance is carried on the customer's row '000').
Overview loadOverview(Database& db);

// The statistics row of one site (listed or not), for the ledger opened on it; empty grcd when
// the site does not exist.
OverviewRow siteFigures(Database& db, const QString& grcd, const QString& code);

// The latest non-empty job_date of r_hyunjang.
QString latestJobDate(Database& db);

// The overview's columns: heading and whether the cells are numbers.
struct OverviewColumn {
    QString heading;
    bool number;
};
const std::vector<OverviewColumn>& overviewColumns();
// The row's cells in column order: numbers as qint64 (double for the contract rate), the rest
// as text ("수금없음" when there was no receipt).
QVariantList overviewCells(const OverviewRow& row);

}  // namespace mixdesk::receivables
