// The code-table ladder as a year opens: older tables of each level brought to the level their
// year allows and compared row by row with the expected rows (the shipped template for a year from
// 2015), the journal re-coded, the backup folders, and an upgrade stopped at random moments.
#include "support/code_ladder_tables.h"
#include "support/omra_process.h"
#include "support/program_fixture.h"
#include "session/year_opening.h"
#include "store/change_history.h"
#include "store/code_table_steps.h"
#include "store/staged_tables.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <map>

using namespace omra;
using namespace omra::testing;
using store::CodeLadderData;
using store::CodeRecord;

namespace {

// Every row of a table by code (the first row of each code), without kod_: that field keeps the
// table's own history (the code each row had before the renumbering).
std::map<QString, CodeRecord> rowsByCode(const Table &t)
{
    std::map<QString, CodeRecord> out;
    for (int r = 0; r < t.recordCount(); ++r) {
        if (t.isDeleted(r))
            continue;
        CodeRecord c;
        c.kod = t.text(r, u"kod"_s).trimmed();
        c.stl = t.text(r, u"stl"_s);
        c.typ = t.text(r, u"typ"_s);
        c.nazov = t.text(r, u"nazov"_s);
        c.min = int(t.integer(r, u"min"_s));
        c.zdan = t.logical(r, u"zdan"_s);
        c.ord = t.text(r, u"ord"_s);
        c.del = t.logical(r, u"del"_s);
        out.emplace(c.kod, c);
    }
    return out;
}

std::string describe(const CodeRecord &c)
{
    return u"%1|%2|%3|%4|%5|%6|%7|%8"_s.arg(c.kod, c.stl, c.typ, c.nazov).arg(c.min).arg(c.zdan).arg(c.ord).arg(c.del).toStdString();
}

CodeRecord extra(const QString &kod, const QString &nazov, const QString &ord)
{
    CodeRecord c;
    c.kod = kod;
    c.stl = kod.left(2);
    c.typ = kod.startsWith(u"14"_s) ? u"P"_s : u"V"_s;
    c.nazov = nazov;
    c.ord = ord;
    return c;
}

// The rows a level-71 table of `year` ends with: the shipped template for a year from 2015, and
// for earlier years the template as it was before the later steps. Three differences come from
// the old table itself: the Haiti and flood collections that step 73 named have no row in the
// template (1492, 1493 and their 37xx rows), and the diocesan centre's rows came from a named
// row, which leaves them unprotected.
std::map<QString, CodeRecord> expectedRows(const QString &templatePath, int year)
{
    auto tpl = Table::open(templatePath, Table::Mode::ReadOnly);
    std::map<QString, CodeRecord> e = rowsByCode(*tpl);
    e[u"1491"_s].del = false;
    e[u"3791"_s].del = false;
    const bool y2015 = year >= 2015;
    e[u"1492"_s] = extra(u"1492"_s, y2015 ? u"Mimor. zbierka na ..."_s : u"Mimor. zbierka na Haiti"_s, u"E0"_s);
    e[u"1493"_s] = extra(u"1493"_s, y2015 ? u"Mimor. zbierka na ..."_s : u"Mimor. zbierka na povodne"_s, u"E0"_s);
    e[u"3792"_s] = extra(u"3792"_s, y2015 ? u"Mimor. zbierka na ...  - odoslanie"_s : u"Mimor. zbierka na Haiti - odoslanie"_s, u"E0"_s);
    e[u"3793"_s] = extra(u"3793"_s, y2015 ? u"Mimor. zbierka na ...  - odoslanie"_s : u"Mimor. zbierka na povodne - odoslanie"_s, u"E0"_s);
    if (y2015)
        return e;

    // Before 2015: level 84, the collection marks of the second scheme, the names of 2010, no
    // new loan codes.
    e[u""_s].min = 84;
    const std::map<QString, QString> marks = {
        {u"10"_s, u"E4"_s}, {u"20"_s, u"E5"_s}, {u"21"_s, u"E5"_s}, {u"22"_s, u"E8"_s}, {u"30"_s, u"E3"_s}, {u"31"_s, u"E3"_s},
        {u"32"_s, u"E0"_s}, {u"40"_s, u"E6"_s}, {u"50"_s, u"E7"_s}, {u"60"_s, u"E9"_s}, {u"70"_s, u"E1"_s}, {u"91"_s, u"E2"_s}};
    for (auto &[kod, c] : e)
        if ((kod.startsWith(u"14"_s) || kod.startsWith(u"37"_s)) && marks.count(kod.mid(2)))
            c.ord = marks.at(kod.mid(2));
    e[u"3700"_s].ord = QString();   // the sent base row takes its mark from the third scheme
    e[u"1450"_s].nazov = u"Zbierka Obulus sv. Petra"_s;
    e[u"3750"_s].nazov = u"Zbierka Obulus sv. Petra - odoslanie"_s;
    e[u"1470"_s].nazov = u"Zbierka na Katolícku univerzitu"_s;
    e[u"3770"_s].nazov = u"Zbierka na Katolícku univerzitu - odoslanie"_s;
    e[u"1491"_s].nazov = u"Mimor. zbierka na stavbu Diec. centra"_s;
    e[u"3791"_s].nazov = u"Mim. zbierka na stavbu DC - odoslanie"_s;
    for (const char16_t *k : {u"1902", u"1903", u"1911", u"1912", u"3902", u"3903", u"3911", u"3912"})
        e.erase(QString::fromUtf16(k));
    e[u"1901"_s].nazov = u"Pôžička od ordinariátu"_s;
    e[u"3901"_s].nazov = u"Vratka pôžičky ordinariátu"_s;
    e[u"1901"_s].ord = e[u"3901"_s].ord = QString();
    if (year < 2013) {
        for (const char16_t *k : {u"2900", u"3000", u"3100"})
            e[QString::fromUtf16(k)].min = 22;
        e[u"3800"_s].min = 24;
        e[u"3900"_s].min = 24;
        e[u"4300"_s].min = 24;
        e[u"4300"_s].zdan = false;
    }
    return e;
}

void expectRows(const std::map<QString, CodeRecord> &got, const std::map<QString, CodeRecord> &want, const std::string &what)
{
    for (const auto &[kod, c] : want) {
        const auto it = got.find(kod);
        if (it == got.end()) {
            ADD_FAILURE() << what << ": missing " << describe(c);
            continue;
        }
        EXPECT_EQ(describe(it->second), describe(c)) << what;
    }
    for (const auto &[kod, c] : got)
        EXPECT_TRUE(want.count(kod)) << what << ": unexpected " << describe(c);
}

struct LadderFixture : SessionFixture
{
    LadderFixture() { makeShared(); }

