/*
 * Reads and writes the sites of r_hyunjang, each keyed by customer code (grcd) and a three-digit
 * site code. Every select uses kSiteColumns, and readSite decodes its rows by position. insert and
 * change both call check inside a transaction before writing. change then copies the site's name,
 * manager and misu into the sales, receipt, invoice and order tables. remove counts the site's
 * rows in kSiteTables, asks for confirmation outside any transaction, then checks again inside one
 * before deleting the dependent rows and finally the site.
 */
#include "masters/site_service.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/codes.h"
#include "core/database.h"
#include "core/invoice_lock.h"

namespace mixdesk {

namespace {

// readSite reads these columns by index, so a new column must go at a matching position; the
// credit limits are 19 and 20.
const char* kSiteColumns =
    "saup, grcd, grcd_name, code, name, office_tel, man_code, man_name, ground_tel, memo, "
    "order_nul, build, gover, gover_num, ilja, gita, misu, grcode, kawn_sa, credit_limit, "
    "credit_days";

Site readSite(const Query& q) {
    Site s;
    s.saup = q.text(0);
    s.grcd = q.text(1);
    s.grcd_name = q.text(2);
    s.code = q.text(3);
    s.name = q.text(4);
    s.office_tel = q.text(5);
    s.man_code = q.text(6);
    s.man_name = q.text(7);
    s.ground_tel = q.text(8);
    s.memo = q.text(9);
    s.order_nul = q.number(10);
    s.build = q.text(11);
    s.gover = q.text(12);
    s.gover_num = q.text(13);
    s.ilja = q.text(14);
    s.gita = q.text(15);
    s.misu = q.text(16);
    s.grcode = q.text(17);
    s.kawn_sa = q.text(18);
    s.credit = readCreditLimits(q.value(19), q.value(20));
    return s;
}

// An empty result gives an empty vector.
std::vector<Site> readSites(Query q) {
    std::vector<Site> out;
    while (q.next()) out.push_back(readSite(q));
    return out;
}

// The key columns saup, grcd and code are left out: change matches on them and insert prepends
// them. Credit columns are added only when the site carries credit limits, so otherwise the write
// does not name them.
RowValues editableValues(const Site& s) {
    RowValues v = {{"name", s.name},
                   {"office_tel", s.office_tel},
                   {"man_code", s.man_code},
                   {"man_name", s.man_name},
                   {"ground_tel", s.ground_tel},
                   {"memo", s.memo},
                   {"order_nul", s.order_nul},
                   {"build", s.build},
                   {"gover", s.gover},
                   {"gover_num", s.gover_num},
                   {"ilja", s.ilja},
                   {"gita", s.gita},
                   {"misu", s.misu},
                   {"grcode", s.grcode},
                   {"grcd_name", s.grcd_name},
                   {"kawn_sa", s.kawn_sa}};
    if (s.credit) {
        const RowValues credit = creditValues(*s.credit);
        v.insert(v.end(), credit.begin(), credit.end());
    }
    return v;
}

// Tables a site's deletion removes rows from, in order; the site row itself comes last.
constexpr const char* kSiteTables[] = {"r_mast",    "tax_mast", "jo_mast", "r_ipkum",
                                       "tax_ipkum", "r_suju",   "r_misu",  "r_hyun_order"};

// The code_name given to receipts and invoices of a site carried on '000'.
const char* kWholeSiteName = "현장통합";

}  // namespace

// Zero means no table in kSiteTables holds a row of the site.
int SiteDeletionImpact::total() const {
    int n = 0;
    for (const auto& r : rows) n += r.second;
    return n;
}

// Any order other than the two code orders sorts by name, then code.
std::vector<Site> SiteService::list(const QString& grcd, Order order) {
    const char* by = order == Order::CodeAscending    ? "code"
                     : order == Order::CodeDescending ? "code desc"
                                                      : "name, code";
    return readSites(db_.query(
        QString("select %1 from r_hyunjang where grcd = ? order by %2").arg(kSiteColumns, by),
        {grcd}));
}

// An empty fragment falls back to the full list, so an empty search shows every site of the
// customer.
std::vector<Site> SiteService::search(const QString& grcd, const QString& nameFragment) {
    if (nameFragment.isEmpty()) return list(grcd, Order::ByName);
    return readSites(db_.query(QString("select %1 from r_hyunjang where grcd = ? and %2 "
                                       "order by name, code")
                                   .arg(kSiteColumns, containsCondition(db_, "name")),
                               {grcd, nameFragment}));
}

std::optional<Site> SiteService::find(const QString& grcd, const QString& code) {
    Query q = db_.query(
        QString("select %1 from r_hyunjang where grcd = ? and code = ?").arg(kSiteColumns),
        {grcd, code});
    if (!q.next()) return std::nullopt;
    return readSite(q);
}

bool SiteService::exists(const QString& grcd, const QString& code) {
    return db_.exists("select 1 from r_hyunjang where grcd = ? and code = ?", {grcd, code});
}

// For example, stored codes "009", "9" and "010" give highest 10 and next "011". Codes that are
// not numbers read as 0 and so never raise the maximum.
SiteService::NextCode SiteService::nextCode(const QString& grcd) {
    // The text maximum would put an unpadded "9" of older data above "010" forever.
    int highest = 0;
    Query q = db_.query("select code from r_hyunjang where grcd = ? and code <> '000'", {grcd});
    while (q.next()) highest = std::max(highest, q.text(0).trimmed().toInt());
    const int next = highest + 1;
    if (next > 999) return {{}, "더 이상 등록할 현장 코드가 없습니다."};
    return {codes::zero_pad(QString::number(next), 3), {}};
}

// For example, " 42 " becomes "042", while "1000" or "4a" give nullopt.
std::optional<QString> SiteService::padCode(const QString& typed) {
    const QString t = typed.trimmed();
    static const QRegularExpression digits("^[0-9]{1,3}$");
    if (!digits.match(t).hasMatch()) return std::nullopt;
    return codes::zero_pad(t, 3);
}

// Takes the site by reference: it fills grcd_name and kawn_sa from the customer row and sets
// grcode to grcd followed by code, e.g. "A01" and "005" give "A01005".
MasterOutcome SiteService::check(Site& site) {
    if (site.code == "000") return MasterOutcome::refused("현장통합은 수정할수없습니다.");
    if (site.code.isEmpty() || site.man_code.isEmpty() || site.misu.isEmpty())
        return MasterOutcome::refused("데이타를 모두 등록하세요.");
    Query q = db_.query("select name, kawn_sa from customer where grcd = ?", {site.grcd});
    if (!q.next()) return MasterOutcome::refused("거래처 자료가 없습니다.");
    site.grcd_name = q.text(0);
    site.kawn_sa = q.text(1);
    site.grcode = site.grcd + site.code;
    // A site carried on '000' needs the customer's '000' row, or its receivable has no home.
    if (site.misu == "G" &&
        !db_.exists("select 1 from r_hyunjang where grcd = ? and code = '000'", {site.grcd}))
        return MasterOutcome::refused(
            "거래처에 현장통합(000) 코드가 없습니다.\r 거래처등록에서 미수구분을 현장통합으로 "
            "등록하시오.");
    return MasterOutcome::done();
}

// The code is padded before the existence test, so a typed "5" collides with a stored "005".
MasterOutcome SiteService::insert(Site site) {
    if (!site.code.trimmed().isEmpty()) {
        const std::optional<QString> code = padCode(site.code);
        if (!code) return MasterOutcome::refused("현장 코드는 숫자 3자리로 입력하시오.", true);
        site.code = *code;
    }
    // Each early return leaves the transaction uncommitted, so nothing is written.
    Transaction tx(db_);
    MasterOutcome o = check(site);
    if (!o.ok()) return o;
    if (exists(site.grcd, site.code))
        return MasterOutcome::refused("이미 코드가 존재합니다.", true);
    RowValues row = {{"saup", site.saup}, {"grcd", site.grcd}, {"code", site.code}};
    const RowValues values = editableValues(site);
    row.insert(row.end(), values.begin(), values.end());
    db_.insert("r_hyunjang", row);
    tx.commit();
    return MasterOutcome::done();
}

// The code is not padded here: grcd and code must already match the stored row, or the change is
// refused.
MasterOutcome SiteService::change(Site site) {
    Transaction tx(db_);
    MasterOutcome o = check(site);
    if (!o.ok()) return o;
    if (!exists(site.grcd, site.code)) return MasterOutcome::refused(kRowGoneOnSave);
    db_.update("r_hyunjang", editableValues(site), "grcd = ? and code = ?", {site.grcd, site.code});

    const bool whole = site.misu == "G";
    const QString siteName = whole ? QString(kWholeSiteName) : site.name;
    const QVariantList where = {site.grcd, site.code};
    auto run = [&](const QString& sql, QVariantList params) {
        params << where;
        db_.exec(sql + " where grcd = ? and code = ?", params);
    };
    // The sales tables get the site's own name even when it is carried on '000'.
    for (const char* t : {"r_mast", "tax_mast", "jo_mast"})
        run(QString("update %1 set code_name = ?, man_code = ?, man_name = ?, misu = ?").arg(t),
            {site.name, site.man_code, site.man_name, site.misu});
    // Receipts of a site carried on '000' move onto the customer-level row.
    const QString receiptCode = whole ? QString("000") : site.code;
    // Receipts are re-keyed to '000' when the site is carried on '000'. Later changes match only
    // the site's own code, so they no longer reach those moved rows. r_ipkum then gets misu "T",
    // while tax_ipkum keeps the site's misu.
    run("update r_ipkum set code_name = ?, code = ?, misu = ?, man_code = ?, man_name = ?",
        {siteName, receiptCode, whole ? QString("T") : site.misu, site.man_code, site.man_name});
    run("update tax_ipkum set code_name = ?, code = ?, misu = ?, man_code = ?, man_name = ?",
        {siteName, receiptCode, site.misu, site.man_code, site.man_name});
    // Issued invoices get only the new name.
    for (const char* t : {"tax", "jo_tax"})
        run(QString("update %1 set code_name = ?").arg(t), {siteName});
    // Orders get site.name, never kWholeSiteName.
    run("update r_suju set v_station = ?", {site.name});
    tx.commit();
    return MasterOutcome::done();
}

// One count per table, in kSiteTables order; the invoice tables tax and jo_tax are not counted.
SiteDeletionImpact SiteService::deletionImpact(const QString& grcd, const QString& code) {
    SiteDeletionImpact impact;
    for (const char* t : kSiteTables)
        impact.rows.emplace_back(
            t, db_.scalar(QString("select count(*) from %1 where grcd = ? and code = ?").arg(t),
                          {grcd, code})
                   .toInt());
    return impact;
}

// confirm runs before the transaction opens, so the facts it was shown are checked again
// afterwards.
MasterOutcome SiteService::remove(const QString& grcd, const QString& code,
                                  const Confirm& confirm) {
    if (code == "000")
        return MasterOutcome::refused(
            "현장통합 \"000\"코드는 삭제 할 수 없습니다. \r 거래처등록에서 수정하시오.");
    if (!exists(grcd, code)) return MasterOutcome::refused(kRowGoneOnDelete);
    const bool hasRows = deletionImpact(grcd, code).total() > 0;
    if (!confirm(hasRows ? "판매나 입금된 자료가 존재합니다. \r 모두 삭제하시겠습니까?"
                         : "삭제하겠습니까?"))
        return MasterOutcome::cancelled();
    Transaction tx(db_);
    // Another user may have deleted the site while the question was open.
    if (!exists(grcd, code)) return MasterOutcome::refused(kRowGoneOnDelete);
    // Sales or receipts booked after the plain question were never offered for deletion.
    if (!hasRows && deletionImpact(grcd, code).total() > 0)
        return MasterOutcome::refused(kRowChanged);
    // Refuses while an invoice lock covers any of the site's rows.
    if (invoice_lock::coversRows(db_, "m.grcd = ? and m.code = ?", {grcd, code}))
        return MasterOutcome::refused(invoice_lock::kLocked);
    // Invoices (tax, jo_tax) stay: they are issued documents.
    for (const char* t : kSiteTables)
        db_.exec(QString("delete from %1 where grcd = ? and code = ?").arg(t), {grcd, code});
    // The site row goes last, after every table that refers to it.
    db_.exec("delete from r_hyunjang where grcd = ? and code = ?", {grcd, code});
    tx.commit();
    return MasterOutcome::done();
}

}  // namespace mixdesk
