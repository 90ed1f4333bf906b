/*
 * Exercises DBF tables and an index over them on files in a temporary folder that vanishes with
 * each test. A table is created on disk, opened, given blank records whose fields are then set by
 * record number, and committed; reopening the file shows what was really stored. Record numbers
 * start at 0 and change when the table is packed or reordered. A file can be open only once, so a
 * table must be released before the same path is opened again.
 */
#include "platform/dbf/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::dbf;
using namespace Qt::Literals::StringLiterals;

namespace {

// The widths set the limits tested below: four digits for por_c, three characters for ucet, and
// twelve places including point and decimals for pokl_p.
QList<FieldDef> journalLike()
{
    return {FieldDef::number(u"por_c"_s, 4), FieldDef::text(u"ucet"_s, 3), FieldDef::date(u"datum"_s),
            FieldDef::text(u"popis"_s, 40), FieldDef::number(u"pokl_p"_s, 12, 2), FieldDef::logical(u"zdan"_s),
            FieldDef::memo(u"pozn"_s)};
}

} // namespace

TEST(Table, CreateAppendCommitReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"omra2026.dbf"_s);
    Table::create(path, journalLike());
    {
        // The inner block closes this table before the second open of the same path, which would
        // otherwise throw.
        auto t = Table::open(path);
        const int r = t->appendBlank();
        t->setInteger(r, u"por_c"_s, 1);
        t->setText(r, u"ucet"_s, u"P1"_s);
        t->setDate(r, u"datum"_s, QDate(2026, 1, 6));
        // 39 characters for a field of 40: the text would not fit if accented letters took two
        // bytes each.
        t->setText(r, u"popis"_s, u"Zbierka na Trojkráľovú nedeľu ľščťžýáíé"_s);
        t->setMoney(r, u"pokl_p"_s, Money::fromCents(-123456));
        t->setLogical(r, u"zdan"_s, true);
        t->setText(r, u"pozn"_s, u"Dlhší text poznámky\ns dvoma riadkami"_s);
        t->commit(r);
        const int r2 = t->appendBlank();
        t->setText(r2, u"ucet"_s, u"B"_s);
        // Reverting a record that was never committed takes the record itself away, so the count
        // stays 1.
        t->revert(r2);
        EXPECT_EQ(t->recordCount(), 1);
    }
    auto t = Table::open(path);
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_TRUE(t->problems().isEmpty()) << t->problems().join(u'\n').toStdString();
    EXPECT_EQ(t->integer(0, u"por_c"_s), 1);
    // Field names are found regardless of case.
    EXPECT_EQ(t->text(0, u"UCET"_s), u"P1"_s);
    EXPECT_EQ(t->date(0, u"datum"_s), QDate(2026, 1, 6));
    EXPECT_EQ(t->text(0, u"popis"_s), u"Zbierka na Trojkráľovú nedeľu ľščťžýáíé"_s);
    EXPECT_EQ(t->money(0, u"pokl_p"_s).cents(), -123456);
    EXPECT_TRUE(t->logical(0, u"zdan"_s));
    EXPECT_EQ(t->text(0, u"pozn"_s), u"Dlhší text poznámky\ns dvoma riadkami"_s);
}

TEST(Table, ValuesThatDoNotFitAreErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.dbf"_s);
    Table::create(path, journalLike());
    auto t = Table::open(path);
    const int r = t->appendBlank();
    EXPECT_THROW(t->setInteger(r, u"por_c"_s, 12345), Error);
    EXPECT_THROW(t->setText(r, u"ucet"_s, u"P100"_s), Error);
    // 100000000000 cents is 1000000000.00, thirteen characters for a field of twelve. The largest
    // value that fits, 999999999.99, is set below on the same record after the refusals.
    EXPECT_THROW(t->setMoney(r, u"pokl_p"_s, Money::fromCents(100000000000LL)), Error);
    EXPECT_THROW(t->setText(r, u"nic"_s, u"x"_s), Error);
    t->setMoney(r, u"pokl_p"_s, Money::fromCents(99999999999LL));
    EXPECT_EQ(t->money(r, u"pokl_p"_s).cents(), 99999999999LL);
}

TEST(Table, PackReorderAlterKeepValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.dbf"_s);
    Table::create(path, journalLike());
    auto t = Table::open(path);
    for (int i = 0; i < 5; ++i) {
        const int r = t->appendBlank();
        // Numbers run against the record order: records 0 to 4 get 5 down to 1, while the memo and
        // the account carry the record's first position, which makes every later move traceable.
        t->setInteger(r, u"por_c"_s, 5 - i);
        t->setText(r, u"pozn"_s, u"memo %1"_s.arg(i));
        t->setText(r, u"ucet"_s, u"P%1"_s.arg(i));
    }
    t->commitAll();
    t->markDeleted(1);
    // Drops record 1 and moves those behind it up by one, so memo 2 is now at 1. The numbers left
    // are 5, 3, 2, 1.
    t->pack();
    ASSERT_EQ(t->recordCount(), 4);
    EXPECT_EQ(t->text(1, u"pozn"_s), u"memo 2"_s);
    auto order = t->sortedRecords([&](int a, int b) { return t->integer(a, u"por_c"_s) < t->integer(b, u"por_c"_s); });
    // Sorting only yields a list of record numbers; the records move here. Number 1 belonged to
    // memo 4, which becomes record 0.
    t->reorder(order);
    EXPECT_EQ(t->integer(0, u"por_c"_s), 1);
    EXPECT_EQ(t->text(0, u"pozn"_s), u"memo 4"_s);
    // Changes the structure under existing data: ucet grows from 3 to 30, the number 1 turns into
    // the text "1" without padding, and popis goes on as text. Memos must survive this as well.
    t->alter({FieldChange::retype(u"ucet"_s, FieldDef::text(u"ucet"_s, 30)), FieldChange::add(FieldDef::text(u"stlp_"_s, 4)),
              FieldChange::retype(u"por_c"_s, FieldDef::text(u"por_c"_s, 6)), FieldChange::rename(u"popis"_s, u"text"_s)});
    EXPECT_EQ(t->field(t->fieldIndex(u"ucet"_s)).length, 30);
    EXPECT_EQ(t->text(0, u"ucet"_s), u"P4"_s);
    EXPECT_EQ(t->text(0, u"por_c"_s), u"1"_s);
    EXPECT_TRUE(t->hasField(u"text"_s));
    EXPECT_EQ(t->text(0, u"pozn"_s), u"memo 4"_s);
    // Releases the file; opening it again while this table lives is refused.
    t.reset();
    auto again = Table::open(path);
    EXPECT_TRUE(again->problems().isEmpty());
    EXPECT_EQ(again->text(3, u"pozn"_s), u"memo 0"_s);
}

TEST(Table, SecondOpenIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.dbf"_s);
    Table::create(path, journalLike());
    auto t = Table::open(path);
    EXPECT_THROW(Table::open(path), Error);
}

TEST(Index, SeekFindsEqualOrNextGreater)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"n.dbf"_s);
    Table::create(path, {FieldDef::text(u"kod"_s, 4)});
    auto t = Table::open(path);
    // Records 0 to 3 hold 1400, blank, 3700, 1300, so key order is records 1, 3, 0, 2. Positions
    // in the index, as used by seek, recordAt and keyAt, are not record numbers; find returns a
    // record number.
    for (const QString &k : {u"1400"_s, u"    "_s, u"3700"_s, u"1300"_s}) {
        const int r = t->appendBlank();
        t->setText(r, u"kod"_s, k);
    }
    t->commitAll();
    const Index idx = Index::onField(*t, u"kod"_s);
    EXPECT_EQ(idx.recordAt(0), 1);          // the blank key comes first
    EXPECT_EQ(idx.find(u""_s), 1);
    EXPECT_EQ(idx.find(u"1400"_s), 0);
    // Starts as true so that seek has to set it to false itself.
    bool found = true;
    EXPECT_EQ(idx.keyAt(idx.seek(u"1500"_s, &found)), u"3700"_s);
    EXPECT_FALSE(found);
    // Greater than every key: the result is one past the last position and must not be passed to
    // keyAt.
    EXPECT_EQ(idx.seek(u"9"_s), idx.size());
}
