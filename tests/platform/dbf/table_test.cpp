#include "platform/dbf/dump.h"
#include "platform/dbf/table.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace omra;
using namespace omra::dbf;
using namespace Qt::Literals::StringLiterals;

namespace {

// Seven fields whose widths are relied on elsewhere: the damage test works out its header and
// record lengths from them, and other tests use the 4, 3 and 12 places as limits. Change both
// together.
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
        auto t = Table::open(path);
        const int r = t->appendBlank();
        t->setInteger(r, u"por_c"_s, 1);
        t->setText(r, u"ucet"_s, u"P1"_s);
        t->setDate(r, u"datum"_s, QDate(2026, 1, 6));
        t->setText(r, u"popis"_s, u"Zbierka na Trojkráľovú nedeľu ľščťžýáíé"_s);
        t->setMoney(r, u"pokl_p"_s, Money::fromCents(-123456));
        t->setLogical(r, u"zdan"_s, true);
        t->setText(r, u"pozn"_s, u"Dlhší text poznámky\ns dvoma riadkami"_s);
        t->commit(r);
        // A new record that is reverted before any commit vanishes, so the count falls back to 1
        // and the reopened file has no trace of it.
        const int r2 = t->appendBlank();
        t->setText(r2, u"ucet"_s, u"B"_s);
        t->revert(r2);
        EXPECT_EQ(t->recordCount(), 1);
    }
    auto t = Table::open(path);
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_TRUE(t->problems().isEmpty()) << t->problems().join(u'\n').toStdString();
    EXPECT_EQ(t->integer(0, u"por_c"_s), 1);
    // Field names are found regardless of case: the field was created as "ucet".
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
    // Five digits do not fit four places. The setter must refuse at once and not leave it to the
    // commit.
    EXPECT_THROW(t->setInteger(r, u"por_c"_s, 12345), Error);
    EXPECT_THROW(t->setText(r, u"ucet"_s, u"P100"_s), Error);
    // 1000000000.00 needs 13 characters and the field has 12.
    EXPECT_THROW(t->setMoney(r, u"pokl_p"_s, Money::fromCents(100000000000LL)), Error);
    EXPECT_THROW(t->setText(r, u"nic"_s, u"x"_s), Error);
    // The largest amount that fits: 999999999.99 takes exactly 12 characters, and it must read
    // back unchanged.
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
        // The numbers run down from 5 to 1 while the memo texts run up from 0 to 4, so a memo that
        // lost its record in a rewrite would show.
        t->setInteger(r, u"por_c"_s, 5 - i);
        t->setText(r, u"pozn"_s, u"memo %1"_s.arg(i));
        t->setText(r, u"ucet"_s, u"P%1"_s.arg(i));
    }
    t->commitAll();
    t->markDeleted(1);
    // Record 1 leaves and the later ones move up, so "memo 2" is now at record 1. Record numbers
    // kept from before a pack are no longer valid.
    t->pack();
    ASSERT_EQ(t->recordCount(), 4);
    EXPECT_EQ(t->text(1, u"pozn"_s), u"memo 2"_s);
    // Gives record numbers in the wanted order, which is what reorder takes. The remaining numbers
    // 5, 3, 2, 1 become 1, 2, 3, 5, so the record with "memo 4" comes first.
    auto order = t->sortedRecords([&](int a, int b) { return t->integer(a, u"por_c"_s) < t->integer(b, u"por_c"_s); });
    t->reorder(order);
    EXPECT_EQ(t->integer(0, u"por_c"_s), 1);
    EXPECT_EQ(t->text(0, u"pozn"_s), u"memo 4"_s);
    // Four changes in one call: a wider text, a new field, a number turned into text and a new
    // name. The number arrives as "1", without the blanks that padded it.
    t->alter({FieldChange::retype(u"ucet"_s, FieldDef::text(u"ucet"_s, 30)), FieldChange::add(FieldDef::text(u"stlp_"_s, 4)),
              FieldChange::retype(u"por_c"_s, FieldDef::text(u"por_c"_s, 6)), FieldChange::rename(u"popis"_s, u"text"_s)});
    EXPECT_EQ(t->field(t->fieldIndex(u"ucet"_s)).length, 30);
    EXPECT_EQ(t->text(0, u"ucet"_s), u"P4"_s);
    EXPECT_EQ(t->text(0, u"por_c"_s), u"1"_s);
    EXPECT_TRUE(t->hasField(u"text"_s));
    EXPECT_EQ(t->text(0, u"pozn"_s), u"memo 4"_s);
    // Closes the table first, since opening it again while it is held would throw.
    t.reset();
    auto again = Table::open(path);
    EXPECT_TRUE(again->problems().isEmpty());
    // The last record is the one numbered 5, which was appended first with "memo 0".
    EXPECT_EQ(again->text(3, u"pozn"_s), u"memo 0"_s);
}

TEST(Table, SecondOpenIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.dbf"_s);
    Table::create(path, journalLike());
    // This handle has to stay alive for the next line; a temporary would release the file at once
    // and the second open would succeed.
    auto t = Table::open(path);
    EXPECT_THROW(Table::open(path), Error);
}

