// Backups off the computer and putting a backup back: every copy checked, encryption that only
// its passphrase opens, a restore that checks first and keeps today's state.
#include "store/backup.h"
#include "store/backup_media.h"
#include "store/change_history.h"
#include "support/program_fixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::testing;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct MediaFixture : SessionFixture
{
    MediaFixture()
    {
        makeShared();
        makeYear(2026);
        auto t = Table::open(journal());
        const int r = t->appendBlank();
        t->setText(r, u"popis"_s, u"Zbierka na opravu strechy"_s);
        t->commit(r);
    }
    QString journal() const { return root() + u"/DBF/omra2026.dbf"_s; }
    void addLine(const QString &text)
    {
        auto t = Table::open(journal());
        const int r = t->appendBlank();
        t->setText(r, u"popis"_s, text);
        t->commit(r);
    }
    int lines() const { return Table::open(journal(), Table::Mode::ReadOnly)->recordCount(); }
    store::ExternalBackupResult backUp(const QString &passphrase = {})
    {
        return store::externalBackup(session.folder, stick.path(), passphrase, u"2026.03"_s,
                                     QDateTime(QDate(2026, 3, 22), QTime(10, 0)));
    }
    QTemporaryDir stick;
};

} // namespace

TEST(BackupMedia, AnExternalBackupIsCheckedListedAndPutBackWhole)
{
    MediaFixture fx;
    const QByteArray before = contents(fx.journal());
    const store::ExternalBackupResult r = fx.backUp();
    EXPECT_TRUE(r.folder.endsWith(u"/omra-20260322-1"_s));
    EXPECT_EQ(contents(r.folder + u"/DBF/omra2026.dbf"_s), before);
    EXPECT_TRUE(QFileInfo::exists(r.folder + u"/obsah.txt"_s));
    EXPECT_EQ(store::readExternalBackupSettings(fx.session.folder).last, QDate(2026, 3, 22));
    EXPECT_TRUE(fx.backUp().folder.endsWith(u"/omra-20260322-2"_s));   // never over an earlier one

    fx.addLine(u"Riadok po zálohe"_s);
    ASSERT_EQ(fx.lines(), 2);
    const store::RestoreResult back =
        store::restoreBackup(fx.session.folder, r.folder, {}, {}, u"2026.03"_s, QDate(2026, 3, 23), {});
    EXPECT_EQ(fx.lines(), 1);
    EXPECT_TRUE(back.restored.contains(u"omra2026.dbf"_s));
    // Today's state was kept first, in a backup folder of its own kind, and is listed.
    EXPECT_TRUE(back.keptIn.endsWith(u"/zaloha/20260323-o1"_s));
    EXPECT_EQ(Table::open(back.keptIn + u"/omra2026.dbf"_s, Table::Mode::ReadOnly)->recordCount(), 2);
    bool listed = false;
    for (const store::BackupEntry &b : store::listBackups(fx.session.folder))
        listed = listed || (b.kind == u"pred obnovením"_s && b.tables.contains(u"omra2026.dbf"_s));
    EXPECT_TRUE(listed);
    // One table from the kept state.
    store::restoreBackup(fx.session.folder, back.keptIn, u"omra2026"_s, {}, u"2026.03"_s, QDate(2026, 3, 23), {});
    EXPECT_EQ(fx.lines(), 2);
}

