// A change whose commit fails at a write of the table file: the history settles it against
// what the next opening of the table will hold.
#include "store/change_history.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using omra::dbf::Table;

namespace {

// The write of the file `g_failing` that fails (from 1; 0: none), and the writes of it so far.
std::atomic<int> g_failAt{0};
std::atomic<int> g_writes{0};
std::string g_failing;

bool failsNow(int fd)
{
    if (g_failAt.load() == 0)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0 || std::string(target, size_t(n)) != g_failing)
        return false;
    return ++g_writes == g_failAt.load();
}

} // namespace

// The test binary's own definitions come before the C library's: every write of the program
// goes through them.
extern "C" ssize_t pwrite(int fd, const void *buf, size_t n, off_t offset)
{
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void *, size_t, off_t)>(::dlsym(RTLD_NEXT, "pwrite"));
    if (failsNow(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buf, n, offset);
}

extern "C" ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t offset)
{
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void *, size_t, off64_t)>(::dlsym(RTLD_NEXT, "pwrite64"));
    if (failsNow(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buf, n, offset);
}

// A line changed in place and one added, committed together; the commit fails at each of its
// writes of the journal in turn. The entries are then done when the table, opened again, has
// the change, and void when it has none of it; never a part of it. A table whose update failed
// after its journal was written takes no other update until it is opened again.
TEST(ChangeHistory, ACommitFailingAtAnyWriteIsSettledAsTheTableWillStay)
{
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(u"DBF"_s);
        const QString path = dir.path() + u"/DBF/omra2026.dbf"_s;
        Table::create(path, {dbf::FieldDef::number(u"por_c"_s, 6), dbf::FieldDef::text(u"popis"_s, 20)});
        auto j = Table::open(path);
        for (int i = 0; i < 2; ++i) {
            const int r = j->appendBlank();
            j->setInteger(r, u"por_c"_s, i + 1);
            j->setText(r, u"popis"_s, u"riadok %1"_s.arg(i + 1));
            j->commit(r);
        }
        const QString before = store::tableIdentity(*j);
        j->setText(0, u"popis"_s, u"opravený"_s);
        const int added = j->appendBlank();
        j->setInteger(added, u"por_c"_s, 3);
        j->setText(added, u"popis"_s, u"nový"_s);
        const QString after = store::tableIdentity(*j);
        const QList<store::ChangeEntry> changes = store::pendingChanges(*j, u"oprava"_s, u"nový riadok"_s);
        ASSERT_EQ(changes.size(), 2);

        store::ChangeHistory h(store::ProgramFolder(dir.path()), 2026, QByteArray(32, '\x33'));
        g_failing = QFileInfo(path).canonicalFilePath().toStdString();
        g_writes = 0;
        g_failAt = failAt;
        bool failed = false;
        try {
            h.record(changes, {u"(-)"_s, QDate(2026, 5, 4), u"09:00:00"_s}, after, [&] { j->commitAll(); });
        } catch (const dbf::Error &) {
            failed = true;
        }
        g_failAt = 0;
        if (!failed) {
            EXPECT_GT(failAt, 3) << "the commit did not fail at its writes";
            break;
        }
        if (QFileInfo(Table::journalPathFor(path)).size() > 0)
            EXPECT_THROW(j->setText(1, u"popis"_s, u"iný"_s), dbf::Error);
        j.reset();
        const QString stayed = store::tableIdentity(*Table::open(path));
        const QList<store::StoredChange> entries = h.entries();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0].state, entries[1].state);
        if (entries[0].state == u'A')
            EXPECT_EQ(stayed.toStdString(), after.toStdString());
        else
            EXPECT_EQ(stayed.toStdString(), before.toStdString()) << "the table kept a part of the change its history calls void";
        EXPECT_EQ(h.verify(), QStringList());
    }
}
