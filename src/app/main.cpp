// The program's entry point: without arguments the desktop program, with a command a batch run
// on the program folder it is started in.
#include "app/commands.h"
#include "app/printouts.h"
#include "app/wiring.h"
#include "shell/gui/menu_actions.h"
#include "platform/dbf/table.h"
#include "platform/report/printouts.h"
#include "platform/ui/gui/qt_ui.h"
#include "platform/ui/gui/slovak_qt_texts.h"
#include "shell/gui/main_window.h"
#include "shell/program_lock.h"
#include "session/session.h"
#include "shell/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

std::map<QString, Command> &commands()
{
    static std::map<QString, Command> all;
    return all;
}

static int runBatch(int argc, char **argv)
{
    // No window, but printouts need fonts: a GUI application on the offscreen platform
    // unless another platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString name = args.takeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    auto it = commands().find(name);
    if (it == commands().end() || name == u"help"_s || name == u"--help"_s) {
        QTextStream &s = it == commands().end() && name != u"help"_s && name != u"--help"_s ? err : out;
        if (it == commands().end() && name != u"help"_s && name != u"--help"_s)
            s << u"Neznámy príkaz: "_s << name << u'\n';
        s << u"Použitie: omra [PRÍKAZ ...]\nBez príkazu sa spustí program. Príkazy:\n"_s;
        for (const auto &[n, c] : commands())
            s << u"  omra "_s << c.usage << u"\n      "_s << c.summary << u'\n';
        return it == commands().end() && name != u"help"_s && name != u"--help"_s ? 2 : 0;
    }
    return it->second.run(args, out, err);
}

static int runDesktop(int argc, char **argv)
{
    QApplication app(argc, argv);
    shell::applyEnvironment();
    QTranslator qtSlovak;
    if (qtSlovak.load(QLocale(QLocale::Slovak, QLocale::Slovakia), u"qtbase"_s, u"_"_s,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtSlovak);
    ui::SlovakQtTexts buttonTexts;
    app.installTranslator(&buttonTexts);

    // The program folder is the working folder.
    const QString folder = QDir::currentPath();
    shell::ProgramLock lock(folder);
    if (!lock.acquire()) {
        QMessageBox::critical(nullptr, u"OMRA"_s, lock.failureMessage());
        return 3;
    }

    // Every printout known before the first menu entry or the layout editor needs one.
    app::installPrintouts(report::printouts());

    ui::QtUi ui;
    Session session(folder, ui);
    shell::gui::ImmediateExit immediateExit([&lock] { lock.release(); });
    app.installEventFilter(&immediateExit);
    shell::gui::DialogIcon dialogIcon(shell::gui::DialogIcon::fromFolder(session.folder));
    app.installEventFilter(&dialogIcon);

    shell::gui::RunServices services;
    shell::gui::MainWindow window(session);
    ui.setWindow(&window, window.statusBar());
    app::attachJournalScreen(window, services);

    shell::StartOptions options;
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
