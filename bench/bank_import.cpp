// The bank import of 5 000 entries into a year of 4 999, 100 000 and 1 000 000 lines: the planning
// alone, the dry run, and the whole import with its commit, beside its floor (one check of the
// journal file plus appending and committing the same 5 000 lines without any planning). Each
// runs with repetitions; read the medians: the import should stay within 3x the floor at every
// size, that is linear in entries plus lines.
#include "bank/bank_import.h"
#include "platform/dbf/check.h"

#include "support/journal_builder.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

constexpr int kEntries = 5000;

// A year whose journal has `lines` lines, half of them on the bank account B (partners "Darca
// N", 800 of them), with the line and document numbers widened so that a million fit; the
// journal's bytes are kept aside to put it back after an import.
struct LongYear
{
    omra::testing::YearSession ys;
    QString journalPath, saved, refsPath;
    bank::Statement statement;

    explicit LongYear(int lines)
    {
        ys.addRegister(u"P", 10000, 1);
        ys.addRegister(u"B", 50000, 1);
        journalPath = ys.journal().path();
        saved = journalPath + u".saved"_s;
        refsPath = bank::referenceTablePath(ys.s.folder, 2026);
        QList<dbf::FieldDef> fields = ys.journal().fields();
        for (dbf::FieldDef &f : fields)
            if (f.name == u"por_c"_s || f.name == u"cid"_s)
                f.length = 7;
        ys.s.year->reopenOmra([&] {
            dbf::Table::create(journalPath, fields);
            auto t = dbf::Table::open(journalPath);
            for (int i = 0; i < lines; ++i) {
                const int r = t->appendBlank();
                const bool bank = i % 2;
                const Money amount = Money::fromCents(100 + i % 9000);
                t->setInteger(r, u"por_c"_s, i + 1);
                t->setText(r, u"ucet"_s, bank ? u"B"_s : u"P"_s);
                t->setInteger(r, u"cid"_s, i / 2 + 1);
                t->setDate(r, u"datum"_s, QDate(2026, 1, 1).addDays(i % 365));
                t->setText(r, u"stlp"_s, bank ? u"1410"_s : u"2500"_s);
                t->setText(r, u"popis"_s, u"Záznam č. %1"_s.arg(i % 3000));
                t->setText(r, u"nazov2"_s, u"Darca %1"_s.arg(i % 800));
                t->setMoney(r, bank ? u"ucet_p"_s : u"pokl_v"_s, amount);
                t->setMoney(r, bank ? u"p14"_s : u"v25"_s, amount);
                if (r % 10000 == 9999)
                    t->commitAll();
            }
            t->commitAll();
        });
        QFile::remove(saved);
        QFile::copy(journalPath, saved);

        // Entries of known partners over the year; one in ten is a line already typed by hand.
        statement.iban = u"SK3112000000198742637541"_s;
        statement.id = u"2026-12"_s;
        for (int k = 0; k < kEntries; ++k) {
            bank::StatementEntry e;
            e.label = u"položka %1"_s.arg(k + 1);
            const int like = 2 * k + 1;   // a bank line of the journal
            const bool typed = k % 10 == 0 && like < lines;
            e.date = QDate(2026, 1, 1).addDays(typed ? like % 365 : k % 365);
            e.amount = Money::fromCents(typed ? 100 + like % 9000 : 250 + k);
            e.counterpartyName = u"Darca %1"_s.arg(typed ? like % 800 : k % 800);
            e.counterpartyAccount = u"SK%1"_s.arg(7000000 + k % 1000);
            e.remittance = u"Dar %1"_s.arg(k);
            e.reference = u"R-%1"_s.arg(k);
            statement.entries.append(e);
        }
    }

    // The journal as it was before the import, and no references.
    void restore()
    {
        ys.s.year->reopenOmra([&] {
            QFile::remove(journalPath);
            QFile::copy(saved, journalPath);
        });
        QFile::remove(refsPath);
    }
};

LongYear &longYear(int lines)
{
    static std::map<int, std::unique_ptr<LongYear>> made;
    auto &y = made[lines];
    if (!y)
        y = std::make_unique<LongYear>(lines);
    return *y;
}

void BM_ImportPlan(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    for (auto _ : state) {
        const bank::ImportPlan plan = bank::planImport(*y.ys.s.year, u"B"_s, y.statement);
        benchmark::DoNotOptimize(plan.lines.size());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_ImportDryRun(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    for (auto _ : state) {
        const bank::ImportOutcome r = bank::applyImport(*y.ys.s.year, bank::planImport(*y.ys.s.year, u"B"_s, y.statement), true);
        if (!r.error.isEmpty())
            state.SkipWithError(r.error.toStdString().c_str());
        benchmark::DoNotOptimize(r.appended);
    }
}

void BM_Import(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    for (auto _ : state) {
        const bank::ImportOutcome r = bank::applyImport(*y.ys.s.year, bank::planImport(*y.ys.s.year, u"B"_s, y.statement));
        if (!r.error.isEmpty())
            state.SkipWithError(r.error.toStdString().c_str());
        benchmark::DoNotOptimize(r.appended);
        state.PauseTiming();
        y.restore();
        state.ResumeTiming();
    }
}

// The floor: the journal read through once as "omra check" reads it, and what the import must
// write: the entries as plain lines and their references, each table in one commit.
void BM_CheckAndAppendFloor(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    for (auto _ : state) {
        const dbf::CheckResult c = dbf::checkTableFile(y.journalPath);
        benchmark::DoNotOptimize(c.records);
        dbf::Table &j = y.ys.journal();
        for (const bank::StatementEntry &e : y.statement.entries) {
            const int r = j.appendBlank();
            j.setInteger(r, u"por_c"_s, r + 1);
            j.setDate(r, u"datum"_s, e.date);
            j.setText(r, u"ucet"_s, u"B"_s);
            j.setInteger(r, u"cid"_s, r + 1);
            j.setText(r, u"popis"_s, e.remittance);
            j.setText(r, u"nazov2"_s, e.counterpartyName);
            j.setMoney(r, u"ucet_p"_s, e.amount);
        }
        j.commitAll();
        dbf::Table::create(y.refsPath, {dbf::FieldDef::text(u"ucet"_s, 3), dbf::FieldDef::date(u"datum"_s),
                                        dbf::FieldDef::number(u"suma"_s, 14, 2), dbf::FieldDef::text(u"ref"_s, 60),
                                        dbf::FieldDef::text(u"protiucet"_s, 34), dbf::FieldDef::text(u"stlp"_s, 4)});
        auto refs = dbf::Table::open(y.refsPath);
        for (const bank::StatementEntry &e : y.statement.entries) {
            const int r = refs->appendBlank();
            refs->setText(r, u"ucet"_s, u"B"_s);
            refs->setDate(r, u"datum"_s, e.date);
            refs->setMoney(r, u"suma"_s, e.amount);
            refs->setText(r, u"ref"_s, e.reference);
            refs->setText(r, u"protiucet"_s, e.counterpartyAccount);
        }
        refs->commitAll();
        refs.reset();
        state.PauseTiming();
        y.restore();
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(4999)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_CheckAndAppendFloor)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_Import)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_ImportDryRun)->Apply(sizes);
BENCHMARK(BM_ImportPlan)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
