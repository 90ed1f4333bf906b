// A child process writes a table and is killed (SIGKILL) at random moments, many times over:
// while it commits records, while it packs, reorders and alters, and while it copies a table
// with its memo file over another. After each kill the table must open sound, hold every
// record the child had reported as committed, and be either the old or the new table.
#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace omra;
using namespace omra::dbf;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Report { int32_t kind; int32_t value; };
enum : int32_t { Appended = 1, Updated = 2, Rewritten = 3, Copied = 4 };

// Runs `work` in a child that reports through `send`, kills it after `delayMs`, and returns
// what it reported before it died.
std::vector<Report> runAndKill(const std::function<void(const std::function<void(Report)> &send)> &work, int delayMs)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        try {
            work([&](Report r) {
                if (::write(fds[1], &r, sizeof r) != sizeof r)
                    ::_exit(3);
            });
        } catch (const Error &e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    ::usleep(useconds_t(delayMs) * 1000);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << WEXITSTATUS(status);
    std::vector<Report> out;
    Report r{};
    while (::read(fds[0], &r, sizeof r) == sizeof r)
        out.push_back(r);
    ::close(fds[0]);
    return out;
}

QString memoFor(int n) { return u"poznámka č. %1 ľščťž "_s.arg(n) + QString(std::abs(n) % 200, u'x'); }

QList<FieldDef> fields()
{
    return {FieldDef::number(u"n"_s, 8), FieldDef::text(u"popis"_s, 30), FieldDef::number(u"suma"_s, 12, 2), FieldDef::memo(u"pozn"_s)};
}

void fill(Table &t, int r, int n)
{
    t.setInteger(r, u"n"_s, n);
    t.setText(r, u"popis"_s, u"záznam %1"_s.arg(n));
    t.setMoney(r, u"suma"_s, Money::fromCents(n * 101));
    t.setText(r, u"pozn"_s, memoFor(n));
}

// Every live record whole: its fields agree with its number. Returns the numbers.
std::multiset<int> liveNumbers(const Table &t)
{
    std::multiset<int> out;
    for (int r = 0; r < t.recordCount(); ++r) {
        if (t.isDeleted(r))
            continue;
        const int n = int(t.integer(r, u"n"_s));
        if (n >= 0) {
            EXPECT_EQ(t.text(r, u"popis"_s), u"záznam %1"_s.arg(n));
            EXPECT_EQ(t.money(r, u"suma"_s).cents(), n * 101);
            EXPECT_EQ(t.text(r, u"pozn"_s), memoFor(n));
        }
        out.insert(n);
    }
    return out;
}

std::mt19937 &rng()
{
    static std::mt19937 g(20260322);
    return g;
}
int randomDelay(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng()); }

} // namespace

// Appends with commits and in-place updates of a counter record, killed again and again.
TEST(Crash, CommittedRecordsSurviveAKill)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"omra2026.dbf"_s);
    Table::create(path, fields());
    {
        auto t = Table::open(path);
        const int r = t->appendBlank();
        fill(*t, r, -1);
        t->setInteger(r, u"n"_s, -1);
        t->commit(r);
    }
    std::set<int> committed;
    int next = 0, counter = -101, torn = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const int start = next;
        const auto reports = runAndKill([&](const auto &send) {
            auto t = Table::open(path);
            for (int n = start;; ++n) {
                const int r = t->appendBlank();
                fill(*t, r, n);
                t->commit(r);
                send({Appended, n});
                t->setMoney(0, u"suma"_s, Money::fromCents(n));
                t->commit(0);
                send({Updated, n});
            }
        }, randomDelay(1, 40));
        int lastUpdate = counter, lastAppend = counter;
        for (const Report &r : reports) {
            if (r.kind == Appended)
                committed.insert(lastAppend = r.value);
            else
                lastUpdate = r.value;
        }
        // Killed while an update of record 0 in place was under way: tear the record as a power
        // cut in the middle of its write could; the journal must bring it back whole.
        if (QFileInfo(Table::journalPathFor(path)).size() > 0) {
            ++torn;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const QByteArray head = f.read(12);
            f.seek((uint8_t(head[8]) | uint8_t(head[9]) << 8) + 1);
            f.write(QByteArray(20, '#'));
            f.close();
            // A read-only look completes the update in what it reads and leaves the file alone.
            auto look = Table::open(path, Table::Mode::ReadOnly);
            ASSERT_EQ(look->text(0, u"popis"_s), u"záznam -1"_s);
            ASSERT_GT(QFileInfo(Table::journalPathFor(path)).size(), 0);
        }
        auto t = Table::open(path);
        ASSERT_TRUE(t->problems().isEmpty()) << t->problems().join(u"; "_s).toStdString();
        ASSERT_EQ(t->text(0, u"popis"_s), u"záznam -1"_s);
        ASSERT_EQ(t->integer(0, u"n"_s), -1);
        const std::multiset<int> live = liveNumbers(*t);
        for (int n : committed)
            ASSERT_EQ(live.count(n), 1u) << "committed record " << n << " is missing";
        // At most the one record whose commit was under way when the child died came in unreported.
        ASSERT_LE(live.size(), committed.size() + 2);
        const int64_t c = t->money(0, u"suma"_s).cents();
        // The counter holds the last reported update, or the update that followed the last
        // reported append when the child died before reporting it.
        ASSERT_TRUE(c == lastUpdate || c == lastAppend) << c << " vs " << lastUpdate << " / " << lastAppend;
        counter = int(c);
        for (int n : live)
            if (n >= 0)
                committed.insert(n);
        next = *live.rbegin() + 1;
    }
    EXPECT_GT(committed.size(), 40u);
    std::printf("%d of the kills came during an update in place\n", torn);
}

