// A batch run: the command line's command over the program folder, without a window.
#include "app/commands.h"
#include "app/entry.h"

#include <QGuiApplication>

namespace omra::app {

int runBatch(int argc, char **argv)
{
    // No window, but printouts need fonts: a GUI application on the offscreen platform
    // unless another platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCommand(batchCommands(), app.arguments().mid(1), out, err);
}

} // namespace omra::app