TEST(Index, SeekFindsEqualOrNextGreater)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"n.dbf"_s);
    Table::create(path, {FieldDef::text(u"kod"_s, 4)});
    auto t = Table::open(path);
    for (const QString &k : {u"1400"_s, u"    "_s, u"3700"_s, u"1300"_s}) {
        const int r = t->appendBlank();
        t->setText(r, u"kod"_s, k);
    }
    t->commitAll();
    const Index idx = Index::onField(*t, u"kod"_s);
    EXPECT_EQ(idx.recordAt(0), 1);          // the blank key comes first
    // The stored key is four blanks, so an empty search text matches it: trailing blanks do not
    // count.
    EXPECT_EQ(idx.find(u""_s), 1);
    EXPECT_EQ(idx.find(u"1400"_s), 0);
    bool found = true;
    // 1500 is not there, so seek stops at the next greater key, 3700, and reports through found
    // that it is no exact match.
    EXPECT_EQ(idx.keyAt(idx.seek(u"1500"_s, &found)), u"3700"_s);
    EXPECT_FALSE(found);
    // Past the last key seek returns size(), which is no valid position; callers have to check
    // before using keyAt or recordAt.
    EXPECT_EQ(idx.seek(u"9"_s), idx.size());
}

namespace {

// A sound table of three records with memo texts, in a folder of its own.
struct Fixture
{
    // Has to stay declared before path, because members are initialized in this order and path is
    // built from the folder.
    QTemporaryDir dir;
    QString path = dir.filePath(u"ucpok2026.dbf"_s);
    // The table is closed when the constructor ends, so a test can change the bytes or open the
    // file itself.
    Fixture()
    {
        Table::create(path, journalLike());
        auto t = Table::open(path);
        for (int i = 0; i < 3; ++i) {
            const int r = t->appendBlank();
            t->setInteger(r, u"por_c"_s, i + 1);
            t->setText(r, u"popis"_s, u"riadok %1 ľščťž"_s.arg(i + 1));
            t->setMoney(r, u"pokl_p"_s, Money::fromCents(100 * (i + 1)));
            t->setText(r, u"pozn"_s, u"poznámka %1"_s.arg(i + 1));
        }
        t->commitAll();
    }
    QByteArray bytes(const QString &p) const
    {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Truncating matters: content shorter than the old file would otherwise keep the old tail and
    // not be cut at all.
    void put(const QString &p, const QByteArray &b) const
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    QString memo() const { return Table::memoPathFor(path); }
};

// Numbers in the table header are stored low byte first: the header length at byte 8, the record
// length at byte 10 and, with four bytes, the record count at byte 4.
void setLe16(QByteArray &b, int at, int v) { b[at] = char(v & 0xFF); b[at + 1] = char(v >> 8); }
void setLe32(QByteArray &b, int at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i)); }

} // namespace

// Each kind of damage: the table opens read-only as far as it is sound, says what is wrong,
// and keeps every record that is whole; writing is refused with a message naming the file.
TEST(Damage, OpensAsFarAsSoundAndRefusesWrites)
{
    // records is how many records must still be readable; -1 leaves the count and the values
    // unchecked, because the header contradicts its own fields.
    struct Case { const char *what; std::function<void(Fixture &)> damage; int records; };
    // 32 bytes of header, 32 for each of the seven fields and one closing byte: 257.
    const int headerLength = 32 + 32 * 7 + 1;
    // The deletion byte and the field widths: 79 bytes per record.
    const int recordLength = 1 + 4 + 3 + 8 + 40 + 12 + 1 + 10;
    // The cuts follow from the two lengths. 257 + 2 * 79 + 7 = 422 bytes leave two whole records
    // and a piece of the third; 257 - 40 = 217 bytes end inside the header, so no record is left.
    // A header length of 128 has room for three descriptors where seven are needed.
    const Case cases[] = {
        {"count larger than the file", [](Fixture &f) { QByteArray b = f.bytes(f.path); setLe32(b, 4, 10); f.put(f.path, b); }, 3},
        // More than the one record that an interrupted append leaves: records the count lost.
        {"count smaller than the records", [](Fixture &f) { QByteArray b = f.bytes(f.path); setLe32(b, 4, 1); f.put(f.path, b); }, 1},
        {"last record cut short", [&](Fixture &f) { f.put(f.path, f.bytes(f.path).left(headerLength + 2 * recordLength + 7)); }, 2},
        {"field descriptors past the header", [](Fixture &f) { QByteArray b = f.bytes(f.path); setLe16(b, 8, 32 + 32 * 3); f.put(f.path, b); }, -1},
        {"header longer than the file", [](Fixture &f) { QByteArray b = f.bytes(f.path).left(headerLength - 40); f.put(f.path, b); }, 0},
        {"fields longer than the record", [](Fixture &f) { QByteArray b = f.bytes(f.path); setLe16(b, 10, 30); f.put(f.path, b); }, -1},
        {"memo pointer past the memo file", [](Fixture &f) { f.put(f.memo(), f.bytes(f.memo()).left(512 + 64)); }, 3},
        {"memo file missing", [](Fixture &f) { QFile::remove(f.memo()); }, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.damage(f);
        // Kept for the comparison at the end: opening a damaged table must not repair or change
        // it.
        const QByteArray before = f.bytes(f.path);
        auto t = Table::open(f.path);
        EXPECT_FALSE(t->problems().isEmpty());
        EXPECT_TRUE(t->isReadOnly());
        if (c.records >= 0) {
            ASSERT_EQ(t->recordCount(), c.records);
            for (int r = 0; r < c.records; ++r) {
                EXPECT_EQ(t->integer(r, u"por_c"_s), r + 1);
                EXPECT_EQ(t->text(r, u"popis"_s), u"riadok %1 ľščťž"_s.arg(r + 1));
            }
        }
        try {
            t->appendBlank();
            ADD_FAILURE() << "a damaged table took a record";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"ucpok2026.dbf"_s)) << e.message().toStdString();
        }
        // Reads every field, memos with pointers to nowhere included. The values do not matter,
        // only that each read returns.
        for (int r = 0; r < t->recordCount(); ++r)
            for (int fi = 0; fi < t->fieldCount(); ++fi)
                t->text(r, fi);   // never a crash
        // Closing comes before the comparison, so that a write made on closing would be caught
        // too.
        t.reset();
        EXPECT_EQ(f.bytes(f.path), before);
    }
}

