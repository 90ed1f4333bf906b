// The program's entry point: without arguments the desktop program, with a command a batch run
// on the program folder it is started in.
#include "app/entry.h"

#include <QByteArray>
#include <QtGlobal>

int main(int argc, char **argv)
{
    // Name the local time zone once, so that the C library does not look it up again for every
    // date a long printout makes.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    if (argc > 1)
        return omra::app::runBatch(argc, argv);
    return omra::app::runDesktop(argc, argv);
}
