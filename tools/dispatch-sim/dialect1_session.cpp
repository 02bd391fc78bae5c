/*
 * Wraps the Firebird client library's C interface in a connection that attaches in client dialect
 * 1 and sends every statement as text. The constructor builds a parameter block and attaches.
 * begin, commit and rollback drive the single transaction handle that execute and select pass to
 * the library, so begin has to come before any statement. select prepares the statement, sizes an
 * output descriptor, binds a buffer to each column and fetches the rows into QVariants. A failing
 * status becomes a Dialect1Error carrying the library's messages and error codes, and isConflict
 * reads those codes.
 */
#include "dialect1_session.h"

#include <ibase.h>

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

namespace mixdesk::dispatch {

// The header declares db_ and tr_ as unsigned int and they are passed here as handle pointers, so
// the build stops if the library's handle type is anything else.
static_assert(std::is_same_v<isc_db_handle, unsigned int>, "handles are kept as unsigned int");

namespace {

// Sent in the parameter block and to every prepare, describe, execute and fetch call. In dialect 1
// a double-quoted token is a string literal, not an identifier.
constexpr unsigned short kDialect = 1;

// The status vector is a run of (kind, value) slots ending at isc_arg_end. Only the value after
// each isc_arg_gds is collected. An isc_arg_cstring entry carries a length and a pointer, so it
// spans three slots. For example, {isc_arg_gds, A, isc_arg_string, p, isc_arg_end} yields {A}.
std::vector<long> errorCodes(const ISC_STATUS* status) {
    std::vector<long> codes;
    for (int i = 0; status[i] != isc_arg_end;) {
        if (status[i] == isc_arg_gds) codes.push_back(long(status[i + 1]));
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

// fb_interpret writes one message at a time and advances p, until it returns 0. The messages are
// joined with " - ", and the statement text, with its whitespace collapsed and cut to 200
// characters, follows in brackets.
[[noreturn]] void fail(const ISC_STATUS* status, const QString& what) {
    QString message;
    const ISC_STATUS* p = status;
    char buffer[512];
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!message.isEmpty()) message += " - ";
        message += QString::fromUtf8(buffer);
    }
    throw Dialect1Error(message + " [" + what.simplified().left(200) + "]", errorCodes(status));
}

void check(const ISC_STATUS* status, const QString& what) {
    // An error starts with isc_arg_gds (1) and a nonzero code. A successful call leaves status[1]
    // at zero and passes.
    if (status[0] == 1 && status[1] != 0) fail(status, what);
}

// Appends one parameter to a database parameter block: tag, length, bytes.
void add(QByteArray& block, char tag, const QByteArray& value) {
    block.append(tag);
    block.append(char(value.size()));
    block.append(value);
}

// Owns a calloc'd XSQLDA with at least one slot. After bind, each sqlvar points into buffers and
// nulls, so the object must outlive every fetch made through it.
struct SqlDa {
    XSQLDA* da = nullptr;
    std::vector<std::unique_ptr<char[]>> buffers;
    std::vector<short> nulls;

    explicit SqlDa(int n) { resize(n); }
    ~SqlDa() { std::free(da); }
    void resize(int n) {
        // Frees the old descriptor, which drops any binding made on it, so resize must come before
        // bind.
        std::free(da);
        da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(std::max(n, 1))));
        da->version = SQLDA_VERSION1;
        // Tells the library how many slots exist. Prepare and describe report the real column
        // count in sqld.
        da->sqln = short(std::max(n, 1));
    }
    // Gives every output column a buffer and a null flag.
    void bind() {
        // Sized once before any address is taken, because each sqlind keeps a pointer into this
        // vector.
        nulls.assign(size_t(da->sqld), 0);
        for (int i = 0; i < da->sqld; ++i) {
            XSQLVAR& v = da->sqlvar[i];
            // The low bit of sqltype marks a nullable column; masking it off leaves the base type.
            const int type = v.sqltype & ~1;
            size_t size = size_t(v.sqllen);
            if (type == SQL_VARYING) size += sizeof(short);
            // A VARCHAR buffer starts with a two-byte length before its sqllen bytes. No buffer is
            // smaller than 8 bytes.
            buffers.push_back(std::make_unique<char[]>(std::max<size_t>(size, 8)));
            v.sqldata = buffers.back().get();
            // Setting the low bit makes the library fill the null indicator for every column,
            // nullable or not.
            v.sqltype = short(v.sqltype | 1);
            v.sqlind = &nulls[size_t(i)];
        }
    }
    QVariant value(int i) const {
        const XSQLVAR& v = da->sqlvar[i];
        if (*v.sqlind < 0) return {};
        const char* d = v.sqldata;
        // An exact numeric stores an integer times 10^sqlscale: a raw value of 12345 with scale -2
        // becomes 123.45 as a double. Scale 0 stays a qint64.
        const auto scaled = [&](qint64 raw) -> QVariant {
            if (v.sqlscale == 0) return raw;
            double x = double(raw);
            for (int s = v.sqlscale; s < 0; ++s) x /= 10;
            return x;
        };
        switch (v.sqltype & ~1) {
            case SQL_TEXT: {
                int n = v.sqllen;
                while (n > 0 && d[n - 1] == ' ') --n;
                return QString::fromUtf8(d, n);
            }
            case SQL_VARYING: {
                short n;
                std::memcpy(&n, d, sizeof n);
                return QString::fromUtf8(d + sizeof n, n);
            }
            case SQL_DOUBLE: {
                double x;
                std::memcpy(&x, d, sizeof x);
                return x;
            }
            case SQL_FLOAT: {
                float x;
                std::memcpy(&x, d, sizeof x);
                return double(x);
            }
            case SQL_SHORT: {
                short x;
                std::memcpy(&x, d, sizeof x);
                return scaled(x);
            }
            case SQL_LONG: {
                ISC_LONG x;
                std::memcpy(&x, d, sizeof x);
                return scaled(x);
            }
            case SQL_INT64: {
                ISC_INT64 x;
                std::memcpy(&x, d, sizeof x);
                return scaled(x);
            }
        }
        // Other types, such as dates and blobs, come back as a null QVariant.
        return {};
    }
};

}  // namespace

