// The batch commands as a whole, run by the real binary: which program folder each works on, what
// each refuses, and the texts made from the command table.
#include "app/commands.h"
#include "support/omra_process.h"
#include "support/program_fixture.h"

#include <QMap>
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

// Every command of the table: its help, an option it does not take, an option without its
// value and a folder that is not there, each answered the same way before the command runs.
TEST(CommandTable, EveryCommandChecksItsOptionsAndFolderTheSameWay)
{
    ProgramFixture f(2026);
    QTemporaryDir work;
    const QString missing = work.path() + u"/chyba/omra"_s;   // not even the folder it is in
    for (const auto &[name, command] : app::batchCommands()) {
        const std::string what = name.toStdString();
        const OmraRun help = runOmraIn(f.root(), {name, u"--help"_s});
        EXPECT_EQ(help.code, 0) << what;
        EXPECT_TRUE(help.out.startsWith(u"Použitie: omra "_s + name)) << what << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(u"Návratové kódy:"_s) && help.out.contains(u"--folder PRIEČINOK"_s)) << what;
        for (const app::Option &o : command.options)
            EXPECT_TRUE(help.out.contains(u"--"_s + o.name)) << what << " --" << o.name.toStdString();
        EXPECT_EQ(runOmraIn(f.root(), {u"help"_s, name}).out, help.out) << what;

        // A command whose options depend on its first argument gets one it knows.
        const QStringList first = command.optionsFor ? QStringList{command.firstWords().first()} : QStringList();
        const OmraRun unknown = runOmraIn(f.root(), QStringList{name} + first + QStringList{u"--registr"_s, u"B1"_s});
        EXPECT_EQ(unknown.code, 2) << what;
        EXPECT_TRUE(unknown.err.contains(u"Neznáma voľba --registr príkazu "_s + name)) << what << unknown.err.toStdString();
        EXPECT_TRUE(unknown.out.isEmpty()) << what;

        for (const app::Option &o : command.options) {
            if (o.value.isEmpty())
                continue;
            const OmraRun bare = runOmraIn(f.root(), {name, u"--"_s + o.name});
            EXPECT_EQ(bare.code, 2) << what << " --" << o.name.toStdString();
            EXPECT_TRUE(bare.err.contains(u"Voľbe --%1 chýba hodnota"_s.arg(o.name))) << what << bare.err.toStdString();
        }

        if (command.folder != app::FolderUse::None) {
            const OmraRun away = runOmraIn(work.path(), {name, u"--folder"_s, missing});
            EXPECT_EQ(away.code, 1) << what << away.err.toStdString();
            EXPECT_TRUE(away.err.contains(missing)) << what << away.err.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(work.path() + u"/chyba"_s));

    const OmraRun unknown = runOmraIn(f.root(), {u"vypis"_s});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(u"Neznámy príkaz: vypis"_s));
}

// "omra help" names every command and what they share; the manual page and the completion are
// made from the same table.
TEST(CommandTable, TheHelpTheManualPageAndTheCompletionShowEveryCommand)
{
    ProgramFixture f(0);
    const OmraRun help = runOmraIn(f.root(), {u"help"_s});
    const OmraRun man = runOmraIn(f.root(), {u"help"_s, u"--man"_s});
    const OmraRun completion = runOmraIn(f.root(), {u"help"_s, u"--bash-completion"_s});
    const OmraRun version = runOmraIn(f.root(), {u"--version"_s});
    EXPECT_EQ(help.code + man.code + completion.code + version.code, 0);
    EXPECT_TRUE(version.out.startsWith(u"omra 20"_s)) << version.out.toStdString();
    EXPECT_TRUE(man.out.startsWith(u".\\\""_s) && man.out.contains(u".TH OMRA 1"_s));
    for (const QString &shared : {u"--folder PRIEČINOK"_s, u"Návratové kódy:"_s, u"Kde sú údaje"_s, u"zaloha"_s})
        EXPECT_TRUE(help.out.contains(shared)) << shared.toStdString();
    for (const auto &[code, text] : app::exitStatuses()) {
        EXPECT_TRUE(help.out.contains(u"  %1  %2\n"_s.arg(code).arg(text))) << code;
        EXPECT_TRUE(man.out.contains(u".B %1\n"_s.arg(code))) << code;
    }
    for (const auto &[name, command] : app::batchCommands()) {
        EXPECT_TRUE(help.out.contains(u"\n  "_s + name + u' ')) << name.toStdString();
        EXPECT_TRUE(man.out.contains(u".SS \"omra "_s + name)) << name.toStdString();
        EXPECT_TRUE(completion.out.contains(u"        "_s + name + u")\n"_s)) << name.toStdString();
    }
    // A printout's help names its own options, not every printout's.
    const OmraRun voucher = runOmraIn(f.root(), {u"print"_s, u"doklad"_s, u"--help"_s});
    EXPECT_TRUE(voucher.out.contains(u"--register POKLADŇA"_s) && !voucher.out.contains(u"akcie"_s)) << voucher.out.toStdString();
    // The printouts and their own options complete after "omra print".
    EXPECT_TRUE(completion.out.contains(u"doklad) opts=\"$opts --year --register --from --to"_s)) << completion.out.toStdString();
    EXPECT_TRUE(completion.out.contains(u" rocvyk2 "_s));
}

