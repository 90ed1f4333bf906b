#include "print/voucher/printout.h"

#include "platform/report/printouts.h"
#include "platform/ui/scripted_ui.h"
#include "support/program_fixture.h"
#include "store/open_year.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::print;
using namespace Qt::Literals::StringLiterals;

namespace {

// Records what reaches the printer side.
struct RecordingPrinter : report::PrinterPort
{
    QStringList calls;
    report::Document last;
    void preview(const report::Document &d, bool withDialog) override
    {
        calls << (withDialog ? u"preview+dialog"_s : u"preview"_s);
        last = d;
    }
    bool printWithDialog(const report::Document &d) override { calls << u"dialog"_s; last = d; return true; }
    bool printDirect(const report::Document &d) override { calls << u"direct"_s; last = d; return true; }
};

// Stands for a user who confirms everything: the range is replaced by the one prepared in the
// test, and the layout setting comes back unchanged. The registers offered and the settings
// callback are ignored.
struct OkDialogs : VoucherDialogs
{
    VoucherRange chosen;
    bool askRange(VoucherRange &r, const QStringList &, const std::function<void()> &) override
    {
        r = chosen;
        return true;
    }
    std::optional<int> askLayout(int v) override { return v; }
};

// Appends the lines straight to the journal file. The table is closed on return, so this has to
// run before the year is opened or the program is started.
void addLines(const QString &journal)
{
    auto t = dbf::Table::open(journal);
    struct L { int por, cid; const char16_t *ucet; int64_t in, out; } lines[] = {
        {1, 1, u"P", 15000, 0}, {2, 2, u"P", 0, 4990}, {3, 1, u"B", 0, 0}, {4, 3, u"P", 2000, -500},
    };
    for (const L &l : lines) {
        const int r = t->appendBlank();
        t->setInteger(r, u"por_c"_s, l.por);
        t->setInteger(r, u"cid"_s, l.cid);
        t->setText(r, u"ucet"_s, QString::fromUtf16(l.ucet));
        t->setDate(r, u"datum"_s, QDate(2025, 4, l.por));
        t->setText(r, u"popis"_s, u"Riadok %1"_s.arg(l.por));
        t->setMoney(r, u"pokl_p"_s, Money::fromCents(l.in));
        t->setMoney(r, u"pokl_v"_s, Money::fromCents(l.out));
        t->commit(r);
    }
}

// The year 2025 with the lines above, open in a session.
struct OpenYearWithLines
{
    // The members are built before this body runs, so the folder already exists when the lines are
    // added, and the year is opened only after that.
    OpenYearWithLines()
    {
        addLines(fx.path(u"DBF/omra2025.dbf"_s));
        s.year = store::OpenYear::open(s.folder, 2025);
    }
    // The order of these members matters: the session needs the folder and the user interface
    // before it, and the tests unpack the three by position.
    omra::testing::ProgramFixture fx{2025};
    ui::ScriptedUi ui;
    Session s{fx.root(), ui};
};

} // namespace

