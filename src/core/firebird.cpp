#include "core/firebird.h"

#include <ibase.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QStandardPaths>
#include <cstdarg>
#include <cstdio>

namespace mixdesk::firebird {

namespace {

struct ConnectionMode {
    bool readOnly = false;
    int lockWaitSeconds = 120;
};

QMutex& modesLock() {
    static QMutex m;
    return m;
}

// Keyed by the client library's attachment handle, which is what a transaction start names.
QHash<isc_db_handle, ConnectionMode>& modes() {
    static QHash<isc_db_handle, ConnectionMode> all;
    return all;
}

thread_local bool snapshotNext = false;

// Whether a select names a table at its own level: words inside parentheses (subqueries) and
// quoted text do not count.
bool selectsFromNothing(const QString& sql) {
    static const QRegularExpression select("^\\s*select\\b",
                                           QRegularExpression::CaseInsensitiveOption);
    if (!select.match(sql).hasMatch()) return false;
    const auto inWord = [&](qsizetype i) {
        return i >= 0 && i < sql.size() &&
               (sql[i].isLetterOrNumber() || sql[i] == '_' || sql[i] == '$');
    };
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && !inWord(i - 1) && !inWord(i + 4) &&
                   sql.mid(i, 4).compare("from", Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return true;
}

isc_db_handle attachment(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || v.metaType().sizeOf() != int(sizeof(isc_db_handle))) return 0;
    return *static_cast<const isc_db_handle*>(v.constData());
}

QString statusText(const ISC_STATUS* status) {
    QString out;
    char buffer[512];
    const ISC_STATUS* p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!out.isEmpty()) out += ' ';
        out += QString::fromLocal8Bit(buffer);
    }
    return out;
}

// Transaction parameters: read committed (like PostgreSQL's default, so a read that decides a
// write sees what the previous writer committed once it had to wait for it) or a snapshot; a
// writer waits for a held row up to the lock wait, then fails with a lock time-out.
QByteArray transactionParameters(const ConnectionMode& mode, bool snapshot) {
    QByteArray tpb;
    tpb += char(isc_tpb_version3);
    tpb += char(mode.readOnly ? isc_tpb_read : isc_tpb_write);
    if (snapshot) {
        tpb += char(isc_tpb_concurrency);
    } else {
        tpb += char(isc_tpb_read_committed);
        tpb += char(isc_tpb_rec_version);
    }
    tpb += char(isc_tpb_wait);
    tpb += char(isc_tpb_lock_timeout);
    tpb += char(4);
    const qint32 wait = qMax(1, mode.lockWaitSeconds);
    for (int i = 0; i < 4; ++i) tpb += char((wait >> (8 * i)) & 0xff);
    return tpb;
}

// The transaction block of isc_start_multiple, as the client library reads it.
struct TransactionBlock {
    isc_db_handle* database;
    int length;
    const char* parameters;
};

QString sqlText(const QString& text) {
    return "'" + QString(text).replace('\'', "''") + "'";
}

}  // namespace

}  // namespace mixdesk::firebird

// Qt's QIBASE driver starts every transaction with the engine's default parameters: a snapshot
// that waits without end for a row another writer holds. This definition takes the client
// library's place for the driver (the executables export it), so each connection gets the
// parameters it registered. Anything not registered keeps what it asked for.
extern "C" ISC_STATUS isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transaction,
                                            short count, ...) {
    using namespace mixdesk::firebird;
    va_list args;
    va_start(args, count);
    isc_db_handle* database = va_arg(args, isc_db_handle*);
    const int length = va_arg(args, int);
    const char* parameters = va_arg(args, const char*);
    va_end(args);
    QByteArray tpb(parameters, parameters ? length : 0);
    const bool snapshot = std::exchange(snapshotNext, false);
    if (count == 1 && database && length == 0) {
        const QMutexLocker lock(&modesLock());
        if (const auto m = modes().constFind(*database); m != modes().constEnd())
            tpb = transactionParameters(*m, snapshot);
    }
    TransactionBlock block{database, int(tpb.size()), tpb.isEmpty() ? nullptr : tpb.constData()};
    return isc_start_multiple(status, transaction, 1, &block);
}