bool Dialect1Error::isConflict() const {
    // Also matches duplicate and unique-key violations, so a key stored first by another
    // transaction counts as a conflict.
    for (long c : codes_)
        if (c == isc_deadlock || c == isc_update_conflict || c == isc_lock_conflict ||
            c == isc_lock_timeout || c == isc_no_dup || c == isc_unique_key_violation)
            return true;
    return false;
}

Dialect1Session::Dialect1Session(const QString& database, const QString& user,
                                 const QString& password) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    add(dpb, isc_dpb_user_name, user.toUtf8());
    // An empty password leaves the entry out of the block.
    if (!password.isEmpty()) add(dpb, isc_dpb_password, password.toUtf8());
    // The server turns the database's own character set (a legacy one too) into UTF-8.
    add(dpb, isc_dpb_lc_ctype, "UTF8");
    add(dpb, isc_dpb_sql_dialect, QByteArray(1, char(kDialect)));
    ISC_STATUS_ARRAY status;
    const QByteArray name = database.toUtf8();
    // If check throws, the constructor fails and the destructor never runs for this object.
    isc_attach_database(status, short(name.size()), name.constData(), &db_, short(dpb.size()),
                        dpb.constData());
    check(status, "attach " + database);
}

Dialect1Session::~Dialect1Session() {
    ISC_STATUS_ARRAY status;
    // The statuses are ignored here, so closing never throws.
    if (tr_) isc_rollback_transaction(status, &tr_);
    if (db_) isc_detach_database(status, &db_);
}

void Dialect1Session::begin() {
    // rec_version reads the latest committed version of a row, and wait blocks on a row another
    // transaction holds instead of failing at once.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_wait};
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &tr_, 1, &db_, short(sizeof tpb), tpb);
    check(status, "start transaction");
}

void Dialect1Session::commit() {
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &tr_);
    check(status, "commit");
}

void Dialect1Session::rollback() {
    // Does nothing when no transaction is open, so it can be called after a commit or after a
    // failed begin.
    if (!tr_) return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &tr_);
    check(status, "rollback");
}

void Dialect1Session::execute(const QString& sql) {
    ISC_STATUS_ARRAY status;
    const QByteArray text = sql.toUtf8();
    // A length of 0 means the text is zero-terminated. No descriptors are passed, so statements
    // that return rows go through select.
    isc_dsql_execute_immediate(status, &db_, &tr_, 0, text.constData(), kDialect, nullptr);
    check(status, sql);
}

std::vector<std::vector<QVariant>> Dialect1Session::select(const QString& sql) {
    ISC_STATUS_ARRAY status;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(status, &db_, &stmt);
    check(status, sql);
    struct Free {
        isc_stmt_handle* s;
        ~Free() {
            ISC_STATUS_ARRAY st;
            isc_dsql_free_statement(st, s, DSQL_drop);
        }
    } release{&stmt};
    SqlDa out(8);
    const QByteArray text = sql.toUtf8();
    isc_dsql_prepare(status, &tr_, &stmt, 0, text.constData(), kDialect, out.da);
    check(status, sql);
    // A query with more than 8 columns, say 10, is prepared into 8 slots and reports sqld 10. The
    // descriptor is then resized to 10 and described again.
    if (out.da->sqld > out.da->sqln) {
        out.resize(out.da->sqld);
        isc_dsql_describe(status, &stmt, kDialect, out.da);
        check(status, sql);
    }
    out.bind();
    // No input descriptor: values travel inside the SQL text, as literal builds them.
    isc_dsql_execute(status, &tr_, &stmt, kDialect, nullptr);
    check(status, sql);
    std::vector<std::vector<QVariant>> rows;
    for (;;) {
        const ISC_STATUS rc = isc_dsql_fetch(status, &stmt, kDialect, out.da);
        // 100 marks the end of the cursor; any other result goes to check.
        if (rc == 100) break;
        check(status, sql);
        std::vector<QVariant> row;
        for (int i = 0; i < out.da->sqld; ++i) row.push_back(out.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString literal(const QString& text) {
    // For example, O"Neil becomes "O""Neil".
    return "\"" + QString(text).replace('"', "\"\"") + "\"";
}

}  // namespace mixdesk::dispatch
