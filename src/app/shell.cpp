/*
 * Parses the command line and runs the program in one of two modes. The interactive run shows a
 * splash and builds the main window. Once the event loop starts, it connects, migrates the schema,
 * loads the business place, offers first-run setup and asks for the login. The tour mode connects,
 * checks a login whose password comes from the environment or standard input, and hands over to
 * the screen tour. Shell owns the settings, session, prompter and database for the whole run, and
 * the main window borrows them.
 */
#include "app/shell.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/business_place.h"
#include "app/first_run_dialog.h"
#include "app/login_dialog.h"
#include "app/main_window.h"
#include "app/screen_tour.h"
#include "app/splash.h"
#include "core/database.h"
#include "core/passwords.h"
#include "core/schema.h"
#include "core/session.h"
#include "core/settings.h"
#include "ui/prompter.h"

namespace mixdesk {

// Each check stops at the first problem and writes only *error. Fields assigned before the failing
// check keep their new values.
bool ShellOptions::parse(const QStringList& arguments, QString* error) {
    QCommandLineParser p;
    p.setApplicationDescription("Mixdesk");
    const QCommandLineOption config("config", "Settings file.", "FILE");
    const QCommandLineOption db(
        "db", "Database URL: sqlite:PATH or postgresql://user@host:port/db.", "URL");
    const QCommandLineOption all("all-menus", "Show the hidden menus.");
    const QCommandLineOption shots("screenshots", "Screen tour into DIR, then exit.", "DIR");
    const QCommandLineOption login("login", "User name for the screen tour.", "NAME");
    const QCommandLineOption level("level", "Data level for the screen tour: P, Q or R.", "P|Q|R");
    p.addOptions({config, db, all, shots, login, level});
    // parse() is used rather than process(), so bad options come back as text instead of ending
    // the program.
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return false;
    }
    if (!p.positionalArguments().isEmpty()) {
        *error = "unexpected argument " + p.positionalArguments().first();
        return false;
    }
    this->config = p.value(config);
    dbUrl = p.value(db);
    // Either would otherwise fall back quietly to the default database.
    if (p.isSet(config) && !QFileInfo(this->config).isFile()) {
        *error = "settings file not found: " + this->config;
        return false;
    }
    if (p.isSet(db) && dbUrl.trimmed().isEmpty()) {
        *error = "--db needs a database URL";
        return false;
    }
    allMenus = p.isSet(all);
    screenshots = p.value(shots);
    this->login = p.value(login);
    // Upper-casing lets --level q count as Q.
    this->level = p.value(level).toUpper();
    // Login and level are validated only for the tour. An interactive run keeps them unchecked,
    // with the level possibly empty.
    if (!screenshots.isEmpty()) {
        if (this->login.isEmpty()) {
            *error = "--screenshots needs --login NAME";
            return false;
        }
        // An omitted level defaults to P.
        if (this->level.isEmpty()) this->level = Session::kLevelP;
        if (this->level != Session::kLevelP && this->level != Session::kLevelQ &&
            this->level != Session::kLevelR) {
            *error = "--level takes P, Q or R";
            return false;
        }
    }
    return true;
}

namespace {

class Shell {
public:
    // settings_ is declared before url_ and showHidden_, so it is loaded by the time they read it.
    // A --db value wins over the settings URL, and hidden menus show when either the flag or the
    // setting asks. options_ is a reference, so the options must outlive the Shell.
    Shell(const ShellOptions& o, const ScreenRegistry& registry)
        : options_(o),
          registry_(registry),
          settings_(o.config),
          url_(o.dbUrl.isEmpty() ? settings_.databaseUrl() : o.dbUrl),
          showHidden_(o.allMenus || settings_.showHiddenMenus()) {}

