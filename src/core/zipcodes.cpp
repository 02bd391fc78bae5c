/*
 * Looks up and loads the postal directory held in the zipcode table. search and addressOf read the
 * table. importFile and importDemo take CSV bytes and decode them as UTF-8, or else as CP949. They
 * split the text into records with a quote-aware reader, check each row's column count and field
 * widths against the schema, and then replace the whole table in one transaction. Parsing finishes
 * before replaceAll starts, so any fault in the file throws ImportError while the table is still
 * untouched.
 */
#include "core/zipcodes.h"

#include <iconv.h>
#include <QFile>
#include <QStringDecoder>

#include "core/database.h"
#include "core/lookup.h"
#include "core/schema.h"

// Resources of a static library are registered by hand, from the global namespace.
static void initDemoResources() {
    Q_INIT_RESOURCE(demo_zipcodes);
}

namespace mixdesk::zipcodes {

namespace {

// The select must list post, dong, juso, ddd in that order, because the fields are read by
// position into Entry.
std::vector<Entry> rowsOf(Query q) {
    std::vector<Entry> out;
    while (q.next()) out.push_back({q.text(0), q.text(1), q.text(2), q.text(3)});
    return out;
}

// CP949 through Qt when its ICU knows it, else through glibc's iconv.
std::optional<QString> fromCp949(const QByteArray& bytes) {
    // Constructing the decoder by name gives an invalid decoder when Qt's codec backend lacks
    // CP949, and only then is iconv tried; a decode error through Qt returns nullopt without
    // trying iconv.
    QStringDecoder qt("CP949");
    if (qt.isValid()) {
        QString s = qt.decode(bytes);
        if (!qt.hasError()) return s;
        return std::nullopt;
    }
    iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd == iconv_t(-1)) return std::nullopt;
    QByteArray in = bytes;
    // Three output bytes per input byte is more than enough: a two-byte CP949 character becomes at
    // most three UTF-8 bytes, and an ASCII byte stays one byte.
    QByteArray out(in.size() * 3 + 16, '\0');
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    // A single call converts the whole buffer; an invalid or incomplete sequence makes it return
    // -1, and the whole decode then gives nullopt.
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == size_t(-1)) return std::nullopt;
    // dstLeft is the unused tail of the buffer, so cutting it off leaves exactly the converted
    // bytes.
    out.truncate(out.size() - int(dstLeft));
    return QString::fromUtf8(out);
}

QString decode(const QByteArray& bytes) {
    // A stateless decoder keeps no partial sequence, so hasError reports any malformed byte in
    // this one buffer.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        // A leading byte order mark is dropped, so the first field, and with it the header test in
        // parseCsv, does not begin with it.
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    // Text in CP949 is usually invalid UTF-8, so a failed UTF-8 decode is the cue to try CP949.
    if (std::optional<QString> korean = fromCp949(bytes)) return *korean;
    throw ImportError("the file is neither UTF-8 nor CP949 text");
}

// One CSV record starting at `pos`; quoted fields may hold commas, quotes ("") and line breaks.
QStringList readRecord(const QString& text, qsizetype& pos) {
    QStringList fields;
    QString field;
    bool quoted = false;
    // Traced on a,"b,""c""",d followed by a newline: the fields are a, then b,"c", then d, and pos
    // stops just past the newline.
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (quoted) {
            if (c == '"') {
                // Inside quotes, a doubled quote is one literal quote; a single quote ends the
                // quoted part, and any later characters go into the same field.
                if (pos < text.size() && text.at(pos) == '"') {
                    field += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && pos < text.size() && text.at(pos) == '\n') ++pos;
            break;
        } else {
            field += c;
        }
    }
    // The last field is always pushed, so a blank line gives one empty field, which parseCsv then
    // skips.
    fields << field;
    return fields;
}

}  // namespace

