// The program's entry point: without arguments (or with only "--folder DIR") the desktop
// program, with a command a batch run.
#include "app/entry.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt notes on every run without XDG_RUNTIME_DIR (root, su, cron, a service) that it uses a
// folder of its own instead; that is no fault of the run, and the note is English. It is left
// out; every other message goes where Qt sends it.
void dropRuntimeDirNote(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    // Name the local time zone once, so that the C library does not look it up again for every
    // date a long printout makes.
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
    qtHandler = qInstallMessageHandler(dropRuntimeDirNote);
    // "omra --folder DIR" alone is the desktop program on that folder.
    const bool folderOnly = (argc == 3 && std::strcmp(argv[1], "--folder") == 0)
                            || (argc == 2 && std::strncmp(argv[1], "--folder=", 9) == 0 && argv[1][9] != 0);
    if (argc > 1 && !folderOnly)
        return omra::app::runBatch(argc, argv);
    return omra::app::runDesktop(argc, argv);
}
