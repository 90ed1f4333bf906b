// Start-up and end without a window: the first start, the daily backup, the sample year, the
// index files, the print mode, and the lock of the data against a second running program.
#include "shell/manual_backup.h"
#include "shell/program_lock.h"
#include "shell/startup.h"
#include "support/program_fixture.h"
#include "session/year_opening.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::testing;

namespace {

// Runs start-up, end and backup in two ways: inside the test, on a SessionFixture whose scripted
// dialogs record what was shown, and as the real program in a child process, for the lock and the
// batch commands. In-process tests set up the folder, call shell::runStartup, check the files and
// texts, and close with shell::endRun before the next start. They move the fixture's day, which
// begins at 22 March 2026, to get a new daily backup. The child process goes by the real date, so
// its expected texts are built from today's.
bool isDir(const SessionFixture &fx, const QString &rel) { return QFileInfo(fx.path(rel)).isDir(); }

// Changes one number in the identification record on disk, through a table of its own that closes
// on return, so it is to be called before the start that should read the value. The assertion
// leaves this function alone; the calling test goes on.
void setUdaje(SessionFixture &fx, const QString &field, int value)
{
    auto u = Table::open(fx.path(u"DBF/udaje.dbf"_s));
    ASSERT_TRUE(u->hasField(field)) << field.toStdString();
    u->setInteger(0, field, value);
    u->commit(0);
}

// What one run of the program left behind. A status of -1 stands for a run that did not end by
// itself with an exit code.
struct BinaryRun
{
    int status = -1;
    QString out, err;
};

BinaryRun runBinary(const QString &folder, const QStringList &args,
                    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(OMRA_BINARY), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Startup, FirstStartInAnEmptyFolderSetsUpTheDataAndCreatesTheYear)
{
    SessionFixture fx;
    ASSERT_FALSE(fx.exists(u"DBF"_s));
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    for (const QString &d : {u"DBF"_s, u"zaloha"_s, u"tlac"_s, u"zostavy"_s})
        EXPECT_TRUE(isDir(fx, d)) << d.toStdString();
    for (const QString &f : {u"DBF/udaje.dbf"_s, u"DBF/nast_zakl.dbf"_s, u"DBF/nast_obr.dbf"_s, u"DBF/nast_tlac.dbf"_s,
                             u"kontr.dbo"_s, u"PASSW.dbo"_s, u"omra1111.DBF"_s, u"ucpok1111.DBF"_s, u"nast1111.DBF"_s})
        EXPECT_TRUE(fx.exists(f)) << f.toStdString();
    EXPECT_EQ(fx.ui.texts(),
              (QStringList{u"Prebieha automatické zálohovanie dát do adresára  "_s + fx.root() + u"/zaloha/20260322"_s,
                           u"Prebehlo automatické zálohovanie dát. Databázy boli skopírované do adresára  "_s + fx.root() + u"/zaloha/20260322"_s,
                           u"Rok 2026 sa v databázach účtov nenachádza"_s, u"Bude vytvorená databáza bežného roka"_s,
                           u"Bola vytvorená databáza roka 2026"_s}));
    // The day's backup was made before the year existed.
    EXPECT_TRUE(fx.exists(u"zaloha/20260322/udaje.dbf"_s));
    EXPECT_FALSE(fx.exists(u"zaloha/20260322/omra2026.dbf"_s));
    EXPECT_EQ(fx.session.state.nrocn, 2026);
    EXPECT_TRUE(fx.exists(u"DBF/omra2026.dbf"_s));
    EXPECT_TRUE(fx.ui.unexpected().isEmpty());
    shell::endRun(fx.session, shell::EndPath::EndButton);
    EXPECT_FALSE(fx.session.year);
}

TEST(Startup, AFolderWithoutTheProgramsFilesIsLeftAlone)
{
    // A bare temporary folder and not the fixture, because the fixture brings the templates whose
    // absence is tested here.
    QTemporaryDir elsewhere;
    ui::ScriptedUi ui;
    Session s(elsewhere.path(), ui);
    try {
        shell::runStartup(s);
        // FAIL records the failure and returns from the test; it is reached only if the start
        // raised no error.
        FAIL() << "started without templates";
    } catch (const dbf::Error &e) {
        EXPECT_TRUE(e.message().contains(u"chýbajú súbory programu (udaje.db0, omra.db0"_s)) << e.message().toStdString();
    }
    // The check for the templates has to come before anything is created, or a start in the wrong
    // folder would leave data folders there.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST(Startup, SecondStartOfTheDayMakesNoBackupAndResetsTheSampleYear)
{
    SessionFixture fx;
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    openSampleYear(fx.session);
    // The number of lines is taken before one is added, so the comparison after the second start
    // shows that the added line is gone.
    const int sampleLines = fx.session.year->omra().recordCount();
    fx.session.year->omra().commit(fx.session.year->omra().appendBlank());
    shell::endRun(fx.session, shell::EndPath::EndButton);
    // A marker: the file appears after the day's backup was made, so it can be in zaloha/20260322
    // only if a second backup ran that day.
    Table::copyFile(fx.path(u"DBF/nast2026.dbf"_s), fx.root() + u"/DBF/nove.dbf"_s);

    fx.ui.clear();
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    // With the backup made and the year present, the second start has nothing to tell.
    EXPECT_TRUE(fx.ui.texts().isEmpty()) << fx.ui.texts().join(u'|').toStdString();
    EXPECT_FALSE(fx.exists(u"zaloha/20260322/nove.dbf"_s));
    EXPECT_EQ(Table::open(fx.path(u"omra1111.DBF"_s), Table::Mode::ReadOnly)->recordCount(), sampleLines);
    EXPECT_EQ(fx.session.state.nrocn, 2026);

    // The next day has its own backup.
    fx.ui.clear();
    // From here the day is 23 March, which has no backup folder yet, so the next start copies the
    // data again, the marker included.
    fx.day = fx.day.addDays(1);
    shell::endRun(fx.session, shell::EndPath::EndButton);
    shell::runStartup(fx.session);
    EXPECT_TRUE(fx.exists(u"zaloha/20260323/nove.dbf"_s));
}

// A daily backup that failed (a full disk) ended the program with the system's English text,
// although the data were unharmed.
// The sample year is not the user's data: when its tables cannot be refreshed (a full disk, here
// a folder in the place of one), the start says so and goes on.
TEST(Startup, ASampleYearThatCannotBeRefreshedIsAWarningAndTheStartGoesOn)
{
    SessionFixture fx;
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    shell::endRun(fx.session, shell::EndPath::EndButton);
    ASSERT_TRUE(QFile::remove(fx.root() + u"/omra1111.DBF"_s));
    ASSERT_TRUE(QDir().mkpath(fx.root() + u"/omra1111.DBF/x"_s));
    fx.ui.clear();
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    EXPECT_EQ(fx.session.state.nrocn, 2026);
    EXPECT_TRUE(fx.ui.texts().join(u'\n').contains(u"Vzorový rok sa nepodarilo obnoviť"_s)) << fx.ui.texts().join(u'|').toStdString();
}

TEST(Startup, AFailedDailyBackupIsToldInSlovakTheStartGoesOnAndTheNextStartTriesAgain)
{
    SessionFixture fx;
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    shell::endRun(fx.session, shell::EndPath::EndButton);
    auto warnings = [&] {
        QStringList out;
        for (const auto &m : fx.ui.shown())
            if (m.kind == ui::ScriptedUi::Shown::Box && m.message.title == u"Upozornenie"_s)
                out.append(m.message.text);
        return out;
    };

    // The next day the backup folder cannot be made: a file stands in its place.
    fx.day = fx.day.addDays(1);
    const QString blocked = fx.root() + u"/zaloha/20260323"_s;
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    fx.ui.clear();
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    EXPECT_EQ(fx.session.state.nrocn, 2026);
    ASSERT_EQ(warnings().size(), 1) << fx.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(warnings()[0], u"Dnešnú automatickú zálohu dát sa nepodarilo urobiť do adresára  "_s + fx.root() + u"/zaloha/20260323\n"
                             u"Adresár "_s + blocked + u" sa nedá vytvoriť: taký súbor už existuje\n\n"
                             u"Údaje v priečinku DBF sú v poriadku a program sa spúšťa ďalej. Uvoľnite miesto na disku "
                             u"(alebo odstráňte uvedenú príčinu); záloha sa urobí pri ďalšom spustení programu."_s);
    shell::endRun(fx.session, shell::EndPath::EndButton);

    QFile::remove(blocked);
    fx.ui.clear();
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    EXPECT_TRUE(warnings().isEmpty());
    EXPECT_TRUE(fx.exists(u"zaloha/20260323/udaje.dbf"_s));
    shell::endRun(fx.session, shell::EndPath::EndButton);

    // A disk that is really full, where a small file system can be mounted for the backups.
    const QString full = fx.root() + u"/zaloha/20260324"_s;
    ASSERT_TRUE(QDir().mkpath(full));
    if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=12k"_s, u"tmpfs"_s, full}) != 0)
        return;
    fx.day = fx.day.addDays(1);
    fx.ui.clear();
    const shell::StartResult started = shell::runStartup(fx.session);
    const QStringList shown = warnings();
    const bool taken = QFileInfo::exists(full + u"/udaje.dbf"_s);
    shell::endRun(fx.session, shell::EndPath::EndButton);
    QProcess::execute(u"umount"_s, {full});
    EXPECT_EQ(started, shell::StartResult::YearOpen);
    ASSERT_EQ(shown.size(), 1) << fx.ui.texts().join(u'|').toStdString();
    EXPECT_TRUE(shown[0].contains(u"sa nedá zapísať: na disku nie je dosť voľného miesta"_s)) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains(u".tmp"_s)) << shown[0].toStdString();
    EXPECT_FALSE(taken) << "an incomplete backup does not count as the day's backup";
}

TEST(Startup, IndexFilesGoAtStartAndAtTheEndButtonButNotAtKoniec)
{
    SessionFixture fx;
    fx.makeShared();
    fx.makeYear(2026);
    // Creates an empty file, enough for a clean-up that goes by the name. A failed assertion
    // inside leaves the lambda and not the test.
    auto touch = [&](const QString &rel) {
        QFile f(fx.root() + u'/' + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // One name with the extension in small letters and one in capitals, since both spellings must
    // be found and deleted while the table beside them stays.
    touch(u"DBF/omra2026.cdx"_s);
    touch(u"DBF/NAST.IDX"_s);
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    EXPECT_FALSE(fx.exists(u"DBF/omra2026.cdx"_s));
    EXPECT_FALSE(fx.exists(u"DBF/NAST.IDX"_s));
    EXPECT_TRUE(fx.exists(u"DBF/omra2026.dbf"_s));

    touch(u"DBF/omra2026.cdx"_s);
    // The two ways of ending differ: Koniec leaves the index file, the end button deletes it. The
    // start in between removes the one left behind, so the file is made again for the second
    // check.
    shell::endRun(fx.session, shell::EndPath::Koniec);
    EXPECT_TRUE(fx.exists(u"DBF/omra2026.cdx"_s));
    shell::runStartup(fx.session);
    touch(u"DBF/omra2026.cdx"_s);
    shell::endRun(fx.session, shell::EndPath::EndButton);
    EXPECT_FALSE(fx.exists(u"DBF/omra2026.cdx"_s));
}

TEST(Startup, PrintModeAndCostHeadingFollowTheIdentificationRecord)
{
    struct Case { int pouziv, tlacPrn; int prn; QString heading; };
    const QString parish = u"Náklady na farské priestory"_s, community = u"Náklady na komunitné priestory"_s;
    // A stored print mode of 4 or 3 is taken as it is; 0 and 7 both give 1. The heading depends on
    // pouziv alone: 0 and 1 give the parish wording, 2 the community one.
    for (const Case &c : {Case{1, 4, 4, parish}, Case{0, 0, 1, parish}, Case{2, 3, 3, community}, Case{2, 7, 1, community}}) {
        SessionFixture fx;
        fx.makeShared();
        fx.makeYear(2026);
        // Both values are on disk before the start, which reads them into the session's state.
        setUdaje(fx, u"pouziv"_s, c.pouziv);
        setUdaje(fx, u"tlac_prn"_s, c.tlacPrn);
        ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
        EXPECT_EQ(fx.session.state.prn, c.prn) << c.tlacPrn;
        EXPECT_EQ(fx.session.state.vr_32, c.heading) << c.pouziv;
    }
}

TEST(Startup, ARequestedYearIsCheckedAsATypedYear)
{
    SessionFixture fx;
    fx.makeShared();
    // Neither the requested 2030 nor the current 2026 exists, so the test can tell refusing a year
    // from creating one.
    fx.makeYear(2024);
    shell::StartOptions o;
    o.year = u"2030"_s;
    EXPECT_EQ(shell::runStartup(fx.session, o), shell::StartResult::NotOpened);
    EXPECT_EQ(fx.ui.texts().last(), u"Rok 2030 sa v databázach účtov nenachádza"_s);
    EXPECT_FALSE(fx.exists(u"DBF/omra2026.dbf"_s)) << "the current year is not created";
    // A refused year leaves the session usable: the same one is started again with a year that
    // exists.
    o.year = u"2024"_s;
    EXPECT_EQ(shell::runStartup(fx.session, o), shell::StartResult::YearOpen);
    EXPECT_EQ(fx.session.state.nrocn, 2024);
}

TEST(ProgramLock, OneProgramPerFolderAndAStaleLockIsTakenOver)
{
    SessionFixture fx;
    {
        QFile stale(fx.root() + u'/' + shell::ProgramLock::fileName());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // A lock left by a program that no longer runs.
        stale.write("999999\nomra\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    shell::ProgramLock first(fx.root());
    ASSERT_TRUE(first.acquire());
    // Two lock objects in one process already exclude each other, so the test needs no second
    // program for the first check.
    shell::ProgramLock second(fx.root());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.failureMessage().contains(u"iba jeden program"_s));

    // A second running copy says so and ends without touching anything.
    const BinaryRun r = runBinary(fx.root(), {u"open"_s});
    // Status 3 is the answer to a locked folder, apart from the 1 that a damaged table gives in
    // the batch test below.
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.err.contains(u"S tými istými údajmi môže naraz pracovať iba jeden program"_s)) << r.err.toStdString();
    // With no data folder and no sample year created, the copy must have stopped at the lock,
    // before start-up did any work.
    EXPECT_FALSE(fx.exists(u"DBF"_s));
    EXPECT_FALSE(fx.exists(u"omra1111.DBF"_s));
    // A printout does not read the data of a running program either.
    ASSERT_TRUE(QDir().mkpath(fx.root() + u"/DBF"_s));
    const QString pdf = fx.root() + u"/ukazka.pdf"_s;
    const BinaryRun printed = runBinary(fx.root(), {u"print"_s, u"ukazka"_s, u"--pdf"_s, pdf});
    EXPECT_EQ(printed.status, 3);
    EXPECT_TRUE(printed.err.contains(u"iba jeden program"_s)) << printed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Both directions are covered: the second lock is refused while the first holds and granted
    // once it is released.
    first.release();
    EXPECT_TRUE(second.acquire());
}

// An empty or garbled lock file ("proces č. 0") blocked every start until someone deleted a
// hidden file by hand, and an empty one younger than 2 s (a copy killed right after making it)
// refused the next start. Only the file lock of a running program holds the data; a folder in
// the place of the lock file is named as what it is.
TEST(ProgramLock, OnlyARunningProgramHoldsTheLockWhateverTheFileSays)
{
    struct Case { const char *what; QByteArray text; int age; bool folder; bool taken; const char16_t *message; } cases[] = {
        {"empty, from a full disk", "", 600, false, true, nullptr},
        {"garbled", "\x01\x02zz\n", 0, false, true, nullptr},
        {"a process id without the rest", "0\n", 600, false, true, nullptr},
        {"empty and just made by a copy that was killed", "", 0, false, true, nullptr},
        {"a folder of that name", "", 0, true, false, u"je namiesto súboru zámku .omra.lock priečinok"},
    };
    for (const Case &c : cases) {
        SessionFixture fx;
        const QString path = fx.root() + u'/' + shell::ProgramLock::fileName();
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path + u"/x"_s));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.text);
            f.close();
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-c.age), QFileDevice::FileModificationTime));
        }
        shell::ProgramLock lock(fx.root());
        EXPECT_EQ(lock.acquire(), c.taken) << c.what;
        if (c.message)
            EXPECT_TRUE(lock.failureMessage().contains(QString::fromUtf16(c.message))) << c.what << ": "
                                                                                       << lock.failureMessage().toStdString();
        if (c.taken) {
            shell::ProgramLock second(fx.root());
            EXPECT_FALSE(second.acquire()) << c.what;
            EXPECT_TRUE(second.failureMessage().contains(u"(proces č. %1)"_s.arg(QCoreApplication::applicationPid())))
                << c.what << ": " << second.failureMessage().toStdString();
            lock.release();
            EXPECT_FALSE(QFileInfo::exists(path)) << c.what << ": a released lock leaves no file";
        } else {
            EXPECT_TRUE(QFileInfo(path + u"/x"_s).isDir()) << c.what << ": what is in its place stays";
        }
    }
}

