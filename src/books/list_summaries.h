#pragma once

#include <QString>
#include <vector>

// The summary lines that the sales and receipt lists insert between their rows. A list row type
// carries `summary` and the label in `code_name`; a sums type has `add(row)`, and
// `line(label)` turns sums into a summary row.

namespace mixdesk::list_summaries {

inline constexpr const char* Day = "일계";
inline constexpr const char* Running = "소계";
inline constexpr const char* Month = "월계";
inline constexpr const char* Year = "년계";
inline constexpr const char* Site = "현장계";
inline constexpr const char* Customer = "거래처계";
inline constexpr const char* Product = "규격계";
inline constexpr const char* Grand = "총합계";

// A row of the list with its full date (yyyy-mm-dd), which the row shows as "mm-dd".
template <class Row>
struct Dated {
    Row row;
    QString day;
};

// By period: after each date 일계 and 소계; at a month change (and at the end) 월계, at a year
// change (and at the end) 년계, whose sums `bookSums(first, last)` reads from the book.
template <class Row, class Sums, class BookSums>
std::vector<Row> byPeriod(const std::vector<Dated<Row>>& rows, BookSums bookSums) {
    std::vector<Row> out;
    Sums day, running;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Dated<Row>& s = rows[i];
        out.push_back(s.row);
        day.add(s.row);
        running.add(s.row);
        const bool last = i + 1 == rows.size();
        const QString next = last ? QString() : rows[i + 1].day;
        if (!last && next == s.day) continue;
        out.push_back(day.line(Day));
        out.push_back(running.line(Running));
        day = {};
        const QString month = s.day.left(7), year = s.day.left(4);
        if (last || next.left(7) != month)
            out.push_back(bookSums(month + "-01", month + "-31").line(Month));
        if (last || next.left(4) != year)
            out.push_back(bookSums(year + "-01-01", year + "-12-31").line(Year));
    }
    return out;
}

// By customer and site: 현장계 after each site, 거래처계 after each customer, 총합계 at the end.
template <class Row, class Sums>
std::vector<Row> byCustomer(const std::vector<Dated<Row>>& rows) {
    std::vector<Row> out;
    Sums site, customer, grand;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i].row;
        out.push_back(r);
        site.add(r);
        customer.add(r);
        grand.add(r);
        const bool last = i + 1 == rows.size();
        const bool newCustomer = last || rows[i + 1].row.grcd != r.grcd;
        const bool newSite = newCustomer || rows[i + 1].row.code != r.code;
        if (newSite) {
            out.push_back(site.line(Site));
            site = {};
        }
        if (newCustomer) {
            out.push_back(customer.line(Customer));
            customer = {};
        }
    }
    if (!rows.empty()) out.push_back(grand.line(Grand));
    return out;
}

}  // namespace mixdesk::list_summaries
