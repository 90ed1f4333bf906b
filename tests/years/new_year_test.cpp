// Creating a new year: way A carries the code table, the registers' closing balances and the
// closing loan balances; way B starts from the templates; the typed year's checks.
#include "support/program_fixture.h"
#include "session/year_opening.h"
#include "store/change_history.h"
#include "store/year_tables.h"
#include "years/new_year.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::testing;
using years::NewYearResult;
using years::NewYearWay;

namespace {

// Takes whole units, not cents: eur(30) is 30.00.
Money eur(int64_t units) { return Money::fromCents(units * 100); }

// Keeps only the message boxes, in the order shown, so input prompts do not appear in the
// comparisons.
QStringList boxes(const ui::ScriptedUi &u)
{
    QStringList out;
    for (const auto &s : u.shown())
        if (s.kind == ui::ScriptedUi::Shown::Box)
            out.append(s.text);
    return out;
}

// Fingerprint for telling whether a file has changed. A file that cannot be opened gives an empty
// array.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

// 2025 with a cash register P (100) and a bank account B (200), a receipt of 30 in cash and a
// payment of 50 from the bank, an own code 2999, and loan balances 50 (G1) and 7 (G3) at the
// start of the year, tax 12 and currency "€" in its statement record.
struct YearToCarry : SessionFixture
{
    // The order matters: the shared tables and the year's files come first, then the edits to the
    // closed files, then the journal lines, and only then is the year opened in the session.
    YearToCarry()
    {
        makeShared();
        makeYear(2025, {{u"P"_s, eur(100)}, {u"B"_s, eur(200)}});
        {
            // The block ends the life of both table objects, so these files are closed again
            // before addLine and openYear use the year.
            auto codes = Table::open(path(u"DBF/nast2025.dbf"_s));
            const int r = codes->appendBlank();
            codes->setText(r, u"kod"_s, u"2999"_s);
            codes->setText(r, u"stl"_s, u"29"_s);
            codes->setText(r, u"typ"_s, u"P"_s);
            codes->setText(r, u"nazov"_s, u"Vlastný príjem"_s);
            codes->commit(r);
            auto registers = Table::open(path(u"DBF/ucpok2025.dbf"_s));
            registers->setText(1, u"nazov"_s, u"Účet vo VÚB"_s);
            registers->setText(1, u"cislouctu"_s, u"SK12 0200 0000 0012 3456 7890"_s);
            registers->commit(1);
        }
        addLine(2025, u"P"_s, eur(30), Money());
        // A payment is passed as a negative amount. The year thus closes with 100 + 30 = 130 in P
        // and 200 - 50 = 150 in B.
        addLine(2025, u"B"_s, Money(), eur(-50));
        openYear(session, 2025);
        Table &v = session.year->vykaz();
        const int r = store::findYearRecord(v, 2025);
        v.setMoney(r, u"g1a"_s, eur(50));
        v.setMoney(r, u"g3a"_s, eur(7));
        // 1200 with two decimals is 12.00.
        v.setDecimal(r, u"dan"_s, {1200, 2});
        v.commit(r);
        // Drops what was shown while the year was being set up, so the tests see only the messages
        // of createNewYear.
        ui.clear();
    }

    NewYearResult create(NewYearWay way, const QString &typed)
    {
        // The answer has to be queued before the call, because createNewYear asks for the year
        // while it runs.
        ui.answerInput(typed);
        return years::createNewYear(session, way);
    }
};

} // namespace

