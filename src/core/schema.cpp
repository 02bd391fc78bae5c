#include "core/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <optional>

#include "core/backup.h"
#include "core/database.h"

namespace mixdesk::schema {

namespace {

Column T(const char* name, int width = 0) {
    return {name, Type::Text, width};
}
Column N(const char* name) {
    return {name, Type::Number};
}
Column I(const char* name) {
    return {name, Type::Integer};
}

// Sales rows: the same columns in all four books.
std::vector<Column> salesColumns(bool withMarks) {
    std::vector<Column> c = {T("saup", 2),
                             T("ilja", 10),
                             T("ul", 7),
                             T("yun", 4),
                             T("seq", 2),
                             T("grcd", 4),
                             T("grcd_name", 30),
                             T("code", 3),
                             T("code_name", 40),
                             T("remi_code", 4),
                             T("kind", 10),
                             T("standard", 10),
                             N("m3"),
                             N("danga"),
                             N("yul"),
                             T("vat", 1),
                             N("kum"),
                             N("vatkum"),
                             N("hap"),
                             T("man_code", 3),
                             T("man_name", 15),
                             T("misu", 1),
                             T("kawn_sa", 1),
                             T("memo", 30)};
    if (withMarks) {
        c.push_back(T("tax_ilja", 10));
        c.push_back(T("tax_seq", 7));
        c.push_back(T("okno"));
    }
    return c;
}

std::vector<Column> receiptColumns(bool full) {
    std::vector<Column> c = {T("saup", 2), T("ilja", 10),      T("ul", 7),   T("yun", 4),
                             T("grcd", 4), T("grcd_name", 30), T("code", 3), T("code_name", 40),
                             T("jun", 3),  N("hyun"),          N("au"),      N("gi"),
                             N("hal"),     N("dea"),           N("lee"),     N("hap_kum")};
    if (full) {
        for (const Column& x :
             {T("card_num", 15), T("last_date", 10), T("bank"), T("memo", 30), T("kawn_sa", 1),
              T("misu", 1), T("man_code", 3), T("man_name", 15), T("okno")})
            c.push_back(x);
    }
    return c;
}

// Migration 4: rows written by the shipment closing carry close_mark = 1, so that a later
// closing replaces exactly those and never a row added by hand, whatever its number.
constexpr int kCloseMarkVersion = 4;

// Migration 5: rd_ipkum keeps the history of both receipt books; book_kind (0 receipts book,
// 1 tax book) keeps them apart. Rows written before it belong to the receipts book. It also
// gets the receipt columns it lacked (bill number, bank, due date, memo, classes, salesperson).
constexpr int kReceiptHistoryBookVersion = 5;

// Migration 6: carprice.seq numbers every load of a transport-cost closing run, a month of a
// busy plant runs past 999, so the column is widened to six characters (the table is rebuilt,
// which works alike on both backends).
constexpr int kCarpriceSeqVersion = 6;
constexpr int kCarpriceSeqWidth = 6;

// Migration 7: the tax-book registers read a period of invoice dates (tax_ilja of the tax and
// union books, ilja of their invoice tables); these indexes bound them by that period.
constexpr int kInvoiceDateIndexVersion = 7;

// Migration 8: an invoice's book and number are two-digit texts, unique per invoice table and
// year. Numbers stored without their leading zero ("3") are padded, with the marks of the rows
// they cover; a year holding one number twice refuses the migration, naming the invoices.
// On PostgreSQL the transport-cost key also loses the name left from migration 6's rebuild.
constexpr int kInvoiceNumberVersion = 8;
const char* const kInvoiceTables[] = {"tax", "jo_tax"};

// Migration 9: approving a date approves every earlier date of its book, rows or not, so the
// latest approved date of each approval table (r_mast, r_ipkum) is kept in approved_through
// ('' for none), and the dates reopened on or before it in reopened_day. An older database
// keeps what it showed: its latest approved row sets the date, and every earlier date whose
// rows are all open counts as reopened.
constexpr int kApprovalFrontierVersion = 9;

// Migration 10: electronic tax invoices. An invoice keeps when its document was written
// (etax_sent, yyyyMMddHHmmss) and the approval number the e-tax service returned (etax_no);
// the business place gets the contact the document names (department, person, e-mail).
constexpr int kElectronicInvoiceVersion = 10;

// Migration 11: the month figures of the sales book and its receipts (targets, plan) filter
// on `ul` by class and salesperson; these indexes carry what they sum, so a month or a year
// reads its own rows only. The bills still running at a date are found by their maturity.
constexpr int kMonthIndexVersion = 11;

// Migration 12: credit control at order entry. A customer and a site may carry a credit limit
// (won) and a maximum age of unpaid receivable (days), NULL for none; an order held by the check
// keeps why in hold_reason, and each supervisor's release of a held order is kept in
// credit_release. r_suju_account bounds the open orders of a customer from a date on.
constexpr int kCreditControlVersion = 12;

Table salesBook(const char* name) {
    const QString n = name;
    std::vector<Column> c = salesColumns(true);
    c.push_back({"close_mark", Type::Integer, 0, kCloseMarkVersion});
    Table t{n,
            c,
            {"ilja", "seq"},
            {{n + "_site", {"grcd", "code", "yun", "ilja"}},
             {n + "_whole", {"grcd", "misu", "yun"}},
             // Covers the balances of all sites at one period: one year's rows, in site order.
             {n + "_period", {"yun", "grcd", "code", "misu", "ilja", "ul", "hap"}},
             // A product's edit or delete rewrites its rows in every book.
             {n + "_product", {"remi_code"}, 2}}};
    if (n == "r_mast")
        t.indexes.push_back(
            {n + "_month", {"ul", "kawn_sa", "man_code", "m3", "hap"}, kMonthIndexVersion});
    if (n == "tax_mast" || n == "jo_mast")
        t.indexes.push_back({n + "_invoice", {"tax_ilja", "tax_seq"}, kInvoiceDateIndexVersion});
    return t;
}

Table receiptBook(const char* name) {
    const QString n = name;
    Table t{
        n,
        receiptColumns(true),
        {"ilja", "jun"},
        {{n + "_site", {"grcd", "code", "yun"}},
         {n + "_period", {"yun", "grcd", "code", "ilja", "ul", "hyun", "au", "gi", "hal", "dea"}}}};
    if (n == "r_ipkum") {
        t.indexes.push_back({n + "_month",
                             {"ul", "kawn_sa", "man_code", "hyun", "au", "gi", "hal", "dea"},
                             kMonthIndexVersion});
        t.indexes.push_back({n + "_maturity", {"last_date"}, kMonthIndexVersion});
    }
    return t;
}

Table closingBook(const char* name) {
    return {name,
            {T("saup", 2), T("grcd", 4), T("code", 3), T("ilja", 7), N("m3"), N("kum"), N("vatkum"),
             N("hap"), N("hyun"), N("au"), N("gi"), N("hal"), N("dea"), N("lee"), N("misu")},
            {"grcd", "code", "ilja"},
            {{QString(name) + "_period", {"ilja", "grcd", "code", "misu"}}}};
}

Table invoiceBook(const char* name) {
    const QString n = name;
    std::vector<Column> c = {T("ilja", 10), T("kawn", 2),       T("ho", 2),   T("seq", 7),
                             T("grcd", 4),  T("grcd_name", 30), T("code", 3), T("code_name", 40)};
    for (int i = 1; i <= 4; ++i) {
        const QString s = QString::number(i);
        c.push_back({"ul_" + s, Type::Text, 5});
        c.push_back({"japum_" + s, Type::Text, 0});
        c.push_back({"m3_" + s, Type::Number});
        c.push_back({"danga_" + s, Type::Number});
        c.push_back({"kum_" + s, Type::Number});
        c.push_back({"vatkum_" + s, Type::Number});
    }
    for (const Column& x :
         {N("hap_kum"), N("hap_vatkum"), N("hap"), T("youngsu"), T("jungsang"), T("bigo")})
        c.push_back(x);
    c.push_back({"etax_sent", Type::Text, 14, kElectronicInvoiceVersion});
    c.push_back({"etax_no", Type::Text, 24, kElectronicInvoiceVersion});
    return {n,
            c,
            {},
            {{n + "_number", {"kawn", "ho", "ilja"}},
             {n + "_site", {"grcd", "code"}},
             {n + "_day", {"ilja"}, kInvoiceDateIndexVersion}}};
}

std::vector<Column> mixColumns() {
    std::vector<Column> c;
    for (const char* m : {"cement", "sand", "gravel", "ad"})
        for (int i = 1; i <= 6; ++i)
            c.push_back({QString("%1_%2").arg(m).arg(i),
                         (QString(m) == "cement" && i <= 3) ? Type::Integer : Type::Number});
    c.push_back(N("water_1"));
    c.push_back(N("water_2"));
    return c;
}

std::vector<Table> buildTables() {
    std::vector<Table> t;
    t.push_back({"enrol",
                 {T("saup", 2),
                  T("name", 30),
                  T("daepyo", 15),
                  T("uptae", 30),
                  T("jongmok", 30),
                  T("saupja", 20),
                  T("gaeyak", 20),
                  T("post", 7),
                  T("address", 50),
                  T("tel", 14),
                  T("fax", 14),
                  T("japum", 20),
                  {"dept", Type::Text, 30, kElectronicInvoiceVersion},
                  {"person", Type::Text, 30, kElectronicInvoiceVersion},
                  {"email", Type::Text, 60, kElectronicInvoiceVersion}},
                 {"saup"}});
    // pass holds an Argon2id hash, hence the width.
    t.push_back({"youngup",
                 {T("saup", 2), T("code", 3), T("man", 10), T("pass", 128), T("man_status")},
                 {"code"}});
    t.push_back({"iso", {T("code"), T("name"), T("num")}, {"code"}});
    t.push_back({"zipcode",
                 {T("post", 7), T("dong"), T("juso"), T("ddd")},
                 {},
                 {{"zipcode_post", {"post"}}}});
    t.push_back({"customer",
                 {T("saup", 2),
                  T("cust_set", 1),
                  T("cust_seq", 3),
                  T("grcd", 4),
                  T("name", 30),
                  T("daepyo", 15),
                  T("saupja", 30),
                  T("uptae", 30),
                  T("jongmok", 30),
                  T("post", 7),
                  T("address1", 50),
                  T("address2", 20),
                  T("tel"),
                  T("fax"),
                  T("kawn_sa", 1),
                  T("misu", 1),
                  T("vat", 1),
                  T("ilja", 10),
                  T("memo", 30),
                  T("post_yn", 1),
                  T("rank", 1),
                  T("enable", 1),
                  T("julsa"),
                  {"credit_limit", Type::Number, 0, kCreditControlVersion},
                  {"credit_days", Type::Integer, 0, kCreditControlVersion}},
                 {"grcd"}});
    t.push_back({"r_hyunjang",
                 {T("saup", 2),
                  T("grcd", 4),
                  T("grcd_name", 30),
                  T("code", 3),
                  T("name", 40),
                  T("grcode", 7),
                  T("man_code", 3),
                  T("man_name", 10),
                  T("office_tel"),
                  T("ground_tel", 35),
                  T("build", 30),
                  N("order_nul"),
                  T("gover"),
                  T("gover_num", 15),
                  T("ilja", 10),
                  T("gita"),
                  T("memo", 30),
                  T("misu", 1),
                  T("kawn_sa", 1),
                  N("misu_kum"),
                  N("sil_misukum"),
                  T("first_sale_date", 10),
                  T("last_sale_date", 10),
                  T("last_sukum_date", 10),
                  N("oemae_receive"),
                  N("sil_receive"),
                  N("year_maechul"),
                  N("year_sukum"),
                  N("mido_au"),
                  N("jun_year_misu"),
                  N("pan_bu"),
                  N("sukum_bu"),
                  T("job_date", 10),
                  {"credit_limit", Type::Number, 0, kCreditControlVersion},
                  {"credit_days", Type::Integer, 0, kCreditControlVersion}},
                 {"grcd", "code"},
                 {{"r_hyunjang_man", {"man_code"}}}});
    t.push_back({"hyun_status",
                 {T("saup", 2), T("ilja", 10), T("grcd", 4), T("code", 3), T("man_code", 3),
                  T("man_name", 10)},
                 {},
                 {{"hyun_status_site", {"grcd", "code", "ilja"}}}});
    t.push_back({"hyun_damdang",
                 {T("grcd", 4), T("code", 3), T("ilja", 10), T("man_code", 3), T("man_name", 10)},
                 {},
                 {{"hyun_damdang_site", {"grcd", "code", "ilja"}}}});
    t.push_back({"r_hyun_order",
                 {T("saup", 2), T("grcd", 4), T("code", 3), T("standard", 10), T("order_num", 20),
                  T("demand1", 10), T("demand2", 10), N("amount"), N("cost"), T("delivery", 10),
                  T("memo", 30)},
                 {"grcd", "code", "standard", "demand1"}});
    {
        std::vector<Column> c = {T("saup", 2),       T("remi_code", 4),  T("ilja", 10),
                                 T("kind", 10),      T("remi_code1", 3), T("standard", 10),
                                 T("gover_num", 15), T("gubun", 1),      T("rul_ks", 4),
                                 N("kwan_danga"),    N("sa_danga")};
        for (const Column& x : mixColumns()) c.push_back(x);
        for (const Column& x : {N("wc"), N("sa"), N("slg"), T("cement1"), T("cement2"), T("ad1"),
                                T("ad2"), T("kong"), T("yeom")})
            c.push_back(x);
        t.push_back({"r_size", c, {"remi_code", "ilja"}, {{"r_size_standard", {"standard"}}}});
    }
    {
        std::vector<Column> c = {T("saup", 2), T("ilja", 10)};
        for (const char* m : {"cement", "sand", "gravel", "ad"})
            for (int i = 1; i <= 3; ++i)
                c.push_back({QString("%1_%2").arg(m).arg(i), Type::Number});
        for (const Column& x : {N("water_1"), N("water_2"), N("nomu"), N("kyungbi")})
            c.push_back(x);
        t.push_back({"r_wonga", c, {"ilja"}});
    }
    t.push_back({"car_code",
                 {T("saup", 2), T("code", 9), T("scode", 4), T("name", 10), I("m3"), N("wight"),
                  T("carco", 2), T("company", 10), T("gubun"), T("sudang", 1), T("c_bool", 1),
                  T("c_otime"), T("c_msum"), T("c_dsum"), T("c_state")},
                 {"code"}});
    t.push_back({"car_cust", {T("saup", 2), T("code", 2), T("name", 10)}, {"code"}});
    t.push_back({"carry", {T("code"), N("dis_kum")}, {"code"}});
    t.push_back({"carprice",
                 {T("ilja", 10), T("seq", kCarpriceSeqWidth), T("car_num", 10), T("car_num_1", 10),
                  T("grcd", 4), T("grcd_name", 30), T("code", 3), T("code_name", 40), N("ton"),
                  I("ton_dist"), N("ton_danga"), I("cont"), T("cont_dist"), N("cont_danga"),
                  I("ildang"), N("il_danga"), N("add_kum"), N("carry_kum")},
                 {"ilja", "seq"}});
    t.push_back({"cont_carry",
                 {T("ilja", 10), T("seq", 2), T("gubun"), N("danga")},
                 {"ilja", "seq", "gubun"}});
    t.push_back(
        {"r_suju",
         {T("ilja", 10),
          T("seq", 2),
          T("saup", 2),
          T("grcd", 4),
          T("v_inout", 30),
          T("code", 3),
          T("v_station", 40),
          T("remi_code", 4),
          T("v_rule", 10),
          T("kind", 10),
          N("order_m3"),
          N("danga"),
          T("vat", 1),
          N("dist"),
          I("ondo"),
          T("time_", 10),
          T("ground", 50),
          T("memo", 30),
          T("v_okno", 2),
          T("cement"),
          T("gravel"),
          T("japum"),
          T("con"),
          T("v_hon"),
          N("v_outorder"),
          N("v_reorder"),
          T("v_ftime"),
          T("v_ltime"),
          T("v_ccount"),
          T("v_nocarin"),
          T("v_cincout"),
          T("v_state"),
          {"hold_reason", Type::Text, 250, kCreditControlVersion}},
         {"ilja", "seq"},
         {{"r_suju_site", {"grcd", "code"}},
          {"r_suju_account", {"grcd", "ilja"}, kCreditControlVersion},
          // A product's edit or delete, and the order inquiry by product or by customer.
          {"r_suju_product", {"remi_code", "ilja"}, 2},
          {"r_suju_customer", {"v_inout", "ilja"}, 2},
          // The order screen lists the values in use of these four by walking their indexes.
          {"r_suju_cement", {"cement"}, 3},
          {"r_suju_gravel", {"gravel"}, 3},
          {"r_suju_japum", {"japum"}, 3},
          {"r_suju_con", {"con"}, 3}}});
    t.push_back({"cholha",
                 {T("o_ccode"), T("o_fdate", 10), T("o_scode", 2), T("o_date", 10), T("o_otime", 8),
                  N("o_outorder"), T("o_carnum", 10), T("o_hogi", 1), T("o_count", 3)},
                 {"o_ccode"},
                 {{"cholha_order", {"o_fdate", "o_scode"}},
                  {"cholha_date", {"o_date"}},
                  // One truck's trips over a period.
                  {"cholha_truck", {"o_carnum", "o_date"}, 2}}});
    t.push_back({"damdang",
                 {T("saup", 2), T("ilja", 7), T("man_code", 3), N("m3"), N("kum"), N("pankum")},
                 {"ilja", "man_code"}});
    t.push_back({"yejung",
                 {T("saup", 2), T("ilja", 7), T("gubun", 1), N("m3"), N("kum"), N("pankum")},
                 {"ilja", "gubun"}});
    for (const char* b : {"r_mast", "tax_mast", "jo_mast", "in_mast"}) t.push_back(salesBook(b));
    for (const char* b : {"r_ipkum", "tax_ipkum"}) t.push_back(receiptBook(b));
    {
        std::vector<Column> c = salesColumns(false);
        for (const Column& x : {T("status", 1), T("why", 40), T("dam_code", 3), T("dam_name", 15)})
            c.push_back(x);
        t.push_back({"rd_mast", c, {}, {{"rd_mast_day", {"ilja", "seq"}}}});
    }
    {
        std::vector<Column> c = receiptColumns(false);
        for (const Column& x : {T("status", 1), T("why", 40)}) c.push_back(x);
        // The history copies the whole receipt: bill, memo, classes and salesperson too.
        for (Column x :
             {T("card_num", 15), T("bank"), T("last_date", 10), T("memo", 30), T("kawn_sa", 1),
              T("misu", 1), T("man_code", 3), T("man_name", 15), I("book_kind")}) {
            x.since = kReceiptHistoryBookVersion;
            c.push_back(x);
        }
        t.push_back({"rd_ipkum", c, {}, {{"rd_ipkum_day", {"ilja", "jun"}}}});
    }
    t.push_back({"r_misu",
                 {T("saup", 2), T("grcd", 4), T("code", 3), T("ilja", 7), N("kum")},
                 {"grcd", "code"}});
    for (const char* b : {"makam", "tax_makam"}) t.push_back(closingBook(b));
    for (const char* b : {"tax", "jo_tax"}) t.push_back(invoiceBook(b));
    t.push_back({"approved_through",
                 {T("book", 8), T("ilja", 10)},
                 {"book"},
                 {},
                 kApprovalFrontierVersion});
    t.push_back({"reopened_day",
                 {T("book", 8), T("ilja", 10)},
                 {"book", "ilja"},
                 {},
                 kApprovalFrontierVersion});
    t.push_back({"credit_release",
                 {T("ilja", 10), T("seq", 2), T("grcd", 4), T("code", 3), T("released", 19),
                  T("man", 10), T("reason", 60), T("hold_reason", 250)},
                 {"ilja", "seq", "released"},
                 {{"credit_release_day", {"released"}, kCreditControlVersion}},
                 kCreditControlVersion});
    return t;
}

// Firebird has no unbounded text but a blob; text declared without a width gets this many
// characters there.
constexpr int kFirebirdTextWidth = 250;

QString typeName(const Column& c, Backend backend) {
    switch (c.type) {
        case Type::Number:
            return "double precision";
        case Type::Integer:
            return "integer";
        case Type::Text:
            if (c.width > 0) return QString("varchar(%1)").arg(c.width);
            return backend == Backend::Firebird ? QString("varchar(%1)").arg(kFirebirdTextWidth)
                                                : QString("text");
    }
    return "text";
}

// Widths are also checked by the database so that writers outside the program (the dispatching
// program, hand-made SQL) cannot store what a screen would refuse; SQLite ignores varchar(n),
// Firebird refuses a longer value by itself.
QString columnDdl(const QString& table, const Column& c, Backend backend) {
    QString d = c.name + " " + typeName(c, backend);
    if (c.type == Type::Text && c.width > 0 && backend != Backend::Firebird)
        d += QString(" constraint %1_%2_len check (length(%2) <= %3)")
                 .arg(table, c.name)
                 .arg(c.width);
    return d;
}

QString indexDdl(const QString& table, const Index& i) {
    return "create index " + i.name + " on " + table + " (" + i.columns.join(", ") + ")";
}

// What Firebird needs beside the tables: the row each number lock updates (it has no
// advisory locks), and substr(), which its SQL spells substring(x from p for n); the database
// layer writes substr( as mixdesk_substr( there.
QStringList firebirdHelpers() {
    return {"create table mixdesk_lock (name varchar(100) not null primary key, taken integer)",
            "create function mixdesk_substr(s varchar(8191), p integer, n integer = 8191) "
            "returns varchar(8191) as begin return substring(s from p for n); end"};
}

}  // namespace

const std::vector<Table>& tables() {
    static const std::vector<Table> all = buildTables();
    return all;
}

const Table* findTable(const QString& name) {
    for (const Table& t : tables())
        if (t.name == name) return &t;
    return nullptr;
}

int textWidth(const QString& table, const QString& column) {
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> h;
        for (const Table& t : tables())
            for (const Column& c : t.columns)
                if (c.type == Type::Text && c.width > 0) h.insert(t.name + "." + c.name, c.width);
        return h;
    }();
    return widths.value(table + "." + column, 0);
}

