#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace mixdesk {

class Database;

namespace zipcodes {

struct Entry {
    QString post, dong, juso, ddd;
};

// How the postal code finder searches: all rows, exact postal code, or part of the dong.
enum class SearchKind { All, Post, Dong };

std::vector<Entry> search(Database& db, SearchKind kind, const QString& text);
// The address of a postal code, or nullopt when none is listed.
std::optional<QString> addressOf(Database& db, const QString& post);

// A file that cannot be read as the postal directory.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Parses the directory CSV (columns post, dong, juso, ddd; an optional header line; UTF-8 or
// CP949; quoted fields allowed). Throws ImportError naming the bad line.
std::vector<Entry> parseCsv(const QByteArray& bytes);
// Replaces the zipcode table by the file's rows in one transaction; returns the row count. A
// file without a row is refused (ImportError) and the table kept.
int importFile(Database& db, const QString& path);
// Loads the small built-in demo directory; returns the row count.
int importDemo(Database& db);

}  // namespace zipcodes
}  // namespace mixdesk
