/*
 * Drives the screen tour. It builds a main window with a prompter that answers nothing and saves
 * its picture. It then opens, one at a time, every registered menu screen and every extra tour
 * stop, saving each as a PNG in the output directory. Each visit creates the screen, shows it,
 * lets it settle, grabs it, then closes and releases it. A construction exception or a prompter
 * error during a visit fails that screen, and the first failure ends the tour.
 */
#include "app/screen_tour.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <QThread>
#include <functional>

#include "app/main_window.h"
#include "app/menu_table.h"
#include "app/screen_runner.h"
#include "core/database.h"
#include "core/session.h"
#include "ui/prompter.h"
#include "ui/screen_registry.h"

namespace mixdesk {

namespace {

// Nobody answers during a tour: questions get Cancel / No, and an error fails the screen.
class TourPrompter : public Prompter {
public:
    // These are the error texts of the current visit. The visit clears them before each screen and
    // reports only the first.
    QStringList errors;
    void inform(const QString&, const QString&) override {}
    void error(const QString& text) override { errors << text; }
    // Answering false makes every confirmation and question take its Cancel or No path.
    bool confirm(const QString&, const QString&) override { return false; }
    bool ask(const QString&, const QString&) override { return false; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// Lets a newly shown window lay itself out and paint.
void settle() {
    // Spins the event loop for about 150 ms in 20 ms slices with short sleeps, so pending layout
    // and paint events are handled before the grab.
    QDeadlineTimer deadline(150);
    while (!deadline.hasExpired()) {
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool save(QWidget* w, const QString& file, QTextStream& err) {
    // grab() renders the widget into a pixmap, and save() picks the image format from the file's
    // suffix.
    if (w->grab().save(file)) return true;
    err << "mixdesk: cannot write " << file << "\n";
    return false;
}

}  // namespace

int runScreenTour(Session& session, Database& db, Settings& settings,
                  const ScreenRegistry& registry, bool showHiddenMenus, const QString& dir,
                  QTextStream& err) {
    if (!QDir().mkpath(dir)) {
        err << "mixdesk: cannot create " << dir << "\n";
        return 1;
    }
    const QDir out(dir);
    TourPrompter prompter;
    MainWindow main(session, prompter, settings, registry, showHiddenMenus);
    main.setDatabase(&db);
    main.show();
    settle();
    if (!save(&main, out.filePath("main.png"), err)) return 1;

    // Opens one window, saves its picture and closes it; 1 when it failed.
    const auto visit = [&](const QString& name, const QString& caption,
                           const std::function<QDialog*(ScreenContext&)>& create) {
        const auto fail = [&](const QString& why) {
            err << "mixdesk: screen " << name << " (" << caption << ") failed: " << why << "\n";
            return 1;
        };
        // A fresh context is built for each visit from the shared session, database, prompter and
        // settings.
        ScreenContext ctx{session, db, prompter, settings, &main, registry.ledgerPrinter()};
        prompter.errors.clear();
        QDialog* screen = nullptr;
        try {
            screen = create(ctx);
            if (!screen) return fail("no screen was created");
            screen->show();
            settle();
        } catch (const DbError& e) {
            // If create threw, screen is still null and releaseScreen ignores it. It is non-null
            // here only when show or settle threw.
            releaseScreen(screen);
            return fail(e.userMessage().simplified());
        } catch (const std::exception& e) {
            releaseScreen(screen);
            return fail(QString::fromUtf8(e.what()));
        }
        // The picture is saved before the prompter's errors are checked, so a screen that reported
        // an error still leaves its file.
        const bool saved = save(screen, out.filePath(name + ".png"), err);
        screen->close();
        releaseScreen(screen);
        // An error reported while the screen was open is named in preference to a failed save,
        // which has already written its own message.
        if (!prompter.errors.isEmpty()) return fail(prompter.errors.first().simplified());
        if (!saved) return 1;
        err << "mixdesk: " << name << ".png\n";
        return 0;
    };

    for (const MenuRow& row : menuTable()) {
        const QString name = QString::fromLatin1(row.name);
        // Submenus and items with no registered screen produce no picture.
        if (isSubmenu(row) || !registry.contains(name)) continue;
        const int failed =
            visit(name, QString::fromUtf8(row.caption).trimmed(),
                  [&](ScreenContext& ctx) { return createScreen(registry, row, ctx); });
        if (failed) return failed;
    }
    // The windows the screens open from their buttons, on the sales book.
    for (const auto& [form, create] : registry.tourStops()) {
        // The kind is reset before every stop, because the menu rows' mode values may have left
        // another book kind set.
        session.book_kind = 0;
        if (const int failed = visit(form, form, create)) return failed;
    }
    return 0;
}

}  // namespace mixdesk
