// What a failed write of a table tells the user: the table's own name, never the temporary file
// the engine writes first (".omra2026.dbf.new13662"), and the reason in Slovak, never the
// system's English ("No space left on device").
#include "platform/dbf/table.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::dbf;
using namespace Qt::Literals::StringLiterals;

namespace {

// Returns an empty text when nothing was thrown, so callers can tell success from failure.
// Exceptions of other types pass through and fail the test.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

QList<FieldDef> fields() { return {FieldDef::text(u"popis"_s, 200), FieldDef::memo(u"pozn"_s)}; }

} // namespace

TEST(TableMessages, AFailedRewriteNamesTheTableAndGivesTheReasonInSlovak)
{
    QTemporaryDir dir;
    Table::create(dir.filePath(u"nast2026.dbf"_s), fields());
    // The folder "chyba" is never made, so both writes fail. The expected messages name the .fpt
    // because the memo file is where the failure shows first.
    const QString target = dir.filePath(u"chyba/nast2026.dbf"_s);
    EXPECT_EQ(errorOf([&] { Table::copyFile(dir.filePath(u"nast2026.dbf"_s), target); }),
              u"Súbor "_s + dir.filePath(u"chyba/nast2026.fpt"_s) + u" sa nedá zapísať: súbor alebo priečinok neexistuje"_s);
    EXPECT_EQ(errorOf([&] { Table::create(target, fields()); }),
              u"Súbor "_s + dir.filePath(u"chyba/nast2026.fpt"_s) + u" sa nedá zapísať: súbor alebo priečinok neexistuje"_s);
}

TEST(TableMessages, AFullDiskNamesTheTable)
{
    QTemporaryDir dir;
    const QString disk = dir.filePath(u"disk"_s);
    ASSERT_TRUE(QDir().mkpath(disk));
    // Mounting usually needs root rights; without them the test is skipped, not failed.
    if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=8k"_s, u"tmpfs"_s, disk}) != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    QStringList messages;
    const QString path = disk + u"/omra2026.dbf"_s;
    messages << errorOf([&] {
        Table::create(path, fields());
        auto t = Table::open(path);
        // 200 records of some 500 characters each come to about 100 KB, far more than the 8 KB
        // disk holds.
        for (int i = 0; i < 200; ++i) {
            const int r = t->appendBlank();
            t->setText(r, u"popis"_s, QString(200, u'x'));
            t->setText(r, u"pozn"_s, QString(300, u'y'));
            t->commit(r);
        }
    });
    // Unmounting comes before the assertions, since a failed one would return and leave the disk
    // mounted. The table is closed by then, being local to the lambda.
    QProcess::execute(u"umount"_s, {disk});
    ASSERT_FALSE(messages[0].isEmpty()) << "the disk never filled";
    for (const QString &m : messages) {
        EXPECT_TRUE(m.contains(u"na disku nie je dosť voľného miesta"_s)) << m.toStdString();
        // The name stops at the dot because either the .dbf or the .fpt may hit the limit first.
        EXPECT_TRUE(m.contains(disk + u"/omra2026."_s)) << m.toStdString();
        // A "/." would give away a hidden temporary file.
        EXPECT_FALSE(m.contains(u"/."_s)) << m.toStdString();
    }
}