TEST(NewYear, WayACarriesCodesClosingBalancesAndLoansAndOpensTheNewYear)
{
    YearToCarry fx;
    ASSERT_EQ(fx.create(NewYearWay::CarryOver, u"2026"_s), NewYearResult::Created);
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u'\n').toStdString();
    EXPECT_EQ(boxes(fx.ui), QStringList{u"Bola vytvorená databáza roka 2026"_s}) << "no balance warning";
    ASSERT_TRUE(fx.session.year);
    EXPECT_EQ(fx.session.year->year(), 2026);
    EXPECT_EQ(fx.session.state.nrocn, 2026);
    EXPECT_TRUE(fx.session.state.q);
    EXPECT_EQ(fx.session.state.pokl_kon_vlani, eur(130)) << "2025's closing, as its tables give it";
    EXPECT_EQ(fx.session.state.ucet_kon_vlani, eur(150));

    store::OpenYear &y = *fx.session.year;
    EXPECT_EQ(y.omra().recordCount(), 0);
    ASSERT_EQ(y.ucpok().recordCount(), 2);
    const int p = y.registerRow(u"P"_s), b = y.registerRow(u"B"_s);
    ASSERT_GE(p, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(y.ucpok().money(p, u"poc_zost"_s), eur(130));
    EXPECT_EQ(y.ucpok().money(b, u"poc_zost"_s), eur(150));
    EXPECT_EQ(y.ucpok().text(b, u"nazov"_s), u"Účet vo VÚB"_s);
    EXPECT_EQ(y.ucpok().text(b, u"cislouctu"_s), u"SK12 0200 0000 0012 3456 7890"_s);
    EXPECT_EQ(y.ucpok().text(b, u"mena"_s), u"EUR"_s);

    // The code table: every record of 2025 in code order, the own code and the version record.
    auto old = Table::open(fx.path(u"DBF/nast2025.dbf"_s), Table::Mode::ReadOnly);
    EXPECT_EQ(y.nast().recordCount(), old->recordCount());
    ASSERT_GE(y.codeRow(u"2999"_s), 0);
    EXPECT_EQ(y.nast().text(y.codeRow(u"2999"_s), u"nazov"_s), u"Vlastný príjem"_s);
    EXPECT_TRUE(y.nast().text(0, u"kod"_s).trimmed().isEmpty()) << "in code order: the version record first";
    for (int i = 1; i < y.nast().recordCount(); ++i)
        EXPECT_LT(y.nast().text(i - 1, u"kod"_s), y.nast().text(i, u"kod"_s));

    const int rec = store::findYearRecord(y.vykaz(), 2026);
    ASSERT_GE(rec, 0);
    EXPECT_EQ(y.vykaz().money(rec, u"g1a"_s), eur(50));
    EXPECT_EQ(y.vykaz().money(rec, u"g2a"_s), Money());
    EXPECT_EQ(y.vykaz().money(rec, u"g3a"_s), eur(7));
    EXPECT_EQ(y.vykaz().money(rec, u"dan"_s), eur(12));
    EXPECT_EQ(y.vykaz().text(rec, u"mena"_s), u"€"_s);
    EXPECT_FALSE(fx.session.state.carryLoans);
}

TEST(NewYear, WayBStartsFromTheTemplatesWithZeroLoans)
{
    YearToCarry fx;
    ASSERT_EQ(fx.create(NewYearWay::Templates, u"2026"_s), NewYearResult::Created);
    store::OpenYear &y = *fx.session.year;
    EXPECT_EQ(y.year(), 2026);
    auto registers = Table::open(fx.path(u"ucpok.db0"_s), Table::Mode::ReadOnly);
    auto codes = Table::open(fx.path(u"nast.db0"_s), Table::Mode::ReadOnly);
    // The row counts are compared with the templates themselves, so the test holds when their
    // contents change.
    EXPECT_EQ(y.ucpok().recordCount(), registers->recordCount());
    EXPECT_EQ(y.nast().recordCount(), codes->recordCount());
    // A negative row means not found: the own code of 2025 must not reach a year made from
    // templates.
    EXPECT_LT(y.codeRow(u"2999"_s), 0);
    const int rec = store::findYearRecord(y.vykaz(), 2026);
    EXPECT_EQ(y.vykaz().money(rec, u"g1a"_s), Money());
    EXPECT_EQ(y.vykaz().money(rec, u"g3a"_s), Money());
    // 2025 closed with 130 and 150; the template's zero balances do not agree.
    EXPECT_TRUE(boxes(fx.ui).join(u'\n').contains(u"Počiatočné zostatky sa nezhodujú"_s));
}

TEST(NewYear, AYearSeveralYearsAheadGetsTheClosingBalancesAndAStatementRecordBeforeIt)
{
    YearToCarry fx;
    // The years 2026 to 2028 are skipped, so the balances have to come from 2025, the year that is
    // open.
    ASSERT_EQ(fx.create(NewYearWay::CarryOver, u"2029"_s), NewYearResult::Created);
    store::OpenYear &y = *fx.session.year;
    EXPECT_EQ(y.ucpok().money(y.registerRow(u"P"_s), u"poc_zost"_s), eur(130));
    // The year before the new one gets a statement record although it has no tables of its own.
    // The loan balance of 50 must still arrive in 2029.
    const int before = store::findYearRecord(y.vykaz(), 2028);
    ASSERT_GE(before, 0);
    EXPECT_EQ(y.vykaz().text(before, u"mena"_s), u"€"_s);
    EXPECT_EQ(y.vykaz().money(store::findYearRecord(y.vykaz(), 2029), u"g1a"_s), eur(50));
}

