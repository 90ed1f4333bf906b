// Pictures of the program's screens for the help, made by the build from the sample year, so that
// the help shows the screens as the program draws them:
//   omra-helpshots OMRA_BINARY OUTPUT_FOLDER
// The program prepares a scratch program folder (its first start brings the sample year 1111),
// the journal screen is shown there offscreen and saved as PNG files of the output folder.
#include "app/menu_actions.h"
#include "app/run_services.h"
#include "platform/ui/scripted_ui.h"
#include "session/session.h"
#include "session/year_opening.h"
#include "shell/gui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "Použitie: omra-helpshots OMRA VÝSTUPNÝ_PRIEČINOK\n";
        return 2;
    }
    QTemporaryDir scratch;
    const QString folder = scratch.path() + u"/program"_s;
    QProcess first;
    first.start(args[1], {u"open"_s, u"--folder"_s, folder});
    if (!first.waitForFinished(120000) || first.exitCode() != 0) {
        err << "Priečinok programu sa nepodarilo pripraviť: " << first.readAllStandardError() << '\n';
        return 1;
    }
    ui::ScriptedUi ui;
    Session s(folder, ui);
    openSampleYear(s);
    if (!s.year) {
        err << "Vzorový rok sa nepodarilo otvoriť.\n";
        return 1;
    }
    s.year->goLast();
    app::RunServices services;
    shell::gui::MainWindow window(s);
    app::attachJournalScreen(window, services);
    window.showJournalScreen();
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    QDir().mkpath(args[2]);
    const QString out = QDir(args[2]).filePath(u"dennik.png"_s);
    if (!window.grab().save(out)) {
        err << "Obrázok " << out << " sa nepodarilo uložiť.\n";
        return 1;
    }
    return 0;
}
