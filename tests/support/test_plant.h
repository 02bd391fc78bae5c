#pragma once

#include <QString>
#include <optional>

#include "core/database.h"

namespace mixdesk::test {

// A plant written straight into its tables, one readable line per row:
//
//   TestPlant plant(db);
//   plant.customer({.grcd = "A001", .name = "가나건설"});
//   plant.site({.grcd = "A001", .code = "001", .name = "가현장", .misu = "H"});
//   plant.sale({.ilja = "2026-04-15", .seq = "01", .grcd = "A001", .code = "001",
//               .m3 = 10, .danga = 50000});
//   plant.receipt({.ilja = "2026-05-20", .jun = "01", .grcd = "A001", .code = "001",
//                  .hyun = 200000});
//
// Only what a line sets is written (an empty text or an unset number stays NULL), so a test's
// rows hold exactly what it names. Book rows get their month `ul` and year `yun` from `ilja`;
// `more` adds any other column, and a column given there as QVariant() is left to the schema.
struct CompanyRow {
    QString name{}, saupja{}, daepyo{}, japum{};
    RowValues more = {};
};

struct CustomerRow {
    QString grcd{}, name{}, kawnSa{}, misu{}, vat{}, julsa{}, saupja{}, daepyo{}, address1{},
        address2{};
    RowValues more = {};
};

struct SiteRow {
    QString grcd{}, code{}, name{}, grcdName{}, grcode{}, misu{}, kawnSa{}, manCode{}, manName{};
    std::optional<double> rate{};  // order_nul, the contract rate in percent
    RowValues more = {};
};

struct ProductRow {
    QString remiCode{}, standard{}, ilja = "2026-01-01", kind = "레미콘", gubun = "0";
    std::optional<double> kwanDanga{}, saDanga{};
    RowValues more = {};
};

struct SalespersonRow {
    QString code{}, man{}, pass{};
    RowValues more = {};
};

// A sales line of `table` (r_mast, jo_mast, tax_mast ...). Unset figures follow from the set
// ones: kum = m3 × danga, vatkum = hap − kum or else kum / 10, hap = kum + vatkum.
struct SaleLine {
    QString table = "r_mast";
    QString ilja{}, seq{}, grcd{}, code{}, remiCode{};
    QString grcdName{}, codeName{}, kind{}, standard{};  // the names the line carries
    std::optional<double> m3{}, danga{}, kum{}, vatkum{}, hap{};
    QString vat{}, misu{}, kawnSa{}, manCode{}, manName{};
    RowValues more = {};
};

// A receipt of `table` (r_ipkum ...); an unset hap_kum is the sum of the set amounts.
struct ReceiptLine {
    QString table = "r_ipkum";
    QString ilja{}, jun{}, grcd{}, code{};
    std::optional<double> hyun{}, au{}, gi{}, hal{}, dea{}, lee{}, hapKum{};
    QString misu{}, kawnSa{}, manCode{}, manName{};
    RowValues more = {};
};

// An order of the day (r_suju) as the order screen stores it for the dispatching program.
struct OrderRow {
    QString ilja{}, seq{}, grcd{}, code{};
    QString customerName{}, siteName{};  // v_inout, v_station
    std::optional<double> dist{}, orderM3{};
    RowValues more = {};
};

// A shipped load (cholha) as the dispatching program writes it.
struct TicketRow {
    // o_ccode o_fdate o_scode o_date o_otime o_carnum, and the load o_outorder
    QString ccode{}, orderDate{}, orderSeq{}, date{}, time{}, car{};
    std::optional<double> m3{};
    RowValues more = {};
};

class TestPlant {
public:
    explicit TestPlant(Database& db, QString saup = "01") : db_(db), saup_(std::move(saup)) {}

