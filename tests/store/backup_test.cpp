// The four kinds of backup: their folders, the "taken" rule and the reuse of a folder that is not.
#include "store/backup.h"
#include "support/ended_process.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace omra;
using namespace omra::testing;

namespace {

// Names are put in lower case so that two folders compare equal whatever case their files use.
// Sorting comes afterwards, because the change of case can alter the order.
QStringList filesIn(const QString &dir)
{
    QStringList l = QDir(dir).entryList(QDir::Files);
    for (QString &s : l)
        s = s.toLower();
    l.sort();
    return l;
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the comparisons below.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a folder with the shared tables, the years 2026 and 2025, and a table that has a
// memo file beside it.
struct BackupFixture : SessionFixture
{
    BackupFixture()
    {
        makeShared();
        makeYear(2026);
        makeYear(2025);
        // A table with a memo file, which must travel with its table.
        Table::create(root() + u"/DBF/poznamky.dbf"_s, {FieldDef::text(u"k"_s, 2), FieldDef::memo(u"text"_s)});
        auto t = Table::open(root() + u"/DBF/poznamky.dbf"_s);
        const int r = t->appendBlank();
        t->setText(r, u"text"_s, u"dlhý text"_s);
        t->commit(r);
    }
    QString zaloha(const QString &name) const { return root() + u"/zaloha/"_s + name; }
};

} // namespace

TEST(Backup, FolderNamesOfTheKinds)
{
    const QDate d(2026, 3, 2);
    EXPECT_EQ(store::dailyBackupName(d), u"20260302"_s);
    EXPECT_EQ(store::manualBackupName(d, 12), u"20260302-12"_s);
    EXPECT_EQ(store::journalBackupName(d, 1), u"20260302-u1"_s);
    // The upgrade name has a two-digit year and a two-digit counter without a dash: 26030203 is
    // the third copy of 2 March 2026. The other three kinds write the year in full.
    EXPECT_EQ(store::upgradeBackupName(d, 3), u"26030203"_s);
}

TEST(Backup, DailyCopiesEveryFileOnceADay)
{
    BackupFixture fx;
    // The installation key and the password table of the program folder go along, for the owner only.
    for (const QString &name : {u"pristup.kluc"_s, u"PASSW.dbo"_s}) {
        QFile f(fx.root() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.toUtf8());
    }
    const QString dir = store::dailyBackup(fx.session.folder, fx.ui, fx.day);
    EXPECT_EQ(dir, fx.zaloha(u"20260322"_s));
    QStringList expected = filesIn(fx.root() + u"/DBF"_s) + QStringList{u"passw.dbo"_s, u"pristup.kluc"_s};
    expected.sort();
    EXPECT_EQ(filesIn(dir), expected);
    EXPECT_EQ(contents(dir + u"/pristup.kluc"_s), "pristup.kluc");
    EXPECT_EQ(QFile::permissions(dir + u"/pristup.kluc"_s) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_TRUE(filesIn(dir).contains(u"poznamky.fpt"_s));
    EXPECT_EQ(fx.ui.texts(), (QStringList{u"Prebieha automatické zálohovanie dát do adresára  "_s + fx.root() + u"/zaloha/20260322"_s,
                                          u"Prebehlo automatické zálohovanie dát. Databázy boli skopírované do adresára  "_s + fx.root() + u"/zaloha/20260322"_s}));

    fx.ui.clear();
    Table::copyFile(fx.path(u"DBF/nast2026.dbf"_s), fx.root() + u"/DBF/nove.dbf"_s);
    EXPECT_TRUE(store::dailyBackup(fx.session.folder, fx.ui, fx.day).isEmpty());
    EXPECT_FALSE(filesIn(dir).contains(u"nove.dbf"_s)) << "the second start of the day copies nothing";
    EXPECT_TRUE(fx.ui.texts().isEmpty());

    // A folder of the day without udaje.dbf (an interrupted copy) is completed.
    QFile::remove(dir + u"/udaje.dbf"_s);
    EXPECT_EQ(store::dailyBackup(fx.session.folder, fx.ui, fx.day), dir);
    EXPECT_TRUE(filesIn(dir).contains(u"nove.dbf"_s));
    EXPECT_TRUE(filesIn(dir).contains(u"udaje.dbf"_s));
}

// A backup killed while it copied left its hidden temporary copy behind, and nothing removed it:
// one folder collected hundreds of megabytes.
TEST(Backup, EveryBackupRemovesTemporaryCopiesThatEndedProcessesLeftInBackupFolders)
{
    const struct { const char *kind; std::function<void(BackupFixture &)> run; } kinds[] = {
        {"daily", [](BackupFixture &fx) { store::dailyBackup(fx.session.folder, fx.ui, fx.day); }},
        {"manual", [](BackupFixture &fx) { store::manualBackup(fx.session.folder, fx.ui, fx.day); }},
        {"journal", [](BackupFixture &fx) {
             store::backupJournal(fx.session.folder, fx.path(u"DBF/omra2026.dbf"_s), fx.ui, fx.day);
         }},
        {"before a code upgrade", [](BackupFixture &fx) {
             store::backupBeforeCodeUpgrade(fx.session.folder, fx.path(u"DBF/omra2026.dbf"_s), fx.path(u"DBF/nast2026.dbf"_s),
                                            fx.ui, fx.day);
         }},
    };
    for (const auto &k : kinds) {
        BackupFixture fx;
        const QString dead = endedProcessId();
        const QString old = fx.zaloha(u"20260101-2"_s);
        ASSERT_TRUE(QDir().mkpath(old));
        const QStringList names{u".omra2026.dbf.tmp"_s + dead, u".omra2026.dbf.tmp"_s + QString::number(::getpid()), u"omra2026.dbf"_s};
        for (const QString &n : names) {
            QFile f(old + u'/' + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        k.run(fx);
        EXPECT_FALSE(QFile::exists(old + u'/' + names[0])) << k.kind << ": left by an ended process";
        EXPECT_TRUE(QFile::exists(old + u'/' + names[1])) << k.kind << ": a copy this process is writing";
        EXPECT_TRUE(QFile::exists(old + u'/' + names[2])) << k.kind;
    }
}

TEST(Backup, ManualCountsUpAndReusesAFolderThatIsNotTaken)
{
    BackupFixture fx;
    QStringList made;
    for (int i = 0; i < 3; ++i)
        made.append(QFileInfo(store::manualBackup(fx.session.folder, fx.ui, fx.day)).fileName());
    EXPECT_EQ(made, (QStringList{u"20260322-1"_s, u"20260322-2"_s, u"20260322-3"_s}));
    EXPECT_EQ(fx.ui.texts().mid(0, 2), (QStringList{u"Prebieha zálohovanie dát do adresára  "_s + fx.root() + u"/zaloha/20260322-1"_s,
                                                    u"Databázy boli skopírované do adresára  "_s + fx.root() + u"/zaloha/20260322-1"_s}));
    EXPECT_EQ(filesIn(fx.zaloha(u"20260322-2"_s)), filesIn(fx.root() + u"/DBF"_s));

    for (const QString &f : QDir(fx.zaloha(u"20260322-1"_s)).entryList(QDir::Files))
        QFile::remove(fx.zaloha(u"20260322-1/"_s) + f);
    const QByteArray second = contents(fx.zaloha(u"20260322-2/omra2026.dbf"_s));
    fx.addLine(2026, u"P"_s, Money::fromCents(100), Money());
    EXPECT_EQ(QFileInfo(store::manualBackup(fx.session.folder, fx.ui, fx.day)).fileName(), u"20260322-1"_s);
    EXPECT_EQ(QFileInfo(store::manualBackup(fx.session.folder, fx.ui, fx.day)).fileName(), u"20260322-4"_s);
    EXPECT_EQ(contents(fx.zaloha(u"20260322-2/omra2026.dbf"_s)), second) << "a taken folder is never written";
    EXPECT_EQ(contents(fx.zaloha(u"20260322-4/omra2026.dbf"_s)), contents(fx.path(u"DBF/omra2026.dbf"_s)));
}

TEST(Backup, JournalOnlyFoldersAreTakenPerJournal)
{
    BackupFixture fx;
    const QString j26 = fx.path(u"DBF/omra2026.dbf"_s), j25 = fx.path(u"DBF/omra2025.dbf"_s);
    EXPECT_EQ(QFileInfo(store::backupJournal(fx.session.folder, j26, fx.ui, fx.day)).fileName(), u"20260322-u1"_s);
    const QByteArray before = contents(fx.zaloha(u"20260322-u1/omra2026.dbf"_s));
    fx.addLine(2026, u"P"_s, Money::fromCents(100), Money());
    EXPECT_EQ(QFileInfo(store::backupJournal(fx.session.folder, j26, fx.ui, fx.day)).fileName(), u"20260322-u2"_s);
    EXPECT_EQ(QFileInfo(store::backupJournal(fx.session.folder, j25, fx.ui, fx.day)).fileName(), u"20260322-u1"_s);
    EXPECT_EQ(filesIn(fx.zaloha(u"20260322-u1"_s)), (QStringList{u"omra2025.dbf"_s, u"omra2026.dbf"_s}));
    EXPECT_EQ(filesIn(fx.zaloha(u"20260322-u2"_s)), QStringList{u"omra2026.dbf"_s});
    EXPECT_EQ(contents(fx.zaloha(u"20260322-u1/omra2026.dbf"_s)), before);
    EXPECT_EQ(fx.ui.texts().last(), u"Neupravená databáza bola skopírovaná do adresára  "_s + fx.root() + u"/zaloha/20260322-u1"_s);
}

TEST(Backup, BeforeCodeUpgradeCopiesJournalAndCodeTable)
{
    BackupFixture fx;
    const QString j = fx.path(u"DBF/omra2026.dbf"_s), c = fx.path(u"DBF/nast2026.dbf"_s);
    EXPECT_EQ(QFileInfo(store::backupBeforeCodeUpgrade(fx.session.folder, j, c, fx.ui, fx.day)).fileName(), u"26032201"_s);
    EXPECT_EQ(QFileInfo(store::backupBeforeCodeUpgrade(fx.session.folder, j, c, fx.ui, fx.day)).fileName(), u"26032202"_s);
    EXPECT_EQ(filesIn(fx.zaloha(u"26032201"_s)), (QStringList{u"nast2026.dbf"_s, u"omra2026.dbf"_s}));
    EXPECT_EQ(fx.ui.texts().last(), u"Neupravené databázy boli skopírované do adresára  "_s + fx.root() + u"/zaloha/26032202"_s);
}
