#pragma once

#include <QString>

namespace mixdesk {

class Database;

namespace passwords {

// Argon2id hash in the libsodium string form.
QString hash(const QString& plain);
// True when `plain` matches the stored value. An empty stored value never matches; a stored
// value that is not a hash (an old database) is compared as plain text.
bool verify(const QString& stored, const QString& plain);
bool isHash(const QString& stored);

// Checks the password of a youngup row (a missing row never matches). A matching plain-text
// value of an old database is replaced by its hash.
bool verifyUser(Database& db, const QString& code, const QString& plain);
// Login check by user name, as the login dialog asks.
bool verifyLogin(Database& db, const QString& man, const QString& plain);

}  // namespace passwords
}  // namespace mixdesk
