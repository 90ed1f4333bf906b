// The desktop program: the Slovak Qt texts, the lock of the program folder, the run's services,
// the main window with the journal screen and its menu, the start and the end of the run.
#include "access/installation.h"
#include "app/access_windows.h"
#include "app/entry.h"
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "platform/core/shipped_files.h"
#include "platform/core/system.h"
#include "platform/dbf/table.h"
#include "platform/ui/gui/qt_ui.h"
#include "platform/ui/gui/shown_windows.h"
#include "platform/ui/gui/slovak_qt_texts.h"
#include "session/session.h"
#include "shell/gui/main_window.h"
#include "shell/gui/program_folder_dialog.h"
#include "shell/program_location.h"
#include "shell/program_lock.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

QtMessageHandler g_previousHandler = nullptr;

// While the application object connects to the display: Qt ends the process with an abort when
// no platform plugin can start (no display at all, or one that does not answer). Say instead in
// Slovak what the window needs and end with status 1; the plugin's own English lines are left out.
void noDisplayHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs("Program OMRA potrebuje grafické prostredie: okno sa nedá otvoriť, lebo nie je "
                   "dostupný žiadny displej. Spustite ho v grafickom sedení (premenná DISPLAY "
                   "alebo WAYLAND_DISPLAY); príkazy bez okna vypíše „omra help“.\n", stderr);
        exitImmediately(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0)
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

int runDesktop(int argc, char **argv)
{
    g_previousHandler = qInstallMessageHandler(noDisplayHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    shell::applyEnvironment();
    QTranslator qtSlovak;
    if (qtSlovak.load(QLocale(QLocale::Slovak, QLocale::Slovakia), u"qtbase"_s, u"_"_s,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtSlovak);
    ui::SlovakQtTexts buttonTexts;
    app.installTranslator(&buttonTexts);
    ui::LatinAccessKeys latinKeys;
    app.installEventFilter(&latinKeys);
    ui::ShownWindows shownWindows;   // access keys for every button, every window on its screen
    app.installEventFilter(&shownWindows);

    // The program folder: "--folder DIR", the working folder when it is a whole program folder,
    // the one remembered from the first start, or the first start asks for one.
    QStringList args = app.arguments().mid(1);
    QString optionError;
    const std::optional<QString> option = shell::takeFolderOption(args, optionError);
    const QString binaryDir = QCoreApplication::applicationDirPath();
    shell::ProgramLocation at = shell::locateProgramFolder(option, QDir::currentPath(), binaryDir, shell::rememberedProgramFolder());
    if (at.needsChoice) {
        const QString chosen = shell::gui::askProgramFolder(at.folder);
        if (chosen.isEmpty())
            return 0;
        at = shell::locateProgramFolder(chosen, QDir::currentPath(), binaryDir, {});
        shell::rememberProgramFolder(at.folder);
    }
    setShippedFilesDir(at.shipped);
    const QString folder = at.folder;
    QDir().mkpath(folder);
    shell::ProgramLock lock(folder);
    if (!lock.acquire()) {
        QMessageBox::critical(nullptr, u"OMRA"_s, lock.failureMessage());
        return 3;
    }

    ui::QtUi ui;
    Session session(folder, ui);
    session.historyKey = [&session] { return access::checkValueKey(session.folder); };
    shell::gui::ImmediateExit immediateExit([&lock] { lock.release(); });
    app.installEventFilter(&immediateExit);
    shell::gui::DialogIcon dialogIcon(shell::gui::DialogIcon::fromFolder(session.folder));
    app.installEventFilter(&dialogIcon);

    RunServices services(&session);   // with every printout, before the first menu entry needs one
    shell::gui::MainWindow window(session);
    ui.setWindow(&window, window.statusBar());
    attachJournalScreen(window, services);
    AccessWindows accessWindows(session, &window);   // help and news windows for the whole run

    shell::StartOptions options;
    window.restorePlace();
    options.showWindow = [&window] { window.show(); };
    shell::StartResult started;
    try {
        started = shell::runStartup(session, options);
    } catch (const dbf::Error &e) {
        ui.error(u"Chyba"_s, e.message());
        session.year.reset();
        return 1;
    }
    if (started == shell::StartResult::LoginFailed) {
        // "Bohužiaľ..." stays up its two seconds before the program ends.
        QEventLoop wait;
        QTimer::singleShot(2000, &wait, &QEventLoop::quit);
        wait.exec();
        shell::endRun(session, shell::EndPath::FailedLogin);
        return 1;
    }
    window.showJournalScreen();
    int status = 0;
    try {
        status = app.exec();
    } catch (const dbf::Error &e) {
        ui.error(u"Chyba"_s, e.message());
        status = 1;
    }
    shell::endRun(session, window.endPath());
    return status;
}

} // namespace omra::app
