// The journal listings: which lines each Tlač entry prints, in which order, with which values;
// the date dialogs; the menu action over a real open year (nothing in the journal changes, the
// current line comes back).
#include "journal/code_lists.h"
#include "platform/report/printouts.h"
#include "print/listings/listing_entries.h"
#include "print/listings/listing_print.h"
#include "print/period.h"
#include "print/printing.h"
#include "store/open_year.h"
#include "support/program_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::print;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Line
{
    int por;
    QDate datum;
    const char16_t *ucet;
    const char16_t *stlp;
    const char16_t *field;   // the column field, and the money field below
    const char16_t *money;
    int64_t cents;
    bool deleted = false;
};

// Seven live lines of three registers and one deleted line, in this stored order.
const Line kLines[] = {
    {1, QDate(2025, 1, 10), u"P", u"1410", u"p14", u"pokl_p", 5000},
    {2, QDate(2025, 2, 15), u"B", u"2500", u"v25", u"ucet_v", 3000},
    {3, QDate(2025, 3, 20), u"P1", u"1400", u"p14", u"pokl_p", 1000},
    {4, QDate(2025, 3, 25), u"P", u"1300", u"p13", u"pokl_p", 700},
    {5, QDate(2025, 4, 1), u"B", u"1100", u"prieb_v", u"ucet_v", 500},
    {6, QDate(2025, 4, 2), u"P", u"3700", u"v37", u"pokl_v", 6000},
    {7, QDate(2025, 4, 3), u"P", u"1410", u"p14", u"pokl_p", 100, true},
    {8, QDate(2025, 4, 4), u"", u"2100", u"p21", nullptr, 100},
};

void writeLines(const QString &journal, int extraLines = 0)
{
    auto t = dbf::Table::open(journal);
    int cid = 0;
    for (const Line &l : kLines) {
        const int r = t->appendBlank();
        t->setInteger(r, u"por_c"_s, l.por);
        t->setInteger(r, u"cid"_s, ++cid);
        t->setDate(r, u"datum"_s, l.datum);
        t->setText(r, u"ucet"_s, QString::fromUtf16(l.ucet));
        t->setText(r, u"stlp"_s, QString::fromUtf16(l.stlp));
        t->setText(r, u"popis"_s, u"Riadok %1"_s.arg(l.por));
        t->setMoney(r, QString::fromUtf16(l.field), Money::fromCents(l.cents));
        if (l.money)
            t->setMoney(r, QString::fromUtf16(l.money), Money::fromCents(l.cents));
        t->commit(r);
    }
    // These lines carry just a number and the date 1 December 2025. They are there to raise the
    // line count and stay outside the short periods the tests select.
    for (int i = 0; i < extraLines; ++i) {
        const int r = t->appendBlank();
        t->setInteger(r, u"por_c"_s, 100 + i);
        t->setDate(r, u"datum"_s, QDate(2025, 12, 1));
        t->commit(r);
    }
    // The deleted line: marked and left in the file.
    for (int r = 0; r < t->recordCount(); ++r)
        if (t->integer(r, u"por_c"_s) == 7)
            t->markDeleted(r);
}

// A complete year 2025 on disk with a session open over it. The members are initialised in the
// order written, and the session needs both the fixture's folder and the ui, so it must stay last.
// The constructor body then creates the files, fills the journal and only after that opens the
// year.
struct Year
{
    explicit Year(int extraLines = 0)
    {
        // The opening amounts return in the listing values: the registers P and P1 give 100 + 20 =
        // 120 as pokl_poc, and B gives 500 as ucet_poc.
        fx.makeYear(2025, {{u"P"_s, Money::fromUnits(100)}, {u"P1"_s, Money::fromUnits(20)}, {u"B"_s, Money::fromUnits(500)}});
        writeLines(fx.path(u"DBF/omra2025.dbf"_s), extraLines);
        s.year = store::OpenYear::open(s.folder, 2025);
        // A fixed day keeps results that depend on today the same whenever the tests run.
        s.clock = [] { return QDate(2025, 6, 30); };
        s.state.nrocn = 2025;
    }
    // The pointers lead into the open year, so s.year must be set for the call and stay open while
    // they are used.
    ListingTables tables()
    {
        store::OpenYear &y = *s.year;
        return {&y.omra(), &y.ucpok(), &y.nast(), &y.tlac(), &y.udaje()};
    }
    // Turns record indexes into the por_c numbers of the lines, so that expectations can name
    // lines and not positions in the file.
    QList<int> lineNumbers(const ListingRun &run)
    {
        QList<int> out;
        for (int r : run.records)
            out << int(s.year->omra().integer(r, u"por_c"_s));
        return out;
    }
    omra::testing::ProgramFixture fx{2025};
    ui::ScriptedUi ui;
    Session s{fx.root(), ui};
};