    TestPlant& company(const CompanyRow& r) {
        return write(
            "enrol", {},
            {{"name", r.name}, {"saupja", r.saupja}, {"daepyo", r.daepyo}, {"japum", r.japum}},
            r.more);
    }
    TestPlant& customer(const CustomerRow& r) {
        return write("customer", {},
                     {{"grcd", r.grcd},
                      {"name", r.name},
                      {"kawn_sa", r.kawnSa},
                      {"misu", r.misu},
                      {"vat", r.vat},
                      {"julsa", r.julsa},
                      {"saupja", r.saupja},
                      {"daepyo", r.daepyo},
                      {"address1", r.address1},
                      {"address2", r.address2}},
                     r.more);
    }
    TestPlant& site(const SiteRow& r) {
        return write("r_hyunjang", {},
                     {{"grcd", r.grcd},
                      {"grcd_name", r.grcdName},
                      {"code", r.code},
                      {"name", r.name},
                      {"grcode", r.grcode},
                      {"man_code", r.manCode},
                      {"man_name", r.manName},
                      {"order_nul", number(r.rate)},
                      {"misu", r.misu},
                      {"kawn_sa", r.kawnSa}},
                     r.more);
    }
    TestPlant& product(const ProductRow& r) {
        return write("r_size", {},
                     {{"remi_code", r.remiCode},
                      {"ilja", r.ilja},
                      {"kind", r.kind},
                      {"standard", r.standard},
                      {"gubun", r.gubun},
                      {"kwan_danga", number(r.kwanDanga)},
                      {"sa_danga", number(r.saDanga)}},
                     r.more);
    }
    TestPlant& salesperson(const SalespersonRow& r) {
        return write("youngup", {}, {{"code", r.code}, {"man", r.man}, {"pass", r.pass}}, r.more);
    }
    TestPlant& sale(const SaleLine& r) {
        QVariant kum = number(r.kum), vatkum = number(r.vatkum), hap = number(r.hap);
        if (!r.kum && r.m3 && r.danga) kum = *r.m3 * *r.danga;
        if (!r.vatkum && kum.isValid())
            vatkum = r.hap ? *r.hap - kum.toDouble() : kum.toDouble() / 10;
        if (!r.hap && kum.isValid() && vatkum.isValid()) hap = kum.toDouble() + vatkum.toDouble();
        return write(r.table, r.ilja,
                     {{"seq", r.seq},
                      {"grcd", r.grcd},
                      {"code", r.code},
                      {"remi_code", r.remiCode},
                      {"grcd_name", r.grcdName},
                      {"code_name", r.codeName},
                      {"kind", r.kind},
                      {"standard", r.standard},
                      {"m3", number(r.m3)},
                      {"danga", number(r.danga)},
                      {"vat", r.vat},
                      {"kum", kum},
                      {"vatkum", vatkum},
                      {"hap", hap},
                      {"man_code", r.manCode},
                      {"man_name", r.manName},
                      {"misu", r.misu},
                      {"kawn_sa", r.kawnSa}},
                     r.more);
    }
    TestPlant& receipt(const ReceiptLine& r) {
        QVariant hap = number(r.hapKum);
        if (!r.hapKum)
            for (const std::optional<double>* a : {&r.hyun, &r.au, &r.gi, &r.hal, &r.dea, &r.lee})
                if (*a) hap = hap.toDouble() + **a;
        return write(r.table, r.ilja,
                     {{"jun", r.jun},
                      {"grcd", r.grcd},
                      {"code", r.code},
                      {"hyun", number(r.hyun)},
                      {"au", number(r.au)},
                      {"gi", number(r.gi)},
                      {"hal", number(r.hal)},
                      {"dea", number(r.dea)},
                      {"lee", number(r.lee)},
                      {"hap_kum", hap},
                      {"man_code", r.manCode},
                      {"man_name", r.manName},
                      {"misu", r.misu},
                      {"kawn_sa", r.kawnSa}},
                     r.more);
    }
    TestPlant& order(const OrderRow& r) {
        return write("r_suju", {},
                     {{"ilja", r.ilja},
                      {"seq", r.seq},
                      {"grcd", r.grcd},
                      {"v_inout", r.customerName},
                      {"code", r.code},
                      {"v_station", r.siteName},
                      {"dist", number(r.dist)},
                      {"order_m3", number(r.orderM3)}},
                     r.more);
    }
    TestPlant& ticket(const TicketRow& r) {
        return write("cholha", {},
                     {{"o_ccode", r.ccode},
                      {"o_fdate", r.orderDate},
                      {"o_scode", r.orderSeq},
                      {"o_date", r.date},
                      {"o_otime", r.time},
                      {"o_outorder", number(r.m3)},
                      {"o_carnum", r.car}},
                     r.more, false);
    }
    // The initial balance of a site (r_misu) in the month `month`.
    TestPlant& initialBalance(const QString& grcd, const QString& code, const QString& month,
                              double kum) {
        return write("r_misu", {}, {{"grcd", grcd}, {"code", code}, {"ilja", month}, {"kum", kum}},
                     {});
    }
    // A year-end closing row (makam) of `yearEnd` ('yyyy-13').
    TestPlant& closingRow(const QString& grcd, const QString& code, const QString& yearEnd,
                          double misu) {
        return write("makam", {},
                     {{"grcd", grcd}, {"code", code}, {"ilja", yearEnd}, {"misu", misu}}, {});
    }

    Database& db() { return db_; }

private:
    static QVariant number(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

    TestPlant& write(const QString& table, const QString& ilja, const RowValues& columns,
                     const RowValues& more, bool withSaup = true) {
        RowValues row;
        if (withSaup) row.emplace_back("saup", saup_);
        if (!ilja.isEmpty())
            row.insert(row.end(), {{"ilja", ilja}, {"ul", ilja.left(7)}, {"yun", ilja.left(4)}});
        auto set = [&row](const QString& column, const QVariant& value) {
            for (auto& [name, old] : row)
                if (name == column) {
                    old = value;
                    return;
                }
            row.emplace_back(column, value);
        };
        for (const auto& [column, value] : columns)
            if (value.isValid() &&
                !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
                set(column, value);
        for (const auto& [column, value] : more)
            if (value.isValid())
                set(column, value);
            else
                std::erase_if(row, [&column](const auto& c) { return c.first == column; });
        db_.insert(table, row);
        return *this;
    }

    Database& db_;
    QString saup_;
};

}  // namespace mixdesk::test
