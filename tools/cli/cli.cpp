/*
 * Parses the mixdesk-cli command line and dispatches it to registered commands. run() strips the
 * global --db and --config options, picks the command whose space-separated name matches the most
 * leading words, and hands the remaining words to it as an Args inside a Context. Args records
 * every option a command asks for, so finish() can refuse the rest. Commands add themselves from
 * static initialisers, the Context opens the database on the first db() call, and an escaping
 * exception becomes one error line with exit 2 for bad input or 1 otherwise.
 */
#include "cli/cli.h"

#include <QDate>
#include <QFileInfo>

#include "core/money.h"
#include "core/schema.h"

namespace mixdesk::cli {

// A 100-character value comes back as its first 80 characters plus "...", 83 in all; shorter
// values are returned unchanged.
QString cite(const QString& value) {
    constexpr int kMax = 80;
    return value.size() <= kMax ? value : value.left(kMax) + "...";
}

QString Args::value(const QString& name, const QString& fallback) {
    known_ << name;
    const int i = args_.indexOf(name);
    if (i < 0) return fallback;
    // The next word is refused as a value only if it is already in flags_, so a switch must be
    // registered by flag() or oneOf() before this call for the check to see it.
    if (i + 1 >= args_.size() || flags_.contains(args_.at(i + 1)))
        throw UsageError(name + " needs a value");
    return args_.at(i + 1);
}

QString Args::required(const QString& name) {
    // value() runs first so the name is marked known and a missing value is reported; an option
    // given with an empty string passes here, which is why callers such as reasonOption check for
    // blank text themselves.
    const QString v = value(name);
    if (!args_.contains(name)) throw UsageError("missing " + name);
    return v;
}

QStringList Args::values(const QString& name) {
    known_ << name;
    QStringList out;
    for (int i = 0; i < args_.size(); ++i) {
        // An occurrence that is itself a value is skipped: in "--memo --day-truck --day-truck B"
        // the first --day-truck is the memo, so only the second counts and yields B.
        if (args_.at(i) != name || isValueAt(i)) continue;
        if (i + 1 >= args_.size() || flags_.contains(args_.at(i + 1)))
            throw UsageError(name + " needs a value");
        out << args_.at(i + 1);
    }
    return out;
}

bool Args::flag(const QString& name) {
    known_ << name;
    // Registering the switch tells isValueAt, value() and values() that the word after it is not
    // its value.
    flags_ << name;
    return args_.contains(name);
}

QString Args::oneOf(const QStringList& names, const QStringList& switches) {
    QString found;
    flags_ << switches;
    for (const QString& n : names) {
        known_ << n;
        if (!args_.contains(n)) continue;
        if (!found.isEmpty()) throw UsageError("give only one of " + names.join(", "));
        found = n;
    }
    if (found.isEmpty()) throw UsageError("give one of " + names.join(", "));
    return found;
}

// In "--memo --x y", word 1 is the value of --memo, so word 2 is not a value of --x and counts as
// a positional; the recursion walks back through a run of option-like words.
bool Args::isValueAt(int i) const {
    if (i == 0) return false;
    const QString& before = args_.at(i - 1);
    return before.startsWith("--") && !flags_.contains(before) && !isValueAt(i - 1);
}

QStringList Args::positionals() {
    QStringList out;
    for (int i = 0; i < args_.size(); ++i) {
        const QString& a = args_.at(i);
        if (isValueAt(i)) continue;
        if (a.startsWith("--")) continue;
        out << a;
    }
    known_ << "#positionals";
    return out;
}

// Must run after every accessor, since known_ holds only the options asked for so far; values are
// skipped because their accessor already read them.
void Args::finish() const {
    for (int i = 0; i < args_.size(); ++i) {
        const QString& a = args_.at(i);
        if (isValueAt(i)) continue;
        if (a.startsWith("--") && !known_.contains(a))
            throw UsageError("unknown option " + cite(a));
        if (!a.startsWith("--") && !known_.contains("#positionals"))
            throw UsageError("unexpected argument " + cite(a));
    }
}

QString dayValue(Args& a, const QString& name) {
    const QString d = a.required(name);
    if (d.size() != 10 || !QDate::fromString(d, "yyyy-MM-dd").isValid())
        throw UsageError(name + " needs a day yyyy-mm-dd");
    return d;
}

std::optional<money::Exact> decimalValue(Args& a, const QString& name, bool negative) {
    const QString text = a.value(name);
    // An absent option and one given as an empty string both mean no value.
    if (text.isEmpty()) return std::nullopt;
    const std::optional<money::Exact> v = money::Exact::parse(text);
    if (!v || (!negative && v->sign() < 0))
        throw UsageError(name + " takes a decimal number such as 7.5");
    if (!v->inRange()) throw UsageError(money::rangeRefusal(name, text));
    return v;
}

QString stdinLine() {
    QTextStream in(stdin);
    return in.readLine();
}

Database& Context::db(bool requireSchema) {
    // The database opens once per Context; the schema checks run only on that opening call, so the
    // requireSchema of later calls is not looked at.
    if (!db_) {
        db_ = Database::open(dbUrl, settings.databasePassword());
        if (db_->readOnly()) err << "mixdesk-cli: " << db_->readOnlyNote() << "\n";
        const int installed = schema::installedVersion(*db_);
        if (installed > schema::latestVersion())
            throw UsageError(QString("this program is older than the database (schema version %1, "
                                     "the program knows %2); use a newer mixdesk-cli")
                                 .arg(installed)
                                 .arg(schema::latestVersion()));
        if (requireSchema && installed != schema::latestVersion())
            throw UsageError("the database has no current schema; run mixdesk-cli init first");
    }
    return *db_;
}

namespace {
CommandList& registry() {
    // A function-local static is built on first use, so commands registering from static
    // initialisers in other files find it constructed whatever order those initialisers run in.
    static CommandList list;
    return list;
}
}  // namespace

bool registerCommands(CommandList commands) {
    for (Command& c : commands) registry().push_back(std::move(c));
    return true;
}

const CommandList& allCommands() {
    return registry();
}

namespace {
void printUsage(QTextStream& out, const CommandList& list) {
    out << "usage: mixdesk-cli [--db URL] [--config FILE] COMMAND ...\n";
    for (const Command& c : list) out << "  " << c.usage << "\n";
}

// The command named by the first words of `args` (the longest name wins); sets `words` to the
// length of its name.
const Command* commandOf(const QStringList& args, int& words) {
    const Command* chosen = nullptr;
    for (const Command& c : allCommands()) {
        const QStringList name = c.name.split(' ');
        // Names no longer than the best match so far are skipped, so among matching names the one
        // with more words wins; comparing whole words keeps "approve" from matching
        // "approve-receipts".
        if (name.size() > args.size() || name.size() <= words) continue;
        if (args.mid(0, name.size()) == name) {
            chosen = &c;
            words = name.size();
        }
    }
    return chosen;
}
}  // namespace

bool runsElsewhere(const QStringList& arguments) {
    QStringList args = arguments;
    // The options before the command, as run() reads them; --help and a bad option are answered
    // here.
    while (!args.isEmpty() && args.first().startsWith("--")) {
        const QString opt = args.takeFirst();
        if ((opt != "--db" && opt != "--config") || args.isEmpty()) return false;
        args.removeFirst();
    }
    int words = 0;
    const Command* c = commandOf(args, words);
    // Only a matched command with an empty run goes elsewhere; an unknown command stays with
    // run(), which reports it.
    return c && !c->run;
}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err,
        const std::function<void()>& beforeCommand) {
    QStringList args = arguments;
    QString dbUrl, config;
    bool dbGiven = false;
    // Global options must come before the command name; from the first word not starting with
    // "--", the rest belongs to the command.
    while (!args.isEmpty() && args.first().startsWith("--")) {
        const QString opt = args.takeFirst();
        if (opt == "--help") {
            printUsage(out, allCommands());
            return 0;
        }
        if ((opt != "--db" && opt != "--config") || args.isEmpty()) {
            err << "mixdesk-cli: unknown or incomplete option " << cite(opt) << "\n";
            return 2;
        }
        const QString value = args.takeFirst();
        if (opt == "--db") {
            dbGiven = true;
            dbUrl = value;
            if (value.trimmed().isEmpty()) {
                err << "mixdesk-cli: --db needs a database URL\n";
                return 2;
            }
        } else {
            // A settings file that is not there would quietly mean the default database.
            if (!QFileInfo(value).isFile()) {
                err << "mixdesk-cli: settings file not found: " << cite(value) << "\n";
                return 2;
            }
            config = value;
        }
    }
    const CommandList& list = allCommands();
    int words = 0;
    const Command* chosen = commandOf(args, words);
    if (!chosen || !chosen->run) {
        err << "mixdesk-cli: unknown command" << (args.isEmpty() ? "" : " " + cite(args.first()))
            << "\n";
        printUsage(err, list);
        return 2;
    }
    if (beforeCommand) beforeCommand();
    Settings settings(config);
    Context ctx{
        Args(args.mid(words)), settings, dbGiven ? dbUrl : settings.databaseUrl(), out, err, {}};
    try {
        return chosen->run(ctx);
    } catch (const UsageError& e) {
        err << "mixdesk-cli " << chosen->name << ": " << QString::fromStdString(e.what()) << "\n";
        return 2;
    } catch (const money::OutOfRange& e) {
        err << "mixdesk-cli " << chosen->name << ": " << QString::fromStdString(e.what()) << "\n";
        return 2;
    } catch (const ValueTooLong& e) {
        err << "mixdesk-cli " << chosen->name << ": " << e.userMessage().simplified() << "\n";
        return 2;
    } catch (const DbError& e) {
        err << "mixdesk-cli " << chosen->name << ": " << e.userMessage().simplified() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "mixdesk-cli " << chosen->name << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace mixdesk::cli
