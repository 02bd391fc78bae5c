/*
 * Fills an empty database with a demo ready-mix plant: its code tables, customers and sites, years
 * of daily orders, delivery tickets, sales lines and receipts, closing rows and unit costs.
 * generate opens a transaction, refuses a database that already has customers, and runs a
 * Generator. Generator::run first sets the date range and then calls each filling step in a fixed
 * order. Every random choice comes from one Rng seeded from the options, so the seed and that
 * order together fix the data. balance_, year_ and monthSales_ are kept up to date by days() as
 * sales and receipts are made, and closeYear turns them into year-closing rows.
 */
#include "demo/demo_plant.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "books/day_rules.h"
#include "core/bulk_insert.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/money.h"
#include "core/passwords.h"
#include "core/zipcodes.h"

namespace mixdesk::demo {

// Writes the eight counts on one line, always in the same order.
QString Summary::describe() const {
    return QString(
               "customers %1, sites %2, products %3, trucks %4, orders %5, tickets %6, "
               "sales lines %7, receipts %8")
        .arg(customers)
        .arg(sites)
        .arg(products)
        .arg(trucks)
        .arg(orders)
        .arg(tickets)
        .arg(salesLines)
        .arg(receipts);
}

namespace {

// "nnn-nn-nnnnc" from nine digits, c their check digit, so the numbers pass the export's check.
QString businessNumber(const QString& nine) {
    // arg fills %1 to %3 from the three parts and then %4 with the check digit. For example,
    // "100811000" becomes "100-81-1000" followed by the digit that codes::businessCheckDigit
    // computes.
    return QString("%1-%2-%3%4")
        .arg(nine.left(3), nine.mid(3, 2), nine.mid(5))
        .arg(codes::businessCheckDigit(nine));
}

// Deterministic across platforms: only the raw engine output is used, never std distributions.
class Rng {
public:
    explicit Rng(quint32 seed) : e_(seed) {}
    // Both ends of the range are included. For example, between(78, 100) gives 78 plus the engine
    // output modulo 23.
    int between(int lo, int hi) { return lo + static_cast<int>(e_() % quint32(hi - lo + 1)); }
    // Compares a draw from 1 to 100, so chance(0) is never true and chance(100) always is; each
    // call still uses up one draw.
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        // The vector must not be empty, because between(0, -1) would take a value modulo zero.
        return v[size_t(between(0, int(v.size()) - 1))];
    }

private:
    std::mt19937 e_;
};

// The generated names are picked from these tables by index, so changing a table's order or length
// changes every later name.
const std::vector<QString> kFamily = {"대한", "한국", "삼성", "현대", "동아", "우리", "신한",
                                      "태영", "금호", "대림", "한양", "동부", "서해", "남광",
                                      "청원", "미래", "세진", "보성", "영진", "한길"};
const std::vector<QString> kKind = {"건설", "종합건설", "산업개발", "토건", "건업", "개발"};
const std::vector<QString> kPublic = {"시청",       "군청",         "교육청",    "도로공사",
                                      "수자원공사", "토지주택공사", "농어촌공사"};
const std::vector<QString> kPlace = {"중앙동", "신도시", "북부",   "남부", "산업단지", "역세권",
                                     "강변",   "공원",   "터미널", "학교", "아파트",   "물류센터"};
const std::vector<QString> kWork = {"신축공사", "증축공사", "도로공사",
                                    "교량공사", "정비공사", "배수로공사"};
const std::vector<QString> kDrivers = {"김기사", "이운전", "박대형", "최상차", "정운반",
                                       "강도로", "조신속", "윤안전", "장정시", "임무사"};

struct Person {
    QString code, name;
};

// standard is the "size-strength-slump" text; kwan and sa hold the prices of the last version
// written, which is the current one.
struct Product {
    QString code, standard;
    qint64 kwan = 0, sa = 0;  // current list prices
};

struct Site {
    QString grcd, grcdName, code, name, man, manName, misu, kawnSa, vat, julsa;
    // A percentage: 100 for public customers and between 78 and 100 for private ones.
    int rate = 100;
    QString balanceCode;  // site that carries the receivable: own code or '000'
};

// The price the order screen proposes for a site and a product.
qint64 proposedPrice(const Site& st, const Product& p) {
    // kawnSa and vat only ever hold the letters customers() writes, which are the values this code
    // dereferences after parsing.
    money::PriceInput in;
    in.customerClass = *money::parseClass(st.kawnSa);
    in.vat = *money::parseVat(st.vat);
    in.rate = money::Exact(qint64(st.rate));
    in.julsa = st.julsa;
    in.kwanDanga = money::Exact(p.kwan);
    in.saDanga = money::Exact(p.sa);
    // When proposePrice gives no price, the sa list price is used instead, and the result is
    // rounded half to even.
    return money::proposePrice(in).danga.value_or(in.saDanga).roundHalfEven();
}

struct Truck {
    QString code;
    // Capacity in cubic metres, 6 or 7; days() splits each order into loads of at most this many.
    int m3 = 6;
};

// Running totals of one receivable-carrying site in one year.
struct YearTotals {
    // m3h counts hundredths of a cubic metre, the same unit days() ships in; closeYear divides it
    // by 100.
    qint64 m3h = 0, kum = 0, vatkum = 0, hap = 0;
    // The six slots follow the receipt columns, indexes 0 to 5, in the order of the note.
    std::array<qint64, 6> paid{};  // hyun au gi hal dea lee
};

class Generator {
public:
    // The engine is seeded once here, so the calls in run, made in a fixed order, fully determine
    // the data.
    Generator(Database& db, const Options& o) : db_(db), o_(o), rng_(o.seed) {}
    Summary run();

private:
    void progress(const QString& s) {
        if (o_.progress) o_.progress(s);
    }
    void plant();
    void people();
    void products();
    void trucks();
    void customers();
    void initialBalances();
    void contractLines();
    void days();
    void closeYear(int year);
    void unitCosts();

