#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace mixdesk {
class Database;
}

namespace mixdesk::receivables {

// The receivables statistics of one site as of a date D, on the sales book. Amounts in whole won.
//   misu_kum       외매잔액: the balance through D (the balance functions' misu_through_day).
//   mido_au        미도래어음: bills received by D whose maturity last_date is after D.
//   sil_misukum    실잔액 = misu_kum + mido_au: a bill not yet due has not been paid.
//   first/last_sale_date, last_sukum_date: the first and last sale and the last receipt up to D.
//   year_maechul, year_sukum: sales and receipts of D's year up to D.
//   jun_year_misu  전년말미수금: the balance carried into D's year.
//   oemae_receive, sil_receive: misu_kum and sil_misukum divided by the average daily sales of
//                  the 365 days up to D, rounded; 0 when there were no sales in those days.
//   pan_bu, sukum_bu: days from the last sale / receipt to D; 0 when there was none.
// Site '000' counts the customer's lines marked G and the receipts booked on '000'; a site of
// grouping G holds no balance of its own (it is carried on '000'), only its sales figures.
struct SiteStatistics {
    QString grcd, code;
    qint64 misu_kum = 0, sil_misukum = 0, mido_au = 0;
    QString first_sale_date, last_sale_date, last_sukum_date;
    qint64 oemae_receive = 0, sil_receive = 0;
    qint64 year_maechul = 0, year_sukum = 0, jun_year_misu = 0;
    qint64 pan_bu = 0, sukum_bu = 0;
};

// Days of balance at the average daily sales of a year: balance / (sales365 / 365), rounded
// half away from zero; 0 when sales365 is not positive.
qint64 turnoverDays(qint64 balance, qint64 sales365);

// The collection status of turnover days: 0 to 120 "정상", 121 to 180 "관리", else "불량".
QString statusOf(qint64 turnoverDays);

// The figures of every site of r_hyunjang, ordered by grcd and code, from a few grouped queries.
std::vector<SiteStatistics> computeStatistics(Database& db, const QString& firstMisuDate,
                                              const QDate& date);

// Computes the figures and writes them with job_date = D into r_hyunjang, in one transaction.
// Returns the number of sites updated. `progress` (optional) hears (done, total).
int misu_ilja(Database& db, const QString& firstMisuDate, const QDate& date,
              const std::function<void(int, int)>& progress = {});

}  // namespace mixdesk::receivables
