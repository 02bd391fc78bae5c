/*
 * Checks a site's credit against its limits and keeps the records of supervisors releasing held
 * orders. CreditService::exposure reads one site's account and effective limits, its sales-book
 * balance through the order's date, its daily sales inside a look-back window and the value still
 * to ship on its other open orders. oldestUnpaid then pays that balance against the sales, oldest
 * first, to find the oldest unpaid sale, and Exposure compares the total and that age with the
 * limits. atRisk does the same for every limited site with three bulk queries keyed by customer
 * and carrying site. release turns a held order from NO to OK in one transaction and logs it in
 * credit_release, which releases reads back by date.
 */
#include "orders/credit_service.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <algorithm>
#include <tuple>

#include "aging/aging_service.h"
#include "core/balances.h"
#include "core/database.h"
#include "core/passwords.h"
#include "core/session.h"

namespace mixdesk::credit {

namespace {

using money::Exact;

// The site code that carries the receivable of merged sites; a site whose own code is this one
// also counts as merged.
const char* const kWholeCustomer = "000";
// The user whose password checkSupervisorPassword verifies.
const char* const kSupervisor = "610";

// Groups thousands in the US English locale, so 1234567 reads "1,234,567" inside the clerk's
// message.
QString won(qint64 v) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(v);
}

QDate dayOf(const QString& text) {
    return QDate::fromString(text, "yyyy-MM-dd");
}

// The first day whose sales are read one by one; everything before it is one opening bucket.
// A maximum age longer than the usual window reads one day more than it, so that it is decided.
QString windowStart(const QString& day, int longestDays) {
    // With a longest maximum age of 30, back is max(366, 31) = 366 days. With 400, back is 401, so
    // a sale exactly 400 days old is still read on its own day and can be found to be over.
    const int back = std::max(CreditService::kWindowDays, longestDays + 1);
    return dayOf(day).addDays(-back).toString("yyyy-MM-dd");
}

using DailySales = QMap<QString, qint64>;  // sales of a day after the window start, by day

// Receipts pay the oldest sales first, exactly as the aging report ages a site: the balance
// left at the window start opens, each day's sales follow; the first bucket with unpaid sales
// of its own is the oldest unpaid sale.
OldestUnpaid oldestUnpaid(qint64 balance, const DailySales& sales, const QString& start,
                          const QString& day) {
    OldestUnpaid out;
    // A zero or credit balance has nothing unpaid, and the date stays empty.
    if (balance <= 0) return out;
    qint64 inWindow = 0;
    for (qint64 s : sales) inWindow += s;
    const QDate end = dayOf(day);
    // Whatever part of the balance the window's sales do not explain was left from before the
    // start. For a balance of 500 with window sales of 300, the opening amount is 200, and if its
    // bucket keeps a positive dsp, the oldest unpaid sale is dated at the start and flagged
    // beforeWindow.
    aging::Bucket b = aging::openingBucket(balance - inWindow);
    if (b.dsp.value_or(0) > 0) return {start, int(dayOf(start).daysTo(end)), true};
    // QMap walks its keys in ascending order, and yyyy-MM-dd text sorts by date, so the days are
    // carried forward oldest first. The first day whose bucket keeps a positive dsp is returned
    // with its age in days up to the given day.
    for (auto it = sales.cbegin(); it != sales.cend(); ++it) {
        b = aging::nextBucket(b, it.value());
        if (b.dsp.value_or(0) > 0) return {it.key(), int(dayOf(it.key()).daysTo(end)), false};
    }
    // No bucket kept a positive dsp, so this is reported as nothing unpaid.
    return out;
}

// The two values are chosen separately, by presence and not by value. A site with its own limit
// but no days gets its own limit together with the customer's days.
Limits effectiveLimits(const Limits& own, const Limits& customer) {
    return {own.limit ? own.limit : customer.limit, own.days ? own.days : customer.days};
}

// An account with neither value is unlimited; exposure stops reading as soon as it sees one.
bool hasAny(const Limits& l) {
    return l.limit || l.days;
}

// readAccount reads these columns by position 0 to 8, so their order must not change. The inner
// join leaves out any site whose grcd has no customer row.
const char* kAccountColumns =
    "h.grcd, h.code, h.misu, h.credit_limit, h.credit_days, c.credit_limit, c.credit_days, "
    "c.name, h.name from r_hyunjang h join customer c on c.grcd = h.grcd";

Account readAccount(const Query& q) {
    Account a;
    a.grcd = q.text(0);
    a.code = q.text(1);
    // For a merged site, account becomes '000', so its balance and sales are read from the
    // customer-level site.
    a.merged = q.text(2) == "G" || a.code == kWholeCustomer;
    a.account = a.merged ? QString(kWholeCustomer) : a.code;
    a.own = readCreditLimits(q.value(3), q.value(4));
    a.customer = readCreditLimits(q.value(5), q.value(6));
    a.effective = effectiveLimits(a.own, a.customer);
    a.customerName = q.text(7);
    a.siteName = q.text(8);
    return a;
}

}  // namespace