int latestVersion() {
    return kCreditControlVersion;
}

QStringList migrationStatements(int version, Backend backend) {
    const bool firebird = backend == Backend::Firebird;
    QStringList out;
    if (version == 1) {
        out << "create table schema_version (version integer not null primary key, "
               "applied varchar(19))";
        if (firebird) out << firebirdHelpers();
    }
    for (const Table& t : tables()) {
        if (t.since == version) {
            QStringList cols;
            for (const Column& c : t.columns)
                if (c.since <= version) cols << columnDdl(t.name, c, backend);
            if (!t.key.isEmpty()) cols << "primary key (" + t.key.join(", ") + ")";
            out << "create table " + t.name + " (\n  " + cols.join(",\n  ") + "\n)";
        } else if (t.since < version) {
            for (const Column& c : t.columns)
                if (c.since == version)
                    out << "alter table " + t.name + (firebird ? " add " : " add column ") +
                               columnDdl(t.name, c, backend);
        }
        for (const Index& i : t.indexes)
            if (i.since == version) out << indexDdl(t.name, i);
    }
    if (version == kReceiptHistoryBookVersion)
        out << "update rd_ipkum set book_kind = 0 where book_kind is null";
    if (version == kCarpriceSeqVersion && firebird)
        // Firebird widens a text column in place (and cannot rename a table).
        out << QString("alter table carprice alter column seq type varchar(%1)")
                   .arg(kCarpriceSeqWidth);
    if (version == kCarpriceSeqVersion && !firebird) {
        const Table& t = *findTable("carprice");
        QStringList cols, names;
        for (const Column& c : t.columns) {
            cols << columnDdl(t.name, c, backend);
            names << c.name;
        }
        cols << "primary key (" + t.key.join(", ") + ")";
        out << "create table carprice_wide (\n  " + cols.join(",\n  ") + "\n)"
            << "insert into carprice_wide (" + names.join(", ") + ") select " + names.join(", ") +
                   " from carprice"
            << "drop table carprice"
            << "alter table carprice_wide rename to carprice";
    }
    if (version == kApprovalFrontierVersion)
        for (const char* book : {"r_mast", "r_ipkum"})
            out << QString(
                       "insert into approved_through (book, ilja) select '%1', "
                       "coalesce(max(ilja), '') from %1 where okno = '결재'")
                       .arg(book)
                << QString(
                       "insert into reopened_day (book, ilja) select '%1', d.ilja from %1 d "
                       "where d.ilja <= (select ilja from approved_through where book = '%1') "
                       "and not exists (select 1 from %1 x where x.ilja = d.ilja and "
                       "x.okno = '결재') group by d.ilja")
                       .arg(book);
    if (version == kInvoiceNumberVersion) {
        for (const char* t : kInvoiceTables)
            for (const char* c : {"kawn", "ho"})
                out << QString("update %1 set %2 = '0' || %2 where length(%2) = 1")
                           .arg(QString(t), QString(c));
        for (const char* b : {"r_mast", "tax_mast", "jo_mast"})
            out << QString("update %1 set tax_seq = '0' || tax_seq where tax_seq like '_-%'").arg(b)
                << QString(
                       "update %1 set tax_seq = substr(tax_seq, 1, 3) || '0' || "
                       "substr(tax_seq, 4) where length(tax_seq) = 4 and tax_seq like '__-_'")
                       .arg(b);
        for (const char* t : kInvoiceTables)
            out << QString(firebird ? "create unique index %1_year_number on %1 computed by "
                                      "(substring(ilja from 1 for 4) || '/' || kawn || '/' || ho)"
                                    : "create unique index %1_year_number on %1 "
                                      "(substr(ilja, 1, 4), kawn, ho)")
                       .arg(t);
    }
    if (version == 1)
        // The lookup popup's site search reads this name; it is the site table itself.
        out << "create view h_hyunjang as select grcd, code, name, man_code, misu from r_hyunjang";
    return out;
}

