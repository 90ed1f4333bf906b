// The code table on its two setup grids: every code without the version record, and the
// collection codes of columns 14 and 37; rows added, protected rows kept, deletions followed by
// the relations of the journal and the column lookup.
#include "journal/line_rules.h"
#include "settings/codes_setup.h"
#include "support/journal_builder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::settings;
using namespace omra::testing;
using View = omra::settings::CodesSetup::View;

// Readable failures: texts print as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// GoogleTest builds a fresh fixture for each test, so codes and lines added in one test don't
// reach the next. ys.ui stands in for the message boxes: an answer has to be queued before the
// call that asks, and texts() lists afterwards what was asked, in order.
struct CodesTest : ::testing::Test
{
    YearSession ys;
    dbf::Table &nast() { return ys.s.year->nast(); }
    // A code a user added: not protected.
    int addCode(const char16_t *kod, const char16_t *typ, const char16_t *nazov, const char16_t *ord = u"")
    {
        // The column is taken from the first two characters of the code, so "1480" is filed under
        // stl "14" and "3780" under "37".
        const QString k = QString::fromUtf16(kod);
        const int rec = addRecord(nast(), {{u"kod", kod}, {u"stl", u""}, {u"typ", typ}, {u"nazov", nazov}, {u"ord", ord}});
        nast().setText(rec, u"stl"_s, k.left(2));
        // Committing here leaves no pending edit behind, so a later hasPendingEdits() or save
        // question can't be caused by this helper.
        nast().commit(rec);
        // codeRow() looks codes up through this index; without the rebuild the new record would be
        // in the table but not be found by its code.
        ys.s.year->rebuildCodeIndex();
        return rec;
    }
    // Gives a grid row, not a table record; record(row) translates between the two. A code that
    // this view doesn't show gives -1.
    static int rowOfCode(const CodesSetup &g, const QString &kod)
    {
        for (int row = 0; row < g.rowCount(); ++row)
            if (g.cellText(row, 0) == kod)
                return row;
        return -1;
    }
    // Keeps the order of the grid from top to bottom, so callers can check sorting and neighbours
    // as well as presence.
    static QStringList shownCodes(const CodesSetup &g)
    {
        QStringList out;
        for (int row = 0; row < g.rowCount(); ++row)
            out << g.cellText(row, 0);
        return out;
    }
};

TEST_F(CodesTest, EachViewShowsItsRowsInCodeOrderUnderItsHeaders)
{
    auto headers = [](View v) {
        QStringList h;
        for (const GridColumn &c : CodesSetup::gridColumns(v))
            h << c.header;
        return h;
    };
    // The two lists also fix the column numbers used below: the name is column 3 in Codes but 2 in
    // Collections, which has no receipt/expense column, and "Výkaz ordin." is column 3 there.
    EXPECT_EQ(headers(View::Codes), (QStringList{u"Kód"_s, u"Stĺpec"_s, u"Príjem / Výdaj"_s, u"Názov"_s,
                                                 u"Zdani- teľný"_s, u"Výkaz PV"_s, u"Výkaz ordin."_s}));
    EXPECT_EQ(headers(View::Collections), (QStringList{u"Kód"_s, u"Stĺpec"_s, u"Názov"_s, u"Výkaz ordin."_s}));

    CodesSetup codes(*ys.s.year, ys.ui, View::Codes);
    const QStringList all = shownCodes(codes);
    EXPECT_FALSE(all.contains(QString()));   // the version record is hidden
    EXPECT_EQ(all.first(), u"1100"_s);
    EXPECT_TRUE(all.contains(u"1400"_s));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // ... while a line without a code still shows its movement as unknown.
    const int line = addRecord(ys.journal(), {{u"stlp", u"    "}});
    // An assertion that stops the test, because the next line uses the result as a record number
    // and -1 would not be one.
    ASSERT_GE(ys.s.year->codeRowOf(line), 0);
    EXPECT_EQ(nast().text(ys.s.year->codeRowOf(line), u"nazov"_s), u"?  (neznáme)"_s);

    CodesSetup collections(*ys.s.year, ys.ui, View::Collections);
    for (const QString &kod : shownCodes(collections)) {
        SCOPED_TRACE(kod.toStdString());
        EXPECT_TRUE(kod.startsWith(u"14"_s) || kod.startsWith(u"37"_s));
        // The ..00 codes are left out here even though their column matches: 1400 is listed in the
        // Codes view above but must not appear among the collections.
        EXPECT_NE(kod.mid(2), u"00"_s);
    }
    EXPECT_TRUE(shownCodes(collections).contains(u"1410"_s));
    EXPECT_TRUE(shownCodes(collections).contains(u"3710"_s));
}