    Database& db_;
    Options o_;
    Rng rng_;
    Summary s_;
    // Set by run before any step that needs them; first_ is always the first day of a month.
    QDate first_, last_;
    std::vector<Person> men_;
    std::vector<Product> products_;
    std::vector<Truck> trucks_;
    std::vector<Site> sites_;  // real sites only
    // Receivable balance and year totals per carrying site key grcd+code.
    std::map<QString, qint64> balance_;
    // Keyed like balance_ and cleared by closeYear, so it only ever holds the year currently being
    // generated.
    std::map<QString, YearTotals> year_;
    // Swapped out and emptied at each month change in days(), where it becomes the amounts due.
    std::map<QString, qint64> monthSales_;  // sales of the current month per carrying site
};

// Writes the plant's single enrol record and three iso form rows; no random draws are used.
void Generator::plant() {
    db_.insert("enrol", {{"saup", "01"},
                         {"name", "한빛레미콘(주)"},
                         {"daepyo", "한상철"},
                         {"uptae", "제조"},
                         {"jongmok", "레미콘"},
                         {"saupja", "123-81-45672"},
                         {"gaeyak", "2017-0123"},
                         {"post", "312-820"},
                         {"address", "충청남도 공주시 산업단지로 101"},
                         {"tel", "041-852-1234"},
                         {"fax", "041-852-1235"},
                         {"japum", "레미콘"}});
    const std::vector<std::array<QString, 3>> iso = {{"1", "레미콘 출하 예정표", "QP-751-01"},
                                                     {"2", "판매일보", "QP-752-02"},
                                                     {"3", "거래명세서", "QP-752-03"}};
    for (const auto& i : iso) db_.insert("iso", {{"code", i[0]}, {"name", i[1]}, {"num", i[2]}});
}

// Three salespeople share the user password, and two more accounts carry the approval and
// supervisor passwords. passwords::hash is called once per row.
void Generator::people() {
    men_ = {{"001", "김영업"}, {"002", "이판매"}, {"003", "박수금"}};
    // One hash each: a shared salt would show that they share the password.
    for (const Person& m : men_)
        db_.insert("youngup", {{"saup", "01"},
                               {"code", m.code},
                               {"man", m.name},
                               {"pass", passwords::hash(kUserPassword)},
                               {"man_status", "정상"}});
    db_.insert("youngup", {{"saup", "01"},
                           {"code", "111"},
                           {"man", "결재"},
                           {"pass", passwords::hash(kApprovalPassword)},
                           {"man_status", "정상"}});
    db_.insert("youngup", {{"saup", "01"},
                           {"code", "610"},
                           {"man", "관리자"},
                           {"pass", passwords::hash(kSupervisorPassword)},
                           {"man_status", "정상"}});
}

// Writes 30 products with one to three dated price versions each, and keeps the current list
// prices in products_ for pricing orders.
void Generator::products() {
    const std::vector<int> sizes = {19, 25, 40};
    const std::vector<int> strengths = {180, 210, 240, 270, 300, 350};
    const std::vector<int> slumps = {8, 12, 15, 18};
    const QString firstDay = first_.toString("yyyy-MM-dd");
    BulkInsert ins(db_, "r_size",
                   {"saup",   "remi_code", "ilja",       "kind",     "standard", "gover_num",
                    "gubun",  "rul_ks",    "kwan_danga", "sa_danga", "cement_1", "sand_1",
                    "sand_2", "gravel_1",  "ad_1",       "water_1",  "wc",       "sa",
                    "slg",    "cement1",   "ad1",        "kong",     "yeom"});
    for (int n = 1; n <= 30; ++n) {
        Product p;
        // The four-digit code comes from the loop counter, so n = 7 gives "0007".
        p.code = codes::zero_pad(QString::number(n), 4);
        const int size = sizes[size_t(n % 3)];
        const int strength = strengths[size_t((n / 3) % 6)];
        // For n = 7 this gives size 25, strength 240 and slump 18, so the standard is "25-240-18".
        const int slump = slumps[size_t((n / 2) % 4)];
        p.standard = QString("%1-%2-%3").arg(size).arg(strength).arg(slump);
        // For "25-240-18": 52000 + 14400 + 1800 - 1250 = 66950.
        qint64 kwan = 52000 + strength * 60 + slump * 100 - size * 50;
        kwan -= kwan % 10;
        // Three price versions, the last one current, none after the books end: a short plant
        // changes its price halfway through instead.
        const QDate middle =
            std::min(first_.addMonths(14), first_.addDays(first_.daysTo(last_) / 2));
        const std::vector<QDate> from = {first_, middle, last_.addMonths(-9)};
        for (size_t v = 0; v < from.size(); ++v) {
            // A version whose start is not after the previous one is skipped. In a three-month run
            // the third start, nine months before the end, lies before the middle, so only two
            // versions are written.
            if (v > 0 && from[v] <= from[v - 1]) continue;
            // A version is current when it is the last one or when the next one is skipped; only
            // the current version gets gubun "0".
            const bool current = v + 1 == from.size() || from[v + 1] <= from[v];
            const qint64 vk = kwan + qint64(v) * 2500;
            // Each later version raises kwan by 2500; sa is 6000 plus 0 to 2000, depending on n,
            // above kwan.
            const qint64 vs = vk + 6000 + (n % 5) * 500;
            const int cement = 250 + strength / 2;
            ins.add({"01",
                     p.code,
                     v == 0 ? firstDay : from[v].toString("yyyy-MM-dd"),
                     "레미콘",
                     p.standard,
                     QString("3012%1").arg(n, 4, 10, QChar('0')),
                     current ? "0" : "1",
                     n % 7 == 0 ? "비KS" : "KS",
                     double(vk),
                     double(vs),
                     cement,
                     420.0 + n,
                     380.0 + n,
                     980.0 - n,
                     1.8 + n % 4 * 0.2,
                     175.0,
                     std::round(17500.0 / cement * 10) / 10,
                     46.5,
                     0.0,
                     "보통포틀랜드",
                     "AE감수제",
                     "4.5±1.5",
                     "0.3이하"});
            // The versions are written in order, so the prices left here are those of the current
            // version.
            p.kwan = vk;
            p.sa = vs;
        }
        products_.push_back(p);
    }
    ins.finish();
    s_.products = int(products_.size());
}

void Generator::trucks() {
    db_.insert("car_cust", {{"saup", "01"}, {"code", "01"}, {"name", "한빛운수"}});
    db_.insert("car_cust", {{"saup", "01"}, {"code", "02"}, {"name", "금강물류"}});
    db_.insert("car_cust", {{"saup", "01"}, {"code", "03"}, {"name", "대성운송"}});
    const int count = o_.large ? 60 : 20;
    for (int n = 1; n <= count; ++n) {
        Truck t;
        // For n = 1: number 1037, and the code "71-1037-2".
        const int number = 1000 + n * 37;
        t.code = QString("%1-%2-%3").arg(70 + n % 20).arg(number).arg(n % 9 + 1);
        t.m3 = n % 4 == 0 ? 7 : 6;
        // carco cycles through "01" to "03". Trucks of "01" are the plant's own; the others
        // alternate between the two other kinds by the parity of n.
        const QString carco = codes::zero_pad(QString::number(n % 3 + 1), 2);
        db_.insert("car_code", {{"saup", "01"},
                                {"code", t.code},
                                {"scode", QString::number(number)},
                                {"name", kDrivers[size_t(n % int(kDrivers.size()))]},
                                {"m3", t.m3},
                                {"wight", 12500.0 + (n % 5) * 100},
                                {"carco", carco},
                                {"company", carco == "01" ? "자사" : (n % 2 ? "지입" : "타사")},
                                {"gubun", n % 3 == 0 ? "일대" : "대당"},
                                {"sudang", n % 4 == 0 ? "1" : "0"},
                                {"c_bool", "Y"},
                                {"c_otime", "00:00"},
                                {"c_msum", "0"},
                                {"c_dsum", "0"},
                                {"c_state", "0"}});
        trucks_.push_back(t);
    }
    s_.trucks = count;
    // Writes twelve distance bands from 5 to 60 km, with dis_kum = 28000 + 900 a km, so 10 km
    // gives 37000.
    for (int km = 5; km <= 60; km += 5)
        db_.insert("carry", {{"code", QString::number(km)}, {"dis_kum", 28000.0 + km * 900}});
}

void Generator::customers() {
    // Writes the customers, their sites and, for customers with one receivable, an extra "000"
    // site.
    const int count = o_.large ? 1000 : 40;
    const QString firstDay = first_.toString("yyyy-MM-dd");
    BulkInsert cust(
        db_, "customer",
        {"saup",    "cust_set", "cust_seq", "grcd",     "name", "daepyo", "saupja",  "uptae",
         "jongmok", "post",     "address1", "address2", "tel",  "fax",    "kawn_sa", "misu",
         "vat",     "ilja",     "memo",     "post_yn",  "rank", "enable", "julsa"});
    BulkInsert site(db_, "r_hyunjang",
                    {"saup", "grcd", "grcd_name", "code", "name", "grcode", "man_code", "man_name",
                     "office_tel", "ground_tel", "build", "order_nul", "gover", "gover_num", "ilja",
                     "misu", "kawn_sa"});
    // Each initial letter keeps its own counter, so the codes run A001 to Z001 and then A002 and
    // so on.
    std::map<QChar, int> perLetter;
    for (int n = 0; n < count; ++n) {
        // Classes in the proportions of a plant: mostly private, some public, a few others.
        const int r = rng_.between(1, 100);
        // Out of 1 to 100: 12 values give K, 10 give L, 66 give S and 12 give T.
        const QString kawn = r <= 12 ? "K" : r <= 22 ? "L" : r <= 88 ? "S" : "T";
        const bool isPublic = kawn == "K" || kawn == "L";
        const QChar letter = QChar('A' + (n % 26));
        const QString seq = codes::zero_pad(QString::number(++perLetter[letter]), 3);
        const QString grcd = QString(letter) + seq;
        // A public name is the first two characters of a place followed by an agency; private
        // names join a family name and a trade.
        const QString name = isPublic ? rng_.pick(kPlace).left(2) + rng_.pick(kPublic)
                                      : rng_.pick(kFamily) + rng_.pick(kKind);
        // Because && stops early, public customers make no draw here; moving or reordering this
        // check would change all later data.
        const bool whole = !isPublic && rng_.chance(20);
        // T customers get X or N with equal odds, while all others get V 85 times in 100.
        const QString vat =
            kawn == "T" ? (rng_.chance(50) ? "X" : "N") : (rng_.chance(85) ? "V" : "N");
        // The repeated "0" makes it three times as likely as each other value.
        const std::vector<QString> julsas = {"0", "0", "0", "1", "10", "100"};
        const QString julsa = isPublic ? "0" : rng_.pick(julsas);
        cust.add({"01",
                  QString(letter),
                  seq,
                  grcd,
                  name,
                  "대표" + QString::number(n % 50),
                  businessNumber(QString("%1%2%3").arg(100 + n % 800).arg(81).arg(1000 + n)),
                  "건설",
                  "토목건축",
                  "312-820",
                  "충청남도 공주시 " + rng_.pick(kPlace) + " 12",
                  QString::number(n + 1) + "호",
                  "041-850-" + QString::number(1000 + n),
                  "041-851-" + QString::number(1000 + n),
                  kawn,
                  whole ? "G" : "H",
                  vat,
                  firstDay,
                  "",
                  rng_.chance(70) ? "Y" : "N",
                  QString(QChar('A' + rng_.between(0, 5))),
                  "Y",
                  julsa});
        ++s_.customers;
        const int siteCount = o_.large ? rng_.between(1, 5) : rng_.between(1, 4);
        // One salesperson is picked per customer and used for all of that customer's sites.
        const Person& man = rng_.pick(men_);
        // A customer with one receivable gets a "000" site with misu "T" that is not kept in
        // sites_, so orders never go to it; receivables and receipts do.
        if (whole) {
            site.add({"01", grcd, name, "000", "현장통합", grcd + "000", man.code, man.name, "", "",
                      "", 100.0, "", "", firstDay, "T", kawn});
            ++s_.sites;
        }
        for (int k = 1; k <= siteCount; ++k) {
            Site st;
            st.grcd = grcd;
            st.grcdName = name;
            st.code = codes::zero_pad(QString::number(k), 3);
            st.name = rng_.pick(kPlace) + " " + rng_.pick(kWork);
            st.man = man.code;
            st.manName = man.name;
            st.misu = whole ? "G" : "H";
            st.kawnSa = kawn;
            st.vat = vat;
            st.julsa = julsa;
            st.rate = isPublic ? 100 : rng_.between(78, 100);
            // Sales of every site of such a customer therefore accrue to the one key grcd + "000".
            st.balanceCode = whole ? "000" : st.code;
            site.add({"01", grcd, name, st.code, st.name, grcd + st.code, st.man, st.manName,
                      "041-855-" + QString::number(2000 + n),
                      "010-2" + QString::number(100 + k) + "-" + QString::number(1000 + n), name,
                      double(st.rate), isPublic ? name : QString(),
                      isPublic ? QString::number(5000000 + n) : "", firstDay, st.misu, kawn});
            sites_.push_back(st);
            ++s_.sites;
        }
    }
    cust.finish();
    site.finish();
}

// Gives about 60 in 100 receivable keys an opening balance from 50,000 to 9,000,000 in steps of
// 10,000, dated by month.
void Generator::initialBalances() {
    const QString month = first_.toString("yyyy-MM");
    BulkInsert ins(db_, "r_misu", {"saup", "grcd", "code", "ilja", "kum"});
    std::map<QString, bool> done;
    for (const Site& st : sites_) {
        const QString key = st.grcd + st.balanceCode;
        // A key is only marked done when it gets a balance. After a failed draw, another site of
        // the same key gets a new chance.
        if (done[key] || !rng_.chance(60)) continue;
        done[key] = true;
        const qint64 kum = qint64(rng_.between(5, 900)) * 10000;
        ins.add({"01", st.grcd, st.balanceCode, month, double(kum)});
        balance_[key] = kum;
    }
    ins.finish();
}

// Government sites supply under procurement contracts: two standards each, one line each, so
// every line is the latest and open. Deterministic, so that the random plant stays what it was.
void Generator::contractLines() {
    // The open end date that every contract line carries.
    const QString kOpenLine = "9999-12-31";
    BulkInsert ins(db_, "r_hyun_order",
                   {"saup", "grcd", "code", "standard", "order_num", "demand1", "demand2", "amount",
                    "cost", "delivery"});
    int n = 0;
    for (const Site& st : sites_) {
        // Only K sites get contract lines, and only when there are at least two products.
        if (st.kawnSa != "K" || products_.size() < 2) continue;
        for (size_t k = 0; k < 2; ++k) {
            // p is chosen before ins.add raises n, so the first K site gets products 0 and 2, the
            // second 2 and 4, and so on.
            const Product& p = products_[(size_t(n) + k) % products_.size()];
            ins.add({"01", st.grcd, st.code, p.standard,
                     QString("조달-%1-%2").arg(first_.year()).arg(++n, 4, 10, QChar('0')),
                     first_.toString("yyyy-MM-dd"), kOpenLine, double(o_.large ? 3000 : 500),
                     double(p.kwan), last_.addMonths(3).toString("yyyy-MM-dd")});
        }
    }
    ins.finish();
}

// Writes one closing row for every key in balance_, dated "YEAR-13". Keys with no activity that
// year get zero totals, because year_[key] creates them.
void Generator::closeYear(int year) {
    BulkInsert ins(db_, "makam",
                   {"saup", "grcd", "code", "ilja", "m3", "kum", "vatkum", "hap", "hyun", "au",
                    "gi", "hal", "dea", "lee", "misu"});
    for (const auto& [key, bal] : balance_) {
        const YearTotals& t = year_[key];
        // The first four characters of the key are the grcd, a letter and three digits, and the
        // rest is the site code. misu is the running balance at the year's end.
        ins.add({"01", key.left(4), key.mid(4), QString("%1-13").arg(year), t.m3h / 100.0,
                 double(t.kum), double(t.vatkum), double(t.hap), double(t.paid[0]),
                 double(t.paid[1]), double(t.paid[2]), double(t.paid[3]), double(t.paid[4]),
                 double(t.paid[5]), double(bal)});
    }
    ins.finish();
    year_.clear();
}

void Generator::days() {
    BulkInsert orders(
        db_, "r_suju",
        {"ilja",      "seq",       "saup",      "grcd",       "v_inout",   "code",    "v_station",
         "remi_code", "v_rule",    "kind",      "order_m3",   "danga",     "vat",     "dist",
         "ondo",      "time_",     "ground",    "memo",       "v_okno",    "cement",  "gravel",
         "japum",     "con",       "v_hon",     "v_outorder", "v_reorder", "v_ftime", "v_ltime",
         "v_ccount",  "v_nocarin", "v_cincout", "v_state"});
    BulkInsert tickets(db_, "cholha",
                       {"o_ccode", "o_fdate", "o_scode", "o_date", "o_otime", "o_outorder",
                        "o_carnum", "o_hogi", "o_count"});
    BulkInsert sales(
        db_, "r_mast",
        {"saup", "ilja",      "ul",        "yun",    "seq",       "grcd",     "grcd_name",
         "code", "code_name", "remi_code", "kind",   "standard",  "m3",       "danga",
         "yul",  "vat",       "kum",       "vatkum", "hap",       "man_code", "man_name",
         "misu", "kawn_sa",   "memo",      "okno",   "close_mark"});
    BulkInsert receipts(db_, "r_ipkum", {"saup",      "ilja",     "ul",        "yun",      "grcd",
                                         "grcd_name", "code",     "code_name", "jun",      "hyun",
                                         "au",        "gi",       "hal",       "dea",      "lee",
                                         "hap_kum",   "card_num", "last_date", "bank",     "memo",
                                         "kawn_sa",   "misu",     "man_code",  "man_name", "okno"});
    const std::vector<QString> banks = {"농협", "국민은행", "신한은행", "우리은행", "하나은행"};
    const std::vector<QString> grounds = {"기초",   "지하1층 슬래브", "1층 벽체", "옥상 슬래브",
                                          "주차장", "옹벽",           "도로 포장"};
    // The daily count varies by a fifth either way: 5 to 7 orders, or 64 to 96 in a large run.
    const int ordersPerDay = o_.large ? 80 : 6;
    // Rows dated on or before this day are marked "결재", and later ones "미결".
    const QDate approvedUntil = last_.addDays(-7);
    int year = first_.year();
    int month = first_.month();
    // emplace keeps the first site seen for each key, and that site lends its names to the key's
    // receipts.
    std::map<QString, const Site*> carrier;  // receivable key -> a site of it, for names
    for (const Site& st : sites_) carrier.emplace(st.grcd + st.balanceCode, &st);

    for (QDate d = first_; d <= last_; d = d.addDays(1)) {
        // Runs before the day's sales, so a year is closed before any sale of the next year. The
        // year of last_ is never closed here.
        if (d.year() != year) {
            closeYear(year);
            year = d.year();
        }
        // The month check comes before the Sunday skip, so a month that starts on a Sunday still
        // gets its receipts.
        if (d.month() != month) {
            // Month end: customers pay most of last month's sales, a few days into the new one.
            std::map<QString, qint64> due;
            due.swap(monthSales_);
            QDate payDay = d;
            int jun = 0;
            QString payDayText;
            for (const auto& [key, amount] : due) {
                // About 15 in 100 keys pay nothing for the month; their sales then stay only in
                // balance_.
                if (amount <= 0 || !rng_.chance(85)) continue;
                // Once a day holds 12 receipts (90 in a large run), the rest move to the next day,
                // and jun is restarted as the day's serial.
                if (jun >= (o_.large ? 90 : 12)) {
                    payDay = payDay.addDays(1);
                    jun = 0;
                }
                if (payDay.dayOfWeek() == 7) payDay = payDay.addDays(1);
                // Dues that would be paid after last_ are left unpaid.
                if (payDay > last_) break;
                const QString day = payDay.toString("yyyy-MM-dd");
                const Site& st = *carrier.at(key);
                // For example, 1,234,567 at 90% gives 1,111,110, which is cut to 1,111,000.
                qint64 pay = amount * rng_.between(80, 102) / 100;
                pay -= pay % 1000;
                std::array<qint64, 6> k{};
                const int kind = rng_.between(1, 100);
                // Out of 100 draws: 55 go to slot 2, 25 to slot 1, 15 to slot 0 and 5 to slot 4.
                const int slot = kind <= 55 ? 2 : kind <= 80 ? 1 : kind <= 95 ? 0 : 4;
                k[size_t(slot)] = pay;
                if (rng_.chance(10)) k[3] = (amount - pay > 0 ? (amount - pay) % 100000 : 0);
                if (rng_.chance(3)) k[5] = 5000;
                // Slot 5, the 5000 draw, is left out of the total and out of the balance, but it
                // is still added to the year's paid columns.
                const qint64 total = k[0] + k[1] + k[2] + k[3] + k[4];
                // A receipt with an amount in slot 1 gets a number and a due date 90 days after
                // the pay day.
                const bool bill = k[1] > 0;
                const QString code = key.mid(4);
                receipts.add({"01",
                              day,
                              day.left(7),
                              day.left(4),
                              st.grcd,
                              st.grcdName,
                              code,
                              code == "000" ? "현장통합" : st.name,
                              codes::zero_pad(QString::number(++jun), 2),
                              double(k[0]),
                              double(k[1]),
                              double(k[2]),
                              double(k[3]),
                              double(k[4]),
                              double(k[5]),
                              double(total),
                              bill ? QString("자가%1").arg(1000000 + s_.receipts) : QString(),
                              bill ? payDay.addDays(90).toString("yyyy-MM-dd") : QString(),
                              rng_.pick(banks),
                              "",
                              st.kawnSa,
                              code == "000" ? "T" : st.misu,
                              st.man,
                              st.manName,
                              payDay <= approvedUntil ? "결재" : "미결"});
                ++s_.receipts;
                balance_[key] -= total;
                YearTotals& y = year_[key];
                for (size_t i = 0; i < 6; ++i) y.paid[i] += k[i];
            }
            month = d.month();
            // Progress is reported at the start of each quarter, in months 1, 4, 7 and 10.
            if (month % 3 == 1) progress("demo-data: " + d.toString("yyyy-MM"));
        }
        if (d.dayOfWeek() == 7) continue;  // no pours on Sundays
        const QString day = d.toString("yyyy-MM-dd");
        const int n = std::max(1, ordersPerDay + rng_.between(-ordersPerDay / 5, ordersPerDay / 5));
        const bool lastDay = d == last_;
        int ticketNo = 0;
        for (int i = 1; i <= n; ++i) {
            const Site& st = rng_.pick(sites_);
            const Product& p = rng_.pick(products_);
            const QString seq = codes::zero_pad(QString::number(i), 2);
            const qint64 price = proposedPrice(st, p);
            // Quantities in hundredths of a cubic metre; some orders end on a part load.
            const int orderM3 =
                rng_.between(1, 20) * 600 + (rng_.chance(30) ? rng_.between(1, 5) * 50 : 0);
            // The last day is still being shipped; everything earlier shipped in full.
            const int shipped = lastDay ? orderM3 * rng_.between(0, 100) / 100 : orderM3;
            const int dist = rng_.between(1, 12) * 5;
            int loads = 0, left = shipped;
            const int startMin = 7 * 60 + rng_.between(0, 36) * 15;
            QString ftime = "00:00", ltime = "00:00";
            // Each load is a random truck's capacity or what is left. For 1900 on 6 m³ trucks the
            // loads are 600, 600, 600 and 100.
            while (left > 0) {
                const Truck& t = rng_.pick(trucks_);
                const int load = std::min(left, t.m3 * 100);
                left -= load;
                ++loads;
                // Loads leave 20 minutes apart from a start between 07:00 and 16:00, and the hour
                // wraps at 24.
                const int minute = startMin + (loads - 1) * 20;
                const QString time = QString("%1:%2:00")
                                         .arg(minute / 60 % 24, 2, 10, QChar('0'))
                                         .arg(minute % 60, 2, 10, QChar('0'));
                if (loads == 1) ftime = time.left(5);
                ltime = time.left(5);
                tickets.add(
                    {d.toString("yyyyMMdd") + codes::zero_pad(QString::number(++ticketNo), 4), day,
                     seq, day, time, load / 100.0, t.code, loads % 2 ? "1" : "2",
                     QString::number(loads)});
            }
            s_.tickets += loads;
            orders.add({day,
                        seq,
                        "01",
                        st.grcd,
                        st.grcdName,
                        st.code,
                        st.name,
                        p.code,
                        p.standard,
                        "레미콘",
                        orderM3 / 100.0,
                        double(price),
                        st.vat,
                        double(dist),
                        rng_.between(-5, 30),
                        ftime,
                        rng_.pick(grounds),
                        "",
                        "OK",
                        "보통",
                        "쇄석",
                        "레미콘",
                        "일반",
                        "0.5",
                        shipped / 100.0,
                        (orderM3 - shipped) / 100.0,
                        ftime,
                        ltime,
                        QString::number(loads),
                        "0",
                        ltime,
                        "YES"});
            ++s_.orders;
            // An order with nothing shipped still gets its order row, but no sales line and no
            // effect on the balances.
            if (shipped == 0) continue;
            const money::Amounts a =
                money::amountRule(*money::parseVat(st.vat),
                                  money::Exact::fromDouble(shipped / 100.0), money::Exact(price));
            // yul is the rate implied by the price against the sa list price, or 100 when none is
            // given.
            const qint64 yul = money::rateFromPrice(*money::parseClass(st.kawnSa),
                                                    money::Exact(price), money::Exact(p.sa))
                                   .value_or(100);
            sales.add({"01",
                       day,
                       day.left(7),
                       day.left(4),
                       seq,
                       st.grcd,
                       st.grcdName,
                       st.code,
                       st.name,
                       p.code,
                       "레미콘",
                       p.standard,
                       shipped / 100.0,
                       double(price),
                       double(yul),
                       st.vat,
                       double(a.kum),
                       double(a.vatkum),
                       double(a.hap),
                       st.man,
                       st.manName,
                       st.misu,
                       st.kawnSa,
                       "",
                       d <= approvedUntil ? "결재" : "미결",
                       1});  // written by the shipment closing of the day
            ++s_.salesLines;
            const QString key = st.grcd + st.balanceCode;
            // Each sale raises the key's balance, the month's dues and the year's totals by the
            // same amounts.
            balance_[key] += a.hap;
            monthSales_[key] += a.hap;
            YearTotals& y = year_[key];
            y.m3h += shipped;
            y.kum += a.kum;
            y.vatkum += a.vatkum;
            y.hap += a.hap;
        }
    }
    orders.finish();
    tickets.finish();
    sales.finish();
    receipts.finish();
    // The empty days before the last approved one are approved too.
    for (const char* book : {"r_mast", "r_ipkum"})
        day_rules::setApproved(db_, book, approvedUntil.toString("yyyy-MM-dd"), true);
}

// The material unit costs (won a kg) and the month's labour and overhead for every month of
// the plant, rising a little each year, so that the cost statement has something to compute.
// Computed, not drawn: the random sequence of the rest stays as it was.
void Generator::unitCosts() {
    BulkInsert ins(db_, "r_wonga",
                   {"saup", "ilja", "cement_1", "cement_2", "cement_3", "sand_1", "sand_2",
                    "sand_3", "gravel_1", "gravel_2", "gravel_3", "ad_1", "ad_2", "ad_3", "water_1",
                    "water_2", "nomu", "kyungbi"});
    const qint64 scale = o_.large ? 5 : 1;
    for (QDate m(first_.year(), first_.month(), 1); m <= last_; m = m.addMonths(1)) {
        // Second year, March: 1 × 3 + 0 = 3; first year, January: 0 + 1 = 1.
        const int step = (m.year() - first_.year()) * 3 + m.month() % 3;  // a few won a year
        ins.add({"01", m.toString("yyyy-MM"), 95.0 + step, 88.0 + step, 102.0 + step,
                 13.0 + step / 3, 12.0 + step / 3, 14.0 + step / 3, 11.0 + step / 3,
                 12.0 + step / 3, 10.0 + step / 3, 2450.0 + 10 * step, 1980.5, 3100.25, 0.55, 0.6,
                 double((52000000 + 250000 * step) * scale),
                 double((31000000 + 150000 * step) * scale)});
    }
    ins.finish();
}

Summary Generator::run() {
    last_ = QDate::fromString(o_.lastDay, "yyyy-MM-dd");
    // A large run covers ten calendar years up to last_, and a small one the month of last_ and
    // the two before it.
    first_ = o_.large ? QDate(last_.year() - 9, 1, 1)
                      : QDate(last_.year(), last_.month(), 1).addMonths(-2);
    progress("demo-data: code tables");
    plant();
    people();
    products();
    trucks();
    customers();
    initialBalances();
    contractLines();
    // Postal codes make no random draws, so they can load here without changing the rest of the
    // data.
    zipcodes::importDemo(db_);
    days();
    unitCosts();
    return s_;
}

}  // namespace

// Thrown by generate when the customer table already has any row.
AlreadyFilled::AlreadyFilled()
    : DbError({}, "이미 거래처 자료가 있는 데이터베이스에는 예제 자료를 만들 수 없습니다.") {}

Summary generate(Database& db, const Options& options) {
    Transaction tx(db);
    // The check runs inside the transaction, and commit is only reached after run returns without
    // throwing.
    if (db.exists("select 1 from customer")) throw AlreadyFilled();
    Summary s = Generator(db, options).run();
    tx.commit();
    return s;
}

}  // namespace mixdesk::demo
