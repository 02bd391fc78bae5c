/*
 * Runs the shared code lookup against customers, sites, products, transport companies and
 * salespersons. find picks a name or code search from the typed text and runs the kind's query
 * through run, which reads the column names from the statement's own select list. It then either
 * answers a single hit at once or hands back the rows and columns a popup shows. When the user
 * picks a popup row, accept maps that row's columns onto code, name, val3 to val5 and prices by
 * kind; resorted reloads the list in another column's order.
 */
#include "core/lookup.h"

#include <cmath>
#include <map>

#include "core/database.h"

namespace mixdesk {

namespace {

namespace k = lookup_kind;

// These are the select lists of the lookups; fieldsOf reads the same strings, so accept and
// resorted find columns by these names, and renaming one changes what they pick.
const QString kCustomerCols = "grcd, name, kawn_sa, vat, rank, julsa";
const QString kSiteCols = "code, name, man_code, misu, man_name, grcd, kawn_sa, order_nul";
const QString kProductCols = "remi_code, standard, kind, kwan_danga, sa_danga";
const QString kContractFrom =
    "select distinct si.remi_code, si.standard, si.kind, si.kwan_danga, si.sa_danga "
    "from r_hyun_order hy inner join r_size si on (hy.standard = si.standard) ";

// Ends with the space from likeEscape, so callers append the next clause directly, as in "where
// name" + kLike + "order by name".
const QString kLike = QString(" like ?") + likeEscape;

// Splits a select list on commas, drops any alias prefix and lowercases, so "si.remi_code, Kind"
// gives remi_code and kind; it assumes no commas inside a column expression.
QStringList fieldsOf(const QString& columns) {
    QStringList out;
    for (QString c : columns.split(',')) {
        c = c.trimmed();
        const int dot = c.indexOf('.');
        out << (dot >= 0 ? c.mid(dot + 1) : c).toLower();
    }
    return out;
}

// Gives the popup's columns by kind; on a name search the name column comes first for customers,
// companies and salespersons. Unknown kinds get no columns.
std::vector<LookupColumn> columnsOf(int kind, bool nameSearch) {
    switch (kind) {
        case k::Customer:
        case k::PublicCustomer:
            if (nameSearch) return {{"거래처명", "name"}, {"코  드", "grcd"}, {"관/사", "kawn_sa"}};
            return {{"코  드", "grcd"}, {"거래처명", "name"}, {"관/사", "kawn_sa"}};
        case k::Site:
        case k::ReceivableSite:
            return {{"코드", "code"}, {"현장명", "name"}};
        case k::Product:
        case k::ContractProduct:
            return {{"코드", "remi_code"}, {"제품명", "kind"}, {"규격", "standard"}};
        case k::KsProduct:
            return {{"코드", "remi_code"}, {"규격", "standard"}, {"KS구분", "rul_ks"}};
        case k::Company:
            if (nameSearch) return {{"회사명", "name"}, {"코  드", "code"}};
            return {{"코  드", "code"}, {"회사명", "name"}};
        case k::Salesperson:
            if (nameSearch) return {{"담당자명", "man"}, {"코  드", "code"}};
            return {{"코  드", "code"}, {"담당자명", "man"}};
    }
    return {};
}

}  // namespace

// ! is doubled first so the escapes added for % and _ are not escaped again: 50%_a! becomes
// %50!%!_a!!%.
QString likeContaining(const QString& text) {
    QString t = text;
    t.replace("!", "!!").replace("%", "!%").replace("_", "!_");
    return "%" + t + "%";
}

// Gives an invalid QVariant for a row out of range or a field not in the list, which accept turns
// into empty text.
QVariant LookupRows::value(int row, const QString& field) const {
    const int i = fieldIndex(field);
    if (row < 0 || row >= size() || i < 0) return {};
    return rows[row][i];
}

// 12345 and A100 are code searches; lower-case abc is a name fragment; AB-12 is a name search
// because its third character is '-'.
bool LookupService::isNameSearch(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar first = text.at(0);
    const bool codeStart = (first >= '0' && first <= '9') || (first >= 'A' && first <= 'Z');
    return !codeStart || (text.size() > 2 && text.at(2) == '-');
}

QString LookupService::caption(int kind) {
    switch (kind) {
        case k::Customer:
        case k::PublicCustomer:
            return "거래코드조회";
        case k::Site:
        case k::ReceivableSite:
            return "현장코드조회";
        case k::Product:
        case k::ContractProduct:
        case k::KsProduct:
            return "제품규격조회";
        case k::Company:
            return "운반회사조회";
        case k::Salesperson:
            return "담당자 조회";
    }
    return {};
}

// The field names are read from the select list of the statement: always one of ours above.
LookupRows LookupService::run(const QString& sql, const QVariantList& params) {
    // Field names come from between select (or distinct) and the first " from ", so for
    // kContractFrom they are remi_code, standard, kind, kwan_danga, sa_danga. Each row reads that
    // many values by position, so the query must return at least as many columns.
    const int select = sql.indexOf("select", 0, Qt::CaseInsensitive);
    int start = select + 6;
    if (sql.mid(start).trimmed().startsWith("distinct", Qt::CaseInsensitive))
        start = sql.indexOf("distinct", start, Qt::CaseInsensitive) + 8;
    const int from = sql.indexOf(" from ", start, Qt::CaseInsensitive);
    LookupRows out;
    out.fields = fieldsOf(sql.mid(start, from - start));
    Query q = db_.query(sql, params);
    const int n = int(out.fields.size());
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.push_back(q.value(i));
        out.rows.push_back(std::move(row));
    }
    return out;
}