TEST(Startup, TheWindowWithoutADisplaySaysInSlovakThatItNeedsAGraphicalSession)
{
    // Qt's platform plugin used to abort the process (status 134) with its own English lines.
    ProgramFixture fx(0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    const BinaryRun r = runBinary(fx.root(), {}, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith(u"Program OMRA potrebuje grafické prostredie"_s)) << r.err.toStdString();
    EXPECT_FALSE(fx.exists(u"DBF"_s));
}

TEST(BatchCommands, OpenAndBackupPrintTheirTextsAndReportTheOutcome)
{
    SessionFixture fx;
    const QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);
    const QString year = QString::number(QDate::currentDate().year());
    BinaryRun r = runBinary(fx.root(), {u"open"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"Prebieha automatické zálohovanie dát do adresára  "_s + fx.root() + u"/zaloha/"_s + today,
                           u"Prebehlo automatické zálohovanie dát. Databázy boli skopírované do adresára  "_s + fx.root() + u"/zaloha/"_s + today,
                           u"Rok "_s + year + u" sa v databázach účtov nenachádza"_s, u"Bude vytvorená databáza bežného roka"_s,
                           u"Bola vytvorená databáza roka "_s + year}));
    EXPECT_FALSE(fx.exists(u"DBF/omra"_s + year + u".cdx"_s));

    r = runBinary(fx.root(), {u"open"_s, u"2030"_s});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();   // the reason of the failure is an error
    EXPECT_TRUE(r.err.contains(u"Rok 2030 sa v databázach účtov nenachádza"_s)) << r.err.toStdString();
    r = runBinary(fx.root(), {u"open"_s, year});
    EXPECT_EQ(r.status, 0);
    r = runBinary(fx.root(), {u"open"_s, u"1111"_s});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();

    // A damaged table is named as the year opens, and the run ends with a failure.
    QByteArray sound;
    {
        const QString udaje = fx.path(u"DBF/udaje.dbf"_s);
        auto u = dbf::Table::open(udaje);
        int fi = 0;
        while (fi < u->fieldCount() && u->field(fi).type != dbf::FieldType::Numeric)
            ++fi;
        ASSERT_LT(fi, u->fieldCount());
        const int offset = u->field(fi).offset, length = u->field(fi).length;
        u.reset();
        QFile f(udaje);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        sound = b;
        b.replace((uint8_t(b[8]) | uint8_t(b[9]) << 8) + offset, length, QByteArray(length, 'x'));
        f.seek(0);
        f.write(b);
    }
    r = runBinary(fx.root(), {u"open"_s, year});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(u"Tabuľka udaje.dbf je poškodená"_s)) << r.err.toStdString();
    {
        QFile f(fx.path(u"DBF/udaje.dbf"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sound);
    }

    r = runBinary(fx.root(), {u"backup"_s});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"Prebieha zálohovanie dát do adresára  "_s + fx.root() + u"/zaloha/"_s + today + u"-1"_s,
                           u"Databázy boli skopírované do adresára  "_s + fx.root() + u"/zaloha/"_s + today + u"-1"_s}));
    EXPECT_TRUE(fx.exists(u"zaloha/"_s + today + u"-1/omra"_s + year + u".dbf"_s));
}

