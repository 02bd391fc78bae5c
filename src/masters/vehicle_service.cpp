/*
 * Reads and writes the car_code table of trucks. A single query helper loads whole rows in a given
 * order for both list and listByCode. add and change write the same column set from editable; add
 * wraps its duplicate check and insert in one transaction and adds the idle running state. Codes
 * are checked against the full nn-nnnn-n mask, and short numbers are zero-padded before they are
 * written.
 */
#include "masters/vehicle_service.h"

#include <QRegularExpression>

#include "core/codes.h"
#include "core/database.h"
#include "core/session.h"
#include "masters/customer_service.h"

namespace mixdesk {

const QStringList& VehicleService::ownerships() {
    static const QStringList list = {"자사", "지입", "타사"};
    return list;
}

bool VehicleService::isCompleteCode(const QString& code) {
    // "12-3456-7" matches; "12-345-7" and "123-4567-8" do not, and the anchors reject any extra
    // text on either side.
    static const QRegularExpression mask("^[0-9]{2}-[0-9]{4}-[0-9]$");
    return mask.match(code).hasMatch();
}

QString VehicleService::padShortNumber(const QString& typed) {
    // "12" becomes "0012".
    return codes::zero_pad(typed.trimmed(), 4);
}

// The order text is spliced into the SQL; both callers pass fixed column lists.
std::vector<Vehicle> VehicleService::query(const QString& order) {
    Query q = db_.query(
        "select code, scode, name, m3, wight, carco, company, gubun, sudang, c_bool "
        "from car_code order by " +
        order);
    std::vector<Vehicle> out;
    while (q.next()) {
        Vehicle v;
        v.code = q.text(0);
        v.scode = q.text(1);
        v.name = q.text(2);
        v.m3 = q.integer(3);
        v.wight = q.number(4);
        v.carco = q.text(5);
        v.company = q.text(6);
        v.gubun = q.text(7);
        v.sudang = q.text(8);
        v.c_bool = q.text(9);
        out.push_back(v);
    }
    return out;
}

std::vector<Vehicle> VehicleService::list() {
    // Trucks with the same short number, including empty ones, fall back to code order.
    return query("scode, code");
}

std::vector<Vehicle> VehicleService::listByCode() {
    return query("code");
}

QStringList VehicleService::costClasses() {
    // Null and empty classes are left out, so the choice list has no blank entry.
    Query q = db_.query(
        "select distinct gubun from car_code where gubun is not null and gubun <> '' "
        "order by gubun");
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

bool VehicleService::exists(const QString& code) {
    return db_.exists("select 1 from car_code where code = ?", {code});
}

namespace {
// Covers every stored column except saup and code, so change never alters the key, and add and
// change write the same set.
RowValues editable(const Vehicle& v) {
    return {{"name", v.name},   {"company", v.company}, {"m3", v.m3},
            {"wight", v.wight}, {"carco", v.carco},     {"gubun", v.gubun},
            {"scode", v.scode}, {"sudang", v.sudang},   {"c_bool", v.c_bool}};
}
}  // namespace

QString VehicleService::add(Vehicle v) {
    // An unfinished code or a missing driver name gets the fill-in message.
    if (!isCompleteCode(v.code) || v.name.trimmed().isEmpty()) return kEmpty;
    // An empty short number stays empty instead of becoming padded zeros.
    if (!v.scode.isEmpty()) v.scode = padShortNumber(v.scode);
    Transaction tx(db_);
    if (exists(v.code)) return kDuplicate;
    // saup comes from the session and is written only on insert.
    RowValues row = {{"saup", session_.cur_saup}, {"code", v.code}};
    const RowValues data = editable(v);
    row.insert(row.end(), data.begin(), data.end());
    // The dispatching program keeps these; a new truck starts idle.
    row.push_back({"c_otime", "00:00"});
    row.push_back({"c_msum", "0"});
    row.push_back({"c_dsum", "0"});
    row.push_back({"c_state", "0"});
    db_.insert("car_code", row);
    tx.commit();
    return {};
}

QString VehicleService::change(Vehicle v) {
    if (!isCompleteCode(v.code) || v.name.trimmed().isEmpty()) return kEmpty;
    if (!v.scode.isEmpty()) v.scode = padShortNumber(v.scode);
    // A single update without a transaction; a row count of zero means the truck was deleted
    // meanwhile.
    if (db_.update("car_code", editable(v), "code = ?", {v.code}) == 0) return kRowGoneOnSave;
    return {};
}

void VehicleService::remove(const QString& code) {
    db_.exec("delete from car_code where code = ?", {code});
}

}  // namespace mixdesk
