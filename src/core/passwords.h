#pragma once

#include <QString>

namespace mixdesk {

class Database;

namespace passwords {

// The login dialog's password field takes this many characters; a longer password could be
// stored but never typed there, so every path that sets one refuses it.
inline constexpr int kMaxLength = 5;

// Why `plain` cannot become a password (empty, or longer than the login takes); empty when it
// can.
QString refusal(const QString& plain);

// Argon2id hash in the libsodium string form, with a fresh salt each call. Throws
// std::invalid_argument with refusal()'s text for a password the login could not take.
QString hash(const QString& plain);
// True when `plain` matches the stored value. An empty stored value never matches; a stored
// value that is not a hash (an old database) is compared as plain text.
bool verify(const QString& stored, const QString& plain);
bool isHash(const QString& stored);

// Checks the password of a youngup row (a missing row never matches). A matching plain-text
// value of an old database is replaced by its hash.
bool verifyUser(Database& db, const QString& code, const QString& plain);
// Login check by user name, as the login dialog asks. An unknown name is checked against a
// dummy hash, so the answer takes as long as for a known name.
bool verifyLogin(Database& db, const QString& man, const QString& plain);

}  // namespace passwords
}  // namespace mixdesk
