#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/cli.h"

namespace {
// Writing a PDF lays text out in real fonts, which takes a GUI application; the CLI never
// shows a window, so it runs on the offscreen platform unless told otherwise.
bool writesPdf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--pdf") == 0) return true;
    return false;
}

// The position of the first argument that is not valid UTF-8, or 0. Such bytes would be stored
// as replacement characters.
int invalidArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(QByteArrayView(argv[i]));
        if (utf8.hasError()) return i;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (const int bad = invalidArgument(argc, argv)) {
        std::fprintf(stderr, "mixdesk-cli: argument %d is not valid UTF-8\n", bad);
        return 2;
    }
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
