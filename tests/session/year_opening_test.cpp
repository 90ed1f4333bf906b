// Opening a year: the choice of the year at start, the checks and upgrades of the common
// opening, the two year dialogs and the sample year.
#include "support/program_fixture.h"
#include "store/year_catalogue.h"
#include "session/year_opening.h"
#include "store/change_history.h"

#include <gtest/gtest.h>

using namespace omra;
using namespace omra::testing;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whole euros become cents, so eur(-30) is -3000 cents; a case that needs odd cents, such as
// 149.99, calls Money::fromCents itself.
Money eur(int64_t units) { return Money::fromCents(units * 100); }

// A journal in the layout before the field stlp_ was added (46 fields).
QList<FieldDef> journalFields()
{
    // The column counts add up to the old layout: 7 here, 6 money columns by name, 12 from p13 to
    // p24, 19 from v25 to v43 and 2 reserve fields make 46. A changed loop bound would break the
    // count of 47 that the upgrade test expects.
    QList<FieldDef> f = {FieldDef::number(u"por_c"_s, 4), FieldDef::text(u"ucet"_s, 3), FieldDef::number(u"cid"_s, 4),
                         FieldDef::date(u"datum"_s), FieldDef::text(u"stlp"_s, 4), FieldDef::text(u"popis"_s, 50),
                         FieldDef::text(u"nazov2"_s, 50)};
    for (const char16_t *m : {u"pokl_p", u"pokl_v", u"ucet_p", u"ucet_v", u"prieb_v", u"prieb_p"})
        f.append(FieldDef::number(QString::fromUtf16(m), 11, 2));
    for (int c = 13; c <= 24; ++c)
        f.append(FieldDef::number(u"p"_s + QString::number(c), 11, 2));
    for (int c = 25; c <= 43; ++c)
        f.append(FieldDef::number(u"v"_s + QString::number(c), 11, 2));
    f.append(FieldDef::text(u"rezerva1"_s, 1));
    f.append(FieldDef::text(u"rezerva2"_s, 1));
    return f;
}

// This layout already has kod_, so a table made from it passes for one that has been renumbered
// before, whatever version its blank record states.
QList<FieldDef> codeFields()
{
    return {FieldDef::text(u"kod"_s, 4),   FieldDef::text(u"stl"_s, 2),   FieldDef::text(u"typ"_s, 1),
            FieldDef::text(u"nazov"_s, 60), FieldDef::number(u"min"_s, 3), FieldDef::logical(u"zdan"_s),
            FieldDef::text(u"ord"_s, 2),   FieldDef::logical(u"del"_s),   FieldDef::text(u"kod_"_s, 4)};
}

// Appends one code row. A blank code makes the version record: stl "00", typ "-", and min holds
// the version instead of a statement row. Otherwise the first two digits decide the side: "1300"
// gives 13 and typ P, "4299" gives 42 and typ V. The fields ord, del and kod_ are left as
// appendBlank made them.
void appendCode(Table &t, const QString &kod, const QString &nazov, int min)
{
    const int r = t.appendBlank();
    t.setText(r, u"kod"_s, kod);
    t.setText(r, u"stl"_s, kod.trimmed().isEmpty() ? u"00"_s : kod.left(2));
    t.setText(r, u"typ"_s, kod.trimmed().isEmpty() ? u"-"_s : (kod.left(2).toInt() <= 24 ? u"P"_s : u"V"_s));
    t.setText(r, u"nazov"_s, nazov);
    t.setInteger(r, u"min"_s, min);
    t.commit(r);
}

// Keeps only the message boxes, in the order shown. Status texts are left out, because the
// code-table upgrade reports its backups that way and they would disturb the exact lists the tests
// compare.
QStringList boxes(const ui::ScriptedUi &u)
{
    QStringList out;
    for (const auto &s : u.shown())
        if (s.kind == ui::ScriptedUi::Shown::Box)
            out.append(s.text);
    return out;
}

// Tests look this text up as a whole list element, so the line breaks and the space before the
// exclamation mark must match exactly.
const QString kMismatch =
    u"Počiatočné zostatky sa nezhodujú s konečnými zostatkami z minulého roka !\n\n(Je potrebné opraviť ručne.)"_s;

} // namespace