TEST_F(CodesTest, AddTwiceLeavesTwoBlankCodesAtTheTop)
{
    CodesSetup g(*ys.s.year, ys.ui, View::Codes);
    const int before = g.rowCount();
    g.add();
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_TRUE(g.hasUnsavedEdits());
    ys.ui.answer(ui::Answer::Yes);
    g.add();   // the first new row is left: the save question stores it
    EXPECT_EQ(g.rowCount(), before + 2);
    EXPECT_EQ(g.cellText(0, 0), QString());
    EXPECT_EQ(g.cellText(1, 0), QString());
    ys.ui.answer(ui::Answer::Yes);
    EXPECT_EQ(g.ok(), Outcome::Close);
    EXPECT_EQ(ys.ui.texts(), QStringList(2, u"CHCETE ULOŽIŤ ZMENU DO DATABÁZY?"_s));
    EXPECT_FALSE(nast().hasPendingEdits());
    // Stored with numbers 0 and logicals false, not blank.
    const int added = nast().recordCount() - 1;
    for (int f = 0; f < nast().fieldCount(); ++f) {
        const dbf::FieldType type = nast().field(f).type;
        const QByteArray raw = nast().raw(added, f).trimmed();
        if (type == dbf::FieldType::Numeric)
            EXPECT_EQ(raw.left(1), "0") << nast().field(f).name.toStdString();
        else if (type == dbf::FieldType::Logical)
            EXPECT_EQ(raw, "F") << nast().field(f).name.toStdString();
    }
}

TEST_F(CodesTest, DeletingAProtectedRowWithUnsavedEditsAsksToSaveLocksTheGridAndDeletesNothing)
{
    for (View view : {View::Codes, View::Collections}) {
        SCOPED_TRACE(int(view));
        // Drops the question recorded in the first round; otherwise the second round would find
        // two texts where it expects one.
        ys.ui.clear();
        CodesSetup g(*ys.s.year, ys.ui, view);
        const int row = rowOfCode(g, u"1410"_s);
        const int nameColumn = view == View::Codes ? 3 : 2;
        // Both rounds edit the same code, 1410, in the same table. The view number makes the names
        // differ, so the second round is a real change and not the text already stored.
        const QString name = u"Zbierka pri Božom hrobe %1"_s.arg(int(view));
        ASSERT_TRUE(g.setCell(row, nameColumn, name));
        ys.ui.answer(ui::Answer::Yes);
        // Yes answers the save question only: the name is stored, the row remains and the screen
        // stays open.
        EXPECT_EQ(g.remove(), Outcome::Stay);
        EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ ZMENU DO DATABÁZY?"_s});   // nothing else said
        EXPECT_TRUE(g.readOnly());
        EXPECT_FALSE(g.setCell(row, nameColumn, u"iné"_s));
        EXPECT_EQ(nast().text(g.record(row), u"nazov"_s), name);
        EXPECT_GE(ys.s.year->codeRow(u"1410"_s), 0);
    }
}

TEST_F(CodesTest, ADeletedCodeLeavesItsLinesAndTheirAmountsInPlace)
{
    addCode(u"1480", u"P", u"Zbierka na kostol");
    addCode(u"3780", u"V", u"Zbierka na kostol - odoslanie");
    const int line = addRecord(ys.journal(), {{u"ucet", u"P"}, {u"stlp", u"1480"}, {u"pokl_p", eur(2500)}, {u"p14", eur(2500)}});
    // Brings the lookup up to date with the two codes just added, so that the count taken next is
    // a fair base for the "one less" check after the deletion.
    ys.s.year->rebuildColumnLookup();
    const int lookupBefore = ys.s.year->stl().recordCount();

    CodesSetup g(*ys.s.year, ys.ui, View::Collections);
    g.moveTo(rowOfCode(g, u"1480"_s));
    // Same row, both answers: No keeps the row and the screen, Yes deletes and closes. The grid
    // must still be on 1480 after the No for the second call to hit it.
    ys.ui.answer(ui::Answer::No);
    EXPECT_EQ(g.remove(), Outcome::Stay);
    ys.ui.answer(ui::Answer::Yes);
    EXPECT_EQ(g.remove(), Outcome::Close);
    EXPECT_EQ(ys.ui.texts(), (QStringList{u"Naozaj chcete vymazať tento riadok?"_s, u"Naozaj chcete vymazať tento riadok?"_s}));
    EXPECT_EQ(ys.ui.shown().last().message.icon, ui::Icon::Exclamation);

    EXPECT_EQ(ys.s.year->codeRow(u"1480"_s), -1);
    EXPECT_GE(ys.s.year->codeRow(u"3780"_s), 0);   // the other code of the collection stays
    // Unlike a line with a blank code, which resolves to the "unknown" row, a line whose code was
    // deleted resolves to no row at all.
    EXPECT_EQ(ys.s.year->codeRowOf(line), -1);      // no movement name any more
    EXPECT_EQ(ys.journal().text(line, u"stlp"_s), u"1480"_s);
    EXPECT_EQ(ys.journal().money(line, u"p14"_s), eur(2500));
    // The amount field follows from the code text and the side, not from a row of the code table,
    // so 1480 still leads to p14 after its row is gone.
    EXPECT_EQ(journal::routedField(u"1480"_s, journal::Side::Receipt), u"p14"_s);
    EXPECT_EQ(ys.s.year->stl().recordCount(), lookupBefore - 1);   // the lookup was built anew
    for (int r = 0; r < nast().recordCount(); ++r)
        EXPECT_FALSE(nast().isDeleted(r));   // compacted
}

