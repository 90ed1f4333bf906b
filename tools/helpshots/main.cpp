// Pictures of the program's screens for the help, made by the build from the sample year, so that
// the help shows the screens as the program draws them:
//   omra-helpshots OMRA_BINARY OUTPUT_FOLDER
// The program prepares a scratch program folder (its first start brings the sample year 1111),
// the journal screen is shown there offscreen, and a few windows are opened from its menu as the
// user opens them; each is saved as a PNG file of the output folder.
#include "app/menu_actions.h"
#include "app/run_services.h"
#include "platform/ui/scripted_ui.h"
#include "session/session.h"
#include "session/year_opening.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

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
    const QDir out(args[2]);
    bool saved = window.grab().save(out.filePath(u"dennik.png"_s));

    // The windows of menu entries: each is saved once it is up, then closed.
    // The menu on show: an entry may put up the journal screen anew, with a new menu.
    const auto menu = [&window]() -> shell::gui::MainMenu * {
        for (auto *m : window.findChildren<shell::gui::MainMenu *>(Qt::FindDirectChildrenOnly))
            if (m->menuBar() == window.menuWidget())
                return m;
        return nullptr;
    };
    const struct { const char16_t *entry, *file; } windows[] = {
        {u"overview.collections", u"zbierky-prehlad.png"},
        {u"system.denomination.eur", u"penazny-listok.png"},
        {u"system.registers", u"pokladne.png"},
    };
    for (const auto &w : windows) {
        QString shot;
        QTimer::singleShot(0, [&] {
            if (QWidget *up = QApplication::activeModalWidget(); up && up != &window) {
                shot = out.filePath(QString::fromUtf16(w.file));
                if (!up->grab().save(shot))
                    shot.clear();
                up->close();
            }
        });
        if (!menu() || !menu()->trigger(QString::fromUtf16(w.entry)) || shot.isEmpty()) {
            err << "Okno položky " << QString::fromUtf16(w.entry) << " sa nepodarilo uložiť.\n";
            saved = false;
        }
    }
    if (!saved) {
        err << "Obrázky sa nepodarilo uložiť do " << args[2] << ".\n";
        return 1;
    }
    return 0;
}