    void yearAt(int year, const CodeLadderData &d, const QList<std::pair<QString, QDate>> &lines = {})
    {
        makeYear(year);
        writeCodeTable(path(u"DBF/nast%1.dbf"_s.arg(year)), d);
        auto j = Table::open(path(u"DBF/omra%1.dbf"_s.arg(year)));
        for (const auto &[code, date] : lines) {
            const int r = j->appendBlank();
            j->setText(r, u"stlp"_s, code);
            j->setDate(r, u"datum"_s, date);
            j->commit(r);
        }
    }
    QStringList backups() const { return QDir(path(u"zaloha"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
};

} // namespace

TEST(CodeLadder, TablesOfEveryLevelReachTheLevelOfTheirYearWithTheExpectedRows)
{
    for (int year : {2012, 2014, 2016}) {
        LadderFixture fx;
        const std::map<QString, CodeRecord> want = expectedRows(fx.path(u"nast.db0"_s), year);
        for (int level : {71, 72, 73, 74, 75, 76, 81, 82, 83, 84, 85}) {
            if ((level == 82 || level == 83) && year < 2013)
                continue;
            if (level == 85 && year < 2015)
                continue;
            fx.yearAt(year, tableAt(level, year));
            openYear(fx.session, year);
            const std::string what = std::to_string(year) + " from " + std::to_string(level);
            expectRows(rowsByCode(fx.session.year->nast()), want, what);
            const Table &codes = fx.session.year->nast();
            for (int r = 0; r < codes.recordCount(); ++r)
                EXPECT_FALSE(codes.isBlank(r, u"min"_s)) << what << ": the row of " << codes.text(r, u"kod"_s).toStdString()
                                                          << " has a min, 0 when nothing else";
            EXPECT_EQ(fx.session.state.wzmena, year >= 2015 ? 86 : 84) << what;
            fx.session.year.reset();
        }
    }
}

TEST(CodeLadder, TheTemplateStaysAsItIsAndATableWithoutVersionRecordClimbsOnce)
{
    LadderFixture fx;
    fx.makeYear(2026);
    auto tpl = Table::open(fx.path(u"nast.db0"_s), Table::Mode::ReadOnly);
    openYear(fx.session, 2026);
    expectRows(rowsByCode(fx.session.year->nast()), rowsByCode(*tpl), "template");
    EXPECT_TRUE(fx.backups().isEmpty());
    EXPECT_TRUE(fx.ui.progressBegun.filter(u"Číselník"_s).isEmpty()) << "no progress when nothing is to climb";
    fx.session.year.reset();

    CodeLadderData d = tableAt(71, 2016);
    d.codes.erase(d.codes.begin());
    fx.yearAt(2016, d);
    fx.ui.cancelAtStep = 0;   // the climb shows its progress but cannot be stopped
    openYear(fx.session, 2016);
    EXPECT_EQ(fx.ui.progressBegun.filter(u"Číselník"_s), QStringList{u"Číselník roka 2016 sa upravuje na novú verziu programu"_s});
    EXPECT_EQ(fx.session.state.wzmena, 86);
    const QStringList first = fx.backups();
    EXPECT_EQ(first.size(), 4);
    fx.session.year.reset();
    openYear(fx.session, 2016);
    EXPECT_EQ(fx.backups(), first) << "reached 86 once; the second opening changes nothing";
}

// Four steps with backups in one opening: four folders, each with the tables as they were just
// before its step; the second opening makes none; another year shares the first folder.
TEST(CodeLadder, BackupsBeforeTheStepsThatRecodeOrRemarkAndTheJournalRecoded)
{
    LadderFixture fx;
    fx.yearAt(2016, tableAt(71, 2016),
              {{u"1404"_s, QDate(2016, 4, 2)}, {u"1407"_s, QDate(2016, 5, 1)}, {u"1401"_s, QDate(2016, 3, 27)},
               {u"1402"_s, QDate(2016, 3, 1)}, {u"1402"_s, QDate(2016, 9, 1)}, {u"2100"_s, QDate(2016, 1, 9)}});
    openYear(fx.session, 2016);
    EXPECT_EQ(fx.backups(), (QStringList{u"26032201"_s, u"26032202"_s, u"26032203"_s, u"26032204"_s}));
    QStringList statuses;
    for (const auto &s : fx.ui.shown())
        if (s.kind == ui::ScriptedUi::Shown::Status)
            statuses.append(s.text);
    EXPECT_EQ(statuses.filter(u"Neupravené"_s).value(0), u"Neupravené databázy boli skopírované do adresára  "_s + fx.root() + u"/zaloha/26032201"_s);
    EXPECT_EQ(statuses.filter(u"Neupravené"_s).size(), 4);

    const QList<std::pair<QString, int>> versions = {{u"26032201"_s, 73}, {u"26032202"_s, 74}, {u"26032203"_s, 84}, {u"26032204"_s, 85}};
    for (const auto &[folder, version] : versions) {
        auto codes = Table::open(fx.path(u"zaloha/"_s + folder + u"/nast2016.dbf"_s), Table::Mode::ReadOnly);
        EXPECT_EQ(rowsByCode(*codes)[QString()].min, version) << folder.toStdString();
        EXPECT_TRUE(fx.exists(u"zaloha/"_s + folder + u"/omra2016.dbf"_s));
        if (version == 73) {
            EXPECT_TRUE(codes->hasField(u"kod_"_s)) << "step 74 copies after its first two actions";
            EXPECT_EQ(rowsByCode(*codes)[u"1300"_s].min, 3);
            EXPECT_EQ(rowsByCode(*codes)[u"1401"_s].nazov, u"Zbierka pri Božom hrobe"_s);
        }
    }
    const Table &j = fx.session.year->omra();
    QStringList codes, before;
    for (int r = 0; r < j.recordCount(); ++r) {
        codes.append(j.text(r, u"stlp"_s));
        before.append(j.text(r, u"stlp_"_s));
    }
    // 1404 became 1403 (charity) and then 1430; 1407 became 1404 (mass media) and then 1440; the
    // two seminary lines are split by half-year.
    EXPECT_EQ(codes, (QStringList{u"1430"_s, u"1440"_s, u"1410"_s, u"1421"_s, u"1422"_s, u"2100"_s}));
    EXPECT_EQ(before, (QStringList{u"1403"_s, u"1404"_s, u"1401"_s, u"1402"_s, u"1402"_s, u"2100"_s}));
    fx.session.year.reset();

    openYear(fx.session, 2016);
    EXPECT_EQ(fx.backups().size(), 4);
    fx.session.year.reset();
    fx.yearAt(2015, tableAt(84, 2015));
    openYear(fx.session, 2015);
    EXPECT_EQ(fx.backups().size(), 4);
    EXPECT_TRUE(fx.exists(u"zaloha/26032201/nast2015.dbf"_s));
    EXPECT_TRUE(fx.exists(u"zaloha/26032202/nast2015.dbf"_s));
    EXPECT_TRUE(fx.session.year->stlpec().text(0, u"p19"_s) == u"19  Pôžičky"_s);
    EXPECT_TRUE(fx.session.year->obr().text(0, u"v39"_s) == u"Pôžičky"_s);
}

// The ladder's rewrite goes into the year's history as the program's own change: each re-coded
// line with its codes before and after (found again under its line number), each changed code
// row named by its code, the version record; once, as done entries of a whole chain.
TEST(CodeLadder, TheRecodedLinesAndTheChangedCodesGoIntoTheYearsHistory)
{
    LadderFixture fx;
    const QByteArray key(32, '\x31');
    fx.session.historyKey = [key] { return key; };
    fx.yearAt(2016, tableAt(71, 2016), {{u"1404"_s, QDate(2016, 4, 2)}, {u"2100"_s, QDate(2016, 1, 9)}, {u"1402"_s, QDate(2016, 9, 1)}});
    {
        auto j = Table::open(fx.path(u"DBF/omra2016.dbf"_s));
        for (int r = 0; r < j->recordCount(); ++r)
            j->setInteger(r, u"por_c"_s, 10 * (r + 1));
        j->commitAll();
    }
    openYear(fx.session, 2016);
    const store::ChangeHistory h(fx.session.folder, 2016, key);
    const QList<store::StoredChange> all = h.entries();
    QList<store::StoredChange> lines, codes;
    for (const store::StoredChange &c : all) {
        EXPECT_EQ(c.state, u'A');
        EXPECT_EQ(c.entry.action, u"úprava kódov"_s);
        EXPECT_EQ(c.author.who, u"(-)"_s);
        (c.entry.table == u"omra2016"_s ? lines : codes).append(c);
    }
    // Only the changed fields: the line of 2100 keeps its code and gets its code before.
    struct Line { qint64 line; const char16_t *before, *after; };
    const Line expected[] = {{10, u"stlp: 1404; stlp_: ", u"stlp: 1430; stlp_: 1403"},
                             {20, u"stlp_: ", u"stlp_: 2100"},
                             {30, u"stlp: 1402; stlp_: ", u"stlp: 1420; stlp_: 1402"}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].entry.line, expected[i].line);
        EXPECT_EQ(lines[i].entry.before, QString::fromUtf16(expected[i].before));
        EXPECT_EQ(lines[i].entry.after, QString::fromUtf16(expected[i].after));
    }
    const QList<store::StoredChange> ofLine = h.entries({}, {}, 30);
    ASSERT_EQ(ofLine.size(), 1);
    EXPECT_EQ(ofLine[0].number, lines[2].number);
    const auto named = [&](const QString &start) {
        return std::count_if(codes.begin(), codes.end(), [&](const store::StoredChange &c) {
            return c.entry.table.startsWith(u"nast"_s) && c.entry.before.startsWith(start);
        });
    };
    EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](const store::StoredChange &c) {
                  return c.entry.before.startsWith(u"kod: ; "_s) && c.entry.before.endsWith(u"min: 71"_s)
                         && c.entry.after.endsWith(u"min: 86"_s);
              }),
              1)
        << "the version record";
    EXPECT_EQ(named(u"kod: 1402; nazov: Zbierky na odoslanie - Zbierka na seminár; "_s), 1);
    EXPECT_TRUE(h.verify().isEmpty());

    fx.session.year.reset();
    openYear(fx.session, 2016);
    EXPECT_EQ(h.entries().size(), all.size()) << "a second opening changes nothing";
}