// Pack, reorder and alter rewrite the whole table; a kill in the middle leaves the old table
// or the new one, with all its records and memo texts.
TEST(Crash, RewritesLeaveTheOldOrTheNewTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"nast2026.dbf"_s);
    Table::create(path, fields());
    std::multiset<int> expected;
    {
        auto t = Table::open(path);
        for (int n = 0; n < 300; ++n) {
            const int r = t->appendBlank();
            fill(*t, r, n);
            expected.insert(n);
        }
        t->commitAll();
    }
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const auto reports = runAndKill([&](const auto &send) {
            auto t = Table::open(path);
            for (int step = 0;; ++step) {
                switch (step % 4) {
                case 0: {   // a record appended, deleted, and packed away
                    const int r = t->appendBlank();
                    fill(*t, r, 100000 + step);
                    t->commit(r);
                    t->markDeleted(r);
                    t->pack();
                    break;
                }
                case 1: {
                    std::vector<int> order;
                    for (int r = t->recordCount() - 1; r >= 0; --r)
                        order.push_back(r);
                    t->reorder(order);
                    break;
                }
                case 2:
                    if (t->hasField(u"extra"_s))
                        t->alter({FieldChange::drop(u"extra"_s), FieldChange::retype(u"popis"_s, FieldDef::text(u"popis"_s, 30))});
                    else
                        t->alter({FieldChange::add(FieldDef::text(u"extra"_s, 20)), FieldChange::retype(u"popis"_s, FieldDef::text(u"popis"_s, 40))});
                    break;
                default:
                    t->markDeleted(0, false);
                    break;
                }
                send({Rewritten, step});
            }
        }, randomDelay(5, 80));
        auto t = Table::open(path);
        ASSERT_TRUE(t->problems().isEmpty()) << t->problems().join(u"; "_s).toStdString();
        const int popisWidth = t->field(t->fieldIndex(u"popis"_s)).length;
        ASSERT_EQ(popisWidth, t->hasField(u"extra"_s) ? 40 : 30);
        std::multiset<int> live = liveNumbers(*t);
        // A record appended and marked but not yet packed away may be live for a moment.
        for (auto it = live.begin(); it != live.end();)
            it = *it >= 100000 ? live.erase(it) : std::next(it);
        ASSERT_EQ(live, expected) << reports.size() << " rewrites reported";
    }
    // The temporary files of the killed children are cleared away by the next open.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), "nast2026.dbf nast2026.fpt");
}

// A table copied with its memo file over another one: either copy is whole afterwards.
TEST(Crash, CopyOverATableWithMemoIsWhole)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a.dbf"_s), b = dir.filePath(u"b.dbf"_s), dest = dir.filePath(u"kopia.dbf"_s);
    for (const auto &[p, from] : {std::pair{a, 0}, std::pair{b, 1000}}) {
        Table::create(p, fields());
        auto t = Table::open(p);
        for (int n = from; n < from + 150 + from / 10; ++n) {
            const int r = t->appendBlank();
            fill(*t, r, n);
        }
        t->commitAll();
    }
    Table::copyFile(a, dest);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        runAndKill([&](const auto &send) {
            for (int i = 0;; ++i) {
                if (i % 2)
                    Table::copyFile(i % 4 == 1 ? a : b, dest);
                else
                    Table::createFrom(i % 4 == 0 ? b : a, dest, true);
                send({Copied, i});
            }
        }, randomDelay(1, 30));
        auto t = Table::open(dest);
        ASSERT_TRUE(t->problems().isEmpty()) << t->problems().join(u"; "_s).toStdString();
        const std::multiset<int> live = liveNumbers(*t);
        ASSERT_FALSE(live.empty());
        ASSERT_TRUE(live.size() == 150 || live.size() == 250) << live.size();
        ASSERT_EQ(*live.begin(), live.size() == 150 ? 0 : 1000);
    }
    EXPECT_EQ(QDir(dir.path()).entryList({u"*kopia*"_s}, QDir::Files | QDir::Hidden).join(u' ').toStdString(), "kopia.dbf kopia.fpt");
}

// The temporary files of a process that died go when their table is opened for exclusive use,
// whether the folder is looked at for every table or once for a whole sweep of openings. Those
// of a process that still runs, and those of a table not opened, stay.
TEST(Crash, LeftoversOfAnEndedProcessGoWhenTheirTableIsOpened)
{
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    for (const bool sweep : {false, true}) {
        SCOPED_TRACE(sweep);
        QTemporaryDir dir;
        for (const QString &name : {u"a.dbf"_s, u"B.DBF"_s, u"c.dbf"_s})
            Table::create(dir.filePath(name), fields());
        const QString dead = QString::number(ended), live = QString::number(::getppid());
        const QStringList gone{u".a.dbf.new"_s + dead, u".a.fpt.tmp"_s + dead, u".new"_s + dead + u"_b.dbf"_s};
        const QStringList kept{u".a.dbf.new"_s + live, u".c.dbf.new"_s + dead, u".new"_s + dead + u"_c.dbf"_s};
        for (const QString &name : gone + kept) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        {
            std::optional<LeftoverSweep> s;
            if (sweep)
                s.emplace();
            Table::open(dir.filePath(u"a.dbf"_s));
            Table::open(dir.filePath(u"b.dbf"_s));
            Table::open(dir.filePath(u"a.dbf"_s));
            Table::open(dir.filePath(u"c.dbf"_s), Table::Mode::ReadOnly);
        }
        for (const QString &name : gone)
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
        for (const QString &name : kept)
            EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    }
}