TEST_F(CodesTest, AddingACollectionStoresThePairWithItsValuesAtTheTopOfTheirGroups)
{
    CodesSetup g(*ys.s.year, ys.ui, View::Collections);
    const int before = nast().recordCount();
    g.add();
    g.add();
    EXPECT_TRUE(ys.ui.texts().isEmpty());
    EXPECT_FALSE(nast().hasPendingEdits());   // both pairs are stored at once
    ASSERT_EQ(nast().recordCount(), before + 4);
    struct Expected { const char16_t *kod, *stl, *typ, *ord; };
    const Expected pair[] = {{u"14", u"14", u"P", u"E0"}, {u"37", u"37", u"V", u"E0"}};
    // Each add() appends the 14 record and then the 37 record, so offsets 0 and 2 are receipts, 1
    // and 3 are expenses, and i % 2 picks the expected values.
    for (int i = 0; i < 4; ++i) {
        const int rec = before + i;
        const Expected &e = pair[i % 2];
        SCOPED_TRACE(rec);
        EXPECT_EQ(nast().text(rec, u"kod"_s), QString::fromUtf16(e.kod));
        EXPECT_EQ(nast().text(rec, u"stl"_s), QString::fromUtf16(e.stl));
        EXPECT_EQ(nast().text(rec, u"typ"_s), QString::fromUtf16(e.typ));
        EXPECT_EQ(nast().text(rec, u"nazov"_s), QString());
        EXPECT_EQ(nast().integer(rec, u"min"_s), 0);
        EXPECT_FALSE(nast().logical(rec, u"zdan"_s));
        EXPECT_EQ(nast().text(rec, u"ord"_s), QString::fromUtf16(e.ord));
        EXPECT_FALSE(nast().logical(rec, u"del"_s));
        EXPECT_EQ(nast().text(rec, u"kod_"_s), QString());
    }
    const QStringList shown = shownCodes(g);
    // A bare "14" sorts before "1410", which puts new rows at the head of their group; "37" does
    // the same further down.
    EXPECT_EQ(shown.mid(0, 2), (QStringList{u"14"_s, u"14"_s}));
    const qsizetype first37 = shown.indexOf(u"37"_s);
    // Zero would mean no 14 group above, and -1 no 37 at all; both would make the neighbour checks
    // below index wrongly.
    ASSERT_GT(first37, 0);
    EXPECT_EQ(shown[first37 + 1], u"37"_s);
    EXPECT_TRUE(shown[first37 - 1].startsWith(u"14"_s));
    EXPECT_EQ(g.currentRow(), 0);

    // The user completes the received code; a code outside the groups is stored as typed.
    ASSERT_TRUE(g.setCell(0, 0, u"1481"_s));
    ASSERT_TRUE(g.setCell(0, 3, u"  "_s));
    // Leaving row 0 stores it with no answer queued. The grid isn't sorted again at this point:
    // record(0) is still the record just edited.
    g.moveTo(1);
    EXPECT_EQ(nast().text(g.record(0), u"kod"_s), u"1481"_s);
    EXPECT_GE(ys.s.year->codeRow(u"1481"_s), 0);
    ASSERT_TRUE(g.setCell(1, 0, u"9999"_s));
    ys.ui.answer(ui::Answer::Yes);
    EXPECT_EQ(g.ok(), Outcome::Close);
    EXPECT_GE(ys.s.year->codeRow(u"9999"_s), 0);
    EXPECT_TRUE(ys.ui.unexpected().isEmpty());
}

TEST_F(CodesTest, AddingAsksTheSaveQuestionForTheRowLeft)
{
    CodesSetup g(*ys.s.year, ys.ui, View::Codes);
    const int row = rowOfCode(g, u"1500"_s);
    ASSERT_TRUE(g.setCell(row, 3, u"Dary"_s));
    // No throws the typed "Dary" away, so the stored name is unchanged, yet the new blank row is
    // still added at the top.
    ys.ui.answer(ui::Answer::No);
    g.add();
    EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ ZMENU DO DATABÁZY?"_s});
    EXPECT_EQ(nast().text(ys.s.year->codeRow(u"1500"_s), u"nazov"_s), u"Dary a milodary"_s);
    EXPECT_EQ(g.cellText(0, 0), QString());
}

} // namespace
