// A batch run: the command line's command over the program folder, without a window.
#include "access/news.h"
#include "app/batch_login.h"
#include "app/commands.h"
#include "app/entry.h"
#include "app/run_folder.h"
#include "platform/core/file_errors.h"
#include "platform/core/shipped_files.h"
#include "shell/program_location.h"

#include <QDir>

#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <optional>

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
    // Without a window nothing is asked: a folder that is not there is refused, not laid out
    // (folderServes in run_folder.h).
    const QString remembered = shell::rememberedProgramFolder();
    const shell::ProgramLocation at = shell::locateProgramFolder(folder, QDir::currentPath(), QCoreApplication::applicationDirPath(),
                                                                 remembered);
    setShippedFilesDir(at.shipped);
    RunFolderOrigin origin;
    origin.given = folder.has_value();
    origin.notFound = at.needsChoice;
    origin.remembered = !origin.given && !remembered.isEmpty()
                        && QDir::cleanPath(QDir(remembered).absolutePath()) == at.folder;
    setRunFolder(at.folder, origin);
    // The news of a new version are the window's to show.
    access::leaveNewsForTheWindow(true);
    const bool loginFromStdin = takeLoginStdinOption(args);
    // The passwords command reads its own names and passwords from standard input.
    if (loginFromStdin && args.value(0) == u"passwords")
        args.append(QStringLiteral("--login-stdin"));
    // The login lives as long as the command runs: its end is written into the session log.
    std::optional<BatchLogin> login;
    const LoginCheck logIn = [&](const Command &command, QTextStream &e) {
        login.emplace(QStringList{command.name}, loginFromStdin, e);
        return login->status();
    };
    int status = runCommand(batchCommands(), args, out, err, logIn);
    // What went to the standard output counts only when all of it arrived (a full disk, a
    // closed pipe): the last write is checked as every other write is.
    out.flush();
    const bool written = out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) {
        err << QStringLiteral("Výsledok sa nepodarilo celý zapísať na štandardný výstup: %1.\n").arg(systemReason(errno ? errno : EIO));
        if (status == kExitDone)
            status = 1;
    }
    return status;
}

} // namespace omra::app
