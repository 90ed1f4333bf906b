// Which program folder a run works on and where the shipped files are taken from; and a start
// on a folder apart from the shipped files, as an installed program runs.
#include "platform/core/shipped_files.h"
#include "shell/program_location.h"
#include "shell/startup.h"
#include "support/program_fixture.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::testing;

namespace {

// The shipped files' folder for one test; the run's setting is restored after it.
struct ShippedApart
{
    // The setting is shared by the whole process. Tying it to an object's lifetime resets it even
    // when a failed ASSERT leaves the test early.
    explicit ShippedApart(const QString &dir) { setShippedFilesDir(dir); }
    ~ShippedApart() { setShippedFilesDir({}); }
};

// Every file below `dir` with its size and time, to see that nothing there was written.
QStringList filesWithTimes(const QString &dir)
{
    // The time in milliseconds catches a file rewritten with the same size. Directories are not
    // listed, so a new empty one would not show.
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        out << QDir(dir).relativeFilePath(f.filePath()) + u' ' + QString::number(f.size()) + u' '
                   + QString::number(f.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order, so two listings can be compared only after sorting.
    out.sort();
    return out;
}

} // namespace

// The option is accepted as two arguments or joined by "=". Either way it is taken out of the
// list, so the command behind it sees only its own arguments.
TEST(ProgramLocation, TheFolderOptionIsTakenWhereverItStands)
{
    struct Case
    {
        QStringList args;
        // No value both when the option is absent and when it lacks its folder; only the error
        // text tells the two apart.
        std::optional<QString> folder;
        QStringList rest;
        bool error;
    };
    const Case cases[] = {
        {{u"open"_s, u"--folder"_s, u"/data/omra"_s, u"2026"_s}, u"/data/omra"_s, {u"open"_s, u"2026"_s}, false},
        {{u"--folder=/data/omra"_s, u"backup"_s}, u"/data/omra"_s, {u"backup"_s}, false},
        {{u"print"_s, u"doklad"_s, u"--pdf"_s, u"d.pdf"_s}, std::nullopt, {u"print"_s, u"doklad"_s, u"--pdf"_s, u"d.pdf"_s}, false},
        {{u"open"_s, u"--folder"_s}, std::nullopt, {u"open"_s}, true},
        {{u"open"_s, u"--folder="_s}, std::nullopt, {u"open"_s}, true},
    };
    for (const Case &c : cases) {
        // A copy, since the function edits the list it is given and `c.args` is still needed for
        // the failure messages.
        QStringList args = c.args;
        QString error;
        EXPECT_EQ(shell::takeFolderOption(args, error), c.folder) << c.args.join(u' ').toStdString();
        EXPECT_EQ(args, c.rest) << c.args.join(u' ').toStdString();
        EXPECT_EQ(!error.isEmpty(), c.error) << c.args.join(u' ').toStdString();
    }
}

// Shows the order of precedence: the option, then a working folder with the templates or the data,
// then the remembered folder. Where no folder can be settled, one is proposed and `needsChoice`
// asks for confirmation.
TEST(ProgramLocation, TheFolderComesFromTheOptionTheWholeWorkingFolderOrTheRememberedChoice)
{
    ProgramFixture build(0);   // a whole program folder: the binary's and the templates' folder
    QTemporaryDir home, working, remembered;
    // The `dbf` subfolder is what marks this folder as holding data; the other temporary folders
    // have none.
    QDir(remembered.path()).mkdir(u"dbf"_s);
    // Never created, so it stands for a remembered folder that cannot be reached. It is still
    // proposed, but with a choice.
    const QString gone = home.path() + u"/odpojeny"_s;
    // Neither installed path exists on disk, so the expected shipped folder follows from the
    // binary's path alone: `usr/bin` leads to `usr/share/omra`.
    const QString installedBin = home.path() + u"/usr/bin"_s;
    const QString installedShare = home.path() + u"/usr/share/omra"_s;

    struct Case
    {
        const char *what;
        std::optional<QString> option;
        QString working, binary, remembered;
        // The expected result. `shipped` is empty in the cases where the chosen folder holds the
        // templates itself and no separate place is needed.
        QString folder, shipped;
        bool choice;
    };
    const Case cases[] = {
        {"the option wins", working.path(), build.root(), build.root(), remembered.path(), working.path(), build.root(), false},
        {"an installed binary", working.path(), home.path(), installedBin, {}, working.path(), installedShare, false},
        {"the working folder holds the templates", std::nullopt, build.root(), installedBin, remembered.path(), build.root(), {}, false},
        {"the option names a whole folder", build.root(), working.path(), installedBin, {}, build.root(), {}, false},
        {"the working folder has the data", std::nullopt, remembered.path(), installedBin, {}, remembered.path(), installedShare, false},
        {"the remembered folder", std::nullopt, working.path(), installedBin, remembered.path(), remembered.path(), installedShare, false},
        {"a remembered folder that is gone is offered again", std::nullopt, working.path(), installedBin, gone, gone, installedShare, true},
    };
    for (const Case &c : cases) {
        const shell::ProgramLocation at = shell::locateProgramFolder(c.option, c.working, c.binary, c.remembered);
        // The expected path is cleaned because the location is returned in that form, and the
        // paths could otherwise differ in spelling only.
        EXPECT_EQ(at.folder, QDir::cleanPath(c.folder)) << c.what;
        EXPECT_EQ(at.shipped, c.shipped) << c.what;
        EXPECT_EQ(at.needsChoice, c.choice) << c.what;
    }
    // With no option, no data in the working folder and nothing remembered, the proposal is `Omra`
    // in the user's home, and it has to be confirmed.
    const shell::ProgramLocation first = shell::locateProgramFolder(std::nullopt, working.path(), installedBin, {});
    EXPECT_TRUE(first.needsChoice);
    EXPECT_EQ(first.folder, QDir::cleanPath(QDir::homePath() + u"/Omra"_s));
}

TEST(ProgramLocation, AFolderApartFromTheShippedFilesIsLaidOutFromThemAndTheyStayUnwritten)
{
    ProgramFixture shipped(0);
    QTemporaryDir user;
    const QString folder = user.path() + u"/Omra"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    // Taken before any start, so the comparison at the end covers both runs.
    const QStringList before = filesWithTimes(shipped.root());
    ShippedApart apart(shipped.root());

    ui::ScriptedUi ui(false);
    Session s(folder, ui);
    // Fixes the date, on which the expected names depend: `omra2026.dbf` for the year and
    // `zaloha/20260322` for the backup.
    s.clock = [] { return QDate(2026, 3, 22); };
    ASSERT_EQ(shell::runStartup(s), shell::StartResult::YearOpen);
    // Each start is paired with an end, so the second one begins on a folder that is already laid
    // out but no longer in use.
    shell::endRun(s, shell::EndPath::EndButton);
    ASSERT_EQ(shell::runStartup(s), shell::StartResult::YearOpen);   // the sample year copied again
    shell::endRun(s, shell::EndPath::EndButton);

    for (const QString &f : {u"DBF/udaje.dbf"_s, u"DBF/nast_obr.dbf"_s, u"DBF/omra2026.dbf"_s, u"DBF/vykaz.dbf"_s,
                             u"kontr.dbo"_s, u"PASSW.dbo"_s, u"omra1111.DBF"_s, u"zaloha/20260322/udaje.dbf"_s})
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + f)) << f.toStdString();
    for (const QString &d : {u"tlac"_s, u"zostavy"_s})
        EXPECT_TRUE(QFileInfo(folder + u'/' + d).isDir()) << d.toStdString();
    // The shipped files are read where they are, never copied into the user's folder.
    EXPECT_TRUE(QDir(folder).entryList({u"*.db0"_s, u"dbf0"_s, u"tlac0"_s, u"layouts"_s, u"obr"_s, u"verzia.*"_s}).isEmpty());
    EXPECT_EQ(filesWithTimes(shipped.root()), before);
}

TEST(ProgramLocation, WithoutTheShippedFilesTheStartNamesTheirFolderAndChangesNothing)
{
    QTemporaryDir user, nothing;
    ShippedApart apart(nothing.path());
    ui::ScriptedUi ui;
    Session s(user.path(), ui);
    // Caught by hand instead of with EXPECT_THROW, because the message has to be checked: it must
    // name the folder searched and `udaje.db0`.
    try {
        shell::runStartup(s);
        FAIL() << "started without the shipped files";
    } catch (const dbf::Error &e) {
        EXPECT_TRUE(e.message().contains(u"V priečinku %1 chýbajú nainštalované súbory programu (udaje.db0"_s.arg(nothing.path())))
            << e.message().toStdString();
    }
    // Holds only if the shipped files are checked before anything is created in the user's folder.
    // Keep that order when changing the start.
    EXPECT_TRUE(QDir(user.path()).isEmpty());
}