// A history put back is older than its anchor: the restore moves the anchor with it (and a whole
// restore of a backup without that history drops it), so the history checks whole afterwards.
// The external backup carries the anchor.
TEST(BackupMedia, ARestoredHistoryTakesItsAnchorAlong)
{
    MediaFixture fx;
    const QByteArray key(32, '\x21');
    store::ChangeHistory h(fx.session.folder, 2026, key);
    auto change = [&](int n) {
        h.record({{u"oprava"_s, u"omra2026"_s, 1, 1, u"popis: a"_s, u"popis: %1"_s.arg(n), {}}}, {u"(-)"_s, fx.day, u"09:00:00"_s},
                 u"x"_s, [] {});
    };
    const store::ExternalBackupResult none = fx.backUp();
    change(1);
    const store::ExternalBackupResult one = fx.backUp();
    EXPECT_TRUE(QFileInfo::exists(one.folder + u"/hist2026.kotva"_s));
    change(2);
    change(3);
    const store::RestoreResult back = store::restoreBackup(fx.session.folder, one.folder, {}, {}, u"2026.03"_s, fx.day, key);
    EXPECT_EQ(h.entries().size(), 1);
    EXPECT_EQ(h.verify(), QStringList());
    ASSERT_EQ(back.anchors.size(), 1);
    EXPECT_TRUE(back.anchors[0].startsWith(u"Kotva histórie zmien roku 2026"_s)) << back.anchors[0].toStdString();
    // The kept state of today is a backup like another: putting its history back moves the anchor on.
    store::restoreBackup(fx.session.folder, back.keptIn, u"hist2026"_s, {}, u"2026.03"_s, fx.day, key);
    EXPECT_EQ(h.entries().size(), 3);
    EXPECT_EQ(h.verify(), QStringList());
    store::restoreBackup(fx.session.folder, none.folder, {}, {}, u"2026.03"_s, fx.day, key);
    EXPECT_FALSE(QFileInfo::exists(h.path()));
    EXPECT_FALSE(QFileInfo::exists(store::ChangeHistory::anchorPathFor(fx.session.folder, 2026)));
    EXPECT_EQ(h.verify(), QStringList());
}

TEST(BackupMedia, AnEncryptedBackupOpensOnlyWithItsPassphrase)
{
    MediaFixture fx;
    const store::ExternalBackupResult r = fx.backUp(u"Svätý Martin 1222"_s);
    ASSERT_TRUE(r.encrypted);
    EXPECT_FALSE(QFileInfo::exists(r.folder + u"/DBF/omra2026.dbf"_s));
    // Nothing of the text can be read in the encrypted copy.
    EXPECT_FALSE(contents(r.folder + u"/DBF/omra2026.dbf.omrz"_s).contains("Zbierka"));
    EXPECT_TRUE(store::isEncryptedBackup(r.folder));
    fx.addLine(u"Nový"_s);
    for (const QString &wrong : {QString(), u"svätý martin 1222"_s})
        EXPECT_THROW(store::restoreBackup(fx.session.folder, r.folder, {}, wrong, u"2026.03"_s, fx.day, {}), dbf::Error);
    EXPECT_EQ(fx.lines(), 2);   // a wrong passphrase changed nothing
    store::restoreBackup(fx.session.folder, r.folder, {}, u"Svätý Martin 1222"_s, u"2026.03"_s, fx.day, {});
    EXPECT_EQ(fx.lines(), 1);
}

