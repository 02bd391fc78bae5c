/*
 * Reads and writes customers, and carries a change of name, class or receivable mode into the
 * tables that copy them. Every select uses kCustomerColumns and readCustomer, which read by
 * position, so the column list and the field array must keep one order. insert, change and remove
 * each open one Transaction and commit it as their last step. change runs planChange twice: once
 * to decide whether the clerk must be asked, and again inside the transaction, so that it writes
 * against the rows as they are then. The caption helpers map stored letters to shown captions and
 * back.
 */
#include "masters/customer_service.h"

#include "core/codes.h"
#include "core/database.h"
#include "core/invoice_lock.h"

namespace mixdesk {

namespace {

// The first 23 columns are read as text in this order. credit_limit and credit_days must stay at
// positions 23 and 24.
const char* kCustomerColumns =
    "saup, cust_set, cust_seq, grcd, name, daepyo, saupja, uptae, jongmok, post, address1, "
    "address2, tel, fax, kawn_sa, misu, vat, ilja, memo, post_yn, rank, enable, julsa, "
    "credit_limit, credit_days";

Customer readCustomer(const Query& q) {
    Customer c;
    QString* fields[] = {&c.saup,   &c.cust_set, &c.cust_seq, &c.grcd,   &c.name,     &c.daepyo,
                         &c.saupja, &c.uptae,    &c.jongmok,  &c.post,   &c.address1, &c.address2,
                         &c.tel,    &c.fax,      &c.kawn_sa,  &c.misu,   &c.vat,      &c.ilja,
                         &c.memo,   &c.post_yn,  &c.rank,     &c.enable, &c.julsa};
    // Positions match kCustomerColumns one for one: saup is column 0 and julsa is column 22.
    for (int i = 0; i < int(std::size(fields)); ++i) *fields[i] = q.text(i);
    // The two credit columns go to readCreditLimits as raw values rather than as text.
    c.credit = readCreditLimits(q.value(23), q.value(24));
    return c;
}

std::vector<Customer> readCustomers(Query q) {
    std::vector<Customer> out;
    while (q.next()) out.push_back(readCustomer(q));
    return out;
}

// The columns an update may change; the key columns stay as stored.
RowValues editableValues(const Customer& c) {
    RowValues v = {{"name", c.name},         {"daepyo", c.daepyo},     {"saupja", c.saupja},
                   {"uptae", c.uptae},       {"jongmok", c.jongmok},   {"post", c.post},
                   {"address1", c.address1}, {"address2", c.address2}, {"tel", c.tel},
                   {"fax", c.fax},           {"kawn_sa", c.kawn_sa},   {"misu", c.misu},
                   {"vat", c.vat},           {"ilja", c.ilja},         {"memo", c.memo},
                   {"post_yn", c.post_yn},   {"rank", c.rank},         {"enable", c.enable},
                   {"julsa", c.julsa}};
    // Credit columns are appended only when credit is set, so a save without the supervisor's
    // change leaves the stored limits as they are.
    if (c.credit) {
        const RowValues credit = creditValues(*c.credit);
        v.insert(v.end(), credit.begin(), credit.end());
    }
    return v;
}

// The site '000' copies the customer's name into grcd_name and its class into kawn_sa. The other
// columns come from the whole panel.
RowValues wholeSiteValues(const Customer& c, const WholeCustomerSite& w) {
    return {{"man_code", w.man_code}, {"office_tel", w.office_tel}, {"ground_tel", w.ground_tel},
            {"build", w.build},       {"order_nul", w.order_nul},   {"grcd_name", c.name},
            {"man_name", w.man_name}, {"kawn_sa", c.kawn_sa},       {"memo", w.memo}};
}

const char* kWholeSiteName = "현장통합";

}  // namespace

// ByName sorts by name and then by grcd, so customers with the same name keep a fixed order.
std::vector<Customer> CustomerService::list(Order order) {
    return readCustomers(
        db_.query(QString("select %1 from customer order by %2")
                      .arg(kCustomerColumns, order == Order::ByCode ? "grcd" : "name, grcd")));
}

// The fragment is bound to the placeholder in containsCondition. An empty fragment falls back to
// the full list, ordered by name.
std::vector<Customer> CustomerService::search(const QString& nameFragment) {
    if (nameFragment.isEmpty()) return list(Order::ByName);
    return readCustomers(db_.query(QString("select %1 from customer where %2 order by name, grcd")
                                       .arg(kCustomerColumns, containsCondition(db_, "name")),
                                   {nameFragment}));
}

std::optional<Customer> CustomerService::find(const QString& grcd) {
    Query q =
        db_.query(QString("select %1 from customer where grcd = ?").arg(kCustomerColumns), {grcd});
    if (!q.next()) return std::nullopt;
    return readCustomer(q);
}

// Several customers may share a name. The one with the lowest grcd is returned.
std::optional<Customer> CustomerService::findByName(const QString& name) {
    Query q = db_.query(
        QString("select %1 from customer where name = ? order by grcd").arg(kCustomerColumns),
        {name});
    if (!q.next()) return std::nullopt;
    return readCustomer(q);
}

bool CustomerService::exists(const QString& grcd) {
    return db_.exists("select 1 from customer where grcd = ?", {grcd});
}

// Reads only the row with code '000', which is the customer-level site of a customer held as a
// whole.
std::optional<WholeCustomerSite> CustomerService::wholeSite(const QString& grcd) {
    Query q = db_.query(
        "select man_code, man_name, office_tel, ground_tel, build, memo, order_nul "
        "from r_hyunjang where grcd = ? and code = '000'",
        {grcd});
    if (!q.next()) return std::nullopt;
    WholeCustomerSite w;
    w.man_code = q.text(0);
    w.man_name = q.text(1);
    w.office_tel = q.text(2);
    w.ground_tel = q.text(3);
    w.build = q.text(4);
    w.memo = q.text(5);
    // A null order_nul reads as 100, the same default that a new WholeCustomerSite has.
    w.order_nul = q.value(6).isNull() ? 100 : q.number(6);
    return w;
}

// The letter is uppercased for the lookup, so "k" and "K" share one sequence.
CustomerService::NextNumber CustomerService::nextNumber(const QString& letter) {
    const QVariant last =
        db_.scalar("select max(cust_seq) from customer where cust_set = ?", {letter.toUpper()});
    // max is taken on the stored text. For example, "041" gives 41 + 1 = 42. A text that toInt
    // cannot read gives 0, so the next number is then 1.
    const int next = last.isNull() ? 1 : last.toString().toInt() + 1;
    // After 999 there is no three-digit number left, so the refusal is returned with an empty
    // number.
    if (next > 999)
        return {{}, QString("'%1' 코드는 더 이상 등록할 번호가 없습니다.").arg(letter.toUpper())};
    // The number is padded to three digits, like the "001" of the first customer.
    return {codes::zero_pad(QString::number(next), 3), {}};
}

// The row is keyed by the customer's grcd with code '000', and grcode joins the two: "K007" gives
// "K007000". Its misu is set to "T".
void CustomerService::insertWholeSite(const Customer& c, const WholeCustomerSite& w) {
    RowValues row = {{"saup", c.saup},         {"grcd", c.grcd}, {"code", "000"},
                     {"name", kWholeSiteName}, {"misu", "T"},    {"grcode", c.grcd + "000"}};
    const RowValues values = wholeSiteValues(c, w);
    row.insert(row.end(), values.begin(), values.end());
    db_.insert("r_hyunjang", row);
}

// c is taken by value because its letter and grcd are rewritten before the insert.
MasterOutcome CustomerService::insert(Customer c, const WholeCustomerSite& whole) {
    // For example, "k" with "007" becomes cust_set "K" and grcd "K007".
    c.cust_set = c.cust_set.toUpper();
    c.grcd = c.cust_set + c.cust_seq;
    Transaction tx(db_);
    // Both the letter-number pair and the joined grcd are checked inside the transaction. Either
    // match refuses with clearCode set, so the screen clears only the code fields.
    if (db_.exists("select 1 from customer where cust_set = ? and cust_seq = ?",
                   {c.cust_set, c.cust_seq}) ||
        exists(c.grcd))
        return MasterOutcome::refused("코드가 이미 존재합니다.\r 다시 입력하시오.", true);
    RowValues row = {
        {"saup", c.saup}, {"cust_set", c.cust_set}, {"cust_seq", c.cust_seq}, {"grcd", c.grcd}};
    const RowValues values = editableValues(c);
    row.insert(row.end(), values.begin(), values.end());
    db_.insert("customer", row);
    // On insert, a site '000' is written only for a customer held as a whole ("G").
    if (c.misu == "G") {
        // A '000' row left behind by an old database is taken over, never duplicated.
        if (db_.exists("select 1 from r_hyunjang where grcd = ? and code = '000'", {c.grcd}))
            db_.update("r_hyunjang", wholeSiteValues(c, whole), "grcd = ? and code = '000'",
                       {c.grcd});
        else
            insertWholeSite(c, whole);
    }
    tx.commit();
    return MasterOutcome::done();
}

// What a change of `c` finds in the stored rows: the refusal, or the stored customer and its
// '000' row and whether switching away from "현장통합" needs the clerk's yes.
struct CustomerService::ChangePlan {
    std::optional<MasterOutcome> refusal;
    std::optional<Customer> before;
    std::optional<WholeCustomerSite> wholeBefore;
    bool ask = false;
};

// A missing stored row means the customer was deleted. The plan then holds only the refusal.
CustomerService::ChangePlan CustomerService::planChange(const Customer& c) {
    ChangePlan plan;
    plan.before = find(c.grcd);
    if (!plan.before) {
        plan.refusal = MasterOutcome::refused(kRowGoneOnSave);
        return plan;
    }
    plan.wholeBefore = wholeSite(c.grcd);
    // The check applies when misu changes to anything other than "G", for example from "G" to "H".
    // Switching to "G", or keeping the same mode, needs no question.
    if (plan.before->misu != c.misu && c.misu != "G") {
        // Sites still carried on '000' would lose their receivable: they are switched first.
        QStringList sites;
        Query q = db_.query(
            "select code, name from r_hyunjang where grcd = ? and misu = 'G' order by code",
            {c.grcd});
        while (q.next()) sites << q.text(0) + " " + q.text(1);
        if (!sites.isEmpty()) {
            plan.refusal =
                MasterOutcome::refused("현장통합으로 등록된 현장이 있습니다.\r" + sites.join("\r") +
                                       "\r현장 코드 관리에서 현장별로 바꾼 후 수정하시오.");
            return plan;
        }
        // No site still carries 'G', so the switch may go ahead once the clerk agrees.
        plan.ask = true;
    }
    return plan;
}

MasterOutcome CustomerService::change(const Customer& c, const WholeCustomerSite& whole,
                                      const Confirm& confirm) {
    // The question comes before the transaction (a clerk may take a while); the transaction
    // reads everything again, so what it writes follows the rows as they are then.
    const ChangePlan asked = planChange(c);
    if (asked.refusal) return *asked.refusal;
    if (asked.ask &&
        !confirm("000 : 현장통합 코드로 입금된 자료가 모두 삭제됩니다. \r 삭제하겠습니까?"))
        return MasterOutcome::cancelled();

    // The second planChange repeats the checks on the current rows. For example, if a site was set
    // to 'G' while the question was open, this plan refuses.
    Transaction tx(db_);
    const ChangePlan plan = planChange(c);
    if (plan.refusal) return *plan.refusal;
    // A deletion the clerk was not asked about is not done.
    if (plan.ask && !asked.ask) return MasterOutcome::refused(kRowChanged);
    const std::optional<Customer>& before = plan.before;
    const std::optional<WholeCustomerSite>& wholeBefore = plan.wholeBefore;
    // toWhole and modeChanged decide which of the '000' paths below runs.
    const bool toWhole = c.misu == "G";
    const bool modeChanged = before->misu != c.misu;

    // Zero updated rows means the customer vanished between the plan and the update.
    if (db_.update("customer", editableValues(c), "grcd = ?", {c.grcd}) == 0)
        return MasterOutcome::refused(kRowGoneOnSave);
    // A whole customer has its stored '000' row updated, or gets a new one when none is stored. A
    // switch away from whole deletes that row instead.
    if (toWhole) {
        if (wholeBefore)
            db_.update("r_hyunjang", wholeSiteValues(c, whole), "grcd = ? and misu <> 'H'",
                       {c.grcd});
        else
            insertWholeSite(c, whole);
    } else if (modeChanged) {
        db_.exec("delete from r_hyunjang where grcd = ? and code = '000'", {c.grcd});
    }

    // The copies in other tables are rewritten only when the name, class or mode changed, or when
    // a whole customer's '000' man_code changed. A changed phone number alone skips every cascade
    // below.
    const bool unchanged = before->name == c.name && before->kawn_sa == c.kawn_sa && !modeChanged &&
                           (!toWhole || (wholeBefore && wholeBefore->man_code == whole.man_code));
    if (!unchanged) {
        const QString& g = c.grcd;
        db_.exec("update r_hyunjang set grcd_name = ?, kawn_sa = ? where grcd = ?",
                 {c.name, c.kawn_sa, g});
        // Switching away from whole removes the receipts and receivables booked on '000'. This is
        // the deletion the clerk confirmed.
        if (modeChanged && !toWhole)
            for (const char* t : {"r_ipkum", "tax_ipkum", "r_misu"})
                db_.exec(QString("delete from %1 where grcd = ? and code = '000'").arg(t), {g});
        // Receipts on '000' take the whole panel's man_code and man_name.
        if (toWhole)
            for (const char* t : {"r_ipkum", "tax_ipkum"})
                db_.exec(QString("update %1 set man_code = ?, man_name = ? "
                                 "where grcd = ? and code = '000'")
                             .arg(t),
                         {whole.man_code, whole.man_name, g});
        for (const char* t : {"r_mast", "tax_mast", "jo_mast", "r_ipkum", "tax_ipkum"})
            db_.exec(QString("update %1 set grcd_name = ?, kawn_sa = ? where grcd = ?").arg(t),
                     {c.name, c.kawn_sa, g});
        for (const char* t : {"tax", "jo_tax"})
            db_.exec(QString("update %1 set grcd_name = ? where grcd = ?").arg(t), {c.name, g});
        // r_suju keeps the customer's name in v_inout.
        db_.exec("update r_suju set v_inout = ? where grcd = ?", {c.name, g});
    }
    tx.commit();
    return MasterOutcome::done();
}

QString CustomerService::removalQuestion() {
    return "판매 및 입금등 모든자료가 삭제됩니다. \r 삭제하겠습니까?";
}

// Existence and the invoice lock are checked inside the transaction, so a customer with an
// approved invoice keeps all of its rows. In the deletion list, customer comes last, after every
// table keyed by its grcd.
MasterOutcome CustomerService::remove(const QString& grcd) {
    Transaction tx(db_);
    if (!exists(grcd)) return MasterOutcome::refused(kRowGoneOnDelete);
    if (invoice_lock::customerHasApproved(db_, grcd))
        return MasterOutcome::refused(invoice_lock::kLocked);
    // Union invoices (jo_tax) and purchase rows (in_mast) are kept.
    for (const char* t : {"r_hyun_order", "r_mast", "tax_mast", "jo_mast", "r_ipkum", "tax_ipkum",
                          "tax", "r_misu", "r_suju", "r_hyunjang", "customer"})
        db_.exec(QString("delete from %1 where grcd = ?").arg(t), {grcd});
    tx.commit();
    return MasterOutcome::done();
}

// instr and strpos compare plain text rather than patterns, and the fragment is a bound parameter,
// so % and _ match only themselves. Sqlite uses instr, and any other backend uses strpos.
QString containsCondition(Database& db, const QString& column) {
    return db.backend() == Backend::Sqlite ? QString("instr(%1, ?) > 0").arg(column)
                                           : QString("strpos(%1, ?) > 0").arg(column);
}

namespace customer_captions {

namespace {
struct Pair {
    const char* letter;
    const char* caption;
};
// The letters are what the rows store; the captions are what the screen shows.
constexpr Pair kClasses[] = {{"K", "관수1"}, {"L", "관수2"}, {"S", "민수1"}, {"T", "민수2"}};
constexpr Pair kModes[] = {{"H", "현장별"}, {"G", "현장통합"}};
constexpr Pair kVats[] = {{"V", "별도"}, {"N", "포함"}, {"X", "무시"}};

// A linear lookup. An unknown letter, such as "Z" in kClasses, gives an empty QString.
template <size_t N>
QString toCaption(const Pair (&pairs)[N], const QString& letter) {
    for (const Pair& p : pairs)
        if (letter == QLatin1String(p.letter)) return QString::fromUtf8(p.caption);
    return {};
}

// Matches the caption exactly, so a caption with extra spaces gives an empty letter.
template <size_t N>
QString toLetter(const Pair (&pairs)[N], const QString& caption) {
    for (const Pair& p : pairs)
        if (caption == QString::fromUtf8(p.caption)) return QString::fromLatin1(p.letter);
    return {};
}
}  // namespace

QString classCaption(const QString& letter) {
    return toCaption(kClasses, letter);
}
QString classLetter(const QString& caption) {
    return toLetter(kClasses, caption);
}
QString misuCaption(const QString& letter) {
    return toCaption(kModes, letter);
}
QString misuLetter(const QString& caption) {
    return toLetter(kModes, caption);
}
QString vatCaption(const QString& letter) {
    return toCaption(kVats, letter);
}
QString vatLetter(const QString& caption) {
    return toLetter(kVats, caption);
}

}  // namespace customer_captions

}  // namespace mixdesk