// Builds the outcome with at most two queries: the search itself and, when it does not give
// exactly one row, the full list the popup may show instead. An unknown kind returns at once with
// no rows, columns or caption.
LookupOutcome LookupService::find(const LookupRequest& r) {
    LookupOutcome o;
    o.caption = caption(r.kind);
    // KS products are always searched by name, whatever the text looks like.
    o.nameSearch = r.kind == k::KsProduct || isNameSearch(r.text);
    const QString t = r.text;
    const QString like = likeContaining(t);
    LookupRows rows;
    LookupRows full;  // what the popup shows after a code search
    bool fullByName = false;
    switch (r.kind) {
        case k::Customer: {
            const QString sel = "select " + kCustomerCols + " from customer ";
            if (o.nameSearch)
                rows = run(sel + "where name" + kLike + "order by name", {like});
            else
                rows = run(sel + "where grcd = ? order by grcd", {t});
            // A code search that does not hit exactly one row falls back to the whole customer
            // table, which the popup shows instead of the empty or multiple hits.
            if (!o.nameSearch && rows.size() != 1) full = run(sel + "order by grcd", {});
            break;
        }
        case k::PublicCustomer: {
            const QString sel = "select " + kCustomerCols + " from customer ";
            if (o.nameSearch)
                rows = run(sel + "where name" + kLike + "and kawn_sa = 'K' order by name", {like});
            else
                rows = run(
                    sel + "where grcd = ? and (kawn_sa = 'K' or kawn_sa = 'L') order by grcd", {t});
            if (!o.nameSearch && rows.size() != 1)
                full = run(sel + "where (kawn_sa = 'K' or kawn_sa = 'L') order by grcd", {});
            break;
        }
        case k::Site:
        case k::ReceivableSite: {
            const QString sel = "select " + kSiteCols + " from r_hyunjang where grcd = ? ";
            const QString receivable =
                r.kind == k::ReceivableSite ? "and (misu = 'T' or misu = 'H') " : "";
            if (o.nameSearch)
                rows = run(sel + "and name" + kLike + receivable + "order by name",
                           {r.customer, like});
            else
                rows =
                    run(sel + "and code = ? " + receivable + "order by code desc", {r.customer, t});
            // For plain sites the full list hides site code 000; for receivable sites it keeps
            // only sites marked T or H. Both stay within the request's customer.
            if (!o.nameSearch && rows.size() != 1)
                full = run(
                    sel +
                        (r.kind == k::ReceivableSite ? receivable : QString("and code <> '000' ")) +
                        "order by code desc",
                    {r.customer});
            break;
        }
        case k::Product: {
            const QString sel = "select " + kProductCols + " from r_size where ";
            if (o.nameSearch)
                rows = run(sel + "standard" + kLike + "and gubun = '0' order by standard", {like});
            else
                rows = run(sel + "remi_code = ? and gubun = '0' order by remi_code", {t});
            if (!o.nameSearch && rows.size() != 1)
                full = run(sel + "gubun = '0' order by remi_code", {});
            break;
        }
        case k::ContractProduct: {
            const QString site = "and hy.grcd = ? and hy.code = ? and si.gubun = '0' ";
            if (o.nameSearch)
                rows =
                    run(kContractFrom + "where si.standard" + kLike + site + "order by si.standard",
                        {like, r.customer, r.site});
            else
                rows =
                    run(kContractFrom + "where si.remi_code = ? " + site + "order by si.remi_code",
                        {t, r.customer, r.site});
            if (!o.nameSearch && rows.size() != 1)
                full = run(kContractFrom +
                               "where hy.grcd = ? and hy.code = ? and si.gubun = '0' "
                               "order by si.remi_code",
                           {r.customer, r.site});
            break;
        }
        case k::KsProduct:
            rows =
                run("select distinct remi_code, standard, rul_ks, kind from r_size where standard" +
                        kLike + "and rul_ks = 'KS' order by standard",
                    {like});
            break;
        case k::Company:
            // Companies and salespersons match a name exactly with =, not with a LIKE fragment.
            if (o.nameSearch)
                rows = run("select code, name from car_cust where name = ? order by code", {t});
            else
                rows = run("select code, name from car_cust where code = ? order by code", {t});
            // Here the full list is fetched after a name search too, ordered by name, and
            // fullByName makes the popup use it instead of the zero or several exact hits.
            if (rows.size() != 1) {
                fullByName = o.nameSearch;
                full = run(QString("select code, name from car_cust order by ") +
                               (o.nameSearch ? "name" : "code"),
                           {});
            }
            break;
        case k::Salesperson: {
            // Rows above '100' are the supervisor password rows, not salespersons.
            const QString sel = "select code, man from youngup where ";
            if (o.nameSearch)
                rows = run(sel + "man = ? order by man", {t});
            else
                rows = run(sel + "code = ? order by code", {t});
            if (rows.size() != 1) {
                fullByName = o.nameSearch;
                full = run(sel + "code >= '001' and code <= '100' order by " +
                               (o.nameSearch ? "man" : "code"),
                           {});
            }
            break;
        }
        default:
            return o;
    }
    // A single row is accepted as if picked from the popup, and nearbyint rounds its prices in the
    // current rounding mode, so 1500.6 becomes 1501. Kinds without prices keep 0.
    if (rows.size() == 1) {
        o.single = true;
        o.result = accept(r.kind, rows, 0);
        // A single hit reads the prices as whole numbers.
        o.result.kwan_danga = std::nearbyint(o.result.kwan_danga);
        o.result.sa_danga = std::nearbyint(o.result.sa_danga);
        return o;
    }
    // After a code search the popup lists the full rows. After a name search it lists the search's
    // own rows, except for companies and salespersons, whose full list is ordered by name.
    const bool useFull = !o.nameSearch || fullByName;
    o.rows = useFull ? std::move(full) : std::move(rows);
    o.columns = columnsOf(r.kind, o.nameSearch);
    return o;
}