int installedVersion(Database& db) {
    bool present;
    if (db.backend() == Backend::Sqlite)
        present = db.exists(
            "select 1 from sqlite_master where type = 'table' and name = 'schema_version'");
    else if (db.backend() == Backend::Firebird)
        present =
            db.exists("select 1 from rdb$relations where rdb$relation_name = 'SCHEMA_VERSION'");
    else
        present = db.exists(
            "select 1 from information_schema.tables where table_schema = current_schema() "
            "and table_name = 'schema_version'");
    if (!present) return 0;
    return db.scalar("select max(version) from schema_version").toInt();
}

namespace {

// Invoices that would share a year, book and number once padded; the migration stops on them.
void refuseInvoiceNumberClashes(Database& db) {
    QStringList clashes;
    const QString padded = "case when length(%1) = 1 then '0' || %1 else %1 end";
    for (const char* t : kInvoiceTables) {
        // An old system's Firebird database may not have the table yet.
        if (db.backend() == Backend::Firebird &&
            !db.exists("select 1 from rdb$relations where rdb$relation_name = ?",
                       {QString(t).toUpper()}))
            continue;
        Query q = db.query(QString("select substr(ilja, 1, 4), %1, %2, count(*) from %3 "
                                   "group by substr(ilja, 1, 4), %1, %2 having count(*) > 1 "
                                   "order by 1, 2, 3")
                               .arg(padded.arg("kawn"), padded.arg("ho"), QString(t)));
        while (q.next())
            clashes << QString("%1 %2년 %3권 %4호 %5건")
                           .arg(QString(t), q.text(0), q.text(1), q.text(2), q.text(3));
    }
    if (!clashes.isEmpty())
        throw DbError({},
                      "같은 책번호의 세금계산서가 여러 장 있어 데이터베이스를 올릴 수 "
                      "없습니다. 한 장만 남기고 정리하십시오: " +
                          clashes.join(", "));
}

// What only PostgreSQL needs of a migration.
void postgresSteps(Database& db, int version) {
    if (version == kInvoiceNumberVersion &&
        db.exists("select 1 from pg_constraint where conname = 'carprice_wide_pkey'"))
        db.exec("alter table carprice rename constraint carprice_wide_pkey to carprice_pkey");
}

}  // namespace