namespace {

QStringList journalCodes(const QString &path)
{
    auto t = Table::open(path, Table::Mode::ReadOnly);
    QStringList out;
    for (int r = 0; r < t->recordCount(); ++r)
        out.append(t->text(r, u"stlp"_s));
    return out;
}

// Every table of DBF opens whole.
void expectWholeTables(const QString &dataDir, const std::string &what)
{
    for (const QString &f : QDir(dataDir).entryList({u"*.dbf"_s}, QDir::Files)) {
        auto t = Table::open(dataDir + u'/' + f, Table::Mode::ReadOnly);
        EXPECT_TRUE(t->problems().isEmpty()) << what << " " << f.toStdString();
    }
}

// Starts the program with `args` and stops it hard after `delayUs`.
void runAndKill(const QString &folder, const QStringList &args, int delayUs)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(OMRA_BINARY), args);
    p.waitForStarted();
    QThread::usleep(unsigned(delayUs));
    p.kill();
    p.waitForFinished();
}

const QList<std::pair<QString, QDate>> kLines = {
    {u"1404"_s, QDate(2016, 4, 2)}, {u"1407"_s, QDate(2016, 5, 1)}, {u"1402"_s, QDate(2016, 3, 1)}, {u"1402"_s, QDate(2016, 9, 1)}};

} // namespace