TEST(Damage, UnreadableFilesGiveAnErrorNamingTheFile)
{
    Fixture f;
    const QString missing = f.dir.filePath(u"nast2026.dbf"_s);
    // An empty file, 20 bytes that are less than the 32-byte header, and 40 bytes whose header
    // length says 16, which is shorter than the header itself. The explicit length 10 keeps the
    // zero bytes that would end a plain C string.
    for (const QByteArray &content : {QByteArray(), QByteArray(20, '\x03'), QByteArray(QByteArray("\x03\x7e\x01\x01\0\0\0\0\x10\0", 10) + QByteArray(30, '\0'))}) {
        f.put(missing, content);
        try {
            Table::open(missing);
            ADD_FAILURE() << "opened " << content.size() << " bytes";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"nast2026.dbf"_s)) << e.message().toStdString();
        }
    }
    // A file that does not exist is an error as well; opening never creates one.
    QFile::remove(missing);
    EXPECT_THROW(Table::open(missing), Error);
}

// Bytes after the counted records are an append that never committed: they are not read, the
// table stays writable, and the next append takes their place.
TEST(Damage, AnInterruptedAppendIsNotARecord)
{
    Fixture f;
    QByteArray b = f.bytes(f.path);
    // Takes off the byte that closes the file, so the leftover begins exactly where the fourth
    // record would.
    b.chop(1);
    // 34 bytes of a 79-byte record: a blank deletion byte, three digits, and x's that reach into
    // popis.
    b += QByteArray(" 999", 4) + QByteArray(30, 'x');
    f.put(f.path, b);
    {
        auto t = Table::open(f.path);
        EXPECT_TRUE(t->problems().isEmpty());
        // A leftover append is worth a note but is no problem; a problem would make the table
        // read-only.
        EXPECT_FALSE(t->notes().isEmpty());
        EXPECT_EQ(t->recordCount(), 3);
        const int r = t->appendBlank();
        t->setInteger(r, u"por_c"_s, 4);
        t->commit(r);
    }
    auto t = Table::open(f.path);
    EXPECT_TRUE(t->notes().isEmpty()) << t->notes().join(u"; "_s).toStdString();
    ASSERT_EQ(t->recordCount(), 4);
    EXPECT_EQ(t->integer(3, u"por_c"_s), 4);
    // The leftover x's covered part of this field, so an empty text shows that the new record was
    // written whole over them.
    EXPECT_EQ(t->text(3, u"popis"_s), QString());
}