    int run() {
        QApplication::setApplicationDisplayName("Mixdesk");
        if (!options_.screenshots.isEmpty()) return tour();

        // The splash is painted and events are processed so that it is visible while the main
        // window is built. It is destroyed before the window shows.
        auto splash = std::make_unique<SplashWindow>();
        splash->show();
        splash->repaint();
        QApplication::processEvents();
        MainWindow window(session_, prompter_, settings_, registry_, showHidden_);
        window_ = &window;
        splash.reset();
        window.show();
        int code = 0;
        // Activation is queued to run once the event loop starts, so its dialogs appear over a
        // visible main window. A failed activation exits with 1 only after a connection or
        // first-run error, and a cancelled dialog exits with 0.
        QTimer::singleShot(0, &window, [&] {
            if (!activate()) {
                code = failed_ ? 1 : 0;
                window.close();
                QApplication::exit(code);
            }
        });
        const int loop = QApplication::exec();
        // A failure code set in the callback takes precedence over the loop's own result.
        return code ? code : loop;
    }

private:
    // Connection, schema, business place; false after showing why it failed.
    bool connect(const std::function<void(const QString&)>& report) {
        try {
            // Any of the three steps can throw, and every failure ends by setting failed_ after
            // reporting.
            db_ = Database::open(url_, settings_.databasePassword());
            schema::migrate(*db_);
            session_.loadFromDatabase(*db_);
            return true;
        } catch (const DbError& e) {
            report(e.userMessage());
        } catch (const std::exception& e) {
            report(QString::fromUtf8(e.what()));
        }
        failed_ = true;
        return false;
    }

    void showBusinessPlace() {
        window_->setWindowTitle(session_.cur_saup_name);
        QApplication::setApplicationDisplayName(session_.cur_saup_name + "[" + session_.cur_japum +
                                                "]");
    }

    bool activate() {
        // Interactive errors go to message boxes, whereas the tour writes them to stderr.
        if (!connect([this](const QString& m) { prompter_.error(m); })) return false;
        if (db_->readOnly()) prompter_.inform(db_->readOnlyNote());
        showBusinessPlace();
        try {
            if (needsFirstRun(*db_)) {
                FirstRunDialog first(*db_, prompter_, window_);
                // Cancelling first-run setup ends activation without marking a failure. On
                // acceptance, the session and titles are reloaded from what the setup wrote.
                if (first.exec() != QDialog::Accepted) return false;
                session_.loadFromDatabase(*db_);
                showBusinessPlace();
            }
        } catch (const DbError& e) {
            prompter_.error(e.userMessage());
            failed_ = true;
            return false;
        }
        LoginDialog login(session_, *db_, prompter_, window_);
        if (login.exec() != QDialog::Accepted) return false;
        // The window gets the database only after a successful login.
        window_->setDatabase(db_.get());
        window_->setLoggedIn(true);
        return true;
    }

    int tour() {
        QTextStream err(stderr);
        if (!connect([&err](const QString& m) { err << "mixdesk: " << m << "\n"; })) return 1;
        // The variable wins whenever it is set, even to an empty value. Otherwise one line is read
        // from standard input.
        QString password = qEnvironmentVariable("MIXDESK_PASSWORD");
        if (!qEnvironmentVariableIsSet("MIXDESK_PASSWORD"))
            password = QTextStream(stdin).readLine();
        if (!passwords::verifyLogin(*db_, options_.login, password)) {
            err << "mixdesk: " << kLoginWrong << "\n";
            return 1;
        }
        // The tour takes the user and data level from the command line instead of a login dialog.
        session_.login_user = options_.login;
        session_.login_level = options_.level;
        return runScreenTour(session_, *db_, settings_, registry_, showHidden_,
                             options_.screenshots, err);
    }

    const ShellOptions& options_;
    const ScreenRegistry& registry_;
    Settings settings_;
    QString url_;
    bool showHidden_;
    bool failed_ = false;
    Session session_;
    MessageBoxPrompter prompter_;
    // This stays null until connect succeeds. The window receives a raw pointer to it and does not
    // own it.
    std::unique_ptr<Database> db_;
    // Points at the window on run()'s stack, so it is valid only while run() executes.
    MainWindow* window_ = nullptr;
};

}  // namespace

int runShell(const ShellOptions& options, const ScreenRegistry& registry) {
    return Shell(options, registry).run();
}

}  // namespace mixdesk