TEST(OpenCurrentYear, FallsBackToTheLatestOfThreeYearsOrCreatesTheYear)
{
    // The fields are the years that exist beforehand, the year expected to be open afterwards, and
    // the box texts in their order.
    struct Case { QList<int> present; int opened; QStringList texts; };
    const QString missing = u"Rok 2026 sa v databázach účtov nenachádza"_s;
    // With 2026 as the current year, the search goes back three years: 2023 is still opened, while
    // 2022 is too old and leads to a new 2026, just as an empty folder does. Falling back to an
    // older year shows one box, creating a year shows three.
    const QList<Case> cases = {
        {{2026, 2025}, 2026, {}},
        {{2025, 2024}, 2025, {missing}},
        {{2023}, 2023, {missing}},
        {{2022}, 2026, {missing, u"Bude vytvorená databáza bežného roka"_s, u"Bola vytvorená databáza roka 2026"_s}},
        {{}, 2026, {missing, u"Bude vytvorená databáza bežného roka"_s, u"Bola vytvorená databáza roka 2026"_s}},
    };
    for (const Case &c : cases) {
        SessionFixture fx;
        fx.makeShared();
        for (int y : c.present)
            fx.makeYear(y);
        // The later checks read through session.year, so a failed opening has to end the test here
        // and not go on to a null pointer.
        ASSERT_TRUE(openCurrentYear(fx.session));
        EXPECT_EQ(fx.session.state.nrocn, c.opened) << c.present.size();
        ASSERT_TRUE(fx.session.year);
        EXPECT_EQ(fx.session.year->year(), c.opened);
        EXPECT_EQ(boxes(fx.ui), c.texts) << c.opened;
        for (const auto &s : fx.ui.shown())
            if (s.kind == ui::ScriptedUi::Shown::Box)
                EXPECT_EQ(s.message.title, u"Informácia"_s);
        // Only the last two cases get here: 2026 is open although it was not among the years
        // present.
        if (c.opened == 2026 && !c.present.contains(2026)) {
            // A created year is whole: journal empty, registers and codes from the templates.
            EXPECT_EQ(fx.session.year->omra().recordCount(), 0);
            EXPECT_GT(fx.session.year->ucpok().recordCount(), 0);
            EXPECT_GT(fx.session.year->nast().recordCount(), 0);
        }
    }
}