TEST(Alter, ConvertsValuesOrRefusesAndChangesNothing)
{
    // stored is given as text for every type, and setText turns it into the field's own form.
    // fails marks conversions that have to throw.
    struct Case { const char *what; FieldDef from; QString stored; FieldDef to; QString expected; bool fails; };
    // Text that is no number becomes a blank and the change goes through. A value that would lose
    // characters, digits or decimals stops the whole change: "12345" does not fit three places,
    // and 12.50 would lose its decimals. A date becomes its stored form, 20260106.
    const Case cases[] = {
        {"text to number", FieldDef::text(u"f"_s, 8), u"  123"_s, FieldDef::number(u"f"_s, 8), u"123"_s, false},
        {"text that is no number", FieldDef::text(u"f"_s, 8), u"abc"_s, FieldDef::number(u"f"_s, 8), QString(), false},
        {"wider text", FieldDef::text(u"f"_s, 20), u"Ľubovoľný text"_s, FieldDef::text(u"f"_s, 30), u"Ľubovoľný text"_s, false},
        {"number to text", FieldDef::number(u"f"_s, 12, 2), u"-12.5"_s, FieldDef::text(u"f"_s, 12), u"-12.50"_s, false},
        {"more decimals", FieldDef::number(u"f"_s, 8, 0), u"42"_s, FieldDef::number(u"f"_s, 12, 2), u"42.00"_s, false},
        {"date to text", FieldDef::date(u"f"_s), u"06.01.2026"_s, FieldDef::text(u"f"_s, 8), u"20260106"_s, false},
        {"text too long", FieldDef::text(u"f"_s, 30), u"dlhší text ako päť"_s, FieldDef::text(u"f"_s, 5), {}, true},
        {"number too wide", FieldDef::number(u"f"_s, 8), u"12345"_s, FieldDef::number(u"f"_s, 3), {}, true},
        {"decimals lost", FieldDef::number(u"f"_s, 12, 2), u"12.50"_s, FieldDef::number(u"f"_s, 12, 0), {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"t.dbf"_s);
        // The field k stands before the changed one and shows whether its neighbour's bytes stayed
        // right.
        Table::create(path, {FieldDef::text(u"k"_s, 2), c.from});
        auto t = Table::open(path);
        const int r = t->appendBlank();
        t->setText(r, u"k"_s, u"ab"_s);
        t->setText(r, u"f"_s, c.stored);
        t->commit(r);
        // Taken from the table and not from the case, because reading may give a stored value in
        // another form, such as -12.50 for "-12.5".
        const QString before = t->text(0, u"f"_s);
        if (c.fails) {
            EXPECT_THROW(t->alter({FieldChange::retype(u"f"_s, c.to)}), Error);
            // A refused change must leave the open table as it was; the reopen below checks the
            // same for the file.
            EXPECT_EQ(t->field(1).type, c.from.type);
            EXPECT_EQ(t->text(0, u"f"_s), before);
            t.reset();
            t = Table::open(path);
            EXPECT_EQ(t->field(1).length, c.from.length);
            EXPECT_EQ(t->text(0, u"f"_s), before);
        } else {
            t->alter({FieldChange::retype(u"f"_s, c.to)});
            EXPECT_EQ(t->field(1).type, c.to.type);
            EXPECT_EQ(t->text(0, u"f"_s), c.expected);
            EXPECT_EQ(t->text(0, u"k"_s), u"ab"_s);
        }
    }
}

TEST(Table, ReorderMustKeepEveryLiveRecord)
{
    Fixture f;
    auto t = Table::open(f.path);
    // Leaves out live record 2, which would be lost without notice.
    EXPECT_THROW(t->reorder({0, 1}), Error);
    // Names every record, but record 1 twice, which would double it.
    EXPECT_THROW(t->reorder({0, 1, 1, 2}), Error);
    EXPECT_EQ(t->recordCount(), 3);
    // With record 1 deleted, the order {2, 0} names all live records and is accepted.
    t->markDeleted(1);
    t->reorder({2, 0});   // the deleted record goes, as with a pack
    ASSERT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->integer(0, u"por_c"_s), 3);
    EXPECT_EQ(t->text(0, u"pozn"_s), u"poznámka 3"_s);
    EXPECT_EQ(t->integer(1, u"por_c"_s), 1);
}

// Pending edits: seen at once, written only by a commit, forgotten whole by a revert; a
// reverted new record disappears and later new records take its place.
TEST(Table, PendingEditsCommitOrRevertAsAWhole)
{
    Fixture f;
    auto t = Table::open(f.path);
    t->setText(0, u"popis"_s, u"zmenené"_s);
    t->setMoney(0, u"pokl_p"_s, Money::fromCents(-5));
    EXPECT_EQ(t->text(0, u"popis"_s), u"zmenené"_s);
    EXPECT_EQ(t->money(0, u"pokl_p"_s).cents(), -5);
    t->revert(0);
    EXPECT_EQ(t->text(0, u"popis"_s), u"riadok 1 ľščťž"_s);
    EXPECT_EQ(t->money(0, u"pokl_p"_s).cents(), 100);
    // The new records get the numbers 3 and 4.
    const int a = t->appendBlank(), b = t->appendBlank();
    t->setInteger(a, u"por_c"_s, 10);
    t->setInteger(b, u"por_c"_s, 11);
    t->setText(b, u"pozn"_s, u"nová"_s);
    // Removing record 3 moves the second new one down from 4 to 3, with its pending edits. The
    // number in b is stale from here on, which is why the lines below use 3.
    t->revert(a);
    ASSERT_EQ(t->recordCount(), 4);
    EXPECT_EQ(t->integer(3, u"por_c"_s), 11);
    t->commit(3);
    t.reset();
    t = Table::open(f.path);
    // Four records after the reopen: the three of the fixture and the one new record that was
    // committed.
    ASSERT_EQ(t->recordCount(), 4);
    EXPECT_EQ(t->text(3, u"pozn"_s), u"nová"_s);
    EXPECT_EQ(t->text(0, u"popis"_s), u"riadok 1 ľščťž"_s);
}