TEST(NewYear, TheTypedYearIsCheckedAndNothingIsCreatedOrTouchedWhenRefused)
{
    const QString bad = u"Napisali ste zle rok"_s, exists = u"Databáza uvedeného ročníka existuje"_s;
    // No value in typed stands for a cancelled input; texts lists the expected messages in order.
    struct Case { std::optional<QString> typed; NewYearResult result; QStringList texts; };
    // 2101 and 1110 lie right beside 2100 and 1111, which the next test accepts. 999 has too few
    // digits and 20a6 holds a letter. For 2025, the year already present, the same sentence is
    // expected twice.
    const QList<Case> cases = {
        {std::nullopt, NewYearResult::Cancelled, {}},
        {u"2101"_s, NewYearResult::Refused, {bad}},
        {u"999"_s, NewYearResult::Refused, {bad}},
        {u"1110"_s, NewYearResult::Refused, {bad}},
        {u"20a6"_s, NewYearResult::Refused, {bad}},
        {u"2025"_s, NewYearResult::Refused, {exists, exists}},
    };
    for (const Case &c : cases) {
        for (NewYearWay way : {NewYearWay::CarryOver, NewYearWay::Templates}) {
            // A fresh program folder for each of the 12 runs, so nothing left by one case can
            // affect the next.
            YearToCarry fx;
            const QByteArray journal = fileHash(fx.path(u"DBF/omra2025.dbf"_s));
            const QByteArray codes = fileHash(fx.path(u"DBF/nast2025.dbf"_s));
            // Taken before the call: comparing the names afterwards shows files added or removed,
            // and the two hashes show changed contents.
            const QStringList before = QDir(fx.path(u"DBF"_s)).entryList(QDir::Files);
            fx.ui.answerInput(c.typed);
            EXPECT_EQ(years::createNewYear(fx.session, way), c.result) << c.typed.value_or(u"-"_s).toStdString();
            EXPECT_EQ(fx.ui.texts(), c.texts);
            EXPECT_EQ(QDir(fx.path(u"DBF"_s)).entryList(QDir::Files), before);
            EXPECT_EQ(fileHash(fx.path(u"DBF/omra2025.dbf"_s)), journal);
            EXPECT_EQ(fileHash(fx.path(u"DBF/nast2025.dbf"_s)), codes);
            // A refusal must also leave the session on the year that was open.
            ASSERT_TRUE(fx.session.year);
            EXPECT_EQ(fx.session.year->year(), 2025);
            EXPECT_EQ(fx.session.state.nrocn, 2025);
        }
    }
}

TEST(NewYear, TheYears2100And1111AreCreatedInTheDataFolderBesideTheSampleYear)
{
    YearToCarry fx;
    // 2100 is the last ordinary year accepted; 2101 is refused above.
    ASSERT_EQ(fx.create(NewYearWay::Templates, u"2100"_s), NewYearResult::Created);
    EXPECT_EQ(fx.session.year->year(), 2100);
    EXPECT_TRUE(fx.exists(u"DBF/omra2100.dbf"_s));

    // The sample year lies in the program's root folder and the new one goes to DBF, so both can
    // exist under the same file names.
    Table::createFrom(fx.path(u"omra.db0"_s), fx.root() + u"/omra1111.dbf"_s, false);
    Table::createFrom(fx.path(u"ucpok.db0"_s), fx.root() + u"/ucpok1111.dbf"_s, true);
    Table::createFrom(fx.path(u"nast.db0"_s), fx.root() + u"/nast1111.dbf"_s, true);
    // Hashed after the copy and before the creation, so the last check shows that the sample
    // journal stayed as it was.
    const QByteArray sample = fileHash(fx.path(u"omra1111.dbf"_s));
    ASSERT_EQ(fx.create(NewYearWay::Templates, u"1111"_s), NewYearResult::Created);
    for (const char16_t *f : {u"DBF/omra1111.dbf", u"DBF/ucpok1111.dbf", u"DBF/nast1111.dbf"})
        EXPECT_TRUE(fx.exists(QString::fromUtf16(f))) << QString::fromUtf16(f).toStdString();
    EXPECT_EQ(fileHash(fx.path(u"omra1111.dbf"_s)), sample);
}

