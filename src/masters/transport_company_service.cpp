/*
 * Reads and writes the car_cust table of transport companies, with each code held as two
 * zero-padded digits. normaliseCode turns typed text into that form and serves both add and the
 * screen. proposeCode derives the next code from the highest one stored. add runs its duplicate
 * check and its insert in one transaction and stamps the row with the session's saup.
 */
#include "masters/transport_company_service.h"

#include "core/codes.h"
#include "core/database.h"
#include "core/session.h"
#include "masters/customer_service.h"

namespace mixdesk {

std::optional<QString> TransportCompanyService::normaliseCode(const QString& typed) {
    const QString t = typed.trimmed();
    // " 5 " becomes "05"; "123", "5a" and "00" are refused.
    if (t.isEmpty() || t.size() > 2) return std::nullopt;
    for (QChar ch : t)
        if (ch < '0' || ch > '9') return std::nullopt;
    if (t.toInt() == 0) return std::nullopt;
    return codes::zero_pad(t, 2);
}

std::vector<TransportCompany> TransportCompanyService::list() {
    Query q = db_.query("select code, name from car_cust order by code");
    std::vector<TransportCompany> out;
    while (q.next()) out.push_back({q.text(0), q.text(1)});
    return out;
}

std::optional<TransportCompany> TransportCompanyService::find(const QString& code) {
    Query q = db_.query("select code, name from car_cust where code = ?", {code});
    if (!q.next()) return std::nullopt;
    return TransportCompany{q.text(0), q.text(1)};
}

std::optional<QString> TransportCompanyService::proposeCode() {
    // max() compares text, which follows numeric order here because add stores codes padded to two
    // digits. With no rows the result converts to 0, so the first proposal is "01"; a highest code
    // of "41" gives "42".
    const QString last = db_.scalar("select max(code) from car_cust").toString();
    const int next = last.toInt() + 1;
    if (next > 99) return std::nullopt;
    return codes::zero_pad(QString::number(next), 2);
}

QString TransportCompanyService::add(const TransportCompany& c) {
    // An empty code gets the fill-in message rather than the bad-code one.
    if (c.code.trimmed().isEmpty()) return kEmpty;
    const auto code = normaliseCode(c.code);
    if (!code) return kBadCode;
    Transaction tx(db_);
    // The duplicate check runs inside the transaction, so it and the insert see the same table.
    if (find(*code)) return kDuplicate;
    db_.insert("car_cust", {{"saup", session_.cur_saup}, {"code", *code}, {"name", c.name}});
    tx.commit();
    return {};
}

QString TransportCompanyService::rename(const TransportCompany& c) {
    if (c.code.trimmed().isEmpty()) return kEmpty;
    // Zero rows updated means the code was no longer there.
    if (db_.update("car_cust", {{"name", c.name}}, "code = ?", {c.code}) == 0)
        return kRowGoneOnSave;
    return {};
}

void TransportCompanyService::remove(const QString& code) {
    db_.exec("delete from car_cust where code = ?", {code});
}

}  // namespace mixdesk