qint64 valueWithVat(const QString& vat, const Exact& m3, const Exact& danga) {
    // Vat text that is empty or cannot be parsed falls back to Vat::V; the result is the amount
    // rule's hap.
    const money::Vat v = money::parseVat(vat).value_or(money::Vat::V);
    return money::amountRule(v, m3, danga).hap;
}

bool Exposure::overLimit() const {
    // The limit has to be strictly exceeded. With a limit of 1,000,000, a total of exactly
    // 1,000,000 passes.
    return account.effective.limit && total() > *account.effective.limit;
}

bool Exposure::overAge() const {
    // Needs both a maximum age and an unpaid date, and the age must be strictly greater.
    return account.effective.days && !oldest.date.isEmpty() &&
           oldest.days > *account.effective.days;
}

// Adds one sentence for each limit that is breached and joins them with a space. For a limit of
// 1,000,000, a balance of 700,000, open orders of 200,000 and this order at 300,000, the total is
// 1,200,000 and the excess shown is 200,000.
QString Exposure::reason() const {
    QStringList parts;
    if (overLimit()) {
        const qint64 limit = *account.effective.limit;
        parts << QString("여신한도 %1원을 %2원 초과합니다 (미수 %3원 + 미출하 수주 %4원).")
                     .arg(won(limit), won(total() - limit), won(balance),
                          won(openOrders + thisOrder));
    }
    if (overAge()) {
        const int days = *account.effective.days;
        // When beforeWindow is set, the date is marked "이전" because the true age is at least the
        // days shown.
        parts << QString("미수 경과일 한도 %1일을 %2일 초과합니다 (가장 오래된 미수 %3%4, %5일).")
                     .arg(days)
                     .arg(oldest.days - days)
                     .arg(oldest.date, oldest.beforeWindow ? " 이전" : "")
                     .arg(oldest.days);
    }
    return parts.join(' ');
}

std::optional<Account> CreditService::account(const QString& grcd, const QString& code) {
    Query q = db_.query(QString("select %1 where h.grcd = ? and h.code = ?").arg(kAccountColumns),
                        {grcd, code});
    // nullopt when the site row is missing or its customer row is missing, because of the join.
    if (!q.next()) return std::nullopt;
    return readAccount(q);
}

std::optional<Limits> CreditService::customerLimits(const QString& grcd) {
    Query q = db_.query("select credit_limit, credit_days from customer where grcd = ?", {grcd});
    if (!q.next()) return std::nullopt;
    return readCreditLimits(q.value(0), q.value(1));
}

std::optional<Limits> CreditService::siteLimits(const QString& grcd, const QString& code) {
    Query q =
        db_.query("select credit_limit, credit_days from r_hyunjang where grcd = ? and code = ?",
                  {grcd, code});
    if (!q.next()) return std::nullopt;
    return readCreditLimits(q.value(0), q.value(1));
}