// A table open for exclusive use can still be copied by this process (the column lookup is
// made from the open code table), but not opened a second time for writing, here or elsewhere.
TEST(Table, ExclusiveUseAndCopiesOfAnOpenTable)
{
    Fixture f;
    auto t = Table::open(f.path);
    EXPECT_THROW(Table::open(f.path), Error);
    const pid_t pid = ::fork();
    // The child answers through its exit code: 0 for a refusal that names another program, 2 for
    // any other error, 1 if the table opened. It leaves with _exit so that it does not run the
    // parent's destructors or go on with the tests.
    if (pid == 0) {
        try {
            // Even a read-only open is refused to another process.
            Table::open(f.path, Table::Mode::ReadOnly);
        } catch (const Error &e) {
            ::_exit(e.message().contains(u"iným programom"_s) ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process was not refused";
    const QString copy = f.dir.filePath(u"stl.dbf"_s), empty = f.dir.filePath(u"vykaz.dbf"_s);
    // The last argument decides whether the records come along: true copies them with their memos,
    // false makes an empty table of the same structure. The source may stay open meanwhile.
    Table::createFrom(f.path, copy, true);
    Table::createFrom(f.path, empty, false);
    Table::createFrom(f.path, copy, true);   // again, over the first copy and its memo file
    auto c = Table::open(copy);
    ASSERT_EQ(c->recordCount(), 3);
    EXPECT_EQ(c->text(2, u"pozn"_s), u"poznámka 3"_s);
    EXPECT_EQ(c->text(2, u"popis"_s), u"riadok 3 ľščťž"_s);
    auto e = Table::open(empty);
    EXPECT_EQ(e->recordCount(), 0);
    EXPECT_EQ(e->fieldCount(), t->fieldCount());
}

TEST(Table, TextIsStoredInTheTablesCodePage)
{
    struct Case { CodePage page; QString text; QByteArray bytes; };
    // The same five letters give different bytes in each Central European page, so a mix-up of
    // pages cannot go unnoticed.
    const Case cases[] = {
        {CodePage::Cp1250, u"Ľščťž"_s, QByteArray::fromHex("bc9ae89d9e")},
        {CodePage::None, u"Ľščťž"_s, QByteArray::fromHex("bc9ae89d9e")},   // no mark reads as Windows-1250
        {CodePage::Cp852, u"Ľščťž"_s, QByteArray::fromHex("95e79f9ca7")},
        {CodePage::Kamenicky, u"Ľščťž"_s, QByteArray::fromHex("9ca8879f91")},
        {CodePage::Cp1252, u"éü"_s, QByteArray::fromHex("e9fc")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.page));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"t.dbf"_s);
        CreateOptions opt;
        opt.codePage = c.page;
        Table::create(path, {FieldDef::text(u"t"_s, 10)}, opt);
        {
            auto t = Table::open(path);
            const int r = t->appendBlank();
            t->setText(r, 0, c.text);
            t->commit(r);
            // Compares only the first bytes, since the field has ten places and the rest is
            // padding.
            EXPECT_EQ(t->raw(0, 0).left(c.bytes.size()), c.bytes);
            // A letter the page lacks is refused, not replaced by another sign.
            if (c.page == CodePage::Cp1252)
                EXPECT_THROW(t->setText(0, 0, u"č"_s), Error);   // no such letter in that page
        }
        auto t = Table::open(path);
        EXPECT_EQ(t->text(0, 0), c.text);
        // Trailing blanks do not count in textEquals, as padded fields need.
        EXPECT_TRUE(textEquals(t->text(0, 0), c.text + u"   "_s));
    }
}

TEST(Index, NumbersSortAsNumbersAndFiltersApply)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"n.dbf"_s);
    Table::create(path, {FieldDef::number(u"suma"_s, 12, 2), FieldDef::text(u"ucet"_s, 3)});
    auto t = Table::open(path);
    // Position in this list is the record number, which the checks below refer to. As plain text
    // these amounts would sort differently, above all the negative ones.
    const int64_t values[] = {500, -1000, 0, -5, 123456789, 99};
    for (int64_t v : values) {
        const int r = t->appendBlank();
        t->setMoney(r, u"suma"_s, Money::fromCents(v));
        t->setText(r, u"ucet"_s, v < 0 ? u"B"_s : u"P"_s);
    }
    t->commitAll();
    // Record 5, with 0.99, must then be missing from the index.
    t->markDeleted(5);
    const Index idx = Index::onField(*t, u"suma"_s);
    std::vector<int64_t> order;
    for (int i = 0; i < idx.size(); ++i)
        order.push_back(t->money(idx.recordAt(i), u"suma"_s).cents());
    EXPECT_EQ(order, (std::vector<int64_t>{-1000, -5, 0, 500, 123456789}));
    bool found = false;
    // Searches for -2.00, which lies between -10.00 and -0.05, so the answer is record 3. The sign
    // must not turn the order round.
    EXPECT_EQ(idx.recordAt(idx.seek(Index::numberKey(Decimal{-2, 0}), &found)), 3);   // next greater: -0.05
    EXPECT_FALSE(found);
    // 5 with no decimals finds the stored 5.00 in record 0, so the scale does not affect the key.
    EXPECT_EQ(idx.find(Index::numberKey(Decimal{5, 0})), 0);
    // The first function gives the key, the second decides which records enter. Records 1 and 3
    // have negative amounts and so "B", which makes two.
    const Index banks(*t, [](const Table &tt, int r) { return tt.text(r, 1); }, [](const Table &tt, int r) { return tt.text(r, 1) == u"B"_s; });
    EXPECT_EQ(banks.size(), 2);
}