std::vector<Entry> search(Database& db, SearchKind kind, const QString& text) {
    // The trailing space is needed so that the where and order clauses appended below form valid
    // SQL.
    const QString sel = "select post, dong, juso, ddd from zipcode ";
    switch (kind) {
        case SearchKind::Post:
            return rowsOf(db.query(sel + "where post = ? order by post, dong", {text}));
        case SearchKind::Dong:
            return rowsOf(db.query(sel + "where dong like ?" + likeEscape + "order by post, dong",
                                   {likeContaining(text)}));
        case SearchKind::All:
            break;
    }
    // SearchKind::All reaches here and lists the whole table.
    return rowsOf(db.query(sel + "order by post, dong"));
}

std::optional<QString> addressOf(Database& db, const QString& post) {
    // When several rows share a post, the address that sorts first is returned; an invalid
    // QVariant is taken to mean no row.
    const QVariant v = db.scalar("select juso from zipcode where post = ? order by juso", {post});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

std::vector<Entry> parseCsv(const QByteArray& bytes) {
    const QString text = decode(bytes);
    const QStringList columns = {"post", "dong", "juso", "ddd"};
    std::vector<Entry> out;
    qsizetype pos = 0;
    int line = 0;
    // line counts records, not physical lines, so a record whose quoted field spans two lines is
    // counted once.
    while (pos < text.size()) {
        ++line;
        const QStringList f = readRecord(text, pos);
        // Blank records are skipped but still counted, so later error messages keep their
        // positions.
        if (f.size() == 1 && f[0].trimmed().isEmpty()) continue;
        // The header is recognised only on the first record, and only by its first field being
        // "post" in any letter case.
        if (line == 1 && f[0].trimmed().compare("post", Qt::CaseInsensitive) == 0) continue;
        if (f.size() != 4)
            throw ImportError(
                QString("line %1: expected 4 columns (post, dong, juso, ddd), found %2")
                    .arg(line)
                    .arg(f.size()));
        Entry e{f[0].trimmed(), f[1].trimmed(), f[2].trimmed(), f[3].trimmed()};
        const QString values[4] = {e.post, e.dong, e.juso, e.ddd};
        for (int i = 0; i < 4; ++i) {
            // A width of 0 or less means no limit is checked. size counts UTF-16 units, so each
            // Hangul syllable counts as one character.
            const int width = schema::textWidth("zipcode", columns[i]);
            if (width > 0 && values[i].size() > width)
                throw ImportError(QString("line %1: %2 is longer than %3 characters")
                                      .arg(line)
                                      .arg(columns[i])
                                      .arg(width));
        }
        // The width check runs first, so a row with a too-long field and an empty post reports the
        // width.
        if (e.post.isEmpty()) throw ImportError(QString("line %1: post is empty").arg(line));
        out.push_back(std::move(e));
    }
    return out;
}

namespace {
int replaceAll(Database& db, const std::vector<Entry>& rows) {
    // An empty file would leave the office without any postal code.
    if (rows.empty())
        throw ImportError("the file holds no postal code; the postal directory is kept as it is");
    // Every row is inserted under the same transaction as the delete, and commit comes only after
    // the last insert; a throw from any insert leaves before the commit.
    Transaction tx(db);
    db.exec("delete from zipcode");
    for (const Entry& e : rows)
        db.exec("insert into zipcode (post, dong, juso, ddd) values (?, ?, ?, ?)",
                {e.post, e.dong, e.juso, e.ddd});
    tx.commit();
    return int(rows.size());
}
}  // namespace

int importFile(Database& db, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(QString("cannot read %1: %2").arg(path, file.errorString()));
    // The whole file is read and parsed before replaceAll runs, so a parse error never reaches the
    // table.
    return replaceAll(db, parseCsv(file.readAll()));
}

int importDemo(Database& db) {
    initDemoResources();
    QFile file(":/mixdesk/demo/zipcodes.csv");
    if (!file.open(QIODevice::ReadOnly)) throw ImportError("the demo postal directory is missing");
    return replaceAll(db, parseCsv(file.readAll()));
}

}  // namespace mixdesk::zipcodes