std::vector<Account> CreditService::limitsList() {
    std::vector<Account> out;
    // Customers with limits of their own first appear as a row without a site.
    Query c = db_.query(
        "select grcd, name, credit_limit, credit_days from customer where credit_limit is not "
        "null or credit_days is not null order by grcd");
    while (c.next()) {
        Account a;
        a.grcd = c.text(0);
        a.customerName = c.text(1);
        a.customer = readCreditLimits(c.value(2), c.value(3));
        a.effective = a.customer;
        out.push_back(a);
    }
    Query s = db_.query(QString("select %1 where h.credit_limit is not null or h.credit_days is "
                                "not null order by h.grcd, h.code")
                            .arg(kAccountColumns));
    while (s.next()) out.push_back(readAccount(s));
    // An empty code sorts before any site code, so each customer's own row comes before its sites;
    // the stable sort keeps equal keys in the order they were pushed.
    std::stable_sort(out.begin(), out.end(), [](const Account& a, const Account& b) {
        return std::tie(a.grcd, a.code) < std::tie(b.grcd, b.code);
    });
    return out;
}

bool CreditService::checkSupervisorPassword(const QString& password) {
    return passwords::verifyUser(db_, kSupervisor, password);
}

Outcome CreditService::setLimits(const QString& grcd, const QString& code, const Limits& limits) {
    // A negative value in either field is rejected before anything is written.
    if ((limits.limit && *limits.limit < 0) || (limits.days && *limits.days < 0))
        return {false, kBadLimits};
    const RowValues values = creditValues(limits);
    // An empty code updates the customer row. An update that matches 0 rows means the customer or
    // site does not exist.
    if (code.isEmpty()) {
        if (db_.update("customer", values, "grcd = ?", {grcd}) == 0) return {false, kNoCustomer};
    } else if (db_.update("r_hyunjang", values, "grcd = ? and code = ?", {grcd, code}) == 0) {
        return {false, kNoSite};
    }
    return {};
}

void CreditService::lockAccount(const QString& grcd) {
    // The lock key is the customer alone, so checks for different sites of one customer wait for
    // each other too.
    db_.lockNumbers("credit " + grcd);
}

Exposure CreditService::exposure(const OrderValue& order) {
    Exposure e;
    e.day = order.ilja;
    // thisOrder is set before the lookup, so an unknown or unlimited site still reports the
    // order's value. In that case the balance, open orders and oldest sale stay zero or empty.
    e.thisOrder = order.value;
    std::optional<Account> a = account(order.grcd, order.code);
    if (!a || !hasAny(a->effective)) {
        if (a) e.account = *a;
        return e;
    }
    e.account = *a;
    const balances::Balances b(db_, session_);
    // Reading a->account means a merged site reads the '000' balance; ThroughDay includes the
    // order's own date.
    e.balance = b.site(a->grcd, a->account, {balances::Span::ThroughDay, order.ilja},
                       balances::Book::Sales);

    // One statement, bounded by the window and by the day: the sales of the window per day and
    // the orders from the day on that still have quantity to ship.
    const QString start = windowStart(order.ilja, a->effective.days.value_or(0));
    // A merged site gathers every G-marked sales line of the customer, and the open orders of
    // every site of the customer that is G-marked or is '000' itself.
    const QString salesSite = a->merged ? "misu = 'G'" : "code = ?";
    const QString orderSites =
        a->merged ? "s.code in (select code from r_hyunjang where grcd = ? and (misu = 'G' or "
                    "code = '000'))"
                  : "s.code = ?";
    // The order of the parameters must follow the placeholders: the sales branch's grcd, optional
    // code, the years of start and day, the exclusive start and inclusive day; then the orders
    // branch's grcd, site, day, and the order's own key.
    QVariantList params = {a->grcd};
    if (!a->merged) params << a->code;
    params << start.left(4) << order.ilja.left(4) << start << order.ilja << a->grcd
           << (a->merged ? a->grcd : a->code) << order.ilja << order.ilja << order.seq;
    // The first column tags each branch, 0 for daily sales and 1 for open order lines. Because the
    // start day is excluded, its sales fall into the opening bucket, and excluding the order's own
    // key keeps it from being counted again beside thisOrder.
    Query q = db_.query(
        "select 0, ilja, sum(hap), cast(0 as double precision), '' from r_mast where grcd = ? "
        "and " +
            salesSite +
            " and yun >= ? and yun <= ? and ilja > ? and ilja <= ? group by ilja "
            "union all select 1, s.ilja, s.v_reorder, s.danga, s.vat from r_suju s where "
            "s.grcd = ? and " +
            orderSites + " and s.ilja >= ? and s.v_reorder > 0 and not (s.ilja = ? and s.seq = ?)",
        params);
    DailySales sales;
    while (q.next()) {
        if (q.integer(0) == 0)
            sales[q.text(1)] += Exact::fromDouble(q.number(2)).roundHalfEven();
        else
            e.openOrders += valueWithVat(q.text(4), Exact::fromDouble(q.number(2)),
                                         Exact::fromDouble(q.number(3)));
    }
    e.oldest = oldestUnpaid(e.balance, sales, start, order.ilja);
    return e;
}