// The version bytes of the family read alike: the header length (with or without the later
// FoxPro backlink) tells where the records start.
TEST(Table, VersionBytesOfTheFamilyRead)
{
    struct Case { uint8_t version; uint8_t createdAs; };
    // The engine creates the table in the layout of createdAs, then the test replaces the version
    // byte. 0x83, 0x8B and 0xF5 usually go with a memo file; none exists here, and that must not
    // be called a problem as no field needs it.
    const Case cases[] = {{0x02, 0x03}, {0x03, 0x03}, {0xFB, 0x03}, {0x83, 0x03}, {0x8B, 0x03},
                          {0x30, 0x30}, {0x31, 0x30}, {0x32, 0x30}, {0xF5, 0x03}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.version));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"t.dbf"_s);
        CreateOptions opt;
        opt.versionWithoutMemo = c.createdAs;
        Table::create(path, {FieldDef::text(u"naz"_s, 3), FieldDef::number(u"poc_zost"_s, 12, 2), FieldDef::date(u"d"_s)}, opt);
        {
            auto t = Table::open(path);
            const int r = t->appendBlank();
            t->setText(r, u"naz"_s, u"P1"_s);
            t->setMoney(r, u"poc_zost"_s, Money::fromCents(-4711));
            t->setDate(r, u"d"_s, QDate(2026, 12, 31));
            t->commit(r);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The file position is 0, so only the version byte changes and the header length still
        // fits the layout.
        f.write(reinterpret_cast<const char *>(&c.version), 1);
        f.close();
        auto t = Table::open(path);
        EXPECT_TRUE(t->problems().isEmpty()) << t->problems().join(u"; "_s).toStdString();
        EXPECT_EQ(t->version(), c.version);
        ASSERT_EQ(t->recordCount(), 1);
        EXPECT_EQ(t->text(0, u"naz"_s), u"P1"_s);
        EXPECT_EQ(t->money(0, u"poc_zost"_s).cents(), -4711);
        EXPECT_EQ(t->date(0, u"d"_s), QDate(2026, 12, 31));
    }
}

// Amounts as other programs store them: every shape reads the same through the quick readers
// of a scan and through the general parser, and what neither shape rule accepts still reads.
TEST(Table, StoredAmountsReadAlikeInEveryShape)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sumy.dbf"_s);
    // Widths of 10, 11, 12 and 16 with the same two decimals, so that both the width and the shape
    // of the stored text vary.
    Table::create(path, {FieldDef::number(u"n10"_s, 10, 2), FieldDef::number(u"n11"_s, 11, 2),
                         FieldDef::number(u"n12"_s, 12, 2), FieldDef::number(u"n16"_s, 16, 2)});
    // field is the index among the four fields; stored must be exactly as long as that field,
    // since it is written without padding.
    struct Case { int field; QByteArray stored; int64_t cents; };
    const std::vector<Case> cases = {
        {2, "        0.00", 0},
        {2, "      123.45", 12345},
        {2, "     -123.45", -12345},
        {2, "-99999999.99", -9999999999LL},
        {2, "999999999.99", 99999999999LL},     // nine digits before the point
        {2, "       -0.05", -5},
        {2, "        -.50", -50},
        {2, "         .07", 7},
        {2, "       12.5 ", 1250},
        {2, "12.34       ", 1234},                // left-aligned
        {2, "      +12.34", 1234},
        {2, "      12,34 ", 1234},
        {2, "      1 2.34", 0},                   // unreadable: no value
        {2, "  **********", 0},                   // overflow mark
        {2, QByteArray(12, '\0'), 0},
        {2, "        1234", 123400},
        {1, "12345678.90", 1234567890},
        {1, "-1234567.89", -123456789},
        {1, "    1 34.00", 0},
        {3, "     12345678.90", 1234567890},
        {3, " -12345678.90   ", -1234567890},
        {3, "1234567890123.45", 123456789012345LL},
        {3, "   1   45678.90 ", 0},
        {0, "   1234.56", 123456},
        {0, "  -1234.5 ", -123450},
    };
    {
        auto t = Table::open(path);
        // Blank records of the right size come first; the bytes go in afterwards, because the
        // setters would write only the engine's own form of a number.
        for (size_t i = 0; i < cases.size(); ++i)
            t->appendBlank();
        t->commitAll();
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray head = f.read(12);
        const int headerLength = uint8_t(head[8]) | uint8_t(head[9]) << 8;
        const int recordLength = uint8_t(head[10]) | uint8_t(head[11]) << 8;
        // Each field starts after the deletion byte and the fields before it: 1, 1 + 10 = 11, 11 +
        // 11 = 22, 22 + 12 = 34. New widths above need new offsets here.
        const int offsets[] = {1, 11, 22, 34};
        for (size_t i = 0; i < cases.size(); ++i) {
            ASSERT_TRUE(f.seek(headerLength + qint64(i) * recordLength + offsets[cases[i].field]));
            f.write(cases[i].stored);
        }
    }
    auto t = Table::open(path, Table::Mode::ReadOnly);
    ASSERT_TRUE(t->problems().isEmpty());
    for (size_t i = 0; i < cases.size(); ++i) {
        const int r = int(i), fi = cases[i].field;
        SCOPED_TRACE(cases[i].stored.toStdString());
        EXPECT_EQ(t->money(r, fi).cents(), cases[i].cents);
        // The general parser must agree with money(), and it gives the field's scale of 2 even
        // when the stored text has fewer decimals or no readable value.
        const Decimal general = t->decimal(r, fi);
        EXPECT_EQ(general.scale, 2);
        EXPECT_EQ(general.units, cases[i].cents);
        // The three other fields of the record stayed blank and must read as 0; anything else
        // means a read or write went beyond its field.
        for (int other = 0; other < 4; ++other)
            if (other != fi)
                EXPECT_EQ(t->money(r, other).cents(), 0);
    }
}