// The field cannot be bound as a parameter in ORDER BY, so it is accepted only when it names a
// column of the kind's select list, compared in lower case. Any other field, and any kind not
// listed, gives empty rows.
LookupRows LookupService::resorted(const LookupRequest& r, const QString& field) {
    auto allowed = [&](const QString& columns) {
        return fieldsOf(columns).contains(field.toLower());
    };
    switch (r.kind) {
        case k::Customer:
        case k::PublicCustomer:
            if (!allowed(kCustomerCols)) return {};
            return run("select " + kCustomerCols + " from customer order by " + field.toLower(),
                       {});
        case k::Site:
        case k::ReceivableSite:
            if (!allowed(kSiteCols)) return {};
            return run("select " + kSiteCols + " from r_hyunjang where grcd = ? order by " +
                           field.toLower(),
                       {r.customer});
        case k::Product:
        case k::KsProduct: {
            const QString cols = kProductCols + ", rul_ks";
            if (!allowed(cols)) return {};
            return run("select " + cols + " from r_size order by " + field.toLower(), {});
        }
    }
    return {};
}

// Copies every column of the chosen row into out.row by lower-case name, then reads the named
// fields for the kind. A null entry leaves that result field empty, and only Product and
// ContractProduct read prices.
LookupResult LookupService::accept(int kind, const LookupRows& rows, int row) {
    // Which columns of the chosen row answer code, name, val3, val4 and val5, per kind.
    struct Answer {
        const char* code;
        const char* name;
        const char* val3;
        const char* val4;
        const char* val5;
        bool prices;
    };
    static const std::map<int, Answer> answers = {
        {k::Customer, {"grcd", "name", "vat", "kawn_sa", "julsa", false}},
        {k::PublicCustomer, {"grcd", "name", "vat", "kawn_sa", "julsa", false}},
        {k::Site, {"code", "name", "man_code", "misu", nullptr, false}},
        {k::ReceivableSite, {"code", "name", "man_code", "misu", nullptr, false}},
        {k::Product, {"remi_code", "standard", nullptr, "kind", nullptr, true}},
        {k::ContractProduct, {"remi_code", "standard", nullptr, "kind", nullptr, true}},
        {k::KsProduct, {"remi_code", "standard", nullptr, "kind", "rul_ks", false}},
        {k::Company, {"code", "name", nullptr, nullptr, nullptr, false}},
        {k::Salesperson, {"code", "man", nullptr, nullptr, nullptr, false}},
    };
    LookupResult out;
    const auto a = answers.find(kind);
    // An out-of-range row or an unknown kind gives a result with found false and every field
    // empty.
    if (row < 0 || row >= rows.size() || a == answers.end()) return out;
    out.found = true;
    for (int i = 0; i < int(rows.fields.size()); ++i)
        out.row.insert(rows.fields[i], rows.rows[row][i]);
    auto text = [&](const char* field) {
        return field ? rows.value(row, field).toString() : QString();
    };
    out.code = text(a->second.code);
    out.name = text(a->second.name);
    out.val3 = text(a->second.val3);
    out.val4 = text(a->second.val4);
    out.val5 = text(a->second.val5);
    if (a->second.prices) {
        out.kwan_danga = rows.value(row, "kwan_danga").toDouble();
        out.sa_danga = rows.value(row, "sa_danga").toDouble();
    }
    return out;
}

}  // namespace mixdesk
