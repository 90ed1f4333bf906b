#include "store/change_history.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using omra::dbf::Table;

namespace {

const QByteArray kKey = QByteArray(32, '\x5a');

store::ChangeEntry entry(int record, const QString &after)
{
    return {u"oprava"_s, u"omra2026"_s, record, record, u"popis: starý"_s, after, {}};
}

// Three changes of one line each, each committed.
store::ChangeHistory historyOfThree(const QTemporaryDir &dir)
{
    QDir(dir.path()).mkpath(u"DBF"_s);
    store::ChangeHistory h(store::ProgramFolder(dir.path()), 2026, kKey);
    for (int i = 1; i <= 3; ++i)
        h.record({entry(i, u"popis: nový %1"_s.arg(i))}, {u"Anna"_s, QDate(2026, 3, i), u"10:00:00"_s}, u"x"_s, [] {});
    return h;
}

} // namespace

// An entry changed or removed outside the program breaks the chain at that entry, and the
// problem names the table and the entry's number; a whole history has none.
TEST(ChangeHistory, TheChainNamesAChangedOrRemovedEntry)
{
    {
        QTemporaryDir dir;
        const store::ChangeHistory h = historyOfThree(dir);
        EXPECT_EQ(h.verify(), QStringList());
        ASSERT_EQ(h.entries().size(), 3);
        EXPECT_EQ(h.entries()[1].state, u'A');
        EXPECT_EQ(h.entries()[1].entry.after, u"popis: nový 2"_s);
        EXPECT_EQ(h.entries(QDate(2026, 3, 2), QDate(2026, 3, 3)).size(), 2);
        EXPECT_EQ(h.entries({}, {}, 3).size(), 1);
    }
    struct Case
    {
        const char *what;
        std::function<void(Table &)> edit;
        QString expected;
    };
    const Case cases[] = {
        {"after text changed", [](Table &t) { t.setText(1, u"po"_s, u"popis: iný"_s); },
         u"hist2026.dbf: záznam histórie č. 2 bol zmenený"_s},
        {"who changed", [](Table &t) { t.setText(2, u"kto"_s, u"Peter"_s); },
         u"hist2026.dbf: záznam histórie č. 3 bol zmenený"_s},
        {"entry removed", [](Table &t) { t.markDeleted(1); t.pack(); },
         u"hist2026.dbf: chýba záznam histórie č. 2"_s},
        {"first entry removed", [](Table &t) { t.markDeleted(0); t.pack(); },
         u"hist2026.dbf: chýba záznam histórie č. 1"_s},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const store::ChangeHistory h = historyOfThree(dir);
        {
            auto t = Table::open(h.path());
            c.edit(*t);
            t->commitAll();
        }
        const QStringList problems = h.verify();
        ASSERT_FALSE(problems.isEmpty()) << c.what;
        EXPECT_TRUE(problems.first().startsWith(c.expected)) << c.what << ": " << problems.join(u'\n').toStdString();
    }
}