int recordOfLine(const dbf::Table &t, int por)
{
    for (int r = 0; r < t.recordCount(); ++r)
        if (!t.isDeleted(r) && t.integer(r, u"por_c"_s) == por)
            return r;
    return -1;
}

} // namespace

TEST(Listings, EachEntryChoosesOrdersAndHandsOverItsValues)
{
    Year y;
    // The default period, January to June 2025, covers every line in kLines, so a row that gives
    // no period isn't narrowed by dates.
    struct Case
    {
        const char16_t *entry;
        QList<int> lines;
        const char16_t *code = u"";
        const char16_t *account = u"";
        Period period = {QDate(2025, 1, 1), QDate(2025, 6, 30)};
    };
    const Case cases[] = {
        {u"prehlad", {1, 2, 3, 4, 5, 6, 8}},
        {u"prehla2", {2, 3, 4}, u"", u"", {QDate(2025, 2, 15), QDate(2025, 3, 25)}},
        {u"prehla2", {}, u"", u"", {QDate(2025, 3, 25), QDate(2025, 2, 15)}},   // reversed: nothing
        {u"polozky", {5, 4, 3, 1, 8, 2, 6}},                                   // by code, ties stored
        {u"polozky-vyber", {3, 1}, u"1400"},                                  // a base row: column 14
        {u"polozky-vyber", {1}, u"1410"},
        {u"poloz3", {5, 4, 3, 1, 8, 2, 6}},
        {u"poloz2", {5, 4, 3, 1, 8, 2, 6}},
        {u"poklad", {8, 2, 5, 1, 4, 6, 3}},                                   // by register
        {u"poklad-vyber", {1, 4, 6}, u"", u"P"},
        {u"poklad2", {2, 5, 1, 4, 6, 3}},                                     // P and B only
        {u"priebezne", {5}},
        {u"danove", {8}},
        {u"zbierky", {3, 1, 6}},
        {u"knihy", {}},
        {u"akcie", {}},
        {u"pozicky", {}},
        {u"dennik1", {1, 2, 3, 4, 5, 6, 8}},
        {u"dennik2", {1, 2, 3, 4, 5, 6, 8}},
        {u"uvodstr", {4}},                                                     // the current line
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.entry);
        SCOPED_TRACE(name.toStdString());
        const ListingEntry *e = findListing(name);
        ASSERT_NE(e, nullptr);
        ListingChoice choice;
        choice.year = 2025;
        choice.period = c.period;
        choice.code = QString::fromUtf16(c.code);
        choice.account = QString::fromUtf16(c.account);
        choice.nadpis = u"Nadpis"_s;
        choice.currentRecord = recordOfLine(y.s.year->omra(), 4);
        const ListingRun run = prepareListing(*e, y.tables(), choice);
        EXPECT_EQ(y.lineNumbers(run), c.lines);
        EXPECT_EQ(run.layout, e->layout);
        const QVariantMap &v = run.values;
        EXPECT_EQ(v.value(u"pokl_poc"_s).value<Money>(), Money::fromUnits(120));
        EXPECT_EQ(v.value(u"ucet_poc"_s).value<Money>(), Money::fromUnits(500));
        EXPECT_EQ(v.value(u"mciszan"_s).toInt(), choice.currentRecord + 1);
        EXPECT_EQ(v.value(u"ved_od"_s).toDate(), c.period.from);
        EXPECT_EQ(v.value(u"nrocn"_s).toInt(), 2025);
        // A missing key would give an invalid QVariant, which doesn't equal false, so this also
        // proves that the three values are handed over.
        for (const char16_t *w : {u"lavstrana", u"tlacarray", u"rokdenn"})
            EXPECT_EQ(v.value(QString::fromUtf16(w)), QVariant(false));
        // The page count counts every live line of the year, whatever the selection.
        if (e->pageCount)
            EXPECT_EQ(v.value(u"nstrana"_s), QVariant(1));
        else
            EXPECT_EQ(v.value(u"nstrana"_s), QVariant(false));
        // An entry's own title wins; the caller's "Nadpis" is used just where the entry has none.
        EXPECT_EQ(v.value(u"nadpis"_s).toString(), e->nadpis.isEmpty() ? u"Nadpis"_s : e->nadpis);
        // Of the entries, poklad and poklad-vyber carry xsum, true for the first and false for the
        // second. The others must not have the key at all.
        EXPECT_EQ(v.contains(u"xsum"_s), name.startsWith(u"poklad"_s) && name != u"poklad2"_s);
        if (v.contains(u"xsum"_s))
            EXPECT_EQ(v.value(u"xsum"_s).toBool(), name == u"poklad"_s);
        // toInt() gives 0 for a missing value too, so outside dennik1 this accepts both an absent
        // p13 and a zero one.
        EXPECT_EQ(v.value(u"p13"_s).toInt(), name == u"dennik1"_s ? 100000 : 0);
    }
    EXPECT_EQ(findListing(u"zbierky"_s)->nadpis, u"Zbierky"_s);
    EXPECT_EQ(findListing(u"poloz2"_s)->nadpis, u"Sumár jednotlivých stĺpcov"_s);
    // The table above has 20 rows, with prehla2 and polozky-vyber in it twice, so it covers all 18
    // entries. A new entry fails here until the count is raised, a reminder to give it a row as
    // well.
    EXPECT_EQ(listingEntries().size(), 18u);

    // The layout editor previews a customized "polozky_" with the column breakdown itself, not
    // with one of the thematic listings that share its layout.
    report::PrintoutRegistry registry;
    addListingPrintouts(registry);
    EXPECT_EQ(registry.findByLayout(u"polozky_"_s)->name, u"polozky"_s);
    EXPECT_EQ(registry.findByLayout(u"dennik2_"_s)->name, u"dennik2"_s);
}

