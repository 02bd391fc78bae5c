// The plans of what the hot reports and statistics ask of the database: no query may read a
// whole book (sales lines, receipts, closing rows, tickets), or its cost grows with every year
// of history. Each statement the services run on the demo plant is explained with its values.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "books/daily_receivables_report.h"
#include "books/daily_sales_report.h"
#include "books/government_contracts_report.h"
#include "core/balances.h"
#include "core/session.h"
#include "core/statement_observer.h"
#include "demo/demo_plant.h"
#include "orders/shipment_inquiry.h"
#include "periods/material_usage.h"
#include "receivables/statistics.h"
#include "staff/target_service.h"
#include "statements/monthly_service.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// Only scans of these tables count as faults; any other table may be read whole.
const QStringList kBooks = {"r_mast",    "tax_mast", "jo_mast",   "in_mast", "r_ipkum",
                            "tax_ipkum", "makam",    "tax_makam", "cholha",  "r_suju"};

// The names a statement gives the books it reads: the table and its alias.
QStringList bookNames(const QString& sql) {
    QStringList names;
    // Matches "from X" or "join X" with an optional alias, so "from r_mast m where" gives r_mast
    // and m, while "from r_mast where" gives r_mast alone. Both are kept so that a plan naming
    // either one matches.
    static const QRegularExpression from(
        R"(\b(?:from|join)\s+(\w+)(?:\s+(?:as\s+)?(?!where\b|join\b|on\b|group\b|order\b)(\w+))?)",
        QRegularExpression::CaseInsensitiveOption);
    for (auto m = from.globalMatch(sql); m.hasNext();) {
        const auto hit = m.next();
        // Statements that read no book are skipped, and so is a joined table that is not one.
        if (!kBooks.contains(hit.captured(1))) continue;
        names << hit.captured(1);
        if (!hit.captured(2).isEmpty()) names << hit.captured(2);
    }
    return names;
}

// A literal of a value, for a plan explained on PostgreSQL (a prepared EXPLAIN takes none).
QString literal(const QVariant& v) {
    // Numbers are written bare, and anything else is quoted with single quotes doubled: a value
    // O'Neil becomes 'O''Neil'.
    if (v.isNull()) return "null";
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
        v.typeId() == QMetaType::Double)
        return v.toString();
    return "'" + v.toString().replace("'", "''") + "'";
}

// The scans of the books that read all of a book (SQLite "SCAN", PostgreSQL a sequential scan
// or an index scan without a condition), described.
QStringList fullScans(Database& db, const QString& sql, const QVariantList& params) {
    const QStringList names = bookNames(sql);
    QStringList out;
    // A statement that names no book needs no plan.
    if (names.isEmpty()) return out;
    if (db.backend() == Backend::Sqlite) {
        Query q = db.query("explain query plan " + sql, params);
        while (q.next()) {
            // Column 3 of SQLite's query plan is the readable detail, such as "SCAN r_mast" or
            // "SEARCH r_mast USING INDEX ...".
            const QString detail = q.text(3);
            // Only SCAN means a full read; the second word is the table or alias it reads.
            if (detail.startsWith("SCAN ") && names.contains(detail.section(' ', 1, 1)))
                out << detail;
        }
        return out;
    }
    QString numbered;
    int n = 0;
    // PostgreSQL wants numbered parameters, so "a = ? and b = ?" becomes "a = $1 and b = $2".
    for (const QChar c : sql) numbered += c == '?' ? QString("$%1").arg(++n) : QString(c);
    QStringList values;
    for (const QVariant& v : params) values << literal(v);
    // The statement is prepared and then explained with the literal values, so the plan is the one
    // for those values. Deallocating frees the name plan_check for the next statement.
    db.exec("prepare plan_check as " + numbered);
    const QString plan = db.scalar("explain (format json) execute plan_check" +
                                   (values.isEmpty() ? QString() : "(" + values.join(", ") + ")"))
                             .toString();
    db.exec("deallocate plan_check");
    // Walks the JSON plan tree through each node's Plans children. A node is flagged when it is a
    // sequential scan, or an index scan without an Index Cond, which reads the whole index.
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        const QString type = node["Node Type"].toString();
        const QString relation = node["Relation Name"].toString();
        if (kBooks.contains(relation) &&
            (type == "Seq Scan" || (type.startsWith("Index") && !node.contains("Index Cond"))))
            out << type + " on " + relation;
        for (const QJsonValue& child : node["Plans"].toArray()) walk(child.toObject());
    };
    const QJsonObject root =
        QJsonDocument::fromJson(plan.toUtf8()).array().at(0).toObject()["Plan"].toObject();
    // An unexpected plan counts as a fault, so the test cannot pass without checking.
    if (!root.contains("Node Type")) return {"unreadable plan: " + plan};
    walk(root);
    return out;
}

}  // namespace

class QueryPlansTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        plant_ = std::make_unique<test::TestDatabase>();
        // One demo plant serves every row, since generating it is the slow part.
        demo::generate(plant_->db(), demo::Options{});
        session_.loadFromDatabase(plant_->db());
        session_.login_level = Session::kLevelP;
        // Every period below is anchored on the last sales day, so each query covers data that
        // exists.
        lastDay_ = plant_->db().scalar("select max(ilja) from r_mast").toString();
        QVERIFY(!lastDay_.isEmpty());
        // On a table this small the server would rather read it whole; with sequential scans
        // priced out, one shows only where no index serves the query.
        if (plant_->db().backend() == Backend::Postgres)
            plant_->db().exec("set enable_seqscan = off");
    }

    void hotQueriesUseIndexes_data() {
        QTest::addColumn<QString>("work");
        for (const char* w :
             {"plant targets", "salesperson year", "salesperson month", "balances of all sites",
              "daily sales totals", "monthly statement", "site statistics", "government contracts",
              "daily receivables", "material usage", "truck trips"})
            QTest::newRow(w) << QString(w);
    }
    void hotQueriesUseIndexes() {
        QFETCH(QString, work);
        Database& db = plant_->db();
        // month is "yyyy-MM" and year is "yyyy", cut from the last day.
        const QString month = lastDay_.left(7), year = lastDay_.left(4);
        const std::map<QString, std::function<void()>> runs = {
            {"plant targets", [&] { TargetService(db, session_).plan(year); }},
            {"salesperson year", [&] { TargetService(db, session_).year("001", year); }},
            {"salesperson month", [&] { TargetService(db, session_).month(month); }},
            {"balances of all sites",
             [&] {
                 const balances::Balances b(db, session_);
                 b.allSites({balances::Span::ThroughDay, lastDay_}, balances::Book::Sales);
                 b.allSites({balances::Span::ThroughMonth, month}, balances::Book::Tax);
             }},
            {"daily sales totals",
             [&] { reports::DailySalesReport(db, session_).totals(lastDay_); }},
            {"monthly statement",
             [&] {
                 statements::MonthlyRequest r;
                 r.from = r.to = month;
                 statements::monthlySites(db, session_, r);
             }},
            {"site statistics",
             [&] {
                 receivables::computeStatistics(db, session_.first_misu_date,
                                                QDate::fromString(lastDay_, Qt::ISODate));
             }},
            {"government contracts", [&] { governmentContractsReport(db, session_, lastDay_); }},
            {"daily receivables", [&] { dailyReceivablesReport(db, session_, lastDay_); }},
            {"material usage", [&] { materialUsage(db, month + "-01", lastDay_, "P"); }},
            {"truck trips", [&] {
                 ShipmentInquiry(db).trips(db.scalar("select max(o_carnum) from cholha").toString(),
                                           year + "-01-01", lastDay_);
             }}};
        std::vector<std::pair<QString, QVariantList>> statements;
        // Only select statements are recorded, with the parameters they ran with.
        observeStatements(db, [&](const QString& sql, const QVariantList& params) {
            if (sql.trimmed().startsWith("select", Qt::CaseInsensitive))
                statements.emplace_back(sql, params);
        });
        runs.at(work)();
        // The observer is removed before planning, so the EXPLAIN statements fullScans runs are
        // not recorded themselves.
        observeStatements(db, {});
        // An empty list would mean the work never reached the database, and the check would prove
        // nothing.
        QVERIFY(!statements.empty());
        QStringList faults;
        for (const auto& [sql, params] : statements)
            for (const QString& scan : fullScans(db, sql, params)) faults << scan + "\n  " + sql;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    void cleanupTestCase() { plant_.reset(); }

private:
    std::unique_ptr<test::TestDatabase> plant_;
    Session session_;
    QString lastDay_;
};

QTEST_MAIN(QueryPlansTest)
#include "test_query_plans.moc"
