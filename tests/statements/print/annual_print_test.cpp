// The menu's annual statement: the date dialog's period in the heading, the print mode, the
// journal left on its last line, and the user's customized form printed instead of the standard.
#include "statements/print/annual_printout.h"

#include "support/journal_builder.h"
#include "platform/report/printer.h"
#include "platform/report/printouts.h"
#include "print/layout_files.h"
#include "print/period.h"

#include <QFile>

using namespace omra;
using namespace omra::testing;

namespace {

// Takes the printer's place and keeps the last document it was handed. The counters tell a preview
// from a direct print; printWithDialog keeps the document but counts nothing.
struct RecordingPrinter : report::PrinterPort
{
    int previews = 0, direct = 0;
    report::Document last;
    void preview(const report::Document &d, bool) override { ++previews; last = d; }
    bool printWithDialog(const report::Document &d) override { last = d; return true; }
    bool printDirect(const report::Document &d) override { ++direct; last = d; return true; }
    // Compares whole item texts, so a phrase inside a longer item does not match and spaces count,
    // as in "300,00 " below.
    bool shows(const QString &text) const
    {
        for (const report::Page &p : last.pages)
            for (const report::DrawItem &i : p.items)
                if (i.text == text)
                    return true;
        return false;
    }
};

// The user types a period of the second half of the year.
struct SecondHalf : print::PeriodAsker
{
    void ask(print::PeriodDialog which, print::Period &p, const std::function<void()> &beforeOk) override
    {
        EXPECT_EQ(which, print::PeriodDialog::TitlePage);
        // Called before the new dates are written, so the callback still sees the period as it was
        // handed in.
        beforeOk();
        p.from = QDate(2026, 7, 1);
        p.to = QDate(2026, 12, 31);
    }
};

} // namespace

TEST(AnnualStatementPrint, PeriodModeJournalAndTheUsersForm)
{
    YearSession ys;
    ys.addRegister(u"P", 100000);
    // Three receipts of 100,00 each make the 300,00 expected on the printed form.
    for (int i = 0; i < 3; ++i)
        addRecord(ys.journal(), {{u"stlp", u"1300"}, {u"ucet", u"P"}, {u"p13", eur(10000)}, {u"pokl_p", eur(10000)}});
    // Starts on the first of the three lines, so that position 2 after the run shows that printing
    // moved the journal to its last line.
    ys.s.year->setCurrent(0);
    // Mode 4 has to end in one direct print; mode 2, set further down, has to end in one preview.
    ys.s.state.prn = 4;
    SecondHalf periods;
    RecordingPrinter printer;
    statements::runAnnualStatementPrint(ys.s, periods, printer);
    EXPECT_EQ(printer.direct, 1);
    EXPECT_EQ(printer.last.pages.size(), 3u);
    EXPECT_TRUE(printer.shows(u"za obdobie od 01.07.2026 do 31.12.2026"_s));
    EXPECT_TRUE(printer.shows(u"300,00 "_s));
    EXPECT_EQ(ys.s.state.ved_od, QDate(2026, 7, 1));
    EXPECT_EQ(ys.s.year->current(), 2);
    EXPECT_TRUE(ys.ui.unexpected().isEmpty());

    // The user's copy in tlac is what prints.
    const print::CopyResult copy = print::prepareCustomCopy(ys.fx.root(), u"rocvyk2_"_s);
    ASSERT_TRUE(copy.error.isEmpty()) << copy.error.toStdString();
    QFile f(copy.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    xml.replace(u"Výkaz pre ordinariát"_s, u"Výkaz pre arcibiskupský úrad"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
    f.close();
    ys.s.state.prn = 2;
    statements::runAnnualStatementPrint(ys.s, periods, printer);
    EXPECT_EQ(printer.previews, 1);
    EXPECT_TRUE(printer.shows(u"Výkaz pre arcibiskupský úrad"_s));
}