// A program that ignores the lock and cuts an open table short: the reads of what is gone do
// not end the program, but the table says it is damaged (silent blank amounts would give wrong
// totals), refuses every change, and tells its listener once, naming the file.
TEST(Table, ATableCutShortBehindItsBackIsDamagedAndReadOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"omra2026.dbf"_s);
    Table::create(path, journalLike());
    {
        auto t = Table::open(path);
        // 3000 records of 79 bytes make about 237 KB, so nearly all of them lie far behind the
        // coming cut.
        for (int n = 0; n < 3000; ++n) {
            const int r = t->appendBlank();
            t->setText(r, u"popis"_s, u"riadok %1"_s.arg(n));
            t->setMoney(r, u"pokl_p"_s, Money::fromCents(n + 1));
        }
        t->commitAll();
    }
    auto t = Table::open(path);
    QStringList told;
    t->setDamageListener([&](const QString &m) { told << m; });
    ASSERT_EQ(t->recordCount(), 3000);
    EXPECT_EQ(t->money(0, u"pokl_p"_s).cents(), 1);
    EXPECT_TRUE(t->problems().isEmpty());
    // 600 bytes hold the 257-byte header and four whole records (257 + 4 * 79 = 573). The fifth is
    // cut before its amount.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 600), 0);
    int64_t sum = 0;
    // The count still says 3000, so the loop runs over records that are gone; they must read as
    // blank and not as deleted.
    for (int r = 0; r < t->recordCount(); ++r) {
        sum += t->money(r, u"pokl_p"_s).cents();
        EXPECT_FALSE(t->isDeleted(r));
    }
    // The amounts of the four whole records are 1, 2, 3 and 4 cents, hence 10 at most.
    EXPECT_LE(sum, 10);   // the first records at most
    EXPECT_EQ(t->text(2999, u"popis"_s), QString());
    // Thousands of reads failed, yet the listener is called once; otherwise a scan would flood the
    // user with messages.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(u"omra2026.dbf"_s)) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(u"skrátil iný program"_s)) << told[0].toStdString();
    EXPECT_TRUE(t->isReadOnly());
    EXPECT_EQ(t->problems().size(), 1);
    EXPECT_EQ(t->damageMessage(), told[0]);
    try {
        t->setText(0, u"popis"_s, u"zmena"_s);
        ADD_FAILURE() << "a change was accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"omra2026.dbf"_s));
        EXPECT_TRUE(e.message().contains(u"poškodená"_s));
    }
    EXPECT_THROW(t->appendBlank(), Error);
    // Neither the refused edits nor the reads may lengthen the file again.
    EXPECT_EQ(QFileInfo(path).size(), 600);   // nothing written over what is left
}

// A table kept by a static object is closed by its destructor when the program ends, after the
// engine's own static objects would be gone: the end must stay clean. The child is this test
// program started afresh, so that the holder is made before anything of the engine.
TEST(Table, ATableHeldByAStaticObjectClosesCleanlyAtExit)
{
    // The variable is set only for the child, which takes this branch. Without it the child would
    // start another child in turn.
    if (const QByteArray path = qgetenv("OMRA_STATIC_TABLE"); !path.isEmpty()) {
        // Static objects are destroyed in reverse order of their making, so held outlives whatever
        // static objects the open below creates.
        static std::unique_ptr<Table> held;
        held = Table::open(QString::fromLocal8Bit(path));
        // exit runs the destructors of static objects, which is the moment under test, without
        // returning to the test runner. A crash there reaches the parent as an abnormal exit.
        std::exit(0);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"udaje.dbf"_s);
    Table::create(path, {FieldDef::text(u"nazov"_s, 10)});
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"OMRA_STATIC_TABLE"_s, path);
    child.setProcessEnvironment(env);
    // The link leads to the running test program, and the filter limits the child to this one
    // test.
    child.start(QFileInfo(u"/proc/self/exe"_s).symLinkTarget(),
                {u"--gtest_filter=Table.ATableHeldByAStaticObjectClosesCleanlyAtExit"_s});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