// Tables a year left without its journal are set aside into a backup folder, not overwritten.
TEST(NewYear, LeftoverTablesOfTheNewYearAreSetAsideFirst)
{
    YearToCarry fx;
    // Only the register table exists, without a journal, so 2026 does not count as an existing
    // year and the creation goes on.
    Table::createFrom(fx.path(u"ucpok.db0"_s), fx.root() + u"/DBF/ucpok2026.dbf"_s, true);
    ASSERT_EQ(fx.create(NewYearWay::CarryOver, u"2026"_s), NewYearResult::Created);
    EXPECT_TRUE(fx.exists(u"zaloha/20260322-r1/ucpok2026.dbf"_s));
    // value(0) gives an empty string when no box was shown, so the check fails instead of reading
    // past the end. The note about the files set aside follows in the same box as the success
    // message.
    EXPECT_TRUE(boxes(fx.ui).value(0).startsWith(u"Bola vytvorená databáza roka 2026\n\nSúbory roka 2026"_s));
}

// What way A carries goes into the new year's history as the program's own change: the code
// table as one entry, each register with its opening balance, the loans of the statement
// record. A history (and its anchor) left by an earlier creation that never made the year is
// set aside with the other leftovers: the new one starts whole from its first entry.
TEST(NewYear, WayAWritesWhatItCarriedIntoTheNewYearsHistory)
{
    YearToCarry fx;
    const QByteArray key(32, '\x44');
    fx.session.historyKey = [key] { return key; };
    store::ChangeHistory left(fx.session.folder, 2026, key);
    left.appendPending({{u"oprava"_s, u"omra2026"_s, 1, 1, u"popis: a"_s, u"popis: b"_s, {}}}, {u"(-)"_s, QDate(2026, 1, 2), u"10:00:00"_s},
                       u"x"_s);
    ASSERT_TRUE(QFileInfo::exists(store::ChangeHistory::anchorPathFor(fx.session.folder, 2026)));

    ASSERT_EQ(fx.create(NewYearWay::CarryOver, u"2026"_s), NewYearResult::Created);
    EXPECT_TRUE(fx.exists(u"zaloha/20260322-r1/hist2026.dbf"_s));
    EXPECT_TRUE(fx.exists(u"zaloha/20260322-r1/hist2026.kotva"_s));
    const store::ChangeHistory h(fx.session.folder, 2026, key);
    const QList<store::StoredChange> all = h.entries();
    struct Row { const char16_t *table, *after; };
    const Row expected[] = {
        {u"nast2026", nullptr},
        {u"ucpok2026", u"naz: B; poc_zost: 150.00; "},
        {u"ucpok2026", u"naz: P; poc_zost: 130.00; "},
        {u"vykaz", u"rok: 2026; "},
    };
    ASSERT_EQ(all.size(), std::size(expected));
    for (qsizetype i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].number, i + 1);
        EXPECT_EQ(all[i].state, u'A');
        EXPECT_EQ(all[i].entry.action, u"prenos do nového roka"_s);
        EXPECT_EQ(all[i].entry.table, QString::fromUtf16(expected[i].table));
        if (expected[i].after)
            EXPECT_TRUE(all[i].entry.after.startsWith(QString::fromUtf16(expected[i].after))) << all[i].entry.after.toStdString();
    }
    EXPECT_TRUE(all[0].entry.after.startsWith(u"číselník roka 2025: "_s)) << all[0].entry.after.toStdString();
    EXPECT_TRUE(all[3].entry.after.contains(u"g1a: 50.00"_s) && all[3].entry.after.contains(u"g3a: 7.00"_s))
        << all[3].entry.after.toStdString();
    EXPECT_TRUE(h.verify().isEmpty()) << h.verify().join(u'\n').toStdString();
}