// A year whose journal is gone (deleted by mistake) is created anew; its other tables, with the
// opening balances and the user's codes, used to be overwritten by the templates without a word.
TEST(OpenCurrentYear, TablesLeftByAYearWithoutJournalAreMovedToABackupFirst)
{
    SessionFixture fx;
    fx.makeShared();
    fx.makeYear(2026, {{u"P"_s, eur(123)}});
    ASSERT_TRUE(QFile::remove(fx.path(u"DBF/omra2026.dbf"_s)));
    QDir(fx.root()).mkpath(u"zaloha/20260322-r1"_s);   // an empty folder is not taken
    const QByteArray registers = [&] {
        QFile f(fx.path(u"DBF/ucpok2026.dbf"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    ASSERT_TRUE(openCurrentYear(fx.session));
    ASSERT_EQ(boxes(fx.ui).size(), 3);
    EXPECT_EQ(boxes(fx.ui)[2], u"Bola vytvorená databáza roka 2026\n\nSúbory roka 2026, ktoré zostali v priečinku DBF "
                               u"(nast2026.dbf, ucpok2026.dbf), boli pred vytvorením presunuté do adresára  "_s + fx.root() + u"/zaloha/20260322-r1"_s);
    QFile kept(fx.path(u"zaloha/20260322-r1/ucpok2026.dbf"_s));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), registers);
    EXPECT_TRUE(fx.exists(u"zaloha/20260322-r1/nast2026.dbf"_s));
    EXPECT_NE(fx.session.year->ucpok().money(0, u"poc_zost"_s), eur(123)) << "the new year starts from the template";

    // The same again on the same day: the first folder keeps what it holds.
    fx.session.year.reset();
    ASSERT_TRUE(QFile::remove(fx.path(u"DBF/omra2026.dbf"_s)));
    fx.ui.clear();
    ASSERT_TRUE(openCurrentYear(fx.session));
    EXPECT_TRUE(boxes(fx.ui).last().endsWith(u""_s + fx.root() + u"/zaloha/20260322-r2"_s)) << boxes(fx.ui).last().toStdString();
    kept.seek(0);
    EXPECT_EQ(kept.readAll(), registers);

    // A year created where nothing was left says only that it was created.
    fx.session.year.reset();
    for (const QString &f : {u"DBF/omra2026.dbf"_s, u"DBF/ucpok2026.dbf"_s, u"DBF/nast2026.dbf"_s})
        ASSERT_TRUE(QFile::remove(fx.path(f)));
    fx.ui.clear();
    ASSERT_TRUE(openCurrentYear(fx.session));
    EXPECT_EQ(boxes(fx.ui).last(), u"Bola vytvorená databáza roka 2026"_s);
}

TEST(CommonOpening, ComparesOpeningBalancesWithLastYearsClosingPerKind)
{
    struct Case { const char *what; QList<std::pair<QString, Money>> thisYear; bool warned; };
    // Last year: P1 opens with 100 and takes 50 in cash; B opens with 200 and pays 30; X is neither.
    const QList<Case> cases = {
        {"carried exactly, a new register P2", {{u"P1"_s, eur(150)}, {u"P2"_s, Money()}, {u"B"_s, eur(170)}}, false},
        {"cash split between registers", {{u"P1"_s, eur(100)}, {u"P2"_s, eur(50)}, {u"B"_s, eur(170)}, {u"X"_s, eur(9)}}, false},
        {"one cash balance changed", {{u"P1"_s, Money::fromCents(14999)}, {u"B"_s, eur(170)}}, true},
        {"bank differs", {{u"P1"_s, eur(150)}, {u"B"_s, eur(200)}}, true},
    };
    for (const Case &c : cases) {
        SessionFixture fx;
        fx.makeShared();
        // X opens with 1000, far more than the others, so counting it under either kind would
        // spoil the closing sums checked below.
        fx.makeYear(2025, {{u"P1"_s, eur(100)}, {u"B"_s, eur(200)}, {u"X"_s, eur(1000)}});
        fx.addLine(2025, u"P1"_s, eur(50), Money());
        // A payment is entered as a negative amount in the second money argument, which is why the
        // closing balance is the plain sum of opening and lines.
        fx.addLine(2025, u"B"_s, Money(), eur(-30));
        fx.makeYear(2026, c.thisYear);
        openYear(fx.session, 2026);
        const ProgramState &st = fx.session.state;
        EXPECT_TRUE(st.vlani);
        EXPECT_EQ(st.nrocn_vlani, 2025);
        EXPECT_EQ(st.pokl_kon_vlani, eur(150)) << c.what;
        EXPECT_EQ(st.ucet_kon_vlani, eur(170)) << c.what;
        const QStringList shown = boxes(fx.ui);
        EXPECT_EQ(shown.contains(kMismatch), c.warned) << c.what;
        if (c.warned) {
            // The stop box has to be the very first thing shown, ahead of any status or other
            // message of the opening.
            EXPECT_EQ(fx.ui.shown().first().message.icon, ui::Icon::Stop);
            EXPECT_EQ(fx.ui.shown().first().message.title, u"Upozornenie"_s);
            ASSERT_TRUE(fx.session.year) << "the year opens anyway";
        }
    }
}

TEST(CommonOpening, NoCheckWithoutLastYearsTables)
{
    SessionFixture fx;
    fx.makeShared();
    fx.makeYear(2026, {{u"P"_s, eur(10)}});
    fx.makeYear(2025, {{u"P"_s, eur(99)}});
    // The balances 99 and 10 would not agree, so the silence below shows that the comparison was
    // skipped. The journal of 2025 is still there: a missing register table is enough to skip it.
    QFile::remove(fx.path(u"DBF/ucpok2025.dbf"_s));
    openYear(fx.session, 2026);
    EXPECT_FALSE(fx.session.state.vlani);
    EXPECT_TRUE(fx.ui.shown().isEmpty());
    EXPECT_EQ(fx.session.state.pokl_poc, eur(10));
}

TEST(CommonOpening, StatementRecordsTakeTheCurrencyOfTheirYear)
{
    auto records = [](Session &s) {
        QMap<int, QString> out;
        dbf::Table &v = s.year->vykaz();
        for (int r = 0; r < v.recordCount(); ++r)
            out[int(v.integer(r, u"rok"_s))] = v.text(r, u"mena"_s);
        return out;
    };
    SessionFixture fx;
    fx.makeShared();
    for (int y : {2005, 2009, 2010})
        fx.makeYear(y);
    // 2008's record, with a tax figure that the next year takes over.
    Table::createFrom(fx.path(u"dbf0/vykaz.db0"_s), fx.root() + u"/DBF/vykaz.dbf"_s, false);
    {
        auto v = Table::open(fx.path(u"DBF/vykaz.dbf"_s));
        const int r = v->appendBlank();
        v->setInteger(r, u"rok"_s, 2008);
        v->setText(r, u"mena"_s, u"Sk"_s);
        // The pair is an unscaled number and its decimal places: 12345 with 2 places is 123.45.
        v->setDecimal(r, u"dan"_s, {12345, 2});
        v->commit(r);
    }
    openYear(fx.session, 2009);
    // The record of 2008 keeps Sk and the new one of 2009 gets €, so the currency follows the
    // record's own year and not the year being opened.
    EXPECT_EQ(records(fx.session), (QMap<int, QString>{{2008, u"Sk"_s}, {2009, u"€"_s}}));
    // Row 1 is the record just added for 2009; it takes over the 123.45 of row 0.
    EXPECT_EQ(fx.session.year->vykaz().decimal(1, u"dan"_s), (dbf::Decimal{12345, 2}));

    // The carried amount must go into the record of the next year opened, here row 2 for 2010, and
    // the flag must be cleared by that opening.
    fx.session.state.carryLoans = true;
    fx.session.state.carryG1a = eur(700);
    openYear(fx.session, 2010);
    EXPECT_EQ(records(fx.session)[2010], u"€"_s);
    EXPECT_EQ(fx.session.year->vykaz().money(2, u"g1a"_s), eur(700));
    EXPECT_FALSE(fx.session.state.carryLoans) << "a carry-over is used by one opening only";

    // Opening 2005 after later years adds records for 2004 and 2005 at the end, as rows 3 and 4.
    // Table order is therefore the order of creation, not of years.
    openYear(fx.session, 2005);
    // The map is const so that looking up a year cannot insert an empty entry, which would change
    // the size checked below.
    const auto all = records(fx.session);
    EXPECT_EQ(all[2004], u"Sk"_s);
    EXPECT_EQ(all[2005], u"Sk"_s);
    EXPECT_EQ(all.size(), 5);
    // Row 4 is the record of 2005. It gets no 700, because the opening of 2010 has already used
    // the carry-over.
    EXPECT_EQ(fx.session.year->vykaz().money(4, u"g1a"_s), Money());

    openYear(fx.session, 2010);
    EXPECT_EQ(records(fx.session).size(), 5) << "no second record for a year";
}

TEST(CommonOpening, CreatesMissingStatementAndCodeTables)
{
    SessionFixture fx;
    fx.makeShared();
    fx.makeYear(2026);
    QFile::remove(fx.path(u"DBF/nast2026.dbf"_s));
    openYear(fx.session, 2026);
    EXPECT_TRUE(fx.exists(u"DBF/vykaz.dbf"_s));
    EXPECT_TRUE(fx.exists(u"DBF/nast2026.dbf"_s));
    // The missing code table of the year is expected to have as many records as the shared
    // DBF/nast.dbf.
    auto base = Table::open(fx.path(u"DBF/nast.dbf"_s), Table::Mode::ReadOnly);
    EXPECT_EQ(fx.session.year->nast().recordCount(), base->recordCount());
    // The two records are the opened year and the one before it, in the same way as opening 2005
    // adds 2004 and 2005 in the test above.
    EXPECT_EQ(fx.session.year->vykaz().recordCount(), 2);
}

TEST(CommonOpening, RebuildsACodeTableWithoutAStatementRowOn1300)
{
    auto templateCodes = [](const SessionFixture &fx) {
        QMap<QString, QString> codes;
        auto t = Table::open(fx.path(u"dbf0/nast.db0"_s), Table::Mode::ReadOnly);
        for (int r = 0; r < t->recordCount(); ++r)
            codes[t->text(r, u"kod"_s)] = t->text(r, u"nazov"_s);
        return codes;
    };
    struct Case { const char *what; bool with1300; int min1300; bool rebuilt; };
    for (const Case &c : {Case{"no 1300", false, 0, true}, Case{"1300 without a row", true, 0, true},
                          Case{"1300 with a row", true, 7, false}}) {
        SessionFixture fx;
        fx.makeShared();
        fx.makeYear(2026);
        const QMap<QString, QString> base = templateCodes(fx);
        const QString shared = base.lastKey();   // a code the template has too
        {
            const QString path = fx.root() + u"/DBF/nast2026.dbf"_s;
            Table::create(path, codeFields());
            auto t = Table::open(path);
            appendCode(*t, u"    "_s, u"stará verzia"_s, 70);
            appendCode(*t, u"4299"_s, u"Vlastný kód"_s, 3);
            appendCode(*t, shared, u"Vlastný názov"_s, 3);
            if (c.with1300)
                appendCode(*t, u"1300"_s, u"Zbierky"_s, c.min1300);
        }
        const QByteArray key(32, '\x66');
        fx.session.historyKey = [key] { return key; };
        openYear(fx.session, 2026);
        // The rebuild is one entry of the year's history, naming the own rows the template's replaced.
        QStringList rebuilds;
        for (const store::StoredChange &h : store::ChangeHistory(fx.session.folder, 2026, key).entries())
            if (h.entry.before.startsWith(u"záznamov: "_s))
                rebuilds << h.entry.action + u": "_s + h.entry.before + u" -> "_s + h.entry.after;
        const QString replaced = c.with1300 ? u"záznam verzie „stará verzia“, 1300 „Zbierky“, %1 „Vlastný názov“"_s.arg(shared)
                                            : u"záznam verzie „stará verzia“, %1 „Vlastný názov“"_s.arg(shared);
        EXPECT_EQ(rebuilds, c.rebuilt ? QStringList{u"úprava kódov: záznamov: %1 -> záznamov: %2 (riadky šablóny a vlastné kódy); "
                                                    u"vlastné riadky nahradené riadkami šablóny: %3"_s
                                                        .arg(c.with1300 ? 4 : 3)
                                                        .arg(base.size() + (base.contains(u"4299"_s) ? 0 : 1))
                                                        .arg(replaced)}
                                      : QStringList{})
            << c.what << "\n" << rebuilds.join(u'\n').toStdString();
        dbf::Table &nast = fx.session.year->nast();
        QMap<QString, QStringList> found;
        for (int r = 0; r < nast.recordCount(); ++r) {
            EXPECT_FALSE(nast.isDeleted(r)) << "marked records are packed";
            found[nast.text(r, u"kod"_s)].append(nast.text(r, u"nazov"_s));
        }
        EXPECT_EQ(found[u"4299"_s], QStringList{u"Vlastný kód"_s}) << c.what;
        if (c.rebuilt) {
            for (auto it = base.begin(); it != base.end(); ++it)
                EXPECT_EQ(found[it.key()], QStringList{it.value()}) << c.what << " " << it.key().toStdString();
            EXPECT_EQ(found.size(), base.size() + (base.contains(u"4299"_s) ? 0 : 1)) << c.what;
            EXPECT_NE(fx.session.state.wzmena, 70);
        } else {
            // Not rebuilt: the own rows stay and the template's rows do not come in; the ladder
            // then brings the table from 70 to the current level (with the rows its steps add).
            EXPECT_FALSE(found.contains(u"2100"_s)) << c.what;
            EXPECT_EQ(found[shared], QStringList{u"Vlastný názov"_s});
            EXPECT_EQ(fx.session.state.wzmena, 86) << "the version of the first record in code order";
        }
    }
}

TEST(CommonOpening, GivesAnOldJournalItsFortySeventhField)
{
    SessionFixture fx;
    fx.makeShared();
    fx.makeYear(2026);
    {
        const QString path = fx.root() + u"/DBF/omra2026.dbf"_s;
        Table::create(path, journalFields());
        auto t = Table::open(path);
        const int r = t->appendBlank();
        t->setText(r, u"popis"_s, u"Zbierka"_s);
        t->setMoney(r, u"pokl_p"_s, eur(12));
        t->commit(r);
    }
    openYear(fx.session, 2026);
    const dbf::Table &j = fx.session.year->omra();
    // This has to stop the test on failure, since index 46 below, counted from zero, exists only
    // when there are 47 fields.
    ASSERT_EQ(j.fieldCount(), 47);
    EXPECT_EQ(j.field(46).name, u"stlp_"_s);
    EXPECT_EQ(j.field(46).length, 4);
    EXPECT_EQ(j.text(0, u"popis"_s), u"Zbierka"_s);
    EXPECT_EQ(j.money(0, u"pokl_p"_s), eur(12));
    // A second opening finds stlp_ in place and must not add it again.
    openYear(fx.session, 2026);
    EXPECT_EQ(fx.session.year->omra().fieldCount(), 47);
}

TEST(CommonOpening, BringsAnOldRegisterTableToTheNewLayout)
{
    for (int ucN : {1, 0}) {
        SessionFixture fx;
        fx.makeShared();
        fx.makeYear(2026);
        bool udajeHasUcN = false;
        {
            auto u = Table::open(fx.path(u"DBF/udaje.dbf"_s));
            udajeHasUcN = u->hasField(u"uc_n"_s);
            if (udajeHasUcN) {
                u->setInteger(0, u"uc_n"_s, ucN);
                u->commit(0);
            }
        }
        const QString path = fx.root() + u"/DBF/ucpok2026.dbf"_s;
        Table::create(path, {FieldDef::text(u"naz"_s, 5), FieldDef::number(u"poc_zost"_s, 12, 2), FieldDef::text(u"mena"_s, 3),
                             FieldDef::text(u"nazov"_s, 40), FieldDef::text(u"cislouctu"_s, 24), FieldDef::text(u"banka"_s, 50)});
        {
            auto t = Table::open(path);
            for (const QString &naz : {u"P1"_s, u"B1"_s, u"X"_s}) {
                const int r = t->appendBlank();
                t->setText(r, u"naz"_s, naz);
                t->setText(r, u"nazov"_s, u"Hlavná pokladňa farnosti"_s);
                t->setText(r, u"cislouctu"_s, u"SK31 1200 0000 1987 4263 7541"_s.left(24));
                t->setMoney(r, u"poc_zost"_s, eur(5));
                t->commit(r);
            }
        }
        const QByteArray key(32, '\x66');
        fx.session.historyKey = [key] { return key; };
        openYear(fx.session, 2026);
        const dbf::Table &u = fx.session.year->ucpok();
        // The modes it sets are the program's own change in the year's history.
        QStringList changes;
        for (const store::StoredChange &c : store::ChangeHistory(fx.session.folder, 2026, key).entries())
            changes << c.entry.action + u": "_s + c.entry.before + u" -> "_s + c.entry.after;
        EXPECT_EQ(changes, (QStringList{u"úprava na novú verziu: naz: P1; cd:  -> naz: P1; cd: 1"_s,
                                        u"úprava na novú verziu: naz: B1; cd:  -> naz: B1; cd: %1"_s.arg(udajeHasUcN && ucN == 1 ? 1 : 0)}));
        EXPECT_EQ(u.field(u.fieldIndex(u"naz"_s)).length, 3);
        EXPECT_EQ(u.field(u.fieldIndex(u"nazov"_s)).length, 30);
        EXPECT_EQ(u.field(u.fieldIndex(u"cislouctu"_s)).length, 30);
        ASSERT_TRUE(u.hasField(u"bic"_s));
        EXPECT_EQ(u.field(u.fieldIndex(u"bic"_s)).length, 11);
        ASSERT_TRUE(u.hasField(u"cd"_s));
        EXPECT_EQ(u.text(0, u"nazov"_s), u"Hlavná pokladňa farnosti"_s);
        EXPECT_EQ(u.money(1, u"poc_zost"_s), eur(5));
        EXPECT_EQ(u.integer(0, u"cd"_s), 1);
        EXPECT_EQ(u.integer(1, u"cd"_s), udajeHasUcN && ucN == 1 ? 1 : 0) << ucN;
        EXPECT_TRUE(u.isBlank(2, u"cd"_s)) << "a row of neither kind gets no mode";
    }
}

TEST(CommonOpening, KeepsARegisterNameThatWouldNotFitTheNarrowerField)
{
    // A name longer than the new width keeps its field width rather than lose its end.
    SessionFixture fx;
    fx.makeShared();
    fx.makeYear(2026);
    const QString path = fx.root() + u"/DBF/ucpok2026.dbf"_s;
    // At 36 characters the name fits the old width of 40 but not the new 30. Narrowing would cut
    // off its last six characters.
    const QString longName = u"Pokladňa pri kostole svätého Martina"_s;
    Table::create(path, {FieldDef::text(u"naz"_s, 3), FieldDef::number(u"poc_zost"_s, 12, 2), FieldDef::text(u"nazov"_s, 40)});
    {
        auto t = Table::open(path);
        const int r = t->appendBlank();
        t->setText(r, u"naz"_s, u"P"_s);
        t->setText(r, u"nazov"_s, longName);
        t->commit(r);
    }
    openYear(fx.session, 2026);
    EXPECT_EQ(fx.session.year->ucpok().text(0, u"nazov"_s), longName);
    // Keeping the wide name field must not stop the rest of the upgrade: the missing fields are
    // still added.
    EXPECT_TRUE(fx.session.year->ucpok().hasField(u"bic"_s));
}

TEST(YearDialogs, ListOffersTheCatalogueAscendingAndCancelKeepsTheYear)
{
    SessionFixture fx;
    fx.makeShared();
    // The years are made out of order, so an ascending list shows that the catalogue sorts them.
    for (int y : {2026, 2019, 2024})
        fx.makeYear(y);
    fx.addLine(2026, u"P"_s, eur(1), Money());
    fx.addLine(2026, u"P"_s, eur(2), Money());
    EXPECT_EQ(store::yearCatalogue(fx.session.folder), (QList<int>{2019, 2024, 2026}));
    openYear(fx.session, 2026);
    // The current line is set to the first of two, so that the move to row 1 after a cancel can be
    // seen.
    fx.session.year->setCurrent(0);

    fx.ui.answerPick(std::nullopt);
    EXPECT_FALSE(openYearFromList(fx.session));
    EXPECT_FALSE(fx.session.state.lobraz);
    EXPECT_EQ(fx.session.state.nrocn, 2026);
    EXPECT_EQ(fx.session.year->current(), 1) << "cancel moves to the last line";

    // The answer is an index into the ascending list, counted from zero: 1 picks 2024 out of 2019,
    // 2024 and 2026.
    fx.ui.answerPick(1);
    EXPECT_TRUE(openYearFromList(fx.session));
    EXPECT_TRUE(fx.session.state.lobraz);
    EXPECT_EQ(fx.session.state.nrocn, 2024);
    EXPECT_TRUE(fx.ui.unexpected().isEmpty());
}

TEST(YearDialogs, TypedYearIsCheckedBeforeAnythingChanges)
{
    struct Case { std::optional<QString> typed; int open; QString text; };
    const QString bad = u"Napisali ste zle rok"_s;
    // A well-formed year without tables, 2030, gets its own text. Wrong length, letters, an empty
    // entry, the leading zero of 0999 and 2100 count as mistyped. 1111 opens the sample year, and
    // nullopt is a cancelled dialog, which shows nothing.
    const QList<Case> cases = {
        {u"2024"_s, 2024, {}},
        {u"2030"_s, 2026, u"Rok 2030 sa v databázach účtov nenachádza"_s},
        {u"999"_s, 2026, bad},
        {u"12345"_s, 2026, bad},
        {u"0999"_s, 2026, bad},
        {u"2100"_s, 2026, bad},
        {u""_s, 2026, bad},
        {u"20a4"_s, 2026, bad},
        {u"1111"_s, 1111, {}},
        {std::nullopt, 2026, {}},
    };
    for (const Case &c : cases) {
        SessionFixture fx;
        fx.makeShared();
        fx.makeYear(2026);
        fx.makeYear(2024);
        // The tables of the sample year lie in the program's root folder, not in DBF like those of
        // other years.
        Table::copyFile(fx.path(u"omra1111.db0"_s), fx.root() + u"/omra1111.DBF"_s);
        Table::copyFile(fx.path(u"ucpok1111.db0"_s), fx.root() + u"/ucpok1111.DBF"_s);
        Table::copyFile(fx.path(u"nast1111.db0"_s), fx.root() + u"/nast1111.DBF"_s);
        openYear(fx.session, 2026);
        fx.ui.clear();
        fx.ui.answerInput(c.typed);
        openYearByNumber(fx.session);
        const QString label = c.typed.value_or(u"(zrušené)"_s);
        EXPECT_EQ(fx.session.state.nrocn, c.open) << label.toStdString();
        EXPECT_EQ(fx.session.year->year(), c.open) << label.toStdString();
        // The flag tells whether an entry was confirmed, not whether a year was opened: it is true
        // after a mistyped year and false only after a cancel.
        EXPECT_EQ(fx.session.state.lobraz, c.typed.has_value());
        EXPECT_EQ(boxes(fx.ui), c.text.isEmpty() ? QStringList() : QStringList{c.text}) << label.toStdString();
    }
}

TEST(SampleYear, ReplacesOnlyTheYearsTables)
{
    SessionFixture fx;
    fx.makeShared();
    fx.makeYear(2026);
    for (const char16_t *n : {u"omra1111", u"ucpok1111", u"nast1111"})
        Table::copyFile(fx.path(QString::fromUtf16(n) + u".db0"), fx.root() + u'/' + QString::fromUtf16(n) + u".DBF");
    openYear(fx.session, 2026);
    // There are no tables of the previous year here, so the common opening would leave this flag
    // false. Setting it by hand makes it visible that the sample year goes past those checks.
    fx.session.state.vlani = true;
    openSampleYear(fx.session);
    EXPECT_EQ(fx.session.state.nrocn, 1111);
    EXPECT_EQ(QFileInfo(fx.session.year->omra().path()).fileName(), u"omra1111.DBF"_s);
    EXPECT_EQ(QFileInfo(fx.session.year->nast().path()).fileName(), u"nast1111.DBF"_s);
    EXPECT_TRUE(fx.session.state.vlani) << "no checks of the common opening";
    EXPECT_FALSE(store::yearCatalogue(fx.session.folder).contains(1111));
}

// A damaged table is named when the year opens, not only when the user first tries to change it
// (and for the identification record, which is seldom changed, never): the header's count cut
// below the journal's records, and bytes in the identification record that read as no value.
// A code table that does not read whole lost every user code to the template at opening, or
// went up the whole ladder again (collections renamed, journal lines re-coded): it is named and
// left exactly as it is, and so is the journal.
TEST(CommonOpening, ACodeTableThatDoesNotReadWholeIsNamedAndNeitherRebuiltNorUpgraded)
{
    const auto le16 = [](QByteArray &b, int at, int value) {
        b[at] = char(value & 0xFF);
        b[at + 1] = char((value >> 8) & 0xFF);
    };
    const auto word = [](const QByteArray &b, int at) { return int(uint8_t(b[at])) | int(uint8_t(b[at + 1])) << 8; };
    const struct { const char *what; std::function<void(QByteArray &, const Table &)> damage; } cases[] = {
        {"header length 60000", [&](QByteArray &b, const Table &) { le16(b, 8, 60000); }},
        {"record length one too long", [&](QByteArray &b, const Table &) { le16(b, 10, word(b, 10) + 1); }},
        {"an unknown type letter", [](QByteArray &b, const Table &) { b[32 + 11] = 'Z'; }},
        {"random bytes in the version record", [&](QByteArray &b, const Table &t) {
             int version = -1;
             for (int r = 0; r < t.recordCount() && version < 0; ++r)
                 if (t.text(r, u"kod"_s).trimmed().isEmpty())
                     version = r;
             ASSERT_GE(version, 0);
             // Every byte after the deletion mark: the code no longer blank, the level unreadable.
             const int at = word(b, 8) + version * word(b, 10);
             for (int i = 1; i < word(b, 10); ++i)
                 b[at + i] = "X#\x07q9"[i % 5];
         }},
    };
    for (const auto &c : cases) {
        SessionFixture fx;
        fx.makeShared();
        fx.makeYear(2026, {{u"P"_s, eur(10)}});
        openYear(fx.session, 2026);   // the layouts upgraded while they are sound
        fx.session.year.reset();
        fx.ui.clear();
        const QString codes = fx.path(u"DBF/nast2026.dbf"_s), journal = fx.path(u"DBF/omra2026.dbf"_s);
        {
            auto j = Table::open(journal);
            const int r = j->appendBlank();
            j->setText(r, u"stlp"_s, u"1402"_s);
            j->commit(r);
        }
        {
            QFile f(codes);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray b = f.readAll();
            {
                auto t = Table::open(codes, Table::Mode::ReadOnly);
                c.damage(b, *t);
            }
            f.seek(0);
            f.write(b);
        }
        const QByteArray codesBefore = fileBytes(codes), journalBefore = fileBytes(journal);
        const auto backups = [&] { return QDir(fx.path(u"zaloha"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
        const QStringList backupsBefore = backups();
        openYear(fx.session, 2026);
        ASSERT_TRUE(fx.session.year) << c.what;
        EXPECT_EQ(fileBytes(codes), codesBefore) << c.what;
        EXPECT_EQ(fileBytes(journal), journalBefore) << c.what;
        EXPECT_EQ(backups(), backupsBefore) << c.what << ": no upgrade backup, no upgrade";
        const QString shown = boxes(fx.ui).join(u'\n');
        EXPECT_TRUE(shown.contains(u"nast2026.dbf"_s)) << c.what << ": " << shown.toStdString();
    }
}

// A header that counts one record too few (what an interrupted append leaves) hides that
// record, and the next append writes over it: the table is first copied as it is into a backup
// folder, which the opening names. A table of one record that counts none is damage.
TEST(CommonOpening, BytesOfAnUncountedRecordAreKeptBeforeAnAppendWritesOverThem)
{
    const struct { const char *what; const char16_t *table; bool damage; const char16_t *shown; } cases[] = {
        {"the journal counting one line too few", u"DBF/omra2026.dbf", false, u"za posledným záznamom je"},
        {"the screen captions counting no record", u"DBF/nast_obr.dbf", true, u"tabuľka jedného záznamu nezapočítava"},
    };
    for (const auto &c : cases) {
        SessionFixture fx;
        fx.makeShared();
        fx.makeYear(2026, {{u"P"_s, eur(10)}});
        openYear(fx.session, 2026);
        fx.session.year.reset();
        fx.ui.clear();
        const QString path = fx.path(QString::fromUtf16(c.table));
        {
            auto t = Table::open(path);
            if (!c.damage) {
                for (int i = 0; i < 2; ++i) {
                    const int r = t->appendBlank();
                    t->setText(r, u"popis"_s, u"riadok %1"_s.arg(i));
                    t->commit(r);
                }
            }
            ASSERT_GE(t->recordCount(), 1) << c.what;
        }
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray b = f.readAll();
            b[4] = char(uint8_t(b[4]) - 1);   // the count, one less
            f.seek(0);
            f.write(b);
        }
        const QByteArray before = fileBytes(path);
        for (int opening = 0; opening < 2; ++opening) {
            openYear(fx.session, 2026);
            ASSERT_TRUE(fx.session.year) << c.what;
            const QString shown = boxes(fx.ui).join(u'\n');
            EXPECT_TRUE(shown.contains(QString::fromUtf16(c.shown))) << c.what << ": " << shown.toStdString();
            EXPECT_TRUE(shown.contains(u"uložený do "_s + fx.root() + u"/zaloha/20260322-r1"_s)) << c.what << ": " << shown.toStdString();
            fx.session.year.reset();
            fx.ui.clear();
        }
        const QString copy = fx.path(u"zaloha/20260322-r1/"_s + QFileInfo(path).fileName());
        EXPECT_EQ(fileBytes(copy), before) << c.what;
        EXPECT_FALSE(fx.exists(u"zaloha/20260322-r2"_s)) << c.what << ": kept once";
        openYear(fx.session, 2026);
        store::OpenYear &y = *fx.session.year;
        dbf::Table &t = c.damage ? y.obr() : y.omra();
        EXPECT_EQ(t.isReadOnly(), c.damage) << c.what;
        if (!c.damage) {
            const int r = t.appendBlank();
            t.setText(r, u"popis"_s, u"nový"_s);
            t.commit(r);
            EXPECT_EQ(fileBytes(copy), before) << c.what << ": the copy keeps what the append wrote over";
        }
        fx.session.year.reset();
    }
}

TEST(CommonOpening, NamesEveryDamagedTableAsTheYearOpens)
{
    SessionFixture fx;
    fx.makeShared();
    fx.makeYear(2026, {{u"P"_s, eur(10)}});
    openYear(fx.session, 2026);   // the layouts upgraded while they are sound
    fx.session.year.reset();
    fx.ui.clear();
    {
        auto j = Table::open(fx.path(u"DBF/omra2026.dbf"_s));
        for (int i = 0; i < 3; ++i) {
            const int r = j->appendBlank();
            j->setText(r, u"popis"_s, u"riadok %1"_s.arg(i));
            j->commit(r);
        }
    }
    auto patch = [&](const QString &rel, const std::function<void(QByteArray &)> &change) {
        QFile f(fx.path(rel));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        change(b);
        f.seek(0);
        f.write(b);
    };
    patch(u"DBF/omra2026.dbf"_s, [](QByteArray &b) { b[4] = 1; });
    openYear(fx.session, 2026);
    ASSERT_TRUE(fx.session.year);
    EXPECT_EQ(fx.session.year->omra().recordCount(), 1);
    EXPECT_TRUE(fx.session.year->omra().isReadOnly());
    QStringList shown = boxes(fx.ui);
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].contains(u"omra2026.dbf"_s)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u"nezapočítava"_s)) << shown[0].toStdString();

    fx.session.year.reset();
    fx.ui.clear();
    patch(u"DBF/omra2026.dbf"_s, [](QByteArray &b) { b[4] = 3; });
    {
        auto u = Table::open(fx.path(u"DBF/udaje.dbf"_s));
        ASSERT_GT(u->recordCount(), 0);
        const int fi = [&] {
            for (int i = 0; i < u->fieldCount(); ++i)
                if (u->field(i).type == dbf::FieldType::Numeric)
                    return i;
            return -1;
        }();
        ASSERT_GE(fi, 0);
        const int offset = u->field(fi).offset, length = u->field(fi).length;
        u.reset();
        patch(u"DBF/udaje.dbf"_s, [&](QByteArray &b) {
            const int header = uint8_t(b[8]) | uint8_t(b[9]) << 8;
            b.replace(header + offset, length, QByteArray(length, '\x9c'));
        });
    }
    openYear(fx.session, 2026);
    ASSERT_TRUE(fx.session.year);
    shown = boxes(fx.ui);
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].contains(u"udaje.dbf"_s)) << shown[0].toStdString();
    EXPECT_TRUE(fx.session.year->udaje().isReadOnly()) << "the box says changes are not saved: none are";

    // A number field of the journal that another program made a text field.
    fx.session.year.reset();
    fx.ui.clear();
    {
        auto j = Table::open(fx.path(u"DBF/omra2026.dbf"_s));
        j->alter({dbf::FieldChange::retype(u"pokl_p"_s, dbf::FieldDef::text(u"pokl_p"_s, 12))});
    }
    openYear(fx.session, 2026);
    ASSERT_TRUE(fx.session.year);
    shown = boxes(fx.ui);
    EXPECT_TRUE(shown.join(u'\n').contains(u"pole pokl_p má typ C, program ho vedie ako typ N"_s)) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(fx.session.year->omra().isReadOnly());
}