// The program stopped at random moments while it upgrades a code table and while it creates a
// year: every table is whole and either the old or the new one, the code table and the journal
// agree, and a later start finishes the work with the result of an uninterrupted run.
TEST(CodeLadder, StoppedAtRandomMomentsEveryTableIsOldOrNewAndALaterStartFinishes)
{
    LadderFixture ref;
    ref.yearAt(2016, tableAt(71, 2016), kLines);
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(runOmraIn(ref.root(), {u"open"_s, u"2016"_s}).code, 0);
    const qint64 fullUs = timer.nsecsElapsed() / 1000;
    auto refCodes = Table::open(ref.path(u"DBF/nast2016.dbf"_s), Table::Mode::ReadOnly);
    const std::map<QString, CodeRecord> finalRows = rowsByCode(*refCodes);
    const int codeCount = refCodes->recordCount();
    refCodes.reset();   // the program's runs below open it
    const QStringList finalJournal = journalCodes(ref.path(u"DBF/omra2016.dbf"_s));

    LadderFixture fx;
    QRandomGenerator rng(15);
    QStringList oldJournal;
    for (int i = 0; i < 6; ++i) {
        fx.session.year.reset();
        fx.yearAt(2016, tableAt(71, 2016), kLines);
        oldJournal = journalCodes(fx.path(u"DBF/omra2016.dbf"_s));
        const int delay = int(rng.bounded(quint32(fullUs)));
        runAndKill(fx.root(), {u"open"_s, u"2016"_s}, delay);
        const std::string what = "stopped after " + std::to_string(delay) + " us";
        expectWholeTables(fx.path(u"DBF"_s), what);
        // A kill after a step's new tables were committed but before all of them were moved into
        // place leaves the code table a step ahead of the journal; the next opening first moves
        // the rest, as here, and only then do the two have to agree.
        store::finishStagedTables(fx.session.folder, 2016);
        expectWholeTables(fx.path(u"DBF"_s), what + ", staged tables finished");
        {
            // The code table is at some level, with the rows of that level; the journal goes with it.
            LadderFixture level;
            auto codes = Table::open(fx.path(u"DBF/nast2016.dbf"_s), Table::Mode::ReadOnly);
            const int version = rowsByCode(*codes)[QString()].min;
            CodeLadderData atLevel = tableAt(version, 2016);
            if (version == 73 && rowsByCode(*codes)[u"1300"_s].min == 3)
                store::prepareRenumbering(atLevel);   // between the two halves of step 74
            writeCodeTable(level.root() + u"/DBF/levelled.dbf"_s, atLevel);
            auto levelled = Table::open(level.path(u"DBF/levelled.dbf"_s), Table::Mode::ReadOnly);
            expectRows(rowsByCode(*codes), rowsByCode(*levelled), what);
            const QStringList journal = journalCodes(fx.path(u"DBF/omra2016.dbf"_s));
            if (version < 73)
                EXPECT_EQ(journal, oldJournal) << what;
            else if (version >= 74)
                EXPECT_EQ(journal, finalJournal) << what;
        }
        // The next start, right after the kill, completes the work.
        const OmraRun again = runOmraIn(fx.root(), {u"open"_s, u"2016"_s});
        ASSERT_EQ(again.code, 0) << what << "\n" << again.out.toStdString() << again.err.toStdString();
        expectRows(rowsByCode(*Table::open(fx.path(u"DBF/nast2016.dbf"_s), Table::Mode::ReadOnly)), finalRows, what);
        EXPECT_EQ(journalCodes(fx.path(u"DBF/omra2016.dbf"_s)), finalJournal) << what;
    }

    // A new year: it exists only whole; a later creation repeats the work.
    const QStringList create = {u"new-year"_s, u"A"_s, u"--from"_s, u"2016"_s};
    timer.restart();
    const OmraRun made = runOmraIn(ref.root(), create);
    ASSERT_EQ(made.code, 0) << made.out.toStdString() << made.err.toStdString();
    const qint64 createUs = timer.nsecsElapsed() / 1000;
    for (int i = 0; i < 8; ++i) {
        const int delay = int(rng.bounded(quint32(createUs)));
        runAndKill(fx.root(), create, delay);
        const std::string what = "new year stopped after " + std::to_string(delay) + " us";
        expectWholeTables(fx.path(u"DBF"_s), what);
        if (fx.exists(u"DBF/omra2017.dbf"_s)) {
            EXPECT_TRUE(fx.exists(u"DBF/ucpok2017.dbf"_s)) << what;
            EXPECT_EQ(Table::open(fx.path(u"DBF/nast2017.dbf"_s), Table::Mode::ReadOnly)->recordCount(), codeCount) << what;
            break;
        }
    }
    const OmraRun last = runOmraIn(fx.root(), create);
    EXPECT_TRUE(last.code == 0 || last.out.contains(u"Databáza uvedeného ročníka existuje"_s))
        << last.code << "\n" << last.out.toStdString() << last.err.toStdString();
    auto done = Table::open(fx.path(u"DBF/nast2017.dbf"_s), Table::Mode::ReadOnly);
    expectRows(rowsByCode(*done), finalRows, "new year");
}
