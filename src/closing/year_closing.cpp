/*
 * Closes a year of one receivable book. For each account it sums the sales and receipts per month,
 * carries the balance forward from the year's opening, and writes twelve month rows plus a 'Y-13'
 * year row into the book's closing table. closeYear and closeAccount both go through close, which
 * runs its checks inside one snapshot transaction and then calls closeOneYear for the year and for
 * every later closed year, in ascending order, because each year opens from the previous 'Y-13'
 * row. closeOneYear gathers grouped sums into per-account arrays and compares them with the stored
 * rows, then deletes and bulk-inserts only what differs.
 */
#include "closing/year_closing.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/bulk_insert.h"
#include "core/database.h"

namespace mixdesk {

using money::Exact;

namespace {

// Site code of a customer's combined balance; a sales line reaches it only through the 'G' mark,
// never just because its own code is '000'.
const char* const kWholeCustomer = "000";

// Zero-padded to four digits (987 gives "0987") so that the 'yyyy-mm' keys built from it sort
// correctly as text, which every ilja range in this file relies on.
QString yearText(int year) {
    return QString("%1").arg(year, 4, 10, QChar('0'));
}

Exact number(const QVariant& v) {
    return v.isNull() ? Exact() : Exact::fromDouble(v.toDouble());
}

// The month (1 .. 12) a row of year `year` counts in, as the balances count it: everything up
// to 'Y-12'; 0 for a month after December.
int monthOf(const QString& ul, const QString& year) {
    // The comparison is on text: with year "2023", ul "2023-13" is greater than "2023-12" and
    // gives 0, so callers drop the row; "2023-05" gives 5; a month part that parses below 1, such
    // as "00" or none at all, counts in January.
    if (ul > year + "-12") return 0;
    const int m = ul.mid(5, 2).toInt();
    return m < 1 ? 1 : m;
}

// Per-account accumulator of closeOneYear. Index 0 of months stays unused so that a month number
// indexes directly, and opening stays default when no opening row matches the account.
struct AccountData {
    Exact opening;
    std::array<ClosingSums, 13> months;  // 1 .. 12
};

}  // namespace

// Adds all ten fields, including the quantity m3 that isZero leaves out.
ClosingSums& ClosingSums::operator+=(const ClosingSums& o) {
    m3 = m3 + o.m3;
    kum = kum + o.kum;
    vatkum = vatkum + o.vatkum;
    hap = hap + o.hap;
    hyun = hyun + o.hyun;
    au = au + o.au;
    gi = gi + o.gi;
    hal = hal + o.hal;
    dea = dea + o.dea;
    lee = lee + o.lee;
    return *this;
}

// Because m3 is skipped, an account with quantity but no money counts as zero, and closeOneYear
// then writes it no rows.
bool ClosingSums::isZero() const {
    for (const Exact* v : {&kum, &vatkum, &hap, &hyun, &au, &gi, &hal, &dea, &lee})
        if (!v->isZero()) return false;
    return true;
}

YearClosing::YearClosing(Database& db, QString saup, QString firstMisuDate, balances::Book book)
    : db_(db), saup_(std::move(saup)), firstMisuDate_(std::move(firstMisuDate)), book_(book) {}

QString YearClosing::closingTable() const {
    return balances::tablesOf(book_).closing;
}

QString YearClosing::alreadyClosedQuestion(int year) {
    return yearText(year) + "년도는  이미 마감되었습니다.\r 갱신하시겠습니까?";
}

// Passing nullopt is what tells close and its helpers not to filter by account.
ClosingOutcome YearClosing::closeYear(int year, bool replace,
                                      const std::function<void(int, int)>& progress) {
    return close(year, std::nullopt, replace, progress);
}

// No progress callback is passed, since only one account is worked through.
ClosingOutcome YearClosing::closeAccount(int year, const QString& grcd, const QString& code,
                                         bool replace) {
    return close(year, Account{grcd, code}, replace, {});
}

// The ilja bounds 'Y-01' and 'Y-13' compare as text and so take in the month rows and the year row
// of that year only. misu is column 11, after the ten sums, which are read in the order of the
// pointer array below; that array must match the select list.
std::vector<ClosingRow> YearClosing::accountRows(int year, const QString& grcd,
                                                 const QString& code) {
    const QString y = yearText(year);
    Query q = db_.query(QString("select ilja, m3, kum, vatkum, hap, hyun, au, gi, hal, dea, lee, "
                                "misu from %1 where grcd = ? and code = ? and ilja >= ? and "
                                "ilja <= ? order by ilja")
                            .arg(closingTable()),
                        {grcd, code, y + "-01", y + "-13"});
    std::vector<ClosingRow> out;
    while (q.next()) {
        ClosingRow r{grcd, code, q.text(0), {}, number(q.value(11))};
        Exact* v[] = {&r.sums.m3, &r.sums.kum, &r.sums.vatkum, &r.sums.hap, &r.sums.hyun,
                      &r.sums.au, &r.sums.gi,  &r.sums.hal,    &r.sums.dea, &r.sums.lee};
        for (int i = 0; i < 10; ++i) *v[i] = number(q.value(1 + i));
        out.push_back(std::move(r));
    }
    return out;
}

// Example with firstMisuDate "2020-03": closing 2021 goes on when a '2020-13' row exists. Without
// that row it is refused if the book's sales or receipts table has lines of yun 2020, or if r_misu
// has any row (2020 is the initial year). If neither holds, 2020 had nothing to close and 2021 may
// go on. With no firstMisuDate the opening test looks for the '(year-2)-13' row.
QString YearClosing::orderProblem(int year) {
    const QString before = yearText(year - 1);
    const QString firstYear = firstMisuDate_.left(4);
    // Up to the initial-balance year every account opens from the initial balances.
    if (!firstMisuDate_.isEmpty() && yearText(year) <= firstYear) return {};
    const balances::BookTables t = balances::tablesOf(book_);
    if (db_.exists(QString("select 1 from %1 where ilja = ?").arg(t.closing), {before + "-13"}))
        return {};
    bool hasMovement = false;
    // The || stops querying once one table has shown a movement.
    for (const char* table : {t.sales, t.receipts})
        hasMovement = hasMovement ||
                      db_.exists(QString("select 1 from %1 where yun = ?").arg(table), {before});
    const bool hasOpening =
        before == firstYear ? db_.exists("select 1 from r_misu")
                            : db_.exists(QString("select 1 from %1 where ilja = ?").arg(t.closing),
                                         {yearText(year - 2) + "-13"});
    if (!hasMovement && !hasOpening) return {};
    return QString("%1년도가 마감되지 않았습니다. %1년도를 먼저 마감하십시오.").arg(before);
}

// The checks run in this order inside the transaction: a merged site is refused first; then,
// without replace, any stored row in the year's scope returns AlreadyClosed; only then is the year
// before checked. Every early return happens before tx.commit.
ClosingOutcome YearClosing::close(int year, const std::optional<Account>& only, bool replace,
                                  const std::function<void(int, int)>& progress) {
    const balances::BookTables t = balances::tablesOf(book_);

    // Every read of the closing sees one moment, and two closings of one book never
    // interleave; sales entry goes on meanwhile.
    Transaction tx = Transaction::snapshot(db_, QString("closing ") + t.closing);

    if (only) {
        // The account's own r_hyunjang row decides, through balances::isMergedSite on its misu
        // text.
        const QVariant misu = db_.scalar("select misu from r_hyunjang where grcd = ? and code = ?",
                                         {only->grcd, only->code});
        if (balances::isMergedSite(misu.toString()))
            return {ClosingOutcome::Refused, 0, balances::kMergedSite, {}};
    }
    // One row in answer, not every row of the year drained through the driver.
    if (!replace &&
        !db_.scalar(QString("select min(ilja) from %1 where %2").arg(t.closing, yearScope(only)),
                    yearScopeParams(year, only))
             .isNull())
        return {ClosingOutcome::AlreadyClosed, 0, alreadyClosedQuestion(year), {}};
    if (const QString problem = orderProblem(year); !problem.isEmpty())
        return {ClosingOutcome::Refused, 0, problem, {}};

    ClosingOutcome outcome;
    // sitesClosed counts the requested year only; the later years that are closed again are only
    // listed in reclosedYears.
    outcome.sitesClosed = closeOneYear(year, only, progress);
    // The later closed years open from this one: they are closed again with it.
    for (const int later : laterClosedYears(year, only)) {
        closeOneYear(later, only, progress);
        outcome.reclosedYears.push_back(later);
    }
    tx.commit();
    return outcome;
}

// The placeholder order (the two ilja bounds, then grcd and code) must stay the same as in
// yearScopeParams.
QString YearClosing::yearScope(const std::optional<Account>& only) {
    return only ? "ilja >= ? and ilja <= ? and grcd = ? and code = ?" : "ilja >= ? and ilja <= ?";
}

// For 2023 and one account this gives '2023-01', '2023-13', grcd, code; the upper bound 'Y-13'
// takes in the year row.
QVariantList YearClosing::yearScopeParams(int year, const std::optional<Account>& only) {
    const QString y = yearText(year);
    QVariantList params{y + "-01", y + "-13"};
    if (only) params << only->grcd << only->code;
    return params;
}

// Example for 2021: rows '2022-05' and '2022-13' both pass the range, but only the '-13' row names
// a closed year, so 2022 is returned once, in ilja order.
std::vector<int> YearClosing::laterClosedYears(int year, const std::optional<Account>& only) {
    QString sql =
        QString("select distinct ilja from %1 where ilja > ? and ilja <= ?").arg(closingTable());
    QVariantList params{yearText(year) + "-13", "9999-13"};
    if (only) {
        sql += " and grcd = ? and code = ?";
        params << only->grcd << only->code;
    }
    std::vector<int> years;
    Query q = db_.query(sql + " order by ilja", params);
    while (q.next())
        if (const QString ilja = q.text(0); ilja.endsWith("-13"))
            years.push_back(ilja.left(4).toInt());
    return years;
}

int YearClosing::closeOneYear(int year, const std::optional<Account>& only,
                              const std::function<void(int, int)>& progress) {
    const balances::BookTables t = balances::tablesOf(book_);
    const QString y = yearText(year);
    // Only the year of firstMisuDate opens from r_misu; every later year opens from the previous
    // 'Y-13' row.
    const bool initialYear = !firstMisuDate_.isEmpty() && y == firstMisuDate_.left(4);
    const QString scope = yearScope(only);
    const QVariantList scopeParams = yearScopeParams(year, only);

    std::vector<Account> accounts;
    if (only) {
        accounts.push_back(*only);
    } else {
        // Sites marked 'G' in r_hyunjang get no rows of their own; as the header has it, their
        // balance is on '000'.
        Query q = db_.query(
            "select grcd, code from r_hyunjang where misu is null or misu <> 'G' "
            "order by grcd, code");
        while (q.next()) accounts.push_back({q.text(0), q.text(1)});
    }
    // Accounts by (grcd, code): tens of thousands of grouped rows are matched to them.
    using Key = std::pair<QString, QString>;
    QHash<Key, int> position;
    position.reserve(qsizetype(accounts.size()));
    for (size_t i = 0; i < accounts.size(); ++i)
        position.insert({accounts[i].grcd, accounts[i].code}, int(i));
    std::vector<AccountData> data(accounts.size());
    // Returns the account's index in accounts and data, or -1 for any grouped row whose account is
    // not being closed.
    auto find = [&](const QString& grcd, const QString& code) -> int {
        return position.value({grcd, code}, -1);
    };

    // Customer filter for the single account; site '000' needs all of the customer's lines.
    const QString customer = only ? " and grcd = ?" : "";
    // Only grcd is filtered, not code, so a single-account run still reads the customer's other
    // sites; find drops their rows except where a 'G' line forwards to '000'.
    QVariantList customerParams;
    if (only) customerParams << only->grcd;

    // Openings.
    Query o = initialYear ? db_.query("select grcd, code, kum from r_misu where 1 = 1" + customer,
                                      customerParams)
                          : db_.query(QString("select grcd, code, misu from %1 where ilja = ?%2")
                                          .arg(t.closing, customer),
                                      QVariantList{yearText(year - 1) + "-13"} + customerParams);
    // Accounts without an opening row keep a default opening; rows of accounts not in the list are
    // skipped.
    while (o.next())
        if (const int i = find(o.text(0), o.text(1)); i >= 0)
            data[size_t(i)].opening = number(o.value(2));

    // Sales by month: a line counts for its site and, marked G, for its customer's '000'.
    Query s = db_.query(QString("select grcd, code, misu, ul, sum(m3), sum(kum), sum(vatkum), "
                                "sum(hap) from %1 where yun = ?%2 group by grcd, code, misu, ul")
                            .arg(t.sales, customer),
                        QVariantList{y} + customerParams);
    while (s.next()) {
        // Rows past December (month 0) are left out, as the balances leave them out.
        const int m = monthOf(s.text(3), y);
        if (m == 0) continue;
        ClosingSums v;
        v.m3 = number(s.value(4));
        v.kum = number(s.value(5));
        v.vatkum = number(s.value(6));
        v.hap = number(s.value(7));
        const QString grcd = s.text(0);
        // Example: a grouped row for customer A, code '012', marked 'G', with ul 'Y-03' adds to
        // A/'012' month 3 when that site is among the accounts, and to A/'000' month 3. A row with
        // a null code or code '000' reaches '000' only through the mark.
        if (!s.value(1).isNull())
            if (const QString code = s.text(1); code != kWholeCustomer)
                if (const int i = find(grcd, code); i >= 0) data[size_t(i)].months[size_t(m)] += v;
        if (s.text(2) == "G")
            if (const int i = find(grcd, kWholeCustomer); i >= 0)
                data[size_t(i)].months[size_t(m)] += v;
    }
    // Runs after every sales row has been consumed and before the receipts query is sent.
    if (afterSalesRead_) afterSalesRead_();

    Query r =
        db_.query(QString("select grcd, code, ul, sum(hyun), sum(au), sum(gi), sum(hal), "
                          "sum(dea), sum(lee) from %1 where yun = ?%2 group by grcd, code, ul")
                      .arg(t.receipts, customer),
                  QVariantList{y} + customerParams);
    while (r.next()) {
        const int m = monthOf(r.text(2), y);
        // Receipts are not forwarded by any mark: a receipt counts only for the exact (grcd, code)
        // it names, '000' included.
        const int i = m == 0 ? -1 : find(r.text(0), r.text(1));
        if (i < 0) continue;
        ClosingSums v;
        Exact* f[] = {&v.hyun, &v.au, &v.gi, &v.hal, &v.dea, &v.lee};
        for (int k = 0; k < 6; ++k) *f[k] = number(r.value(3 + k));
        data[size_t(i)].months[size_t(m)] += v;
    }

    // The year's rows as they stand, by account and month (13 for the year row). A re-run
    // writes only the rows that change: rewriting tens of thousands of equal rows is most of
    // the cost of closing a year again.
    using Values = std::array<double, 11>;
    // values holds the stored columns in the order of the select below (hal before gi), the same
    // order that write builds and the insert columns use, so the arrays compare element by
    // element.
    struct Stored {
        QString saup;
        Values values;
    };
    // Indexed [account][month]. It stays empty until the first stored row arrives, so an empty
    // vector later means the scope had no stored rows at all.
    std::vector<std::array<std::optional<Stored>, 14>> existing;
    struct RowKey {
        QString grcd, code, ilja;
    };
    std::vector<RowKey> removals;  // changed rows and rows no account writes any more
    {
        Query e = db_.query(QString("select grcd, code, ilja, saup, m3, kum, vatkum, hap, hyun, "
                                    "au, hal, gi, dea, lee, misu from %1 where %2")
                                .arg(t.closing, scope),
                            scopeParams);
        while (e.next()) {
            if (existing.empty()) existing.resize(accounts.size());
            const QString grcd = e.text(0), code = e.text(1), ilja = e.text(2);
            const int i = find(grcd, code);
            // Only 'yyyy-mm' keys of length 7 are parsed. A row of an unknown account, a month
            // that does not parse or lies outside 1 .. 13, or a second row under a key already
            // taken is queued for deletion.
            const int m = ilja.size() == 7 ? ilja.mid(5, 2).toInt() : 0;
            if (i < 0 || m < 1 || m > 13 || existing[size_t(i)][size_t(m)]) {
                removals.push_back({grcd, code, ilja});
                continue;
            }
            Stored row{e.text(3), {}};
            for (size_t k = 0; k < row.values.size(); ++k) {
                const QVariant x = e.value(int(4 + k));
                // NaN never equals any value, so a stored row with a null column fails the
                // comparison in write and is rewritten.
                row.values[k] =
                    x.isNull() ? std::numeric_limits<double>::quiet_NaN() : x.toDouble();
            }
            existing[size_t(i)][size_t(m)] = std::move(row);
        }
    }

    struct NewRow {
        int account, month;
        Values values;
    };
    std::vector<NewRow> rows;
    // Queues row (i, m) unless an equal stored row exists. The stored slot is cleared either way,
    // so the sweep after the loop does not delete it, and a differing stored row is queued for
    // deletion so that the new version can take its key. saup is part of the comparison, and the
    // doubles are compared exactly.
    auto write = [&](int i, int m, const ClosingSums& v, const Exact& misu) {
        const Values values = {v.m3.toDouble(),  v.kum.toDouble(),  v.vatkum.toDouble(),
                               v.hap.toDouble(), v.hyun.toDouble(), v.au.toDouble(),
                               v.hal.toDouble(), v.gi.toDouble(),   v.dea.toDouble(),
                               v.lee.toDouble(), misu.toDouble()};
        // A first closing has no rows to compare with.
        if (!existing.empty()) {
            if (std::optional<Stored>& found = existing[size_t(i)][size_t(m)]) {
                const bool same = found->saup == saup_ && found->values == values;
                found.reset();
                if (same) return;
                removals.push_back({accounts[size_t(i)].grcd, accounts[size_t(i)].code,
                                    y + QString("-%1").arg(m, 2, 10, QChar('0'))});
            }
        }
        rows.push_back({i, m, values});
    };

    int closed = 0;
    const int total = int(accounts.size());
    for (int i = 0; i < total; ++i) {
        // Called for every account, including the ones skipped below, so done runs from 1 to
        // total.
        if (progress) progress(i + 1, total);
        const AccountData& d = data[size_t(i)];
        ClosingSums yearSums;
        for (int m = 1; m <= 12; ++m) yearSums += d.months[size_t(m)];
        // Example: opening 1,000, hap 500 over the year and 1,200 received (income lee not
        // counted) give a balance of 300.
        const Exact balance = d.opening + yearSums.hap - yearSums.received();
        // An account with no balance and no money moved gets no rows; any rows it had stay in
        // existing and are deleted by the sweep below.
        if (balance.isZero() && yearSums.isZero()) continue;
        Exact running = d.opening;
        for (int m = 1; m <= 12; ++m) {
            const ClosingSums& v = d.months[size_t(m)];
            running = running + v.hap - v.received();
            // Before the initial-balance month the balances count nothing yet.
            const bool counted =
                !initialYear || y + QString("-%1").arg(m, 2, 10, QChar('0')) >= firstMisuDate_;
            // Example with firstMisuDate '2020-03' in 2020: the January and February rows get a
            // default misu, while running still takes in their movements, so March onward carry
            // them.
            write(i, m, v, counted ? running : Exact());
        }
        // Row 13 carries the year's sums and the December balance, which is the misu the next year
        // opens from.
        write(i, 13, yearSums, balance);
        ++closed;
    }
    // What no account wrote this time goes too.
    for (size_t i = 0; i < existing.size(); ++i)
        for (int m = 1; m <= 13; ++m)
            if (existing[i][size_t(m)])
                removals.push_back({accounts[i].grcd, accounts[i].code,
                                    y + QString("-%1").arg(m, 2, 10, QChar('0'))});

    // Removals go first, many keys to a statement (one round trip each on a server), so that
    // the new versions of changed rows can go in under the same keys.
    constexpr size_t kKeysPerDelete = 64;
    // Example: 150 keys make two full statements of 64, which share one statement prepared once
    // because their SQL text is the same, and one statement of 22 that is executed directly.
    std::optional<Statement> fullDelete;
    for (size_t from = 0; from < removals.size(); from += kKeysPerDelete) {
        const size_t n = std::min(kKeysPerDelete, removals.size() - from);
        QStringList terms(qsizetype(n), "(grcd = ? and code = ? and ilja = ?)");
        QVariantList params;
        for (size_t k = from; k < from + n; ++k)
            params << removals[k].grcd << removals[k].code << removals[k].ilja;
        const QString sql = QString("delete from %1 where %2").arg(t.closing, terms.join(" or "));
        if (n < kKeysPerDelete) {
            db_.exec(sql, params);
            continue;
        }
        if (!fullDelete) fullDelete.emplace(db_.prepare(sql));
        fullDelete->exec(params);
    }

    // This column order must match the order of Values built in write, after the four key columns.
    BulkInsert writer(db_, t.closing,
                      {"saup", "grcd", "code", "ilja", "m3", "kum", "vatkum", "hap", "hyun", "au",
                       "hal", "gi", "dea", "lee", "misu"});
    for (const NewRow& row : rows) {
        const Account& a = accounts[size_t(row.account)];
        QVariantList values{saup_, a.grcd, a.code,
                            y + QString("-%1").arg(row.month, 2, 10, QChar('0'))};
        for (double x : row.values) values << x;
        writer.add(values);
    }
    writer.finish();
    return closed;
}

// The years are joined as four-digit text: {2022, 2023} gives "2022, 2023" in the message.
QString YearClosing::reclosedNote(const std::vector<int>& years) {
    QStringList texts;
    for (const int y : years) texts << yearText(y);
    return QString("다음 마감년도도 다시 마감하였습니다: %1").arg(texts.join(", "));
}

}  // namespace mixdesk
