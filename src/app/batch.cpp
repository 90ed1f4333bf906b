// A batch run: the command line's command over the program folder, without a window.
#include "app/commands.h"
#include "app/entry.h"
#include "app/run_folder.h"
#include "platform/core/shipped_files.h"
#include "shell/program_location.h"

#include <QDir>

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
    QStringList args = app.arguments().mid(1);
    QString error;
    const std::optional<QString> folder = shell::takeFolderOption(args, error);
    if (!error.isEmpty()) {
        err << error << u'\n';
        return 2;
    }
    // Without a window nothing is asked: the remembered folder, else the default one.
    const shell::ProgramLocation at = shell::locateProgramFolder(folder, QDir::currentPath(), QCoreApplication::applicationDirPath(),
                                                                 shell::rememberedProgramFolder());
    setShippedFilesDir(at.shipped);
    setRunFolder(at.folder);
    return runCommand(batchCommands(), args, out, err);
}

} // namespace omra::app
