#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/database.h"
#include "core/money.h"
#include "core/settings.h"

namespace mixdesk::cli {

// Bad input: the CLI prints the message on one line and exits 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A value as an error line cites it: at most its first 80 characters.
QString cite(const QString& value);

// The options of one command: "--name value" pairs and "--flag" switches.
class Args {
public:
    explicit Args(QStringList args) : args_(std::move(args)) {}
    // Value of --name, or the fallback when absent. Marks the option as known.
    QString value(const QString& name, const QString& fallback = {});
    QString required(const QString& name);
    // Every value of an option that may be repeated (--day-truck A --day-truck B).
    QStringList values(const QString& name);
    bool flag(const QString& name);
    // Exactly one of the given options must be present; returns its name. The ones named in
    // `switches` take no value.
    QString oneOf(const QStringList& names, const QStringList& switches = {});
    QStringList positionals();
    // Refuses options that no accessor asked for.
    void finish() const;

private:
    // True when args_[i] is the value of the option before it (a switch takes none).
    bool isValueAt(int i) const;

    QStringList args_;
    QStringList known_;
    QStringList flags_;  // switches: the word after one is never its value
};

// Option parsers shared by the commands; each throws UsageError with the option's name.
// A required day 'yyyy-mm-dd'.
QString dayValue(Args& a, const QString& name);
// An optional decimal ("7.5"), not negative unless allowed, within the amount range.
std::optional<money::Exact> decimalValue(Args& a, const QString& name, bool negative = false);
// The password a command reads from the first line of standard input.
QString stdinLine();

struct Context {
    Args args;
    Settings& settings;
    QString dbUrl;  // from --db or the settings
    QTextStream& out;
    QTextStream& err;
    // Opens the database on first use; commands other than init need the schema in place.
    Database& db(bool requireSchema = true);

    std::unique_ptr<Database> db_;
};

struct Command {
    QString name;  // may hold a space: "user set", "report daily-sales"
    QString usage;
    std::function<int(Context&)> run;  // empty: listed here, run by another part (printing.h)
};

using CommandList = std::vector<Command>;

// Adds commands to the CLI; each cmd_*.cpp calls it from a static initialiser:
//   namespace { const bool registered = registerCommands({{"name", "usage", fn}}); }
bool registerCommands(CommandList commands);
const CommandList& allCommands();

// Runs the CLI with its arguments (without the program name); returns the exit code.
// `beforeCommand` runs just before the chosen command (the help and refusals of the command
// line need nothing set up).
int run(const QStringList& arguments, QTextStream& out, QTextStream& err,
        const std::function<void()>& beforeCommand = {});

// True when the arguments name a command listed without a run here: the caller hands the whole
// command line to the part that runs it.
bool runsElsewhere(const QStringList& arguments);

}  // namespace mixdesk::cli
