/*
 * Reads and writes the salesperson table youngup for the screens, turning typed codes into
 * three-digit stored ones and hashing passwords before anything is stored. add and change check
 * their input first and return one of the header's refusal texts. Only then do they write, inside
 * a Transaction that takes effect at commit, so any early return leaves nothing written. change
 * also carries a new name into every table that copies it, while remove touches youngup alone.
 */
#include "staff/salesperson_service.h"

#include "core/codes.h"
#include "core/database.h"
#include "core/passwords.h"
#include "core/session.h"

namespace mixdesk {

namespace {
// The tables whose copied salesperson name follows a rename, in the order they are written.
const char* const kNameCopies[] = {"r_hyunjang", "r_mast",  "tax_mast",
                                   "jo_mast",    "r_ipkum", "tax_ipkum"};
}  // namespace

std::optional<QString> SalespersonService::normaliseCode(const QString& typed) {
    const QString t = typed.trimmed();
    // Blank input and input longer than three characters are refused before the digit test, so
    // both "" and "1234" give nullopt.
    if (t.isEmpty() || t.size() > 3) return std::nullopt;
    for (QChar ch : t)
        if (ch < '0' || ch > '9') return std::nullopt;
    // Padding comes after validation: " 12 " is trimmed to "12" and stored as "012".
    return codes::zero_pad(t, 3);
}

std::vector<Salesperson> SalespersonService::list() {
    Query q = db_.query("select code, man, man_status from youngup order by code");
    std::vector<Salesperson> out;
    while (q.next()) out.push_back({q.text(0), q.text(1), q.text(2)});
    return out;
}

std::optional<Salesperson> SalespersonService::find(const QString& code) {
    Query q = db_.query("select code, man, man_status from youngup where code = ?", {code});
    if (!q.next()) return std::nullopt;
    return Salesperson{q.text(0), q.text(1), q.text(2)};
}

std::optional<QString> SalespersonService::proposeCode() {
    // The password rows '111' and '610' and the other desks lie above the sales staff range; a
    // code proposed after them would be missing from every salesperson lookup.
    const QVariant last = db_.scalar("select max(code) from youngup where code < ?", {"100"});
    // A last code of "007" gives 8 and so "008"; with no sales codes the max is NULL and numbering
    // starts at 1.
    const int next = last.isNull() ? 1 : last.toString().toInt() + 1;
    // A last code of "099" gives 100, which is past the two-digit range, so nothing is proposed.
    if (next > 99) return std::nullopt;
    return codes::zero_pad(QString::number(next), 3);
}

QString SalespersonService::add(const Salesperson& p, const QString& password) {
    if (p.code.trimmed().isEmpty()) return kEmpty;
    const auto code = normaliseCode(p.code);
    if (!code) return kBadCode;
    if (!password.isEmpty())
        if (const QString why = passwords::refusal(password); !why.isEmpty()) return why;
    const QString hashed = password.isEmpty() ? QString() : passwords::hash(password);
    Transaction tx(db_);
    // The duplicate check runs inside the transaction and after the password checks, so a refused
    // password never reaches the database.
    if (find(*code)) return kDuplicate;
    // An empty status is stored as kEmployed, and an empty password stores an empty pass column.
    db_.insert("youngup", {{"saup", session_.cur_saup},
                           {"code", *code},
                           {"man", p.man},
                           {"pass", hashed},
                           {"man_status", p.status.isEmpty() ? kEmployed : p.status}});
    tx.commit();
    return {};
}

QString SalespersonService::change(const Salesperson& p, const QString& password) {
    if (p.code.trimmed().isEmpty()) return kEmpty;
    if (!password.isEmpty())
        if (const QString why = passwords::refusal(password); !why.isEmpty()) return why;
    RowValues values = {{"man", p.man}, {"man_status", p.status}};
    if (!password.isEmpty()) values.push_back({"pass", passwords::hash(password)});
    Transaction tx(db_);
    // No youngup row for the code returns before commit, so the copied names in the other tables
    // are not touched either.
    if (db_.update("youngup", values, "code = ?", {p.code}) == 0) return kGone;
    for (const char* table : kNameCopies)
        db_.update(table, {{"man_name", p.man}}, "man_code = ?", {p.code});
    tx.commit();
    return {};
}

void SalespersonService::remove(const QString& code) {
    // Runs outside any transaction and reports nothing when no row matches.
    db_.exec("delete from youngup where code = ?", {code});
}

}  // namespace mixdesk