TEST(Listings, PagesOfTwentyLinesCountEveryLineOfTheYear)
{
    // 7 live lines and a deleted one above, so 33 more give 40 lines and 34 give 41.
    for (const auto &[extra, pages] : {std::pair{33, 2}, std::pair{34, 3}}) {
        // With 33 extra lines the file holds 41 records, 40 of them live, which fill two pages
        // exactly. Counting the deleted one would already give three.
        Year y(extra);
        EXPECT_EQ(journalPages(y.s.year->omra()), pages);
        ListingChoice choice;
        choice.period = {QDate(2025, 1, 10), QDate(2025, 1, 10)};
        const ListingRun run = prepareListing(*findListing(u"prehla2"_s), y.tables(), choice);
        EXPECT_EQ(run.records.size(), 1u);
        EXPECT_EQ(run.values.value(u"nstrana"_s), QVariant(pages));
    }
}

TEST(Listings, DateDialogsTextsDefaultsAndTheSaveQuestion)
{
    EXPECT_EQ(periodDialogText(PeriodDialog::TitlePage).title, u"Účtovné obdobie"_s);
    EXPECT_EQ(periodDialogText(PeriodDialog::TitlePage).labels, QStringList{u"Dátumy uvádzané na titulnej strane"_s});
    EXPECT_EQ(periodDialogText(PeriodDialog::Summary).labels,
              (QStringList{u"Dátumy uvádzané na konci zostavy v sumarizácii"_s,
                           u"(zostava sa tlačí so všetkými záznamami celého roka)"_s}));
    EXPECT_EQ(periodDialogText(PeriodDialog::Selection).title, u"Výber záznamov"_s);
    EXPECT_TRUE(periodDialogText(PeriodDialog::Selection).labels.isEmpty());

    // The end of the year, or today when that is earlier.
    EXPECT_EQ(defaultPeriod(2025, QDate(2025, 6, 30)).to, QDate(2025, 6, 30));
    // Seen from 5 January 2026, the year 2025 is over, so its last day is the earlier date and
    // wins. The next check shows the same rule for a year that hasn't begun: today is taken.
    EXPECT_EQ(defaultPeriod(2025, QDate(2026, 1, 5)).to, QDate(2025, 12, 31));
    EXPECT_EQ(defaultPeriod(2025, QDate(2026, 1, 5)).from, QDate(2025, 1, 1));
    EXPECT_EQ(defaultPeriod(2026, QDate(2025, 12, 31)).to, QDate(2025, 12, 31));

    // The dialog sets ved_od, ved_do and rokdenika; the OK button settles a pending edit.
    for (const ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        Year y;
        dbf::Table &omra = y.s.year->omra();
        const int rec = recordOfLine(omra, 1);
        // The text is set without a commit, which leaves the edit pending for the save question to
        // settle.
        omra.setText(rec, u"popis"_s, u"Zmenený text"_s);
        y.ui.answer(answer);
        // Stands in for the window. It notes which dialog was asked for and the period offered,
        // moves the start to 1 March, and calls beforeOk as the OK button would. The end is left
        // alone, so the default must come through to ved_do.
        struct Typing : PeriodAsker
        {
            PeriodDialog seen{};
            Period start;
            void ask(PeriodDialog which, Period &p, const std::function<void()> &beforeOk) override
            {
                seen = which;
                start = p;
                p.from = QDate(2025, 3, 1);
                beforeOk();
            }
        } asker;
        // Cleared first, so that the 2026 checked below can only come from askPeriod. It matches
        // the year of the day passed in, not the open year 2025.
        y.s.state.rokdenika = 0;
        const Period got = askPeriod(PeriodDialog::Summary, y.s.state, QDate(2026, 2, 1), asker, &omra, &y.ui);
        EXPECT_EQ(asker.seen, PeriodDialog::Summary);
        EXPECT_EQ(asker.start.to, QDate(2025, 12, 31));
        EXPECT_EQ(got.from, QDate(2025, 3, 1));
        EXPECT_EQ(y.s.state.ved_od, QDate(2025, 3, 1));
        EXPECT_EQ(y.s.state.ved_do, QDate(2025, 12, 31));
        EXPECT_EQ(y.s.state.rokdenika, 2026);
        // Either answer must leave nothing pending: Yes keeps the new text, No brings back "Riadok
        // 1".
        EXPECT_FALSE(omra.hasPendingEdits());
        EXPECT_EQ(omra.text(rec, u"popis"_s), answer == ui::Answer::Yes ? u"Zmenený text"_s : u"Riadok 1"_s);
        ASSERT_FALSE(y.ui.shown().isEmpty());
        EXPECT_EQ(y.ui.shown().last().text, u"CHCETE ULOŽIŤ ZMENY?"_s);
        EXPECT_TRUE(y.ui.unexpected().isEmpty());
    }
}

