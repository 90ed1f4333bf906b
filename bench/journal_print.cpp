// How long the printed money journal of a large year takes: the left-hand and the right-hand
// pages of a 100 000-line year (5 000 pages each) laid out and written to PDF, through the same
// printout as "omra print dennik1/dennik2". Reports the pages and the peak memory of the process.
// Floor: pdf_output's BM_PdfListingWithLayout per page, a listing laid out and written.
#include "gui_main.h"
#include "platform/report/printouts.h"
#include "platform/report/renderer.h"
#include "print/listings/listing_print.h"
#include "print/printing.h"

#include "support/program_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace omra;

namespace {

// The year 2026 with `lines` journal lines of three registers, their amounts spread over the
// income and expense columns.
omra::testing::ProgramFixture &year(int lines)
{
    // The fixture for a given number of lines is made on first request and kept, so both
    // benchmarks print the same year. The map holds pointers, and the reference returned stays
    // valid when another size is added.
    static std::map<int, std::unique_ptr<omra::testing::ProgramFixture>> made;
    auto &fx = made[lines];
    if (fx)
        return *fx;
    fx = std::make_unique<omra::testing::ProgramFixture>(2026);
    auto t = dbf::Table::open(fx->root() + u"/DBF/omra2026.dbf"_s);
    const QString registers[] = {u"P"_s, u"P1"_s, u"B"_s};
    for (int i = 0; i < lines; ++i) {
        const int r = t->appendBlank();
        const QString ucet = registers[i % 3];
        const bool receipt = i % 4 != 3;
        const int column = receipt ? 13 + i % 12 : 25 + i % 19;
        const Money amount = Money::fromCents(100 + (i * 7919) % 9999900);
        t->setInteger(r, u"por_c"_s, i % 9999 + 1);
        t->setText(r, u"ucet"_s, ucet);
        t->setInteger(r, u"cid"_s, i % 10000);
        t->setDate(r, u"datum"_s, QDate(2026, 1, 1).addDays(i * 365 / lines));
        t->setText(r, u"stlp"_s, QString::number(column) + u"00"_s);
        t->setText(r, u"popis"_s, u"Príjem zo zbierky č. %1 – farnosť Ľubica"_s.arg(i));
        t->setText(r, u"nazov2"_s, u"veriaci"_s);
        const bool cash = ucet.startsWith(u'P');
        t->setMoney(r, cash ? (receipt ? u"pokl_p"_s : u"pokl_v"_s) : (receipt ? u"ucet_p"_s : u"ucet_v"_s), amount);
        t->setMoney(r, (receipt ? u"p%1"_s : u"v%1"_s).arg(column), amount);
    }
    t->commitAll();
    return *fx;
}

// Linux reports ru_maxrss in kilobytes, hence the division. It is the highest value since the
// process started and never falls, so it includes building the year and whatever ran before.
double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Laying out and writing are timed by a separate clock inside the one benchmark time, and the
// counters keep the figures of the last pass. The name must be one that addListingPrintouts()
// registers, because the result of find() is dereferenced at once.
void printJournal(benchmark::State &state, const QString &name)
{
    auto &fx = year(int(state.range(0)));
    report::PrintoutRegistry registry;
    print::addListingPrintouts(registry);
    const report::PrintRequest req{fx.root(), {{u"year"_s, u"2026"_s}}, {}};
    const QString pdf = fx.root() + u"/"_s + name + u".pdf"_s;
    size_t pages = 0;
    double layoutSeconds = 0, pdfSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const report::PrintOutcome o = print::makeDocument(*registry.find(name), req);
        layoutSeconds = clock.nsecsElapsed() / 1e9;
        if (!o.ok) {
            state.SkipWithError(o.messages.join(u' ').toStdString().c_str());
            // A failed layout leaves no pages to write, so the function ends here and sets no
            // counters.
            return;
        }
        pages = o.document.pages.size();
        clock.restart();
        const QString err = report::writePdf(o.document, pdf);
        pdfSeconds = clock.nsecsElapsed() / 1e9;
        if (!err.isEmpty())
            state.SkipWithError(err.toStdString().c_str());
    }
    state.counters["layout_s"] = layoutSeconds;
    state.counters["pdf_s"] = pdfSeconds;
    state.counters["pages"] = double(pages);
    state.counters["peak_MB"] = peakMegabytes();
    // Millions of bytes here, while peak_MB counts in units of 1024 times 1024 bytes.
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / 1e6;
}

void BM_JournalLeftPages(benchmark::State &state) { printJournal(state, u"dennik1"_s); }
void BM_JournalRightPages(benchmark::State &state) { printJournal(state, u"dennik2"_s); }
BENCHMARK(BM_JournalLeftPages)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JournalRightPages)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) { return omra::bench::runWithGuiApplication(argc, argv); }
