// The window "Rok v grafoch" from its menu entry: each chart of the chooser shown, "Tlač..."
// handing the chart to the printer in the print mode, "Uložiť ako PNG..." writing the page shown
// where the file dialog says, and a chart of many goals paged.
#include "app/run_services.h"
#include "menu_window.h"
#include "charts/chart_data.h"
#include "charts/goals.h"
#include "charts/gui/chart_window.h"
#include "platform/report/renderer.h"
#include "support/journal_builder.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;

namespace {

struct RecordingPrinter : report::PrinterPort
{
    QStringList titles;   // the document handed over each time
    void preview(const report::Document &d, bool) override { titles << d.info.title; }
    bool printWithDialog(const report::Document &d) override { titles << d.info.title; return true; }
    bool printDirect(const report::Document &d) override { titles << d.info.title; return true; }
};

// Runs `work` on the first modal window of type W once it is up (the caller then opens it).
template <class W>
void whenUp(const std::function<void(W *)> &work, bool *done)
{
    std::shared_ptr<std::function<void()>> poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            *done = true;
            work(w);
        } else {
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
}

QPushButton *button(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Clicks "Uložiť ako PNG..." and answers the file dialog with `path` (empty: cancelled).
void savePngAs(charts::gui::ChartWindow *w, const QString &path)
{
    bool asked = false;
    whenUp<QFileDialog>([&](QFileDialog *d) {
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        d->selectFile(path);
        static_cast<QDialog *>(d)->accept();   // as its save button does
    }, &asked);
    button(w, u"Uložiť ako &PNG..."_s)->click();
    EXPECT_TRUE(asked);
}

} // namespace

TEST(ChartWindow, EachChartShowsPrintsAndSavesThePageShown)
{
    ProgramFixture fx{2026};
    ui::ScriptedUi ui{true};
    Session s{fx.root(), ui};
    s.year = store::OpenYear::open(s.folder, 2026);
    s.state.nrocn = 2026;
    s.state.prn = 4;   // printing at once
    addRecord(s.year->omra(), {{u"por_c", 1}, {u"datum", QDate(2026, 3, 1)}, {u"ucet", u"P"}, {u"stlp", u"1410"},
                               {u"pokl_p", eur(12000)}, {u"p14", eur(12000)}});
    // Thirteen goals: the goals chart goes on over three pages (a goal's line under the chart each).
    for (int i = 1; i <= 13; ++i)
        charts::addGoal(s.folder, {u"Cieľ %1"_s.arg(i), eur(100000 + i * 1000), {u"1410"_s}, 2026});
    app::RunServices services;
    auto *printer = new RecordingPrinter;
    services.printer.reset(printer);
    MenuWindow shown(s, services);
    shell::gui::MainMenu *menu = shown.menu;
    ASSERT_NE(menu, nullptr);

    QTemporaryDir dir;
    bool opened = false;
    const auto check = [&](charts::gui::ChartWindow *w) {
        const QStringList names = charts::chartNames();
        ASSERT_EQ(w->chooser()->count(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const std::string what = names[i].toStdString();
            w->chooser()->setCurrentIndex(i);
            EXPECT_EQ(w->document().title, u"graf_"_s + names[i]) << what;
            EXPECT_EQ(w->document().info.title, charts::chartTitle(names[i])) << what;
            button(w, u"&Tlač..."_s)->click();
            EXPECT_EQ(printer->titles.value(printer->titles.size() - 1), charts::chartTitle(names[i])) << what;
            // One page: nothing to page.
            const bool paged = names[i] == u"ciele"_s;
            EXPECT_EQ(w->pageLabel()->isVisibleTo(w), paged) << what;
            if (paged)
                continue;
            const QString png = dir.filePath(names[i] + u".png"_s);
            savePngAs(w, png);
            EXPECT_EQ(QImage(png), report::renderPageImage(w->document(), 0)) << what;
        }
        EXPECT_EQ(printer->titles.size(), names.size());

        // The goals chart: three pages, paged by the buttons and the keys; the page shown is saved.
        ASSERT_EQ(w->document().pages.size(), 3u);
        EXPECT_EQ(w->pageLabel()->text(), u"Strana 1 z 3"_s);
        QPushButton *previous = button(w, u"Pre&dchádzajúca strana"_s), *next = button(w, u"Ď&alšia strana"_s);
        EXPECT_FALSE(previous->isEnabled());
        next->click();
        next->click();
        EXPECT_EQ(w->page(), 2);
        EXPECT_EQ(w->pageLabel()->text(), u"Strana 3 z 3"_s);
        EXPECT_FALSE(next->isEnabled());
        QTest::keyClick(w->chooser(), Qt::Key_PageUp);   // over the chooser, too
        EXPECT_EQ(w->page(), 1);
        QTest::keyClick(w->chooser(), Qt::Key_PageUp);
        previous->click();   // on the first page already
        EXPECT_EQ(w->page(), 0);
        EXPECT_EQ(w->chooser()->currentData().toString(), u"ciele"_s);
        QTest::keyClick(w, Qt::Key_PageDown);
        EXPECT_EQ(w->page(), 1);
        const QString png = dir.filePath(u"ciele-2.png"_s);
        savePngAs(w, png);
        EXPECT_EQ(QImage(png), report::renderPageImage(w->document(), 1));
        // A cancelled file dialog writes nothing.
        savePngAs(w, {});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), names.size());
        // Another chart starts on its first page.
        w->chooser()->setCurrentIndex(0);
        EXPECT_EQ(w->page(), 0);
    };
    whenUp<charts::gui::ChartWindow>([&](charts::gui::ChartWindow *w) {
        check(w);
        w->accept();   // also when a check gave up
    }, &opened);
    EXPECT_TRUE(menu->trigger(u"overview.charts"_s));
    EXPECT_TRUE(opened);
}
