// The program's entry point: without arguments (or with only "--folder DIR") the desktop
// program, with a command a batch run.
#include "app/entry.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

int main(int argc, char **argv)
{
    // Name the local time zone once, so that the C library does not look it up again for every
    // date a long printout makes.
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
    // "omra --folder DIR" alone is the desktop program on that folder.
    const bool folderOnly = (argc == 3 && std::strcmp(argv[1], "--folder") == 0)
                            || (argc == 2 && std::strncmp(argv[1], "--folder=", 9) == 0 && argv[1][9] != 0);
    if (argc > 1 && !folderOnly)
        return omra::app::runBatch(argc, argv);
    return omra::app::runDesktop(argc, argv);
}