// The dump formats stored bytes straight into its buffer; every shape must come out as the
// value reads through text(), with CSV quoting where the value needs it.
TEST(Dump, EveryStoredShapeComesOutAsItReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"omra2026.dbf"_s);
    Table::create(path, journalLike());
    // Each entry is four bytes, the width of por_c. The zero bytes in one of them do no harm,
    // because the copy below goes by width and not by a terminator.
    const char *numbers[] = {"   1", "0012", "  -0", " 0.5", "1,50", "  * ", "\0\0 7", " -3 ", " 100"};
    const char *amounts[] = {"      -12.50", "       -0.00", "        0.05", "         .50", "     1234.5 ", "************", "        7.00", "    00012.34", "       ab.cd"};
    // Among real dates there are 31 February, a date one digit short, all zeros and one with a
    // letter. What each should print is not listed here: text() decides.
    const char *dates[] = {"20260131", "20260231", "        ", "2026013 ", "00000000", "19991231", "20260101", "2026x101", "20240229"};
    const char *texts[] = {"Zbierka, nedeľa", " začiatok", "úvodzovka \" v texte", "riadok\nďalší", "", "obyčajný", "ťava", "a\rb", "koniec "};
    const char logicals[] = {'T', 'f', 'Y', 'n', '?', ' ', 'x', '\0', 'F'};
    {
        auto t = Table::open(path);
        for (int i = 0; i < 9; ++i) {
            const int r = t->appendBlank();
            t->setText(r, u"popis"_s, QString::fromUtf8(texts[i]));
            t->setText(r, u"pozn"_s, i % 2 ? u"memo, %1"_s.arg(i) : QString());
        }
        t->commitAll();
        if (t->recordCount() > 2)
            t->markDeleted(2);
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        // Opened for the record length and the field offsets only; the bytes are changed in the
        // copy b, not through the table.
        auto t = Table::open(path, Table::Mode::ReadOnly);
        const int header = uint8_t(b[8]) | uint8_t(b[9]) << 8;
        for (int i = 0; i < 9; ++i) {
            // Offsets count from the deletion byte, so rec points at the start of record i and not
            // at its first field.
            char *rec = b.data() + header + i * t->recordLength();
            std::memcpy(rec + t->field(t->fieldIndex(u"por_c"_s)).offset, numbers[i], 4);
            std::memcpy(rec + t->field(t->fieldIndex(u"pokl_p"_s)).offset, amounts[i], 12);
            std::memcpy(rec + t->field(t->fieldIndex(u"datum"_s)).offset, dates[i], 8);
            rec[t->field(t->fieldIndex(u"zdan"_s)).offset] = logicals[i];
        }
        // Releases the table before the file is written, so that the later open reads the new
        // bytes.
        t.reset();
        f.seek(0);
        f.write(b);
    }
    auto t = Table::open(path, Table::Mode::ReadOnly);
    for (bool withDeleted : {false, true}) {
        QByteArray dumped;
        dumpCsv(*t, withDeleted, dumped);
        const QList<QByteArray> lines = dumped.split('\n');
        // The first empty line ends the structure, the header row follows it, and the records
        // begin one line later, hence + 2.
        const int first = int(lines.indexOf(QByteArray())) + 2;   // after the structure and the header row
        // An independent copy of the quoting rule: commas, quotes, line breaks, and blanks at
        // either end ask for quotes, so " začiatok" is quoted and an empty value is not.
        auto csv = [](const QString &v) -> QString {
            if (!v.contains(u',') && !v.contains(u'"') && !v.contains(u'\n') && !v.contains(u'\r') && !v.startsWith(u' ')
                && !v.endsWith(u' '))
                return v;
            return u'"' + QString(v).replace(u'"', u"\"\""_s) + u'"';
        };
        QStringList expected;
        for (int r = 0; r < t->recordCount(); ++r) {
            if (t->isDeleted(r) && !withDeleted)
                continue;
            QStringList row;
            // With deleted records included, each row starts with an extra value, a star or
            // nothing, as the header row does with its extra name.
            if (withDeleted)
                row << (t->isDeleted(r) ? u"*"_s : QString());
            for (int fi = 0; fi < t->fieldCount(); ++fi)
                row << csv(t->text(r, fi));
            expected << row.join(u',');
        }
        // A quoted value may hold a line break, which the split cut in two; joining the lines
        // restores the exact bytes. The last item is empty and gives the final line break back.
        const QString got = QString::fromUtf8(lines.mid(first).join('\n'));
        EXPECT_EQ(got, expected.join(u'\n') + u'\n') << withDeleted;
    }
}

// The texts of a field over many records, each decoded once: one number per distinct text, in the
// order of first appearance, for a short field told by its bytes and a long one told by its text,
// an edit not yet committed included.
TEST(Table, FieldTextsNumberEachDistinctTextOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"omra2026.dbf"_s);
    Table::create(path, journalLike());
    auto t = Table::open(path);
    const QStringList stored{u"P1"_s, u"B"_s, u"P1"_s, u""_s, u"Ž"_s, u"B"_s};
    for (const QString &s : stored) {
        const int r = t->appendBlank();
        t->setText(r, u"ucet"_s, s);
        t->setText(r, u"popis"_s, u"Zbierka "_s + s);
    }
    t->commitAll();
    t->setText(5, u"ucet"_s, u"P2"_s);
    t->setText(5, u"popis"_s, u"Zbierka P2"_s);
    for (const QString &field : {u"ucet"_s, u"popis"_s}) {
        SCOPED_TRACE(field.toStdString());
        FieldTexts texts(*t, t->fieldIndex(field));
        std::vector<int> ids;
        for (int r = 0; r < t->recordCount(); ++r)
            ids.push_back(texts.idOf(r));
        EXPECT_EQ(ids, (std::vector<int>{0, 1, 0, 2, 3, 4}));
        ASSERT_EQ(texts.count(), 5);
        for (int r = 0; r < t->recordCount(); ++r)
            EXPECT_EQ(texts.text(ids[size_t(r)]), t->text(r, field));
    }
}
