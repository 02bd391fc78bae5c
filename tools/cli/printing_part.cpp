// The entry of the printing module: the program hands it the whole command line of a report.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstring>
#include <memory>
#include <type_traits>

#include "cli/cli.h"
#include "cli/printing.h"

namespace {
// Writing a PDF lays text out in real fonts, which takes a GUI application; the CLI never
// shows a window, so it runs on the offscreen platform unless told otherwise.
bool writesPdf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--pdf") == 0) return true;
    return false;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int mixdesk_cli_printing_main(int argc,
                                                                                char** argv) {
    static_assert(
        std::is_same_v<decltype(&mixdesk_cli_printing_main), mixdesk::cli::PrintingEntry>);
    std::unique_ptr<QCoreApplication> app;
    if (writesPdf(argc, argv)) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("mixdesk");
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int rc = mixdesk::cli::run(args, out, err);
    out.flush();
    err.flush();
    return rc;
}
