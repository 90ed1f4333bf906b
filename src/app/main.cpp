// The program's entry point: without arguments the desktop program, with a command a batch run
// on the program folder it is started in.
#include "app/commands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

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
    QMainWindow window;
    window.setWindowTitle(u"OMRA 2026.03"_s);
    window.resize(800, 600);
    window.show();
    return app.exec();
}

} // namespace omra::app

int main(int argc, char **argv)
{
    if (argc > 1)
        return omra::app::runBatch(argc, argv);
    return omra::app::runDesktop(argc, argv);
}
