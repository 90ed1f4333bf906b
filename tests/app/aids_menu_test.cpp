// The Tlač entries of the tax-return worksheets and the financial statements aid: each prints its
// layout over the open year in the print mode, and the journal stays on its line.
#include "app/run_services.h"
#include "menu_window.h"
#include "support/journal_builder.h"

#include <QMenuBar>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;

namespace {

// Stands in for the printer. Preview, dialog and direct printing all end in take(), so the test
// reads the texts in the same way whichever of them the print mode chooses.
struct RecordingPrinter : report::PrinterPort
{
    QStringList texts;   // the texts of every page handed over, one string per document
    void take(const report::Document &d)
    {
        // The texts of all pages are joined into one string, so the size of the list texts equals
        // the number of documents printed.
        QStringList all;
        for (const report::Page &p : d.pages)
            for (const report::DrawItem &i : p.items)
                all << i.text;
        texts << all.join(u'|');
    }
    void preview(const report::Document &d, bool) override { take(d); }
    bool printWithDialog(const report::Document &d) override { take(d); return true; }
    bool printDirect(const report::Document &d) override { take(d); return true; }
};

} // namespace

TEST(AidsMenu, EachEntryPrintsItsAidOverTheOpenYear)
{
    ProgramFixture fx{2026};
    ui::ScriptedUi ui{true};
    Session s{fx.root(), ui};
    s.year = store::OpenYear::open(s.folder, 2026);
    s.state.nrocn = 2026;
    s.state.prn = 4;
    addRecord(s.year->omra(), {{u"por_c", 1}, {u"ucet", u"P"}, {u"stlp", u"2100"}, {u"pokl_p", eur(6000001)}, {u"p21", eur(6000001)}});
    addRecord(s.year->omra(), {{u"por_c", 2}, {u"ucet", u"P"}, {u"stlp", u"2500"}, {u"pokl_v", eur(300)}, {u"v25", eur(300)}});
    app::RunServices services;
    auto *printer = new RecordingPrinter;
    services.printer.reset(printer);
    MenuWindow shown(s, services);
    shell::gui::MainMenu *menu = shown.menu;
    ASSERT_NE(menu, nullptr);
    const int current = s.year->current();

    // 60 000,01 of taxable income: 2025 taxes it at 10 %, 2024 at 21 %.
    struct Case { const char16_t *action, *expected; } cases[] = {
        {u"print.dppo2025", u"6\u00A0000,00"}, {u"print.dppo2024", u"12\u00A0600,00"},
        {u"print.uzno", u"Výkaz o majetku a záväzkoch"}};
    for (const Case &c : cases) {
        printer->texts.clear();
        EXPECT_TRUE(menu->trigger(QString::fromUtf16(c.action))) << QString::fromUtf16(c.action).toStdString();
        ASSERT_EQ(printer->texts.size(), 1) << QString::fromUtf16(c.action).toStdString();
        EXPECT_TRUE(printer->texts[0].contains(QString::fromUtf16(c.expected)))
            << QString::fromUtf16(c.action).toStdString() << ": " << printer->texts[0].toStdString();
        EXPECT_TRUE(printer->texts[0].contains(u"od 01.01.2026 do 31.12.2026"_s));
        EXPECT_EQ(s.year->current(), current);
    }
}