namespace mixdesk::firebird {

void prepareEmbedded() {
    if (qEnvironmentVariableIsSet("FIREBIRD")) return;
    const QString system = QStringLiteral(MIXDESK_FIREBIRD_ROOT);
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    const QString root = base + "/mixdesk-firebird";
    const QString conf = root + "/firebird.conf";
    const QString intl = root + "/intl";
    // A symlinked character-set library loads, but the engine then finds none of its character
    // sets (KSC_5601: "not installed"), so the library is copied. An older folder is rebuilt.
    const QFileInfo intlLibrary(intl + "/libfbintl.so");
    const bool intlLinked = QFileInfo(intl).isSymLink();
    if (!QFileInfo::exists(conf) || intlLinked || !intlLibrary.exists() ||
        intlLibrary.isSymLink()) {
        if (intlLinked) QFile::remove(intl);
        QDir().mkpath(intl);
        // The engine finds its messages and plugins beside its configuration.
        for (const QFileInfo& entry :
             QDir(system).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries))
            if (entry.fileName() != "firebird.conf" && entry.fileName() != "intl")
                QFile::link(entry.absoluteFilePath(), root + "/" + entry.fileName());
        for (const QFileInfo& entry :
             QDir(system + "/intl").entryInfoList(QDir::NoDotAndDotDot | QDir::Files)) {
            const QString target = intl + "/" + entry.fileName();
            if (!entry.fileName().endsWith(".so")) {
                QFile::link(entry.absoluteFilePath(), target);
                continue;
            }
            // Copied under a private name and renamed, so a process starting beside this one
            // never loads half a file.
            const QString part = target + "." + QString::number(QCoreApplication::applicationPid());
            QFile::remove(part);
            if (QFile::copy(entry.canonicalFilePath(), part))
                std::rename(QFile::encodeName(part).constData(),
                            QFile::encodeName(target).constData());
        }
        QFile f(conf + ".new");
        if (f.open(QIODevice::WriteOnly)) {
            // Classic: each process runs its own engine over shared lock tables, so several
            // processes can open one file.
            f.write("ServerMode = Classic\n");
            f.close();
            QFile::rename(conf + ".new", conf);
        }
    }
    qputenv("FIREBIRD", QFile::encodeName(root));
}

void createDatabase(const DbUrl& url, const QString& password) {
    QString target = url.path;
    if (!url.embedded()) target = QString("%1/%2:%3").arg(url.host).arg(url.port).arg(url.path);
    // Dialect 1: the dispatching program's statements quote text in double quotes, which only
    // dialect 1 reads as text. A file name and a password cannot be bound in CREATE DATABASE.
    QString sql = "create database " + sqlText(target) + " user " +
                  sqlText(url.user.isEmpty() ? QStringLiteral("SYSDBA") : url.user);
    if (!url.embedded()) sql += " password " + sqlText(password);
    sql += " page_size 16384 default character set utf8";
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 1, nullptr))
        throw DbError("create database", "데이터베이스를 만들 수 없습니다: " + statusText(status));
    isc_detach_database(status, &db);
}

void registerConnection(const QSqlDatabase& db, bool readOnly, int lockWaitSeconds) {
    const QMutexLocker lock(&modesLock());
    modes().insert(attachment(db), {readOnly, lockWaitSeconds});
}

void forgetConnection(const QSqlDatabase& db) {
    const QMutexLocker lock(&modesLock());
    modes().remove(attachment(db));
}

void setLockWait(const QSqlDatabase& db, int seconds) {
    const QMutexLocker lock(&modesLock());
    if (auto m = modes().find(attachment(db)); m != modes().end()) m->lockWaitSeconds = seconds;
}

int lockWait(const QSqlDatabase& db) {
    const QMutexLocker lock(&modesLock());
    return modes().value(attachment(db)).lockWaitSeconds;
}

void nextTransactionIsSnapshot() {
    snapshotNext = true;
}

QString translate(const QString& sql) {
    static const QRegularExpression length("\\blength\\(",
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression substr("\\bsubstr\\(",
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit("\\blimit\\s+(\\d+)",
                                          QRegularExpression::CaseInsensitiveOption);
    QString s = sql;
    if (s.contains("length(", Qt::CaseInsensitive)) s.replace(length, "char_length(");
    if (s.contains("substr(", Qt::CaseInsensitive)) s.replace(substr, "mixdesk_substr(");
    if (s.contains("limit ", Qt::CaseInsensitive)) s.replace(limit, "rows \\1");
    static const QRegularExpression strpos("\\bstrpos\\(([\\w.]+), \\?\\)");
    if (s.contains("strpos(")) s.replace(strpos, "position(?, \\1)");
    // A bare numeric is numeric(9,0) in Firebird, which would drop the decimals, and a dialect-1
    // database refuses a wider one in a statement. Firebird rounds a double itself, and double
    // is what the number columns hold.
    if (s.contains(" as numeric)", Qt::CaseInsensitive))
        s.replace(" as numeric)", " as double precision)", Qt::CaseInsensitive);
    // Firebird has no select without a table; its one-row system table stands in.
    if (selectsFromNothing(s)) s += " from rdb$database";
    return s;
}

}  // namespace mixdesk::firebird
