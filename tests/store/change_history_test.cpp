#include "store/change_history.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using omra::dbf::Table;

namespace {

const QByteArray kKey = QByteArray(32, '\x5a');

store::ChangeEntry entry(int record, const QString &after)
{
    return {u"oprava"_s, u"omra2026"_s, record, record, u"popis: starý"_s, after};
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