TEST(BackupMedia, ARestoreThatCannotBeTrustedChangesNothing)
{
    MediaFixture fx;
    const store::ExternalBackupResult r = fx.backUp();
    fx.addLine(u"Dnešný riadok"_s);
    const QByteArray today = contents(fx.journal());
    struct Case { const char *what; std::function<void()> spoil; QString version; };
    const QString copy = r.folder + u"/DBF/omra2026.dbf"_s;
    // A list that names a file outside the folder, with its right size and hash: the restore
    // would write it out of DBF, into the program folder itself.
    const QString escape = u"DBF/../../omra-mimo.dbf"_s;
    const QString outside = QDir::cleanPath(fx.root() + u"/zaloha/.obnova-x/"_s + escape.mid(4));
    const Case cases[] = {
        {"a newer data version", [] {}, u"2025.01"_s},
        {"a list naming a file outside the backup", [&] {
             const QByteArray bytes = "abc";
             QFile out(r.folder + u'/' + escape);
             QDir().mkpath(QFileInfo(out).absolutePath());
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(bytes);
             out.close();
             QFile f(r.folder + u"/obsah.txt"_s);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("subor 3 " + QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).toHex() + ' '
                     + escape.toUtf8() + '\n');
         }, u"2026.03"_s},
        {"a copy that differs from its list", [&] {
             QByteArray b = contents(copy);
             b[b.size() - 2] = 'X';
             QFile f(copy);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(b);
         }, u"2026.03"_s},
        {"an interrupted backup without its list", [&] { QFile::remove(r.folder + u"/obsah.txt"_s); }, u"2026.03"_s},
    };
    for (const Case &c : cases) {
        c.spoil();
        EXPECT_THROW(store::restoreBackup(fx.session.folder, r.folder, {}, {}, c.version, fx.day, {}), dbf::Error) << c.what;
        EXPECT_EQ(contents(fx.journal()), today) << c.what;
        EXPECT_FALSE(QFileInfo::exists(fx.root() + u"/zaloha/20260322-o1"_s)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(outside)) << c.what;
    }
    QFile::remove(r.folder + u'/' + escape);
    // A damaged table in a backup of ZALOHA is named before anything is touched.
    const QString manual = store::manualBackup(fx.session.folder, fx.ui, fx.day);
    QFile f(manual + u"/omra2026.dbf"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(40);
    f.close();
    EXPECT_THROW(store::restoreBackup(fx.session.folder, manual, {}, {}, u"2026.03"_s, fx.day, {}), dbf::Error);
    EXPECT_EQ(contents(fx.journal()), today);
}

TEST(BackupMedia, AnUnpluggedStickIsNamedNeverMadeOnTheComputer)
{
    MediaFixture fx;
    const QString gone = fx.stick.path() + u"/odpojeny"_s;
    EXPECT_THROW(store::externalBackup(fx.session.folder, gone, {}, u"2026.03"_s, QDateTime::currentDateTime()), dbf::Error);
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST(BackupMedia, TheReminderComesOnceADayOnceAFolderIsChosen)
{
    MediaFixture fx;
    EXPECT_TRUE(store::externalBackupReminder(fx.session.folder, QDate(2026, 3, 22)).isEmpty());   // none chosen
    store::ExternalBackupSettings s;
    s.folder = fx.stick.path();
    s.last = QDate(2026, 1, 1);
    store::writeExternalBackupSettings(fx.session.folder, s);
    const QString due = store::externalBackupReminder(fx.session.folder, QDate(2026, 3, 22));
    EXPECT_TRUE(due.contains(u"01.01.2026"_s)) << due.toStdString();
    EXPECT_TRUE(store::externalBackupReminder(fx.session.folder, QDate(2026, 3, 22)).isEmpty());   // told today
    fx.backUp();
    EXPECT_TRUE(store::externalBackupReminder(fx.session.folder, QDate(2026, 3, 23)).isEmpty());   // just done
}

TEST(BackupMedia, AnExternalBackupStoppedByTheUserIsNoBackup)
{
    MediaFixture fx;
    fx.ui.cancelAtStep = 2;
    try {
        store::externalBackup(fx.session.folder, fx.stick.path(), {}, u"2026.03"_s, QDateTime(fx.day, QTime(9, 0)), &fx.ui);
        ADD_FAILURE() << "not stopped";
    } catch (const dbf::Error &e) {
        EXPECT_TRUE(e.message().contains(u"zrušená"_s)) << e.message().toStdString();
    }
    ASSERT_FALSE(fx.ui.progressBegun.isEmpty());
    EXPECT_TRUE(fx.ui.progressBegun.first().startsWith(u"Zálohujú sa údaje na externé médium"_s));
    const QString folder = fx.stick.path() + u"/omra-20260322-1"_s;
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + u"/obsah.txt"_s));   // never taken for a backup
    EXPECT_THROW(store::readBackup(fx.session.folder, folder), dbf::Error);
    EXPECT_FALSE(store::readExternalBackupSettings(fx.session.folder).last.isValid());
}