// The warning comes once the typed year is accepted, not before a year that is then refused.
TEST(NewYear, WayANamesTheCollectionsStillToSendOnOnceTheYearIsAcceptedAndGoesOnAfterOk)
{
    const struct { const char16_t *typed; NewYearResult result; bool warned; } cases[] = {
        {u"2101", NewYearResult::Refused, false},
        {u"2025", NewYearResult::Refused, false},
        {u"2026", NewYearResult::Created, true},
    };
    for (const auto &c : cases) {
        YearToCarry fx;
        Table &codes = fx.session.year->nast();
        const int k = codes.appendBlank();
        codes.setText(k, u"kod"_s, u"1477"_s);
        codes.setText(k, u"stl"_s, u"14"_s);
        codes.setText(k, u"typ"_s, u"P"_s);
        codes.setText(k, u"nazov"_s, u"Zbierka na seminár"_s);
        codes.commit(k);
        Table &j = fx.session.year->omra();
        const int r = j.appendBlank();
        j.setDate(r, u"datum"_s, QDate(2025, 11, 2));
        j.setText(r, u"ucet"_s, u"P"_s);
        j.setText(r, u"stlp"_s, u"1477"_s);
        j.setMoney(r, u"pokl_p"_s, eur(40));
        j.setMoney(r, u"p14"_s, eur(40));
        j.commit(r);

        const QString typed = QString::fromUtf16(c.typed);
        ASSERT_EQ(fx.create(NewYearWay::CarryOver, typed), c.result) << typed.toStdString();
        const QStringList shown = boxes(fx.ui);
        EXPECT_EQ(shown.join(u'\n').contains(u"1477 Zbierka na seminár: 40,00"_s), c.warned) << typed.toStdString();
        if (c.warned) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.front().contains(u"zostali zbierky"_s)) << "before the year is made";
            EXPECT_EQ(fx.session.year->year(), 2026);
        }
    }
}

// The carried loans reach the new year's statement record also when that record is already
// there (made as "the year before" when a later year was opened), a balance typed in it stays
// and is named, and a creation stopped right after the journal is made leaves them on disk.
TEST(NewYear, WayASetsTheCarriedLoansOnTheNewYearsRecordBeforeTheYearExists)
{
    struct Stop {};
    const struct { const char *what; bool earlierRecord; int typedG1; bool stopAfterJournal; int g1; const char16_t *kept; } cases[] = {
        {"a record made as the year before 2027", true, 0, false, 50, nullptr},
        {"a record with a balance typed in G1", true, 99, false, 99, u"G1: ponechaná suma 99,00 (prenášaná suma 50,00)"},
        {"stopped right after the journal was made", false, 0, true, 50, nullptr},
    };
    for (const auto &c : cases) {
        YearToCarry fx;
        if (c.earlierRecord) {
            Table &v = fx.session.year->vykaz();
            ensureStatementRecords(v, 2027, nullptr);
            const int r = store::findYearRecord(v, 2026);
            ASSERT_GE(r, 0) << c.what;
            v.setMoney(r, u"g1a"_s, eur(c.typedG1));
            v.commit(r);
        }
        if (c.stopAfterJournal)
            fx.ui.echo = [](const QString &text) {
                if (text.startsWith(u"Bola vytvorená databáza roka"_s))
                    throw Stop{};
            };
        bool stopped = false;
        try {
            EXPECT_EQ(fx.create(NewYearWay::CarryOver, u"2026"_s), NewYearResult::Created) << c.what;
        } catch (const Stop &) {
            stopped = true;
        }
        EXPECT_EQ(stopped, c.stopAfterJournal) << c.what;
        fx.ui.echo = nullptr;
        fx.session.year.reset();
        openYear(fx.session, 2026);
        Table &v = fx.session.year->vykaz();
        const int rec = store::findYearRecord(v, 2026);
        ASSERT_GE(rec, 0) << c.what;
        EXPECT_EQ(v.money(rec, u"g1a"_s), eur(c.g1)) << c.what;
        EXPECT_EQ(v.money(rec, u"g2a"_s), Money()) << c.what;
        EXPECT_EQ(v.money(rec, u"g3a"_s), eur(7)) << c.what;
        const QString all = boxes(fx.ui).join(u'\n');
        if (c.kept)
            EXPECT_TRUE(all.contains(QString::fromUtf16(c.kept))) << c.what << ": " << all.toStdString();
        else
            EXPECT_FALSE(all.contains(u"ponechaná"_s)) << c.what;
    }
}
