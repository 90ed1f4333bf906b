// The batch commands as a whole, run by the real binary: which program folder each works on and
// what it refuses.
#include "support/omra_process.h"
#include "support/program_fixture.h"

#include <QSettings>

using namespace omra;
using namespace omra::testing;

namespace {

// An environment with a home folder of its own, so that the remembered folder is the test's.
struct Home
{
    Home()
    {
        env.insert(u"HOME"_s, dir.path());
        env.remove(u"XDG_CONFIG_HOME"_s);
    }
    void remember(const QString &folder) const
    {
        QSettings s(dir.path() + u"/.config/Omra/omra.conf"_s, QSettings::IniFormat);
        s.setValue(u"programFolder"_s, folder);
    }
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

} // namespace

// No command lays out books where none was asked for: a mistyped folder, a remembered one that
// is gone, a folder that holds other things. Only "open --folder" makes one, one level deep.
TEST(CommandTable, AFolderThatIsNotThereIsRefusedNotLaidOut)
{
    Home home;
    QTemporaryDir work;
    const QString missing = work.path() + u"/chyba"_s;
    const QString deep = work.path() + u"/a/b"_s;
    const QString other = work.path() + u"/ine"_s;
    QDir(work.path()).mkdir(u"ine"_s);
    QFile(other + u"/list.txt"_s).open(QIODevice::WriteOnly);
    struct Case { QStringList args; bool rememberGone; QString made; };
    const QList<Case> cases = {
        {{u"values"_s, u"rocnyvykaz"_s, u"--year"_s, u"2026"_s, u"--folder"_s, missing}, false, missing},
        {{u"backup"_s, u"--folder"_s, missing}, false, missing},
        {{u"log"_s, u"--folder"_s, missing}, false, missing},
        {{u"diar"_s, u"01.02.2026"_s, u"poznámka"_s, u"--folder"_s, missing}, false, missing},
        {{u"open"_s, u"--folder"_s, deep}, false, work.path() + u"/a"_s},
        {{u"open"_s, u"--folder"_s, other}, false, other + u"/DBF"_s},
        {{u"open"_s}, false, home.dir.path() + u"/Omra"_s},        // nothing chosen yet
        {{u"open"_s}, true, missing},                               // the remembered disk is gone
        {{u"print"_s, u"prehlad"_s, u"--year"_s, u"2026"_s, u"--pdf"_s, u"p.pdf"_s}, true, missing},
    };
    for (const Case &c : cases) {
        home.remember(c.rememberGone ? missing : QString());
        const OmraRun o = runOmraIn(work.path(), c.args, home.env);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(o.code, 1) << what << o.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.made)) << what;
        EXPECT_TRUE(o.err.contains(u"Priečinok"_s)) << what << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty()) << what << o.out.toStdString();
    }
}

// "open --folder" lays a new folder out; the diary and the session log are then those of that
// folder wherever the command is started.
TEST(CommandTable, EveryCommandWorksOnTheFolderOfTheRule)
{
    Home home;
    QTemporaryDir work;
    const QString folder = work.path() + u"/Omra"_s;
    ASSERT_EQ(runOmraIn(work.path(), {u"open"_s, u"--folder"_s, folder}, home.env).code, 0);
    EXPECT_TRUE(QFileInfo(folder + u"/DBF"_s).isDir());

    const OmraRun note = runOmraIn(work.path(), {u"diar"_s, u"--folder"_s, folder, u"02.03.2026"_s, u"Porada"_s}, home.env);
    EXPECT_EQ(note.code, 0) << note.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work.path() + u"/diar.dbf"_s));
    const OmraRun inFolder = runOmraIn(folder, {u"diar"_s}, home.env);
    EXPECT_EQ(inFolder.out, u"02.03.2026  Porada\n"_s);

    home.remember(folder);   // from the home folder, the remembered folder
    const OmraRun log = runOmraIn(work.path(), {u"log"_s}, home.env);
    EXPECT_EQ(log.code, 0);
    EXPECT_FALSE(log.out.contains(u"prázdny"_s)) << log.out.toStdString();
    EXPECT_EQ(log.out.count(u'\n'), 2) << log.out.toStdString();   // the heading and the open's entry
}
