/*
 * Hashes and checks the passwords of youngup rows with libsodium's Argon2id string form, and turns
 * plain-text values found there into hashes. hash always passes refusal() first, and libsodium is
 * initialised lazily before its first use. verifyUser and verifyLogin read the stored value
 * through Database and compare it with verify. On a match, upgradeIfPlain rewrites a plain value
 * as its hash. verifyLogin also spends one hash check when no row of the name held a hash.
 */
#include "core/passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

#include "core/database.h"

namespace mixdesk::passwords {

namespace {
void ensureSodium() {
    // The static runs sodium_init once per process. It returns 1 when already initialised, hence
    // >= 0. A failure is remembered, and every later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

bool upgradeIfPlain(Database& db, const QString& where, const QVariantList& params,
                    const QString& stored, const QString& plain) {
    if (!verify(stored, plain)) return false;
    if (!isHash(stored))
        db.exec("update youngup set pass = ? where " + where, QVariantList{hash(plain)} + params);
    return true;
}
}  // namespace

QString refusal(const QString& plain) {
    if (plain.isEmpty()) return QStringLiteral("암호를 입력하시오.");
    // size() counts UTF-16 code units, the unit the length limit is measured in.
    if (plain.size() > kMaxLength)
        return QStringLiteral("암호는 %1자까지입니다 (로그인 창에서 입력할 수 있는 길이).")
            .arg(kMaxLength);
    return {};
}

QString hash(const QString& plain) {
    if (const QString why = refusal(plain); !why.isEmpty())
        throw std::invalid_argument(why.toStdString());
    ensureSodium();
    const QByteArray p = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // crypto_pwhash_STRBYTES includes the terminating null, so fromLatin1 reads up to it.
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored) {
    return stored.startsWith("$argon2");
}

bool verify(const QString& stored, const QString& plain) {
    if (stored.isEmpty()) return false;
    // A value that is not a hash is compared exactly, case included.
    if (!isHash(stored)) return stored == plain;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray p = plain.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(),
                                    static_cast<unsigned long long>(p.size())) == 0;
}

bool verifyUser(Database& db, const QString& code, const QString& plain) {
    // An invalid QVariant means no row has this code.
    const QVariant stored = db.scalar("select pass from youngup where code = ?", {code});
    if (!stored.isValid()) return false;
    return upgradeIfPlain(db, "code = ?", {code}, stored.toString(), plain);
}

bool verifyLogin(Database& db, const QString& man, const QString& plain) {
    Query q = db.query("select code, pass from youngup where man = ? order by code", {man});
    bool hashed = false;
    while (q.next()) {
        // Rows are tried in code order and the first match wins.
        hashed = hashed || isHash(q.text(1));
        if (upgradeIfPlain(db, "code = ?", {q.text(0)}, q.text(1), plain)) return true;
    }
    // No hash was checked: the time of the answer must not tell that the name is unknown.
    if (!hashed) {
        // The dummy hash is made once per process; the result of its check is discarded.
        static const QString dummy = hash(QStringLiteral("dummy"));
        verify(dummy, plain);
    }
    return false;
}

}  // namespace mixdesk::passwords