TEST(VoucherPrintout, MenuActionPrintsInTheModeAndPrefersTheUsersCopy)
{
    OpenYearWithLines y;
    auto &[fx, ui, s] = y;
    s.year->setCurrent(0);
    s.state.prn = 2;

    OkDialogs dialogs;
    dialogs.chosen = {1, 3, u"P"_s, false};
    RecordingPrinter printer;
    runVoucherPrint(s, dialogs, printer);
    EXPECT_EQ(printer.calls, QStringList{u"preview"_s});
    EXPECT_EQ(printer.last.title, u"doklad"_s);
    EXPECT_EQ(printer.last.pages.size(), 2u);    // four vouchers, two to a sheet
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
    // Printing must leave the user on the journal line where he was.
    EXPECT_EQ(s.year->current(), 0);

    // The user's copy in tlac wins; three to a sheet when tlac2 is 2.
    QDir(fx.root()).mkpath(u"tlac"_s);
    // The title "doklad3_", with the underscore, is what proves below that this copy was used and
    // not the standard layout.
    QFile::copy(fx.path(u"tlac0/doklad3_.xml"_s), fx.path(u"tlac/doklad3_.xml"_s));
    storeTlac2(s.year->udaje(), 2);
    s.state.prn = 4;
    printer.calls.clear();
    runVoucherPrint(s, dialogs, printer);
    EXPECT_EQ(printer.calls, QStringList{u"direct"_s});
    EXPECT_EQ(printer.last.title, u"doklad3_"_s);
    // Three vouchers fill the first sheet and the fourth needs a second one.
    EXPECT_EQ(printer.last.pages.size(), 2u);

    // Neither 1 nor 2: nothing reaches the printer, and nothing is said.
    storeTlac2(s.year->udaje(), 0);
    printer.calls.clear();
    runVoucherPrint(s, dialogs, printer);
    EXPECT_TRUE(printer.calls.isEmpty());
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST(VoucherPrintout, BatchCommandWritesAPdf)
{
    omra::testing::ProgramFixture fx(2025);
    addLines(fx.path(u"DBF/omra2025.dbf"_s));
    struct Case { QStringList args; int exit; QString out; } cases[] = {
        {{u"doklad"_s, u"--year"_s, u"2025"_s, u"--register"_s, u"p"_s, u"--from"_s, u"1"_s, u"--to"_s, u"2"_s},
         0, u"Zostava doklad: 1 strana"_s},
        {{u"doklad3"_s, u"--year"_s, u"2025"_s}, 0, u"Zostava doklad3: 2 strany"_s},
        {{u"doklad"_s, u"--year"_s, u"2025"_s, u"--tlac2"_s, u"3"_s}, 1, u"nič sa netlačí"_s},
        {{u"doklad"_s, u"--year"_s, u"2024"_s}, 1, u"Rok 2024 neexistuje"_s},
        // A wrong value, and one that selects nothing, is wrong usage: status 2, no page.
        {{u"doklad"_s, u"--year"_s, u"2025"_s, u"--from"_s, u"x"_s}, 2, u"Voľba --from musí byť celé číslo od 0 do 9999."_s},
        {{u"doklad"_s}, 2, u"Chýba voľba --year"_s},
        {{u"doklad"_s, u"--year"_s, u"2025"_s, u"--register"_s, u"B"_s}, 2, u"Pokladňa B v roku 2025 nie je"_s},
        {{u"doklad"_s, u"--year"_s, u"2025"_s, u"--register"_s, u"P9"_s}, 2, u"Pokladňa P9 v roku 2025 nie je"_s},
        {{u"doklad"_s, u"--year"_s, u"2025"_s, u"--from"_s, u"5"_s, u"--to"_s, u"2"_s}, 2, u"je obrátený"_s},
        {{u"doklad"_s, u"--year"_s, u"2025"_s, u"--registr"_s, u"B1"_s}, 2, u"Neznáma voľba --registr"_s},
        {{u"doklad"_s, u"--year"_s, u"2025"_s, u"--code"_s, u"1400"_s}, 2, u"Neznáma voľba --code"_s},
        {{u"penleur"_s, u"--e500"_s, u"2"_s, u"--pn1"_s, u"1,5"_s}, 0, u"Zostava penleur: 1 strana"_s},
        {{u"penlist"_s, u"--pe20"_s, u"-2"_s}, 2, u"Počet kusov musí byť"_s},
    };
    for (const Case &c : cases) {
        const QString pdf = fx.path(u"out.pdf"_s);
        QFile::remove(pdf);
        QProcess p;
        p.setWorkingDirectory(fx.root());
        p.start(QStringLiteral(OMRA_BINARY), QStringList{u"print"_s} + c.args + QStringList{u"--pdf"_s, pdf});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.exit) << c.args.join(u' ').toStdString() << ": " << output.toStdString();
        EXPECT_TRUE(output.contains(c.out)) << c.args.join(u' ').toStdString() << ": " << output.toStdString();
        EXPECT_EQ(QFile::exists(pdf), c.exit == 0) << c.args.join(u' ').toStdString();
    }
}

TEST(VoucherPrintout, EditorPreviewRunsOnTheOpenYear)
{
    OpenYearWithLines y;
    auto &[fx, ui, s] = y;
    report::PrintoutRegistry registry;
    addVoucherPrintouts(registry, &s);
    const report::Printout *doklad = registry.find(u"doklad"_s);
    ASSERT_TRUE(doklad && doklad->preview);

    // On a bank line the preview takes the first cash register, every document number.
    s.year->setCurrent(2);
    report::PrintJob job = doklad->preview();
    ASSERT_TRUE(job.error.isEmpty()) << job.error.toStdString();
    ASSERT_TRUE(job.records);
    EXPECT_EQ(job.records->count(), 4);
    EXPECT_EQ(job.values.value(u"ucet_tlac"_s).toString(), u"P"_s);

    s.year.reset();
    job = doklad->preview();
    EXPECT_FALSE(job.error.isEmpty());
}
