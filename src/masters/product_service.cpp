/*
 * Reads and writes the dated rows of r_size that make up each product, and keeps one row per
 * product flagged current with gubun '0'. The anonymous helpers map a ProductRow to and from
 * columns: rows() builds every select from kColumns, readRow reads the result by position, and
 * dataValues lists what an insert or update writes. Each write method opens a Transaction, checks
 * the stored rows inside it, writes, and commits only when no check refused. makeCurrent sets
 * gubun on every row of one code in a single statement, so adding, editing and deleting rows each
 * end by naming the row that must be current.
 */
#include "masters/product_service.h"

#include <cmath>

#include "core/codes.h"
#include "core/database.h"
#include "core/invoice_lock.h"
#include "core/session.h"
#include "masters/customer_service.h"

namespace mixdesk {

namespace {

// The order here is the order readRow reads: seven texts, wc/sa/slg, the six-slot groups cement,
// sand, gravel and ad, then water_1 to sa_danga and six texts, 44 columns in all; a column moved
// here must move there too.
const char* const kColumns =
    "remi_code, ilja, kind, standard, gover_num, rul_ks, gubun, wc, sa, slg, "
    "cement_1, cement_2, cement_3, cement_4, cement_5, cement_6, "
    "sand_1, sand_2, sand_3, sand_4, sand_5, sand_6, "
    "gravel_1, gravel_2, gravel_3, gravel_4, gravel_5, gravel_6, "
    "ad_1, ad_2, ad_3, ad_4, ad_5, ad_6, water_1, water_2, kwan_danga, sa_danga, "
    "cement1, cement2, ad1, ad2, kong, yeom";

// Slots count from 0, so slot("sand", 0) gives "sand_1" and slot("ad", 5) gives "ad_6".
QString slot(const char* material, int i) {
    return QString("%1_%2").arg(material).arg(i + 1);
}

// Cement 1-3 are integer columns; the others take the number as it is.
QVariant amount(const char* material, int i, double v) {
    // i is 0-based, so cement_1 to cement_3 are rounded, halves away from zero: 2.5 becomes 3
    // there, while cement_4 keeps 2.5.
    if (QString(material) == "cement" && i < 3) return QVariant(qint64(std::llround(v)));
    return v;
}

// The mix, prices and texts of a row: every column an edit writes besides the key and gubun.
RowValues dataValues(const ProductRow& r) {
    // Groups are written by column name, so their order here (gravel before cement) need not
    // follow kColumns.
    RowValues v = {{"standard", r.standard},
                   {"kind", r.kind},
                   {"gover_num", r.gover_num},
                   {"rul_ks", r.rul_ks}};
    const std::pair<const char*, const std::array<double, 6>*> groups[] = {
        {"gravel", &r.gravel}, {"cement", &r.cement}, {"sand", &r.sand}, {"ad", &r.ad}};
    for (const auto& [material, values] : groups)
        for (int i = 0; i < 6; ++i)
            v.push_back({slot(material, i), amount(material, i, (*values)[i])});
    v.push_back({"water_1", r.water_1});
    v.push_back({"water_2", r.water_2});
    v.push_back({"wc", r.wc});
    v.push_back({"sa", r.sa});
    v.push_back({"slg", r.slg});
    v.push_back({"kwan_danga", r.kwan_danga});
    v.push_back({"sa_danga", r.sa_danga});
    v.push_back({"cement1", r.cement1});
    v.push_back({"cement2", r.cement2});
    v.push_back({"ad1", r.ad1});
    v.push_back({"ad2", r.ad2});
    v.push_back({"kong", r.kong});
    v.push_back({"yeom", r.yeom});
    return v;
}

// Reads by position, so the query must select exactly kColumns; c runs from 0 to 43.
ProductRow readRow(const Query& q) {
    ProductRow r;
    int c = 0;
    for (QString* s :
         {&r.remi_code, &r.ilja, &r.kind, &r.standard, &r.gover_num, &r.rul_ks, &r.gubun})
        *s = q.text(c++);
    for (double* d : {&r.wc, &r.sa, &r.slg}) *d = q.number(c++);
    // The group order cement, sand, gravel, ad matches kColumns; it is not the order dataValues
    // uses.
    for (auto* group : {&r.cement, &r.sand, &r.gravel, &r.ad})
        for (double& d : *group) d = q.number(c++);
    for (double* d : {&r.water_1, &r.water_2, &r.kwan_danga, &r.sa_danga}) *d = q.number(c++);
    for (QString* s : {&r.cement1, &r.cement2, &r.ad1, &r.ad2, &r.kong, &r.yeom}) *s = q.text(c++);
    return r;
}

const char* textColumn(ProductService::TextList list) {
    switch (list) {
        case ProductService::TextList::Cement1:
            return "cement1";
        case ProductService::TextList::Cement2:
            return "cement2";
        case ProductService::TextList::Ad1:
            return "ad1";
        case ProductService::TextList::Ad2:
            return "ad2";
        case ProductService::TextList::Kong:
            return "kong";
        case ProductService::TextList::Yeom:
            return "yeom";
    }
    // Reached only by a value outside the enumerators, which falls back to kong.
    return "kong";
}

}  // namespace

// Three outcomes: blank or whitespace-only input gives an empty string that callers treat as
// missing, any non-digit gives nullopt, and digits are padded to four, so " 7 " becomes "0007".
std::optional<QString> ProductService::normaliseCode(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return QString();
    for (QChar ch : t)
        if (ch < '0' || ch > '9') return std::nullopt;
    return codes::zero_pad(t, 4);
}

// where and order are pasted into the SQL text while values go in as ? parameters; an empty where
// lists the whole table.
std::vector<ProductRow> ProductService::rows(const QString& where, const QVariantList& params,
                                             const QString& order) {
    QString sql = QString("select ") + kColumns + " from r_size";
    if (!where.isEmpty()) sql += " where " + where;
    sql += " order by " + order;
    Query q = db_.query(sql, params);
    std::vector<ProductRow> out;
    while (q.next()) out.push_back(readRow(q));
    return out;
}

std::vector<ProductRow> ProductService::currentProducts() {
    // Only gubun '0' rows, so each product appears once while the one-current rule holds.
    return rows("gubun = '0'", {}, "remi_code, ilja");
}

std::vector<ProductRow> ProductService::history(const QString& code) {
    return rows("remi_code = ?", {code}, "ilja");
}

std::optional<ProductRow> ProductService::row(const QString& code, const QString& ilja) {
    // Code plus date is the key, so at most one row is expected and front() takes it.
    auto r = rows("remi_code = ? and ilja = ?", {code, ilja}, "ilja");
    if (r.empty()) return std::nullopt;
    return r.front();
}

QStringList ProductService::textValues(TextList list) {
    const QString column = textColumn(list);
    // The column name comes from textColumn, never from caller text; null and empty values are
    // dropped and distinct removes repeats.
    Query q = db_.query("select distinct " + column + " from r_size where " + column +
                        " is not null and " + column + " <> '' order by " + column);
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// Search::All breaks out to the allRows call after the switch; code is read only for ByCode.
std::vector<ProductRow> ProductService::search(Search what, const QString& code) {
    switch (what) {
        case Search::Current:
            return currentProducts();
        case Search::ByCode:
            return history(code);
        case Search::All:
            break;
    }
    return allRows();
}

std::vector<ProductRow> ProductService::allRows() {
    return rows({}, {}, "remi_code, ilja");
}

void ProductService::insertRow(const ProductRow& r, const QString& gubun) {
    // saup comes from the session, then the key, the dataValues columns and finally the gubun the
    // caller chose.
    RowValues v = {{"saup", session_.cur_saup}, {"remi_code", r.remi_code}, {"ilja", r.ilja}};
    const RowValues data = dataValues(r);
    v.insert(v.end(), data.begin(), data.end());
    v.push_back({"gubun", gubun});
    db_.insert("r_size", v);
}

void ProductService::makeCurrent(const QString& code, const QString& ilja) {
    // One statement flips every row of the code: the row dated ilja gets '0' and all others '1'.
    db_.exec(
        "update r_size set gubun = case when ilja = ? then '0' else '1' end "
        "where remi_code = ?",
        {ilja, code});
}

// Checks run in order: malformed code, then empty code or date, then any stored row of the code;
// the check and the insert share one transaction, and a new product is stored current.
ProductOutcome ProductService::registerProduct(ProductRow r) {
    const auto code = normaliseCode(r.remi_code);
    if (!code) return {kBadCode};
    if (code->isEmpty() || r.ilja.isEmpty()) return {kEmpty};
    r.remi_code = *code;
    Transaction tx(db_);
    if (db_.exists("select 1 from r_size where remi_code = ?", {r.remi_code})) return {kDuplicate};
    insertRow(r, "0");
    tx.commit();
    return {};
}

ProductOutcome ProductService::addDatedRow(ProductRow r) {
    const auto code = normaliseCode(r.remi_code);
    if (!code) return {kBadCode};
    if (code->isEmpty() || r.ilja.isEmpty()) return {kEmpty};
    r.remi_code = *code;
    Transaction tx(db_);
    if (db_.exists("select 1 from r_size where remi_code = ? and ilja = ?", {r.remi_code, r.ilja}))
        return {kDuplicate};
    // Compared with the latest stored date, not the one the screen saw, so a second clerk's row
    // in between still leaves one current row.
    const QString latest =
        db_.scalar("select max(ilja) from r_size where remi_code = ?", {r.remi_code}).toString();
    // An ilja equal to latest cannot reach here because the duplicate check above refused it; a
    // row dated after the stored maximum becomes current, one dated before it is stored as '1'.
    const bool current = latest.isEmpty() || r.ilja > latest;
    insertRow(r, current ? "0" : "1");
    // The insert already gave the new row '0'; makeCurrent then sets every other row of the code
    // to '1'.
    if (current) makeCurrent(r.remi_code, r.ilja);
    tx.commit();
    return {};
}

ProductOutcome ProductService::editRow(const ProductRow& r) {
    // Checked before the transaction opens, so a bad gubun reads nothing.
    if (r.gubun != "0" && r.gubun != "1") return {kBadGubun};
    Transaction tx(db_);
    const QVariant stored = db_.scalar("select gubun from r_size where remi_code = ? and ilja = ?",
                                       {r.remi_code, r.ilja});
    // An invalid value is taken as the row no longer existing under this key.
    if (!stored.isValid()) return {kRowGoneOnSave};
    QString handOver;  // the row that becomes current when this one steps down
    // Only the current row stepping down needs a successor: the latest other row by ilja. With
    // rows dated A < B < C, C current and set to '1', B becomes current; with no other row the
    // step-down is refused.
    if (r.gubun == "1" && stored.toString() == "0") {
        handOver = db_.scalar("select max(ilja) from r_size where remi_code = ? and ilja <> ?",
                              {r.remi_code, r.ilja})
                       .toString();
        if (handOver.isEmpty()) return {kNeedCurrent};
    }
    RowValues v = dataValues(r);
    v.push_back({"gubun", r.gubun});
    db_.update("r_size", v, "ilja = ? and remi_code = ?", {r.ilja, r.remi_code});
    if (r.gubun == "0") makeCurrent(r.remi_code, r.ilja);
    // Runs after the update wrote '1' on this row, so handOver ends as the only '0' row of the
    // code.
    if (!handOver.isEmpty()) makeCurrent(r.remi_code, handOver);
    // Books and orders name the product by its standard; booked prices stay as they were.
    for (const char* book : {"r_mast", "tax_mast", "jo_mast"})
        db_.exec(QString("update %1 set standard = ?, kind = ? where remi_code = ?").arg(book),
                 {r.standard, r.kind, r.remi_code});
    // r_suju holds the standard in its v_rule column.
    db_.exec("update r_suju set v_rule = ?, kind = ? where remi_code = ?",
             {r.standard, r.kind, r.remi_code});
    tx.commit();
    return {};
}

ProductOutcome ProductService::deleteDatedRow(const QString& code, const QString& ilja) {
    Transaction tx(db_);
    // Counts before deleting; one row or none is refused, so this method never removes a product's
    // last row.
    const int count = db_.scalar("select count(*) from r_size where remi_code = ?", {code}).toInt();
    if (count <= 1) return {kOnlyRow};
    const QVariant gubun =
        db_.scalar("select gubun from r_size where remi_code = ? and ilja = ?", {code, ilja});
    if (!gubun.isValid()) return {kRowGoneOnDelete};
    db_.exec("delete from r_size where remi_code = ? and ilja = ?", {code, ilja});
    // latest is read after the delete, so it can never be the removed row.
    if (gubun.toString() == "0") {
        const QString latest =
            db_.scalar("select max(ilja) from r_size where remi_code = ?", {code}).toString();
        makeCurrent(code, latest);
    }
    tx.commit();
    return {};
}

// An empty code returns zero counts and no refusal without touching any table.
ProductDeletion ProductService::deleteProduct(const QString& code) {
    ProductDeletion d;
    if (code.isEmpty()) return d;
    Transaction tx(db_);
    // The lock check runs inside the transaction; on refusal the method returns before any delete.
    if (invoice_lock::coversRows(db_, "m.remi_code = ?", {code})) {
        d.refusal = invoice_lock::kLocked;
        return d;
    }
    // The standard of the current row (the row the upper grid shows).
    const QString standard =
        db_.scalar("select standard from r_size where remi_code = ? order by gubun, ilja desc",
                   {code})
            .toString();
    // Worked out before any delete, while the product's own rows still exist; contract lines are
    // keyed by standard, so they stay when another code uses the same standard.
    const bool shared =
        !standard.isEmpty() &&
        db_.exists("select 1 from r_size where standard = ? and remi_code <> ?", {standard, code});
    // Each count is what exec reports for its delete.
    d.sizes = db_.exec("delete from r_size where remi_code = ?", {code});
    d.sales = db_.exec("delete from r_mast where remi_code = ?", {code});
    d.taxSales = db_.exec("delete from tax_mast where remi_code = ?", {code});
    d.unionSales = db_.exec("delete from jo_mast where remi_code = ?", {code});
    if (!standard.isEmpty() && !shared)
        d.contractLines = db_.exec("delete from r_hyun_order where standard = ?", {standard});
    d.orders = db_.exec("delete from r_suju where remi_code = ?", {code});
    tx.commit();
    return d;
}

}  // namespace mixdesk