TEST(ManualBackup, OpensTheCurrentYearAfterwardsOrKeepsTheYearThatWasOpen)
{
    SessionFixture fx;
    fx.makeShared();
    fx.makeYear(2024);
    fx.makeYear(2026);
    openYear(fx.session, 2024);
    // A backup needs the year closed and opens one again when done. With 2026 readable it opens
    // that one, whichever year was open before.
    ASSERT_TRUE(shell::backUpData(fx.session));
    EXPECT_EQ(fx.session.state.nrocn, 2026) << "the current year, although 2024 was open";
    EXPECT_TRUE(fx.exists(u"zaloha/20260322-1/omra2024.dbf"_s));

    // The current year's journal can no longer be read: the backup is made, the error shown,
    // and the year that was open stays open.
    openYear(fx.session, 2024);
    {
        QFile j(fx.path(u"DBF/omra2026.dbf"_s));
        ASSERT_TRUE(j.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Text in place of a table makes opening 2026 fail while copying the file still works,
        // which is the case to be tested.
        j.write("ne tabuľka");
    }
    fx.ui.clear();
    ASSERT_TRUE(shell::backUpData(fx.session));
    // The second backup of the same day gets the next number and leaves the first one alone.
    EXPECT_TRUE(fx.exists(u"zaloha/20260322-2/udaje.dbf"_s));
    // Fatal, because the next line reads through the pointer.
    ASSERT_TRUE(fx.session.year);
    EXPECT_EQ(fx.session.year->year(), 2024);
    EXPECT_EQ(fx.session.state.nrocn, 2024);
    // The error has to name the table, so that the user can tell why the current year did not
    // open.
    EXPECT_TRUE(fx.ui.texts().join(u'|').contains(u"omra2026"_s)) << fx.ui.texts().join(u'|').toStdString();
}