// A change that fails leaves every table as it was, byte for byte, also what a grid stored
// before the refused step.
TEST(CommandTable, AFailedChangeLeavesTheTablesAsTheyWere)
{
    ProgramFixture f(2026);
    f.makeYear(2026, {{u"P"_s, Money::fromUnits(10)}, {u"B"_s, Money()}});
    auto files = [&f] {
        QMap<QString, QByteArray> all;
        for (const QFileInfo &i : QDir(f.root() + u"/DBF"_s).entryInfoList(QDir::Files)) {
            QFile file(i.filePath());
            file.open(QIODevice::ReadOnly);
            all.insert(i.fileName(), file.readAll());
        }
        return all;
    };
    const QList<QStringList> changes = {
        {u"identification"_s, u"farnost=Nová"_s, u"filialky="_s + QString(300, u'a')},
        {u"registers"_s, u"--row"_s, u"P"_s, u"nazov=Hlavná"_s, u"--row"_s, u"B"_s, u"nazov=Banka"_s, u"--row"_s, u"QQ"_s},
        {u"settings"_s, u"ff11=Zbierka"_s, u"ff12="_s + QString(300, u'b')},
        {u"captions"_s, u"U00=Príjem"_s, u"X99=nič"_s},
    };
    // The first start brings the tables the fixture made to this version's layout.
    ASSERT_EQ(runOmraIn(f.root(), {u"open"_s, u"2026"_s}).code, 0);
    const QMap<QString, QByteArray> before = files();
    QList<QStringList> runs;
    for (const QStringList &change : changes)
        runs.append(QStringList{u"setup"_s} + change + QStringList{u"--year"_s, u"2026"_s});
    // Other commands that change the data and are refused.
    QFile statement(f.root() + u"/vypis.xml"_s);
    ASSERT_TRUE(statement.open(QIODevice::WriteOnly));
    statement.write("<Document><nie je to výpis");
    statement.close();
    runs.append({u"new-year"_s, u"B"_s, u"--from"_s, u"2026"_s, u"--year"_s, u"2026"_s});
    runs.append({u"import"_s, f.root() + u"/vypis.xml"_s, u"--year"_s, u"2026"_s, u"--register"_s, u"B"_s});
    runs.append({u"import"_s, f.root() + u"/vypis.xml"_s, u"--year"_s, u"2031"_s});
    for (const QStringList &change : runs) {
        const OmraRun o = runOmraIn(f.root(), change);
        EXPECT_EQ(o.code, 1) << change.join(u' ').toStdString() << o.err.toStdString();
        EXPECT_FALSE(o.err.isEmpty()) << change.join(u' ').toStdString();
        EXPECT_TRUE(files() == before) << change.join(u' ').toStdString();
    }
}

// The reason a command fails is on standard error, also when the window tells it in a notice box.
TEST(CommandTable, TheReasonOfAFailureIsOnStandardError)
{
    ProgramFixture f(2026);
    f.makeYear(2025);
    struct Case { QStringList args; QString reason; };
    const QList<Case> cases = {
        {{u"open"_s, u"2031"_s}, u"Rok 2031 sa v databázach účtov nenachádza"_s},
        {{u"new-year"_s, u"A"_s, u"--from"_s, u"2025"_s}, u"Databáza uvedeného ročníka existuje"_s},
        {{u"values"_s, u"uzno"_s, u"--year"_s, u"2031"_s}, u"Rok 2031 neexistuje"_s},
    };
    for (const Case &c : cases) {
        const OmraRun o = runOmraIn(f.root(), c.args);
        EXPECT_EQ(o.code, 1) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(o.err.contains(c.reason)) << c.args.join(u' ').toStdString() << ": " << o.err.toStdString();
    }
}
