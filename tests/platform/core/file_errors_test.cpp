// What the user reads when a file operation fails: the reason in Slovak and the user's own file
// in place of a temporary one; and the clean-up of temporary files of ended processes.
#include "platform/core/file_errors.h"
#include "platform/core/files.h"
#include "support/ended_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace omra;
using namespace Qt::Literals::StringLiterals;

// A number without a text of its own still gives a Slovak sentence with the number in it, so the
// reason is never empty.
TEST(FileErrors, ReasonsAreSlovakAndNeverTheSystemsEnglish)
{
    EXPECT_EQ(systemReason(ENOSPC), u"na disku nie je dosť voľného miesta"_s);
    EXPECT_EQ(systemReason(EACCES), u"prístup je zamietnutý"_s);
    EXPECT_EQ(systemReason(4242), u"chyba systému č. 4242"_s);
    // The range covers Linux's error numbers, 1 to 133, so a reason passed through from strerror
    // would be caught here.
    for (int e = 1; e < 134; ++e) {
        const QString english = QString::fromLocal8Bit(std::strerror(e));
        EXPECT_NE(systemReason(e), english) << e;
        EXPECT_FALSE(systemReason(e).isEmpty()) << e;
    }
}

// The marker may stand at the end (.new, .tmp or .install, with or without a process number) or in
// front (.new812_ or .rebuild_), and both can be present on one name, as with ucpok2026.fpt. A
// hidden file without a marker keeps its name.
TEST(FileErrors, TemporaryFilesAreNamedByTheFileTheyBecome)
{
    struct Case { QString path, user; } cases[] = {
        {u"/d/DBF/.omra2026.dbf.new13662"_s, u"/d/DBF/omra2026.dbf"_s},
        {u"DBF/.omra1111.DBF.new"_s, u"DBF/omra1111.DBF"_s},
        {u"/d/zaloha/20260322/.nast2026.dbf.tmp77"_s, u"/d/zaloha/20260322/nast2026.dbf"_s},
        {u"/d/DBF/.new812_ucpok2026.dbf"_s, u"/d/DBF/ucpok2026.dbf"_s},
        {u"/d/DBF/..new812_ucpok2026.fpt.new812"_s, u"/d/DBF/ucpok2026.fpt"_s},
        {u"/d/DBF/.rebuild_nast2026.dbf"_s, u"/d/DBF/nast2026.dbf"_s},
        {u"/d/DBF/.omra2026.dbf.install"_s, u"/d/DBF/omra2026.dbf"_s},
        {u"/d/DBF/omra2026.dbf"_s, u"/d/DBF/omra2026.dbf"_s},
        {u"/d/DBF/.hidden"_s, u"/d/DBF/.hidden"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(userFileName(c.path), c.user) << c.path.toStdString();
    EXPECT_EQ(fileFailure(u"/d/DBF/.omra2026.dbf.new13662"_s, u"sa nedá zapísať"_s, ENOSPC),
              u"Súbor /d/DBF/omra2026.dbf sa nedá zapísať: na disku nie je dosť voľného miesta"_s);
}

// /dev/null is not a folder, so opening a file below it fails for any user, root included, and
// needs no special permissions set up.
TEST(FileErrors, AFailedWriteNamesTheFileNotItsTemporaryCopy)
{
    EXPECT_EQ(writeFileAtomically(u"/dev/null/x.dbf"_s, "abc"),
              u"Súbor /dev/null/x.dbf sa nedá zapísať: časť cesty nie je priečinok"_s);
}

// A temporary file goes only when its name carries the number of a process that no longer runs.
// Kept are the test's own process, a .new without a number, an ordinary table, and .x.tmp1, since
// process 1 runs as long as the system does.
TEST(FileErrors, TemporariesOfEndedProcessesAreRemovedOthersKept)
{
    QTemporaryDir dir;
    const QString dead = omra::testing::endedProcessId();
    const QString own = QString::number(::getpid());
    const QStringList gone{u".omra2026.dbf.tmp"_s + dead, u".udaje.dbf.new"_s + dead, u".new"_s + dead + u"_nast2026.dbf"_s};
    const QStringList kept{u".omra2026.dbf.tmp"_s + own, u"omra2026.dbf"_s, u".omra2026.dbf.new"_s, u".x.tmp1"_s};
    for (const QString &n : gone + kept) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The return value counts the files removed, here three.
    EXPECT_EQ(removeTemporariesOfEndedProcesses(dir.path()), int(gone.size()));
    for (const QString &n : gone)
        EXPECT_FALSE(QFile::exists(dir.filePath(n))) << n.toStdString();
    for (const QString &n : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(n))) << n.toStdString();
}

// A copy told of its bytes: told in steps of MiBs and once at the end, and stopped at any report
// it leaves the target as it was and no temporary copy beside it.
TEST(FileCopy, AStoppedCopyLeavesTheTargetAsItWasAndNothingBeside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString from = dir.filePath(u"omra2026.dbf"_s);
    QByteArray data(9 * 1024 * 1024 + 123, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + i / 4096);
    ASSERT_TRUE(writeFileAtomically(from, data).isEmpty());
    struct Case { const char *name; int stopAt; bool oldTarget; } cases[] = {
        {"no stop", -1, false},
        {"no stop over an old file", -1, true},
        {"stopped at the first report", 0, false},
        {"stopped at the first report over an old file", 0, true},
        {"stopped at the last report", 1000, true},
    };
    for (const Case &c : cases) {
        const QString to = dir.filePath(u"copy/omra2026.dbf"_s);
        QDir(dir.filePath(u"copy"_s)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.filePath(u"copy"_s)));
        if (c.oldTarget)
            ASSERT_TRUE(writeFileAtomically(to, "old").isEmpty());
        QList<std::pair<qint64, qint64>> reports;
        bool stopped = false;
        const QString err = copyFileAtomically(from, to, [&](qint64 copied, qint64 whole) {
            reports.append({copied, whole});
            return !(c.stopAt >= 0 && (reports.size() - 1 == c.stopAt || copied == whole));
        }, &stopped);
        EXPECT_TRUE(err.isEmpty()) << c.name << ": " << err.toStdString();
        EXPECT_EQ(stopped, c.stopAt >= 0) << c.name;
        ASSERT_FALSE(reports.isEmpty()) << c.name;
        for (qsizetype i = 1; i < reports.size(); ++i)
            EXPECT_GE(reports[i].first - reports[i - 1].first, i + 1 < reports.size() ? 4 * 1024 * 1024 : 1) << c.name;
        EXPECT_EQ(reports.back().second, data.size()) << c.name;
        if (!stopped)
            EXPECT_EQ(reports.back().first, data.size()) << c.name;
        QFile f(to);
        const QByteArray now = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        EXPECT_EQ(now, stopped ? (c.oldTarget ? QByteArray("old") : QByteArray()) : data) << c.name;
        EXPECT_EQ(QFile::exists(to), !stopped || c.oldTarget) << c.name;
        EXPECT_EQ(QDir(dir.filePath(u"copy"_s)).entryList(QDir::Files | QDir::Hidden).size(), QFile::exists(to) ? 1 : 0) << c.name;
    }
}
