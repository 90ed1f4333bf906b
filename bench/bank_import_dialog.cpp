// The bank statement import screen coming up with the entries of a long statement: what the
// treasurer waits for between choosing the file and seeing the grid. Target: 2 000 entries
// well under a tenth of a second. Floor: none measured beside it; a tenth of a second is what the
// treasurer takes as at once.
#include "gui_main.h"
#include "bank/gui/statement_import_dialog.h"
#include "support/journal_builder.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

void BM_ImportDialogOpens(benchmark::State &state)
{
    omra::testing::YearSession y;
    y.addRegister(u"B1", 0);
    bank::Statement st;
    for (int i = 0; i < state.range(0); ++i) {
        bank::StatementEntry e;
        e.label = u"R%1"_s.arg(i);
        e.date = QDate(2026, 1 + i % 12, 1 + i % 28);
        e.amount = Money::fromCents((i % 2 ? -1 : 1) * (1000 + 37 * i));
        e.reference = e.label;
        e.counterpartyName = i % 3 ? u"Ján Novák"_s : u"Spoločenstvo veriacich farnosti Horná Ves"_s;
        e.counterpartyAccount = u"SK31 1200 0000 1987 4263 7541"_s;
        e.remittance = i % 5 ? u"Dar na opravu kostola"_s : u"Príspevok"_s;
        st.entries.append(e);
    }
    const bank::ImportPlan plan = bank::planImport(*y.s.year, u"B1"_s, st);
    for (auto _ : state) {
        bank::gui::StatementImportDialog d(y.s, plan);
        d.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(d.table());
    }
}
BENCHMARK(BM_ImportDialogOpens)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) { return omra::bench::runWithGuiApplication<QApplication>(argc, argv); }
