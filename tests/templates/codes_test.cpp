// The standard code table at code-table version 86: the rows that the upgrades fix must hold
// exactly what the upgrade steps leave, and every row must suit the column it books into.
#include "support.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using omra::testing::openShipped;

namespace {

// Checks the code table from several sides, each test reading it afresh so that none depends on
// another. readCodes copies the records in table order, which keeps the version record first for
// the tests that rely on its position. byCode turns that list into a lookup for the tests that ask
// for particular codes. The expected values stand in this code (the ranges of collectionMark and
// the lists inside the tests), so a changed table row fails until its expectation is changed too.
struct Code
{
    // ord is the mark as text() gives it, rawOrd the same field as stored. The tests need both: an
    // unmarked row must have an empty ord while its rawOrd is still two blanks.
    QString kod, stl, typ, nazov, ord, rawOrd, kod_;
    int min = 0;
    bool zdan = false, del = false;
};

// Keeps the record order and any duplicate codes, which the tests of position and uniqueness need.
QList<Code> readCodes(const QString &file)
{
    auto t = openShipped(file);
    QList<Code> out;
    for (int r = 0; r < t->recordCount(); ++r) {
        Code c;
        c.kod = t->text(r, u"kod"_s);
        c.stl = t->text(r, u"stl"_s);
        c.typ = t->text(r, u"typ"_s);
        c.nazov = t->text(r, u"nazov"_s);
        c.ord = t->text(r, u"ord"_s);
        // Latin-1 turns each byte into one character, so the length equals the stored width and
        // blanks survive for the check of the mark's form.
        c.rawOrd = QString::fromLatin1(t->raw(r, t->fieldIndex(u"ord"_s)));
        c.kod_ = t->text(r, u"kod_"_s);
        c.min = int(t->integer(r, u"min"_s));
        c.zdan = t->logical(r, u"zdan"_s);
        c.del = t->logical(r, u"del"_s);
        out.append(c);
    }
    return out;
}

// A later row with the same code replaces the earlier one, so duplicates can't be seen in this
// map; EveryCodeSuitsItsColumn looks for them in the list instead. The version record lands under
// the empty key, which the tests by prefix pass over.
QMap<QString, Code> byCode(const QList<Code> &codes)
{
    QMap<QString, Code> m;
    for (const Code &c : codes)
        m.insert(c.kod, c);
    return m;
}

// The collection marks by the last two digits of a 14xx or 37xx code.
QString collectionMark(int sub)
{
    // The limits rise, so the first match decides and the order of the lines matters: 21 passes
    // the limits 9 and 19 and gives E3, while 22 goes on to E7. From 80 up the mark is E0 again,
    // as for 1491.
    if (sub <= 9) return u"E0"_s;
    if (sub <= 19) return u"E2"_s;
    if (sub <= 21) return u"E3"_s;
    if (sub <= 29) return u"E7"_s;
    if (sub <= 31) return u"E1"_s;
    if (sub <= 39) return u"E8"_s;
    if (sub <= 49) return u"E4"_s;
    if (sub <= 59) return u"E5"_s;
    if (sub <= 69) return u"E6"_s;
    if (sub <= 79) return u"E9"_s;
    return u"E0"_s;
}

TEST(CodeTable, VersionRecordComesFirstAtVersion86)
{
    const auto codes = readCodes(u"nast.db0"_s);
    // first() below needs a non-empty list, so an empty table must end the test here.
    ASSERT_FALSE(codes.isEmpty());
    const Code &v = codes.first();
    EXPECT_TRUE(v.kod.isEmpty());
    // In this record min holds the version of the table; in the base rows the same field holds a
    // statement row.
    EXPECT_EQ(v.min, 86);
    EXPECT_EQ(v.stl, u"00"_s);
    EXPECT_EQ(v.typ, u"-"_s);
    EXPECT_EQ(v.nazov, u"?  (neznáme)"_s);
    for (int i = 1; i < codes.size(); ++i)
        EXPECT_FALSE(codes[i].kod.isEmpty()) << "a second version record at " << i;
}

TEST(CodeTable, EveryCodeSuitsItsColumn)
{
    const auto codes = readCodes(u"nast.db0"_s);
    QSet<QString> seen;
    QSet<int> baseRows;
    // The version record is left out because its blank code would fail the checks of length and
    // digits.
    for (const Code &c : codes.mid(1)) {
        SCOPED_TRACE(c.kod.toStdString());
        EXPECT_FALSE(seen.contains(c.kod)) << "twice";
        seen.insert(c.kod);
        // Stops the test, since the slices below take the first two characters as the column: 1421
        // belongs to column 14 and must have stl 14.
        ASSERT_EQ(c.kod.size(), 4);
        EXPECT_TRUE(std::all_of(c.kod.begin(), c.kod.end(), [](QChar ch) { return ch.isDigit(); }));
        const int column = c.kod.left(2).toInt();
        EXPECT_EQ(c.stl, c.kod.left(2));
        ASSERT_TRUE(column >= 11 && column <= 43);
        // Column 11 is a payment although it comes before the receipts 12 to 24; 25 to 43 are
        // payments too.
        const bool receipt = column == 12 || (column >= 13 && column <= 24);
        EXPECT_EQ(c.typ, receipt ? u"P"_s : u"V"_s);
        EXPECT_FALSE(c.nazov.isEmpty());
        EXPECT_TRUE(c.kod_.isEmpty());
        EXPECT_TRUE(c.del) << "the standard codes are protected";
        // The statement builds variable names from the mark: two characters or two blanks.
        EXPECT_TRUE(c.rawOrd == u"  "_s || (c.rawOrd.size() == 2 && c.rawOrd[0].isLetter() && c.rawOrd[1].isDigit()))
            << c.rawOrd.toStdString();
        // These columns may carry a mark but need not: 1903 lies in 19 and has none.
        static const QSet<int> marked = {14, 16, 19, 37, 39};
        if (!marked.contains(column))
            EXPECT_TRUE(c.ord.isEmpty());
        // A code ending in 00 is the base row of its column. Only such a row may carry a statement
        // row or the tax flag; the detail codes must leave both unset.
        if (c.kod.endsWith(u"00"_s)) {
            baseRows.insert(column);
            // A column that feeds the statement of income and expenditure must be one of its
            // income or expense columns.
            if (c.min != 0)
                EXPECT_TRUE((c.typ == u"P"_s && column >= 13) || (c.typ == u"V"_s && column >= 25));
        } else {
            EXPECT_EQ(c.min, 0);
            EXPECT_FALSE(c.zdan);
        }
    }
    // The loop above sees only rows that exist, so a column without its base row shows up only
    // here.
    for (int column = 11; column <= 43; ++column)
        EXPECT_TRUE(baseRows.contains(column)) << "no base row for column " << column;
}

TEST(CodeTable, StatementRowsAndTaxFlagsOfTheBaseRows)
{
    const auto codes = byCode(readCodes(u"nast.db0"_s));
    // Each pair is a column and the min of its base row: {14, 15} means that 1400 has min 15.
    // Columns may share a row, as 14, 17, 18, 20 and 23 do, and 0 means that the column feeds
    // none.
    const std::pair<int, int> rows[] = {
        {11, 0},  {12, 0},  {13, 3},  {14, 15}, {15, 3},  {16, 10}, {17, 15}, {18, 15}, {19, 7},
        {20, 15}, {21, 2},  {22, 12}, {23, 15}, {24, 2},  {25, 19}, {26, 18}, {27, 18}, {28, 18},
        {29, 21}, {30, 21}, {31, 21}, {32, 17}, {33, 17}, {34, 20}, {35, 24}, {36, 17}, {37, 24},
        {38, 20}, {39, 22}, {40, 24}, {41, 24}, {42, 24}, {43, 27},
    };
    for (const auto &[column, min] : rows) {
        const QString kod = QString::number(column) + u"00"_s;
        // Looking up a missing code in the const map gives a default Code with min 0, which would
        // pass for columns 11 and 12; hence the check before the lookup.
        ASSERT_TRUE(codes.contains(kod)) << kod.toStdString();
        EXPECT_EQ(codes[kod].min, min) << kod.toStdString();
        // Taxed activity: the taxable income 21 to 23, its expenses 41 and 42, and the tax 43.
        const bool taxed = (column >= 21 && column <= 23) || (column >= 41 && column <= 43);
        // Compared both ways, so a flag set on an untaxed column such as 24 or 40 fails as well.
        EXPECT_EQ(codes[kod].zdan, taxed) << kod.toStdString();
    }
}

TEST(CodeTable, CollectionsAreMarkedInPairsByTheirLastDigits)
{
    const auto codes = byCode(readCodes(u"nast.db0"_s));
    int collections = 0;
    for (const Code &c : codes) {
        if (!c.kod.startsWith(u"14"_s) && !c.kod.startsWith(u"37"_s))
            continue;
        SCOPED_TRACE(c.kod.toStdString());
        ++collections;
        // For 3722 the last digits 22 give E7, and the counterpart looked up below is 1422 with
        // the same mark. As both prefixes go through the loop, a missing partner is found from
        // either side.
        EXPECT_EQ(c.ord, collectionMark(c.kod.right(2).toInt()));
        // The sent code of a collection is its received code's counterpart.
        const QString other = (c.kod.startsWith(u"14"_s) ? u"37"_s : u"14"_s) + c.kod.right(2);
        ASSERT_TRUE(codes.contains(other));
        EXPECT_EQ(codes[other].ord, c.ord);
        // 3700 is exempt because the base row has a name of its own without the suffix.
        if (c.kod.startsWith(u"37"_s) && !c.kod.endsWith(u"00"_s))
            EXPECT_TRUE(c.nazov.endsWith(u" - odoslanie"_s));
    }
    // Counts both halves of the pairs, so at least 26 rows; without it the test would pass on a
    // table with no collections.
    EXPECT_GE(collections, 2 * 13);
}

TEST(CodeTable, NamesAndMarksThatTheUpgradesFix)
{
    const auto codes = byCode(readCodes(u"nast.db0"_s));
    // A null nazov leaves the name unchecked, as for 1600; an empty ord demands that the row has
    // no mark.
    struct Fixed { const char *kod; const char16_t *nazov; const char *ord; };
    const Fixed fixed[] = {
        {"1400", u"Zbierky na odoslanie", "E0"},
        {"3700", u"Odoslané zbierky", "E0"},
        {"1410", u"Zbierka pri Božom hrobe", "E2"},
        {"1420", u"Zbierka na seminár", "E3"},
        {"1421", u"Zbierka na seminár I.", "E3"},
        {"1422", u"Zbierka na seminár II.", "E7"},
        {"1430", u"Zbierka na charitu", "E1"},
        {"1431", u"Zbierka na charitu I.", "E1"},
        {"1432", u"Zbierka na charitu II.", "E8"},
        {"1440", u"Zbierka na masmédiá", "E4"},
        {"1450", u"Zbierka na dobročinné diela Sv. Otca", "E5"},
        {"3750", u"Zbierka na dobročinné diela Sv. Otca - odoslanie", "E5"},
        {"1460", u"Zbierka na misie", "E6"},
        {"1470", u"Zbierka na ...", "E9"},
        {"3770", u"Zbierka na ...  - odoslanie", "E9"},
        {"1491", u"Mimor. zbierka na ...", "E0"},
        {"3791", u"Mimor. zbierka na ...  - odoslanie", "E0"},
        {"1600", nullptr, "F1"},
        {"1610", u"Príspevky z fondov EÚ", "F1"},
        {"1620", u"Príspevky zo štátneho rozpočtu", "F2"},
        {"1630", u"Príspevky od samosprávy (VÚC, obec, mesto)", "F3"},
        {"1900", u"Pôžičky", ""},
        {"3900", u"Pôžičky", ""},
        {"1901", u"Pôžička prijatá od ordinariátu - podporný fond", "G1"},
        {"1902", u"Pôžička prijatá od ordinariátu - ostatné", "G2"},
        {"1903", u"Pôžička prijatá od iného subjektu", ""},
        {"1911", u"Vratka pôžičky poskytnutej ordinariátu", "G3"},
        {"1912", u"Vratka pôžičky poskytnutej inému subjektu", ""},
        {"3901", u"Vratka pôžičky prijatej od ordinariátu - podporný fond", "G1"},
        {"3902", u"Vratka pôžičky prijatej od ordinariátu - ostatné", "G2"},
        {"3903", u"Vratka pôžičky prijatej od iného subjektu", ""},
        {"3911", u"Pôžička poskytnutá ordinariátu", "G3"},
        {"3912", u"Pôžička poskytnutá inému subjektu", ""},
    };
    for (const Fixed &f : fixed) {
        const QString kod = QString::fromLatin1(f.kod);
        SCOPED_TRACE(f.kod);
        ASSERT_TRUE(codes.contains(kod));
        if (f.nazov)
            EXPECT_EQ(codes[kod].nazov, QString::fromUtf16(f.nazov));
        EXPECT_EQ(codes[kod].ord, QString::fromLatin1(f.ord));
    }
    // Only the three contributions and the loan rows G1 to G3 carry marks in 16, 19 and 39.
    for (const Code &c : codes) {
        if (c.kod.startsWith(u"16"_s))
            EXPECT_TRUE(c.ord.startsWith(u'F')) << c.kod.toStdString();
        if (c.kod.startsWith(u"19"_s) || c.kod.startsWith(u"39"_s)) {
            const QString sub = c.kod.right(2);
            // The same digits give the same mark on both sides, so 1911 and 3911 are both G3. Any
            // other ending, such as 03 or 12, expects a null string, which compares equal to an
            // empty one.
            const QString expected = sub == u"01"_s ? u"G1"_s : sub == u"02"_s ? u"G2"_s : sub == u"11"_s ? u"G3"_s : QString();
            EXPECT_EQ(c.ord, expected) << c.kod.toStdString();
        }
    }
}

} // namespace