namespace {

// Takes the place of the printer. Preview, print with dialog and direct print all record the same
// way, so a test can check that one document came out without depending on the print mode.
struct RecordingPrinter : report::PrinterPort
{
    QStringList titles;
    report::Document last;
    void preview(const report::Document &d, bool) override { titles << d.title; last = d; }
    bool printWithDialog(const report::Document &d) override { titles << d.title; last = d; return true; }
    bool printDirect(const report::Document &d) override { titles << d.title; last = d; return true; }
};

// Accepts the offered period unchanged and counts the calls, which shows whether an entry asked
// for dates at all.
struct FixedPeriod : PeriodAsker
{
    int asked = 0;
    void ask(PeriodDialog, Period &p, const std::function<void()> &beforeOk) override
    {
        ++asked;
        beforeOk();
        (void)p;
    }
};

// Records the lists it is shown.
struct PickingUi : ui::ScriptedUi
{
    // Copies of the lists in the order shown, taken before the scripted answer is given.
    QList<ui::PickList> lists;
    std::optional<int> pick(const ui::PickList &list) override
    {
        lists << list;
        return ui::ScriptedUi::pick(list);
    }
};

// Hashes the whole file, so a changed header or deletion mark shows up as well as a changed field.
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(Listings, EveryMenuEntryLeavesTheJournalAsItWasAndItsLineCurrent)
{
    Year y;
    PickingUi ui;
    // The session reaches its ui through a pointer, so the recording one must be put in before the
    // first listing runs.
    y.s.ui = &ui;
    report::PrintoutRegistry registry;
    addListingPrintouts(registry);
    const QString journal = y.fx.path(u"DBF/omra2025.dbf"_s);
    const QByteArray before = digest(journal);
    const int current = recordOfLine(y.s.year->omra(), 3);

    // A scripted pick is answered with a row index. The row of code 1400 is therefore looked up in
    // the receipt list rather than written down as a number.
    const ui::PickList codes = journal::codeList(*y.s.year, journal::CodeList::Receipt);
    int row1400 = -1;
    for (int i = 0; i < codes.rows.size(); ++i)
        if (codes.rows[i][0] == u"1400"_s)
            row1400 = i;
    ASSERT_GE(row1400, 0);

    for (const ListingEntry &e : listingEntries()) {
        SCOPED_TRACE(e.name.toStdString());
        // Current line and recorded lists are set afresh for each entry, so one entry's result
        // can't hide or cause a failure in the next.
        y.s.year->setCurrent(current);
        ui.lists.clear();
        // Answers are queued just for entries that ask. The check for 0 pending answers after the
        // run then proves that the question was really put.
        if (e.ask == ListingAsk::Column)
            ui.answerPick(row1400);
        if (e.ask == ListingAsk::Register)
            ui.answerPick(2);   // B, P, P1 in code order: P1
        FixedPeriod periods;
        RecordingPrinter printer;
        runListing(y.s, e, periods, printer, registry);
        // The document's title is the layout name, and a list of exactly one title means that the
        // entry printed once.
        EXPECT_EQ(printer.titles, QStringList{e.layout});
        EXPECT_TRUE(printer.last.messages.isEmpty()) << printer.last.messages.join(u'\n').toStdString();
        EXPECT_EQ(periods.asked, e.ask == ListingAsk::Period ? 1 : 0);
        EXPECT_EQ(y.s.year->current(), current);
        EXPECT_EQ(ui.pendingAnswers(), 0);
        if (e.ask == ListingAsk::Column) {
            ASSERT_EQ(ui.lists.size(), 1);
            EXPECT_EQ(ui.lists[0].title, u"Stĺpec"_s);
            EXPECT_FALSE(ui.lists[0].allowCancel);
            // Income codes only.
            for (const QStringList &row : ui.lists[0].rows) {
                // The first two digits of a code are its column: 1400 gives 14, which lies within
                // 12 to 24.
                const int column = row[0].left(2).toInt();
                EXPECT_TRUE(column >= 12 && column <= 24) << row[0].toStdString();
            }
        }
        if (e.ask == ListingAsk::Register) {
            ASSERT_EQ(ui.lists.size(), 1);
            EXPECT_EQ(ui.lists[0].title, u"Účet / Pokladňa"_s);
            // Confirms that the row index 2 answered above really was P1.
            EXPECT_EQ(ui.lists[0].rows[2][0], u"P1"_s);
        }
    }
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'\n').toStdString();
    EXPECT_EQ(y.s.state.nadpis, u"Pôžičky"_s);   // the last titled entry's title stays
    // The year is closed before the second hash, so anything written on closing would be caught
    // too.
    y.s.year.reset();
    EXPECT_EQ(digest(journal), before);
}

