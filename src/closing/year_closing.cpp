#include "closing/year_closing.h"

#include <QHash>
#include <array>
#include <limits>
#include <map>
#include <optional>

#include "core/bulk_insert.h"
#include "core/database.h"

namespace mixdesk {

using money::Exact;

namespace {

const char* const kWholeCustomer = "000";

QString yearText(int year) {
    return QString("%1").arg(year, 4, 10, QChar('0'));
}

Exact number(const QVariant& v) {
    return v.isNull() ? Exact() : Exact::fromDouble(v.toDouble());
}

// The month (1 .. 12) a row of year `year` counts in, as the balances count it: everything up
// to 'Y-12'; 0 for a month after December.
int monthOf(const QString& ul, const QString& year) {
    if (ul > year + "-12") return 0;
    const int m = ul.mid(5, 2).toInt();
    return m < 1 ? 1 : m;
}

struct AccountData {
    Exact opening;
    std::array<ClosingSums, 13> months;  // 1 .. 12
};

}  // namespace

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

ClosingOutcome YearClosing::closeYear(int year, bool replace,
                                      const std::function<void(int, int)>& progress) {
    return close(year, std::nullopt, replace, progress);
}

ClosingOutcome YearClosing::closeAccount(int year, const QString& grcd, const QString& code,
                                         bool replace) {
    return close(year, Account{grcd, code}, replace, {});
}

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

QString YearClosing::orderProblem(int year) {
    const QString before = yearText(year - 1);
    const QString firstYear = firstMisuDate_.left(4);
    // Up to the initial-balance year every account opens from the initial balances.
    if (!firstMisuDate_.isEmpty() && yearText(year) <= firstYear) return {};
    const balances::BookTables t = balances::tablesOf(book_);
    if (db_.exists(QString("select 1 from %1 where ilja = ?").arg(t.closing), {before + "-13"}))
        return {};
    bool hasMovement = false;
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

ClosingOutcome YearClosing::close(int year, const std::optional<Account>& only, bool replace,
                                  const std::function<void(int, int)>& progress) {
    const balances::BookTables t = balances::tablesOf(book_);

    // Every read of the closing sees one moment, and two closings of one book never
    // interleave; sales entry goes on meanwhile.
    Transaction tx = Transaction::snapshot(db_, QString("closing ") + t.closing);

    if (only) {
        const QVariant misu = db_.scalar("select misu from r_hyunjang where grcd = ? and code = ?",
                                         {only->grcd, only->code});
        if (balances::isMergedSite(misu.toString()))
            return {ClosingOutcome::Refused, 0, balances::kMergedSite, {}};
    }
    if (db_.exists(QString("select 1 from %1 where %2").arg(t.closing, yearScope(only)),
                   yearScopeParams(year, only)) &&
        !replace)
        return {ClosingOutcome::AlreadyClosed, 0, alreadyClosedQuestion(year), {}};
    if (const QString problem = orderProblem(year); !problem.isEmpty())
        return {ClosingOutcome::Refused, 0, problem, {}};

    ClosingOutcome outcome;
    outcome.sitesClosed = closeOneYear(year, only, progress);
    // The later closed years open from this one: they are closed again with it.
    for (const int later : laterClosedYears(year, only)) {
        closeOneYear(later, only, progress);
        outcome.reclosedYears.push_back(later);
    }
    tx.commit();
    return outcome;
}

QString YearClosing::yearScope(const std::optional<Account>& only) {
    return only ? "ilja >= ? and ilja <= ? and grcd = ? and code = ?" : "ilja >= ? and ilja <= ?";
}

QVariantList YearClosing::yearScopeParams(int year, const std::optional<Account>& only) {
    const QString y = yearText(year);
    QVariantList params{y + "-01", y + "-13"};
    if (only) params << only->grcd << only->code;
    return params;
}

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
    const bool initialYear = !firstMisuDate_.isEmpty() && y == firstMisuDate_.left(4);
    const QString scope = yearScope(only);
    const QVariantList scopeParams = yearScopeParams(year, only);

    std::vector<Account> accounts;
    if (only) {
        accounts.push_back(*only);
    } else {
        Query q = db_.query(
            "select grcd, code from r_hyunjang where misu is null or misu <> 'G' "
            "order by grcd, code");
        while (q.next()) accounts.push_back({q.text(0), q.text(1)});
    }
    auto key = [](const QString& grcd, const QString& code) { return grcd + QChar(0x1f) + code; };
    std::map<QString, AccountData> data;
    for (const Account& a : accounts) data[key(a.grcd, a.code)];
    auto find = [&](const QString& k) -> AccountData* {
        auto it = data.find(k);
        return it == data.end() ? nullptr : &it->second;
    };

    // Customer filter for the single account; site '000' needs all of the customer's lines.
    const QString customer = only ? " and grcd = ?" : "";
    QVariantList customerParams;
    if (only) customerParams << only->grcd;

    // Openings.
    Query o = initialYear ? db_.query("select grcd, code, kum from r_misu where 1 = 1" + customer,
                                      customerParams)
                          : db_.query(QString("select grcd, code, misu from %1 where ilja = ?%2")
                                          .arg(t.closing, customer),
                                      QVariantList{yearText(year - 1) + "-13"} + customerParams);
    while (o.next())
        if (AccountData* d = find(key(o.text(0), o.text(1)))) d->opening = number(o.value(2));

    // Sales by month: a line counts for its site and, marked G, for its customer's '000'.
    Query s = db_.query(QString("select grcd, code, misu, ul, sum(m3), sum(kum), sum(vatkum), "
                                "sum(hap) from %1 where yun = ?%2 group by grcd, code, misu, ul")
                            .arg(t.sales, customer),
                        QVariantList{y} + customerParams);
    while (s.next()) {
        const int m = monthOf(s.text(3), y);
        if (m == 0) continue;
        ClosingSums v;
        v.m3 = number(s.value(4));
        v.kum = number(s.value(5));
        v.vatkum = number(s.value(6));
        v.hap = number(s.value(7));
        if (!s.value(1).isNull() && s.text(1) != kWholeCustomer)
            if (AccountData* d = find(key(s.text(0), s.text(1)))) d->months[size_t(m)] += v;
        if (s.text(2) == "G")
            if (AccountData* d = find(key(s.text(0), kWholeCustomer))) d->months[size_t(m)] += v;
    }
    if (afterSalesRead_) afterSalesRead_();

    Query r =
        db_.query(QString("select grcd, code, ul, sum(hyun), sum(au), sum(gi), sum(hal), "
                          "sum(dea), sum(lee) from %1 where yun = ?%2 group by grcd, code, ul")
                      .arg(t.receipts, customer),
                  QVariantList{y} + customerParams);
    while (r.next()) {
        const int m = monthOf(r.text(2), y);
        AccountData* d = m == 0 ? nullptr : find(key(r.text(0), r.text(1)));
        if (!d) continue;
        ClosingSums v;
        Exact* f[] = {&v.hyun, &v.au, &v.gi, &v.hal, &v.dea, &v.lee};
        for (int i = 0; i < 6; ++i) *f[i] = number(r.value(3 + i));
        d->months[size_t(m)] += v;
    }

    // The year's rows as they stand. A re-run writes only the rows that change: rewriting tens
    // of thousands of equal rows is most of the cost of closing a year again.
    using Values = std::array<double, 11>;
    const auto rowKey = [](const QString& grcd, const QString& code, const QString& ilja) {
        return grcd + QChar(0x1f) + code + QChar(0x1f) + ilja;
    };
    QHash<QString, std::pair<QString, Values>> existing;
    {
        Query e = db_.query(QString("select grcd, code, ilja, saup, m3, kum, vatkum, hap, hyun, "
                                    "au, hal, gi, dea, lee, misu from %1 where %2")
                                .arg(t.closing, scope),
                            scopeParams);
        while (e.next()) {
            Values v;
            for (size_t i = 0; i < v.size(); ++i) {
                const QVariant x = e.value(int(4 + i));
                v[i] = x.isNull() ? std::numeric_limits<double>::quiet_NaN() : x.toDouble();
            }
            existing.insert(rowKey(e.text(0), e.text(1), e.text(2)), {e.text(3), v});
        }
    }
    // Rows go out as they are computed; a row that changes is removed just before its new
    // version goes in, and rows no account wrote are removed at the end.
    BulkInsert writer(db_, t.closing,
                      {"saup", "grcd", "code", "ilja", "m3", "kum", "vatkum", "hap", "hyun", "au",
                       "hal", "gi", "dea", "lee", "misu"});
    std::optional<Statement> remover;
    auto remove = [&](const QString& grcd, const QString& code, const QString& ilja) {
        if (!remover)
            remover.emplace(db_.prepare(
                QString("delete from %1 where grcd = ? and code = ? and ilja = ?").arg(t.closing)));
        remover->exec({grcd, code, ilja});
    };
    auto write = [&](const Account& a, const QString& ilja, const ClosingSums& v,
                     const Exact& misu) {
        const Values values = {v.m3.toDouble(),  v.kum.toDouble(),  v.vatkum.toDouble(),
                               v.hap.toDouble(), v.hyun.toDouble(), v.au.toDouble(),
                               v.hal.toDouble(), v.gi.toDouble(),   v.dea.toDouble(),
                               v.lee.toDouble(), misu.toDouble()};
        // A first closing has no rows to compare with.
        const auto found =
            existing.isEmpty() ? existing.end() : existing.find(rowKey(a.grcd, a.code, ilja));
        if (found != existing.end()) {
            const bool same = found->first == saup_ && found->second == values;
            existing.erase(found);
            if (same) return;
            remove(a.grcd, a.code, ilja);
        }
        QVariantList row{saup_, a.grcd, a.code, ilja};
        for (double x : values) row << x;
        writer.add(row);
    };

    int closed = 0;
    const int total = int(accounts.size());
    for (int i = 0; i < total; ++i) {
        const Account& a = accounts[size_t(i)];
        if (progress) progress(i + 1, total);
        const AccountData& d = data[key(a.grcd, a.code)];
        ClosingSums yearSums;
        for (int m = 1; m <= 12; ++m) yearSums += d.months[size_t(m)];
        const Exact balance = d.opening + yearSums.hap - yearSums.received();
        if (balance.isZero() && yearSums.isZero()) continue;
        Exact running = d.opening;
        for (int m = 1; m <= 12; ++m) {
            const ClosingSums& v = d.months[size_t(m)];
            running = running + v.hap - v.received();
            const QString month = y + QString("-%1").arg(m, 2, 10, QChar('0'));
            // Before the initial-balance month the balances count nothing yet.
            const bool counted = !initialYear || month >= firstMisuDate_;
            write(a, month, v, counted ? running : Exact());
        }
        write(a, y + "-13", yearSums, balance);
        ++closed;
    }
    writer.finish();
    for (auto it = existing.cbegin(); it != existing.cend(); ++it) {
        const QStringList parts = it.key().split(QChar(0x1f));
        remove(parts[0], parts[1], parts[2]);
    }
    return closed;
}

QString YearClosing::reclosedNote(const std::vector<int>& years) {
    QStringList texts;
    for (const int y : years) texts << yearText(y);
    return QString("다음 마감년도도 다시 마감하였습니다: %1").arg(texts.join(", "));
}

}  // namespace mixdesk