Outcome CreditService::release(const QString& ilja, const QString& seq, const QString& reason) {
    // A reason of only blanks is refused before the transaction begins.
    if (reason.trimmed().isEmpty()) return {false, kNoReason};
    Transaction t(db_);
    Query q = db_.query(
        "select v_okno, grcd, code, hold_reason from r_suju where ilja = ? and "
        "seq = ?",
        {ilja, seq});
    // Both early returns leave without calling commit, so nothing is updated.
    if (!q.next()) return {false, kNoOrder};
    if (q.text(0) != "NO") return {false, kNotHeld};
    const QString grcd = q.text(1), code = q.text(2), hold = q.text(3);
    // The update repeats the v_okno = 'NO' guard; the log keeps the trimmed reason, the previous
    // hold reason and the local time in the form that releases compares.
    db_.exec(
        "update r_suju set v_okno = 'OK', hold_reason = null where ilja = ? and seq = ? and "
        "v_okno = 'NO'",
        {ilja, seq});
    db_.insert("credit_release",
               {{"ilja", ilja},
                {"seq", seq},
                {"grcd", grcd},
                {"code", code},
                {"released", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")},
                {"man", session_.login_user},
                {"reason", reason.trimmed()},
                {"hold_reason", hold}});
    t.commit();
    return {};
}

std::vector<Release> CreditService::releases(const QString& from, const QString& to) {
    // A release time is 'yyyy-mm-dd hh:mm:ss': every time of the last day sorts below "to 9".
    Query q = db_.query(
        "select r.ilja, r.seq, r.grcd, r.code, r.released, r.man, r.reason, r.hold_reason, "
        "c.name, h.name from credit_release r left join customer c on c.grcd = r.grcd "
        "left join r_hyunjang h on h.grcd = r.grcd and h.code = r.code "
        "where r.released >= ? and r.released <= ? order by r.released, r.ilja, r.seq",
        {from, to + " 9"});
    std::vector<Release> out;
    while (q.next()) {
        Release r;
        // The pointers follow the column order of the select; index i fills field i.
        QString* f[] = {&r.ilja, &r.seq,    &r.grcd,        &r.code,         &r.released,
                        &r.man,  &r.reason, &r.hold_reason, &r.customerName, &r.siteName};
        for (int i = 0; i < int(std::size(f)); ++i) *f[i] = q.text(i);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<RiskRow> CreditService::atRisk(const QString& day) {
    std::vector<Account> accounts;
    int longest = 0;
    // G-marked sites are skipped because their receivable is shown on the '000' row. A site is
    // read if it or its customer has any limit, and longest keeps the largest effective age for
    // one shared window.
    Query a = db_.query(
        QString("select %1 where (h.misu is null or h.misu <> 'G') and "
                "(h.credit_limit is not null or h.credit_days is not null or "
                "c.credit_limit is not null or c.credit_days is not null) order by h.grcd, h.code")
            .arg(kAccountColumns));
    while (a.next()) {
        accounts.push_back(readAccount(a));
        longest = std::max(longest, accounts.back().effective.days.value_or(0));
    }
    if (accounts.empty()) return {};

    // The 0x1f separator keeps "A"+"BC" and "AB"+"C" as different keys.
    auto key = [](const QString& grcd, const QString& code) { return grcd + QChar(0x1f) + code; };
    // Each line counts for the site that carries its receivable: '000' when marked G.
    auto carrier = [&key](const QString& grcd, const QString& code, const QString& misu) {
        return key(grcd, misu == "G" ? QString(kWholeCustomer) : code);
    };
    QHash<QString, qint64> open;
    // The left join counts an order whose site has no r_hyunjang row under its own code, since its
    // misu is null.
    Query o = db_.query(
        "select s.grcd, s.code, h.misu, s.v_reorder, s.danga, s.vat from r_suju s left join "
        "r_hyunjang h on h.grcd = s.grcd and h.code = s.code where s.ilja >= ? and "
        "s.v_reorder > 0",
        {day});
    while (o.next())
        open[carrier(o.text(0), o.text(1), o.text(2))] +=
            valueWithVat(o.text(5), Exact::fromDouble(o.number(3)), Exact::fromDouble(o.number(4)));

    // A single window is used for all accounts, wide enough for the longest maximum age.
    const QString start = windowStart(day, longest);
    QHash<QString, DailySales> sales;
    Query s = db_.query(
        "select grcd, code, misu, ilja, sum(hap) from r_mast where yun >= ? and yun <= ? and "
        "ilja > ? and ilja <= ? group by grcd, code, misu, ilja",
        {start.left(4), day.left(4), start, day});
    while (s.next())
        sales[carrier(s.text(0), s.text(1), s.text(2))][s.text(3)] +=
            Exact::fromDouble(s.number(4)).roundHalfEven();

    const balances::Balances b(db_, session_);
    const auto balances = b.allSites({balances::Span::ThroughDay, day}, balances::Book::Sales);
    std::vector<RiskRow> out;
    for (const Account& acc : accounts) {
        RiskRow r;
        Exposure& e = r.exposure;
        e.account = acc;
        e.day = day;
        // A site missing from the balances counts as 0.
        e.balance = balances::findSite(balances, acc.grcd, acc.code).value_or(0);
        const QString k = key(acc.grcd, acc.code);
        e.openOrders = open.value(k);
        e.oldest = oldestUnpaid(e.balance, sales.value(k), start, day);
        const std::optional<qint64>& limit = acc.effective.limit;
        // Tests for at least 80 % in whole numbers. With a limit of 1,000,000 and a total of
        // 800,000, 4,000,000 >= 4,000,000, so the site is kept; an over-limit site is always near
        // too.
        const bool near = limit && e.total() * 5 >= *limit * 4;
        if (!near && !e.overAge()) continue;
        // A limit of zero gets 1e9 so it ranks first. A total of 1,200,000 over 1,000,000 gives
        // 1.2; an oldest sale 90 days old over a maximum of 60 gives 1.5, and the larger, 1.5, is
        // kept.
        if (limit) r.risk = *limit > 0 ? double(e.total()) / double(*limit) : 1e9;
        if (acc.effective.days && !e.oldest.date.isEmpty())
            r.risk = std::max(r.risk, *acc.effective.days > 0
                                          ? double(e.oldest.days) / *acc.effective.days
                                          : 1e9);
        out.push_back(std::move(r));
    }
    // The sort is descending, and being stable it keeps tied sites in grcd, code order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RiskRow& x, const RiskRow& y) { return x.risk > y.risk; });
    return out;
}

}  // namespace mixdesk::credit