TEST(Listings, BatchOptionsThatCannotBeUsedGiveASlovakMessageAndNoPages)
{
    // The command opens the year (a year that is missing or wrong is its own message); the
    // listing applies its options on it.
    Year y;
    report::PrintoutRegistry registry;
    addListingPrintouts(registry, &y.s);
    struct Case { const char16_t *listing; QVariantMap options; const char16_t *message; };
    const Case cases[] = {
        {u"prehla2", {{u"year"_s, u"2025"_s}, {u"from"_s, u"31.02.2025"_s}}, u"Voľba --from musí byť dátum"},
        {u"polozky-vyber", {{u"year"_s, u"2025"_s}}, u"Chýba voľba --code"},
        {u"polozky", {{u"year"_s, u"2025"_s}, {u"code"_s, u"2500"_s}}, u"Kód 2500 nie je v číselníku roka 2025 kódom príjmu"},
        {u"poklad", {{u"year"_s, u"2025"_s}, {u"register"_s, u"p9"_s}}, u"Pokladňa ani účet P9 v roku 2025 nie je"},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.listing);
        SCOPED_TRACE(name.toStdString());
        const report::PrintOutcome o = print::makeDocument(*registry.find(name), {y.fx.root(), c.options, {}});
        EXPECT_FALSE(o.ok);
        ASSERT_EQ(o.messages.size(), 1);
        EXPECT_TRUE(o.messages[0].startsWith(QString::fromUtf16(c.message))) << o.messages[0].toStdString();
    }
    // A base row given on the command line takes its column, as in the list.
    const report::PrintOutcome o =
        print::makeDocument(*registry.find(u"polozky"_s), {y.fx.root(), {{u"year"_s, u"2025"_s}, {u"code"_s, u"1400"_s}}, {}});
    ASSERT_TRUE(o.ok);
    QStringList amounts;
    for (const report::DrawItem &it : o.document.pages[0].items)
        if (it.element == u"suma"_s)
            amounts << it.text;
    EXPECT_EQ(amounts, (QStringList{u"10,00"_s, u"50,00"_s}));
}
