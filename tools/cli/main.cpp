#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTextStream>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/printing.h"

namespace {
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

// Loads the printing module from beside this program and gives it the command line; the Qt Gui
// libraries it needs cost most of a start-up, so the other commands never load them.
int runPrintingPart(int argc, char** argv) {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    path.resize(n > 0 ? size_t(n) : 0);
    path = path.substr(0, path.rfind('/') + 1) + mixdesk::cli::kPrintingModule;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = module ? dlsym(module, mixdesk::cli::kPrintingEntry) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "mixdesk-cli: cannot load the printing part: %s\n", dlerror());
        return 1;
    }
    return reinterpret_cast<mixdesk::cli::PrintingEntry>(entry)(argc, argv);
}
}  // namespace

int main(int argc, char** argv) {
    if (const int bad = invalidArgument(argc, argv)) {
        std::fprintf(stderr, "mixdesk-cli: argument %d is not valid UTF-8\n", bad);
        return 2;
    }
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (mixdesk::cli::runsElsewhere(args)) return runPrintingPart(argc, argv);
    QCoreApplication::setApplicationName("mixdesk");
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The application object (the database drivers need it) only for a command that runs.
    std::optional<QCoreApplication> app;
    const int rc = mixdesk::cli::run(args, out, err, [&] { app.emplace(argc, argv); });
    out.flush();
    err.flush();
    return rc;
}