namespace {

bool firebirdObjectExists(Database& db, const QString& kind, const QString& name) {
    const QString upper = name.toUpper();
    if (kind == "table" || kind == "view")
        return db.exists("select 1 from rdb$relations where rdb$relation_name = ?", {upper});
    if (kind == "index")
        return db.exists("select 1 from rdb$indices where rdb$index_name = ?", {upper});
    if (kind == "function")
        return db.exists("select 1 from rdb$functions where rdb$function_name = ?", {upper});
    return false;
}

bool firebirdColumnExists(Database& db, const QString& table, const QString& column) {
    return db.exists(
        "select 1 from rdb$relation_fields where rdb$relation_name = ? and "
        "rdb$field_name = ?",
        {table.toUpper(), column.toUpper()});
}

// True when the database has what a Firebird DDL statement makes already.
bool firebirdDone(Database& db, const QString& statement) {
    static const QRegularExpression created(
        "^create (?:unique )?(table|index|view|function) (\\w+)");
    static const QRegularExpression added("^alter table (\\w+) add (\\w+)");
    if (const QRegularExpressionMatch m = created.match(statement); m.hasMatch())
        return firebirdObjectExists(db, m.captured(1), m.captured(2));
    if (const QRegularExpressionMatch m = added.match(statement); m.hasMatch())
        return firebirdColumnExists(db, m.captured(1), m.captured(2));
    return false;
}

bool isDdl(const QString& statement) {
    return statement.startsWith("create ") || statement.startsWith("alter ") ||
           statement.startsWith("drop ");
}

// Runs statements on Firebird, which makes a new table, column or index usable only after its
// transaction committed: each structure statement commits by itself and is skipped when the
// database has its object already (so an interrupted upgrade completes on the next open);
// the data steps between them run in one transaction, and the last of them records `version`.
void runOnFirebird(Database& db, const QStringList& statements, int version) {
    std::optional<Transaction> tx;
    for (const QString& s : statements) {
        if (isDdl(s)) {
            if (tx) {
                tx->commit();
                tx.reset();
            }
            if (!firebirdDone(db, s)) db.exec(s);
            continue;
        }
        if (!tx) tx.emplace(db);
        db.exec(s);
    }
    if (!tx) tx.emplace(db);
    db.exec("insert into schema_version (version, applied) values (?, ?)",
            {version, QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")});
    tx->commit();
}

// Brings an old system's database to the latest version after a gbak backup: its tables are
// completed (missing tables and columns), then the migrations are replayed for their data
// steps and new objects, leaving out every step that would rebuild or retype a table.
void upgradeLegacy(Database& db, const QString& backupFolder) {
    DbUrl u;
    QString error;
    DbUrl::parse(db.url(), &u, &error);
    BackupOptions o;
    o.folder = !backupFolder.isEmpty() ? backupFolder
               : u.embedded()          ? QFileInfo(u.path).absolutePath() + "/backup"
                                       : QDir::tempPath();
    const BackupResult saved = backupDatabase(db, o);
    if (!saved.ok)
        throw DbError({}, "데이터베이스를 올리기 전에 백업을 만들 수 없어 그대로 두었습니다: " +
                              saved.reason);
    QStringList steps;
    for (const Table& t : tables()) {
        if (!firebirdObjectExists(db, "table", t.name)) {
            QStringList cols;
            for (const Column& c : t.columns) cols << columnDdl(t.name, c, Backend::Firebird);
            if (!t.key.isEmpty()) cols << "primary key (" + t.key.join(", ") + ")";
            steps << "create table " + t.name + " (\n  " + cols.join(",\n  ") + "\n)";
            continue;
        }
        for (const Column& c : t.columns)
            steps << "alter table " + t.name + " add " + columnDdl(t.name, c, Backend::Firebird);
    }
    for (int v = 1; v <= latestVersion(); ++v)
        for (const QString& s : migrationStatements(v, Backend::Firebird))
            if (!s.startsWith("alter table")) steps << s;
    // The clash check reads through mixdesk_substr.
    for (const QString& s : firebirdHelpers())
        if (!firebirdDone(db, s)) db.exec(s);
    refuseInvoiceNumberClashes(db);
    runOnFirebird(db, steps, latestVersion());
}

}  // namespace

bool isLegacy(Database& db) {
    return db.backend() == Backend::Firebird && installedVersion(db) == 0 &&
           firebirdObjectExists(db, "table", "r_suju");
}

int migrate(Database& db, const QString& legacyBackupFolder) {
    if (isLegacy(db)) upgradeLegacy(db, legacyBackupFolder);
    int v = installedVersion(db);
    if (v > latestVersion())
        throw DbError(
            {}, QString("데이터베이스가 이 프로그램보다 새 버전입니다 (스키마 %1, 프로그램 %2).")
                    .arg(v)
                    .arg(latestVersion()));
    while (v < latestVersion()) {
        ++v;
        if (db.backend() == Backend::Firebird) {
            if (v == kInvoiceNumberVersion) refuseInvoiceNumberClashes(db);
            runOnFirebird(db, migrationStatements(v, Backend::Firebird), v);
            continue;
        }
        Transaction tx(db);
        if (v == kInvoiceNumberVersion) refuseInvoiceNumberClashes(db);
        for (const QString& s : migrationStatements(v, db.backend())) db.exec(s);
        if (db.backend() == Backend::Postgres) postgresSteps(db, v);
        db.exec("insert into schema_version (version, applied) values (?, ?)",
                {v, QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")});
        tx.commit();
    }
    return v;
}

}  // namespace mixdesk::schema