// Entries cut off the end leave a whole chain: the anchor beside the installation key names
// them, and so does a removed or edited anchor, a removed table and a history put in its place.
// An anchor left behind by the last change (a power cut between the history and its anchor) is
// no fault.
TEST(ChangeHistory, TheAnchorNamesWhatWasCutOffTheEnd)
{
    auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto writeAll = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    struct Case
    {
        const char *what;
        std::function<void(const QString &history, const QString &anchor)> edit;
        QString expected;   // empty: no problem
    };
    const Case cases[] = {
        {"last entry cut off",
         [](const QString &h, const QString &) {
             auto t = Table::open(h);
             t->markDeleted(2);
             t->pack();
         },
         u"hist2026.dbf: chýbajú záznamy histórie od č. 3"_s},
        {"anchor removed", [](const QString &, const QString &a) { QFile::remove(a); }, u"hist2026.dbf: chýba kotva histórie"_s},
        {"anchor moved back",
         [&](const QString &, const QString &a) {
             QByteArray b = readAll(a);
             b.replace(" 2026 3 ", " 2026 2 ");
             writeAll(a, b);
         },
         u"hist2026.dbf: kotva histórie"_s},
        {"table removed", [](const QString &h, const QString &) { QFile::remove(h); },
         u"hist2026.dbf: chýba tabuľka histórie, hoci jej kotva"_s},
        {"another history in its place",
         [](const QString &h, const QString &) {
             QTemporaryDir other;
             QDir(other.path()).mkpath(u"DBF"_s);
             store::ChangeHistory o(store::ProgramFolder(other.path()), 2026, kKey);
             for (int i = 1; i <= 3; ++i)
                 o.record({entry(i, u"popis: iný"_s)}, {u"Eva"_s, QDate(2026, 4, i), u"11:00:00"_s}, u"x"_s, [] {});
             Table::copyFile(o.path(), h);
         },
         u"hist2026.dbf: záznam histórie č. 3 sa nezhoduje s kotvou"_s},
        {"anchor behind by the last change (power cut)", nullptr, QString()},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        store::ChangeHistory h = historyOfThree(dir);
        const QString anchor = store::ChangeHistory::anchorPathFor(store::ProgramFolder(dir.path()), 2026);
        ASSERT_TRUE(QFileInfo::exists(anchor));
        if (c.edit) {
            c.edit(h.path(), anchor);
        } else {
            const QByteArray before = readAll(anchor);
            h.record({entry(4, u"popis: štvrtý"_s)}, {u"Anna"_s, QDate(2026, 3, 4), u"10:00:00"_s}, u"x"_s, [] {});
            writeAll(anchor, before);
        }
        const QStringList problems = h.verify();
        if (c.expected.isEmpty()) {
            EXPECT_EQ(problems, QStringList()) << c.what;
            continue;
        }
        ASSERT_EQ(problems.size(), 1) << c.what << ": " << problems.join(u'\n').toStdString();
        EXPECT_TRUE(problems.first().startsWith(c.expected)) << c.what << ": " << problems.first().toStdString();
        // The next change does not make the evidence go away.
        if (QFileInfo::exists(h.path())) {
            h.record({entry(5, u"popis: piaty"_s)}, {u"Anna"_s, QDate(2026, 3, 5), u"10:00:00"_s}, u"x"_s, [] {});
            EXPECT_FALSE(h.verify().isEmpty()) << c.what << " after the next change";
        }
    }
}

// A change that fails leaves its entries void; one that succeeds leaves them done.
TEST(ChangeHistory, AFailedChangeLeavesItsEntriesVoid)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"DBF"_s);
    const QString journal = dir.path() + u"/DBF/omra2026.dbf"_s;
    Table::create(journal, {dbf::FieldDef::text(u"popis"_s, 10)});
    auto j = Table::open(journal);
    j->setText(j->appendBlank(), u"popis"_s, u"a"_s);
    j->commitAll();
    store::ChangeHistory h(store::ProgramFolder(dir.path()), 2026, kKey);
    j->setText(0, u"popis"_s, u"b"_s);
    const QList<store::ChangeEntry> changes = store::pendingChanges(*j, u"oprava"_s, u"nový riadok"_s, {});
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].before, u"popis: a"_s);
    EXPECT_EQ(changes[0].after, u"popis: b"_s);
    EXPECT_THROW(h.record(changes, {u"(-)"_s, QDate(2026, 1, 2), u"08:00:00"_s}, store::tableIdentity(*j),
                          [] { throw dbf::Error(u"disk je plný"_s); }),
                 dbf::Error);
    h.record(changes, {u"(-)"_s, QDate(2026, 1, 2), u"08:01:00"_s}, store::tableIdentity(*j), [&] { j->commitAll(); });
    const QList<store::StoredChange> all = h.entries();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].state, u'X');
    EXPECT_EQ(all[1].state, u'A');
    EXPECT_EQ(h.verify(), QStringList());
}
