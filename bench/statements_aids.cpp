// What the treasurer waits for when printing the tax-return worksheet and the financial
// statements aid of a long year: the computations over a 100 000-line journal, and the whole
// printout of the aid (computation, layout, laid-out pages). Floor: one pass over the journal,
// annual_statement's BM_CheckJournal at 100 000 lines.
#include "gui_main.h"
#include "print/printing.h"
#include "statements/aid_computations.h"
#include "statements/financial_statements.h"
#include "statements/print/aid_printouts.h"
#include "statements/tax_return.h"
#include "platform/report/printouts.h"

#include "support/journal_builder.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

constexpr int kLines = 100000;

// A year of `kLines` lines over two registers, spread over every classification column, with
// its statement data record.
struct LongYear
{
    omra::testing::YearSession ys;

    LongYear()
    {
        ys.addRegister(u"P", 10000, 1);
        ys.addRegister(u"B", 50000, 2);
        ys.fillLongJournal(kLines, [](int i) -> QString { return QString::number(13 + i % 31) + u"00"_s; });   // 13 ... 43
        dbf::Table &vykaz = ys.s.year->vykaz();
        for (int year : {2025, 2026}) {
            const int r = vykaz.appendBlank();
            vykaz.setInteger(r, u"rok"_s, year);
            vykaz.setMoney(r, u"m2a"_s, Money::fromUnits(150000));
            vykaz.commit(r);
        }
        ys.s.year->goLast();
    }
};

LongYear &longYear()
{
    static LongYear year;
    return year;
}

void BM_TaxReturnOfTheYear(benchmark::State &state)
{
    LongYear &y = longYear();
    for (auto _ : state) {
        const NamedValues v = statements::taxReturn(25, statements::yearTotals(*y.ys.s.year));
        benchmark::DoNotOptimize(v.decimal(u"dp1050"_s));
    }
}
BENCHMARK(BM_TaxReturnOfTheYear)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FinancialStatementsAid(benchmark::State &state)
{
    LongYear &y = longYear();
    for (auto _ : state) {
        const NamedValues v = statements::financialStatementsOfYear(*y.ys.s.year, QDate(2026, 3, 5));
        benchmark::DoNotOptimize(v.money(u"mz17a"_s));
    }
}
BENCHMARK(BM_FinancialStatementsAid)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The menu entry's whole work up to the printer: the computation and both laid-out pages.
void BM_FinancialStatementsAidPrintout(benchmark::State &state)
{
    LongYear &y = longYear();
    report::PrintoutRegistry registry;
    statements::addAidPrintouts(registry);
    const report::Printout *p = registry.find(u"uzno22"_s);
    report::PrintRequest req;
    req.programDir = y.ys.fx.root();
    req.prepared = [&y] { return statements::aidJobOn(y.ys.s, u"uzno22"_s); };
    for (auto _ : state) {
        const report::PrintOutcome o = print::makeDocument(*p, req);
        if (!o.ok || o.document.pages.size() != 2)
            state.SkipWithError("the aid was not laid out on two pages");
    }
}
BENCHMARK(BM_FinancialStatementsAidPrintout)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) { return omra::bench::runWithGuiApplication(argc, argv); }
