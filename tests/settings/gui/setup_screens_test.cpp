// The setup screens as widgets: that they show their texts and drive their logic from the grid
// and the buttons.
#include "settings/gui/captions_screen.h"
#include "settings/gui/codes_screen.h"
#include "settings/gui/identification_screen.h"
#include "settings/gui/registers_screen.h"
#include "settings/gui/settings_screen.h"
#include "settings/gui/setup_grid_view.h"
#include "support/journal_builder.h"
#include "support/widget_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::settings;
using namespace omra::settings::gui;
using namespace omra::testing;

// Readable failures: texts print as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct SetupScreensTest : ::testing::Test
{
    YearSession ys;
    // P is added first, but the grid lists B in row 0 and P in row 1. The register tests below
    // address P as row 1, so another register sorting before it would shift their indexes.
    SetupScreensTest()
    {
        ys.addRegister(u"P", 10000, 1, u"Pokladňa");
        ys.addRegister(u"B", 0, 2, u"Bežný účet");
    }
};

TEST_F(SetupScreensTest, RegistersScreenShowsItsTextsAndItsGridStoresARowWhenLeft)
{
    RegistersSetup setup(*ys.s.year, ys.ui);
    RegistersScreen screen(setup);
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"Pokladne a účty"_s);
    const QStringList labels = labelsOf(screen);
    for (const QString &t : {u"Pokladňa:   P, P1, P2 ... P9, P10 ... P99"_s, u"Banka:         B, B1, B2 ... B9, B10 ... B99"_s,
                             u"(Bežný účet, Sporiaci účet, Termínovaný vklad ...)"_s, u"Cd - Číslovanie dokladov:"_s,
                             u"0 - nemeniť"_s, u"1 - zvyšovať o 1"_s, u"2 - podľa mesiaca"_s})
        EXPECT_TRUE(labels.contains(t)) << t.toStdString();
    // The screen and its grid fit the program's window.
    EXPECT_LE(screen.width(), 800);
    EXPECT_LE(screen.height(), 600);

    SetupGridView *view = screen.view();
    QAbstractItemModel *m = view->model();
    EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), u"Počiatočný\nzostatok"_s);
    EXPECT_EQ(m->data(m->index(1, 0), Qt::DisplayRole).toString(), u"P"_s);
    // The cursor is put on row 1 first because storing depends on leaving a row; editing a row the
    // cursor was never on would not exercise that.
    view->setCurrentIndex(m->index(1, 1));
    // setData goes straight to the model without opening an editor, so what is tested here is the
    // pending state of the row, not typing.
    EXPECT_TRUE(m->setData(m->index(1, 1), u"Hlavná pokladňa"_s, Qt::EditRole));
    EXPECT_TRUE(ys.registers().hasPendingEdits());
    // Enter moves on to the next cell; the next row stores the edits of the row left.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex(), m->index(1, 2));
    // From row 1 to row 0. No answer is queued, so the row must be stored silently; the question
    // is kept for closing the screen.
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_FALSE(ys.registers().hasPendingEdits());

    // "Pridať" puts the cursor into the code cell of a new row; Esc is "OK" with the question.
    QTest::mouseClick(screen.button(u"Pridať"_s), Qt::LeftButton);
    // The two registers of the fixture plus the new one, which takes row 0 and pushes P down to
    // row 2.
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(view->currentIndex(), m->index(0, 0));
    EXPECT_NE(view->indexWidget(view->currentIndex()), nullptr);   // being edited
    // The editor is left open with "P1" in it. The reject() below therefore also has to bring the
    // unfinished text into the row before it asks.
    QTest::keyClicks(view->indexWidget(view->currentIndex()), u"P1"_s);
    ys.ui.answer(ui::Answer::Yes);
    screen.reject();
    // Rejecting runs the same path as "OK", so the dialog ends as Accepted although reject() was
    // called.
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // One question, for the new P1 row; the change to P was stored when its row was left and isn't
    // asked about again.
    EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ ZMENY DO DATABÁZY?"_s});
    EXPECT_GE(ys.s.year->registerRow(u"P1"_s), 0);
    EXPECT_EQ(ys.registers().text(ys.s.year->registerRow(u"P"_s), u"nazov"_s), u"Hlavná pokladňa"_s);
}

TEST_F(SetupScreensTest, ACellBeingTypedIsKeptByEnterAndByEsc)
{
    RegistersSetup setup(*ys.s.year, ys.ui);
    RegistersScreen screen(setup);
    screen.show();
    SetupGridView *view = screen.view();
    QAbstractItemModel *m = view->model();
    const auto typeInto = [&](const QModelIndex &cell, const QString &text, Qt::Key end) {
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, end);
        QCoreApplication::processEvents();   // the grid takes a cell's text after Enter
    };

    // Enter takes the typed text and moves on to the next cell, as on a cell not being edited.
    typeInto(m->index(1, 1), u"Hlavna pokladna"_s, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex(), m->index(1, 2));
    EXPECT_EQ(m->data(m->index(1, 1), Qt::DisplayRole).toString(), u"Hlavna pokladna"_s);

    // Ctrl+Tab goes from cell to cell; Tab keeps the text typed and goes on to the buttons.
    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(view->currentIndex(), m->index(1, 3));
    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->currentIndex(), m->index(1, 2));
    typeInto(m->index(1, 1), u"Pokladna"_s, Qt::Key_Tab);
    EXPECT_EQ(m->data(m->index(1, 1), Qt::DisplayRole).toString(), u"Pokladna"_s);
    EXPECT_EQ(QApplication::focusWidget(), screen.button(u"Pridať"_s));
    typeInto(m->index(1, 1), u"Hlavna pokladna"_s, Qt::Key_Return);

    // Esc in a cell is the screen's "OK": the text typed is not thrown away, the question comes.
    typeInto(m->index(1, 2), u"EUR"_s, Qt::Key_Escape);
    ys.ui.answer(ui::Answer::Yes);
    QTRY_VERIFY(!screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ ZMENY DO DATABÁZY?"_s});
    const int p = ys.s.year->registerRow(u"P"_s);
    EXPECT_EQ(ys.registers().text(p, u"nazov"_s), u"Hlavna pokladna"_s);
    EXPECT_EQ(ys.registers().text(p, u"mena"_s), u"EUR"_s);
    EXPECT_FALSE(ys.registers().hasPendingEdits());
}

TEST_F(SetupScreensTest, TheAmountCellTakesNoMoreDigitsThanTheFieldHolds)
{
    RegistersSetup setup(*ys.s.year, ys.ui);
    RegistersScreen screen(setup);
    screen.show();
    SetupGridView *view = screen.view();
    // A width of 12 includes the decimal point and two decimals, which leaves 12 - 1 - 2 = 9
    // digits before the point.
    const QModelIndex opening = view->model()->index(1, 3);   // "Počiatočný zostatok", N(12,2)
    // Spaces between thousands don't count as digits, and both comma and point are taken as
    // decimal mark. A third decimal is refused as it is typed, so "12.345" stays at "12.34" and is
    // not rounded.
    const struct { const char *typed, *kept; } cases[] = {
        {"1234567890", "123456789"},           // a tenth digit is refused, not stored to fail later
        {"999 999 999,99", "999 999 999,99"},
        {"12.345", "12.34"},
        {"1250,4", "1250,4"},
    };
    for (const auto &c : cases) {
        view->setCurrentIndex(opening);
        view->edit(opening);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(opening));
        ASSERT_NE(editor, nullptr);
        // The same cell is used in every round, so the editor may open with the amount of the
        // previous one; the typed digits must start from an empty field.
        editor->clear();
        // Keys are sent one by one because the limit works while typing: the tenth digit is
        // dropped and the nine before it stay.
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.kept)) << c.typed;
        // Finishes the open edit before the next round opens an editor on the same cell.
        view->takeEdit();
    }
    // Refused keys are simply ignored; no message box may appear for them.
    EXPECT_TRUE(ys.ui.texts().isEmpty()) << ys.ui.texts().join(u'|').toStdString();
}

TEST_F(SetupScreensTest, AGridKeepsItsColumnLayoutBetweenRuns)
{
    // A file of the test's own fixture, so the remembered layout doesn't mix with that of a real
    // user.
    const QString file = ys.fx.path(u"omrauser.ini"_s);
    RegistersSetup setup(*ys.s.year, ys.ui);
    {
        // The inner block destroys the first screen before the second is built. The setup object
        // is shared, but the widgets are new, so the layout can reach them only through the file.
        RegistersScreen screen(setup);
        screen.rememberLayout(file, u"registers"_s);
        // moveSection takes visual positions. Nothing has been moved yet, so visual 4 is also
        // logical column 4, and it ends up second from the left.
        screen.view()->horizontalHeader()->moveSection(4, 1);
        // Column widths go by logical index, so column 6 means the same column before and after
        // the move.
        screen.view()->setColumnWidth(6, 211);
        screen.reject();
    }
    RegistersScreen again(setup);
    again.rememberLayout(file, u"registers"_s);
    // logicalIndex(1) asks which column is shown at visual position 1. The answer 4 shows that the
    // order was restored by rememberLayout(), before the screen is ever shown.
    EXPECT_EQ(again.view()->horizontalHeader()->logicalIndex(1), 4);
    EXPECT_EQ(again.view()->columnWidth(6), 211);
}

TEST_F(SetupScreensTest, CodesScreenLocksItsGridAfterTheQuestionOfDelete)
{
    // The view is given twice, to the logic for its rows and columns and to the screen for its
    // title and texts; the two must agree.
    CodesSetup setup(*ys.s.year, ys.ui, CodesSetup::View::Codes);
    CodesScreen screen(setup, CodesSetup::View::Codes);
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"Stĺpce"_s);
    EXPECT_TRUE(labelsOf(screen).contains(
        u"Riadky k kódom  ..00  neupravujte!   Ak treba, vytvorte nový riadok s kódom  ..01, ..02 až ..99 ."_s));
    QAbstractItemModel *m = screen.view()->model();
    EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), u"Zdani-\nteľný"_s);
    // The taxable mark is a check box.
    EXPECT_TRUE(m->flags(m->index(0, 4)) & Qt::ItemIsUserCheckable);
    screen.view()->setCurrentIndex(m->index(0, 3));
    // An unsaved edit is needed here: it is what makes the delete button bring up the save
    // question.
    EXPECT_TRUE(m->setData(m->index(0, 3), u"Priebežné položky - výdavok"_s, Qt::EditRole));
    // The answer is No here, while the logic test of the same case answers Yes: the grid is locked
    // whether the edit is stored or dropped.
    ys.ui.answer(ui::Answer::No);
    QTest::mouseClick(screen.button(u"Vymazať"_s), Qt::LeftButton);
    EXPECT_TRUE(screen.isVisible());   // a protected row: nothing deleted, the screen stays
    // The lock has to clear both flags: a check box is toggled through ItemIsUserCheckable, so
    // removing ItemIsEditable alone would leave the taxable mark changeable.
    EXPECT_FALSE(m->flags(m->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 4)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ ZMENU DO DATABÁZY?"_s});

    CodesSetup collections(*ys.s.year, ys.ui, CodesSetup::View::Collections);
    CodesScreen zbierky(collections, CodesSetup::View::Collections);
    // The comparison is exact, and the title ends with a space.
    EXPECT_EQ(zbierky.windowTitle(), u"Zbierky na odoslanie "_s);
    const QStringList texts = labelsOf(zbierky);
    EXPECT_TRUE(texts.contains(u"(Pri pridávaní novej zbierky je potrebné správne editovať riadok s kódom 14.. a stĺpcom 14 "
                               "pre prijatú zbierku,  a tiež riadok s kódom 37.. a stĺpcom 37 pre odoslanú zbierku.)"_s));
    EXPECT_TRUE(texts.contains(u"V stĺpci \"Výkaz ordin.\" označte, kde sa má zbierka zobraziť v Ročnom výkaze hospodárenia. "
                               "\"E\" označuje tabuľku E, číslo označuje riadok tejto tabuľky (0 pre riadok č. 10)."_s));
    QTest::mouseClick(zbierky.button(u"Pridať"_s), Qt::LeftButton);
    EXPECT_EQ(zbierky.view()->currentIndex().row(), 0);
    // The new row comes with its column number already filled in as the start of the code, and the
    // cursor waits on the receipt half of the pair.
    EXPECT_EQ(zbierky.view()->model()->data(zbierky.view()->model()->index(0, 0), Qt::DisplayRole).toString(), u"14"_s);
}

TEST_F(SetupScreensTest, CaptionsScreenEditsBothTablesUnderOneQuestion)
{
    CaptionsSetup setup(*ys.s.year, ys.ui);
    CaptionsScreen screen(setup);
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"Stĺpce"_s);
    ASSERT_EQ(screen.tabs()->count(), 2);
    EXPECT_EQ(screen.tabs()->tabText(0), u"Zobrazenie na obrazovke"_s);
    EXPECT_EQ(screen.tabs()->tabText(1), u"Zobrazenie v peňažnom denníku"_s);
    // The model of the screen captions; the edit further down goes into this table, not into the
    // one for the printed journal.
    QAbstractItemModel *m = screen.grid(CaptionsSetup::Tab::Screen)->model();
    EXPECT_EQ(m->columnCount(), 44);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), u"U00"_s);
    // The keys go to the grid of the tab shown, not to the tab bar (where arrows switch tabs).
    for (const auto tab : {CaptionsSetup::Tab::Print, CaptionsSetup::Tab::Screen}) {
        screen.tabs()->setCurrentIndex(int(tab));
        SetupGridView *grid = screen.grid(tab);
        // QWidget::focusWidget() names the child that has or would get the focus, so the check
        // doesn't depend on the window being active on the desktop.
        ASSERT_EQ(screen.focusWidget(), grid);
        QTest::keyClick(screen.focusWidget(), Qt::Key_Right);
        // From column 0 to column 1. Had the tab bar taken the key, the column would stay and the
        // tab would change instead.
        EXPECT_EQ(grid->currentIndex().column(), 1);
        EXPECT_EQ(screen.tabs()->currentIndex(), int(tab));
    }
    // Grid column 30 is stored in field v30 of record 0, as the last check of this test shows.
    EXPECT_TRUE(m->setData(m->index(0, 30), u"Energie - kostol"_s, Qt::EditRole));
    ys.ui.answer(ui::Answer::Yes);
    screen.reject();
    EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ ZMENY?"_s});
    EXPECT_EQ(ys.s.year->obr().text(0, u"v30"_s), u"Energie - kostol"_s);
}

TEST_F(SetupScreensTest, SettingsScreenStoresTheChoiceAndAppliesItsWording)
{
    // Takes the whole session and not just the year, unlike the other setup objects here.
    GeneralSettings settings(ys.s);
    SettingsScreen screen(settings);
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"Nastavenia"_s);
    const QStringList labels = labelsOf(screen);
    for (const QString &t : {u"Pri novom zázname ponúkať dátum:"_s, u"Rýchly údaj pre Popis účtovnej operácie"_s,
                             u"klávesa F11"_s, u"klávesa F12"_s, u"Použitie pre:"_s,
                             u"Číslo dokladu pre bankové účty pri novom zázname:"_s,
                             u"— nastavte v menu  System\\Pokladne a účty, stĺpec Cd"_s, u"(pri mesačných výpisoch zvoľte 2)"_s})
        EXPECT_TRUE(labels.contains(t)) << t.toStdString();
    EXPECT_EQ(screen.dateGroup()->checkedId(), 1);
    // Buttons are addressed by their id in the group, and the id of the chosen one is the number
    // stored: button 2 becomes pouziv = 2.
    EXPECT_EQ(screen.usageGroup()->button(2)->text(), u"komunitu"_s);
    QTest::mouseClick(screen.usageGroup()->button(2), Qt::LeftButton);
    // The number is that of the function key, so 11 is the quick text of F11 and is stored in
    // ff11.
    screen.quickText(11)->setText(u"ofera"_s);
    ys.ui.answer(ui::Answer::Yes);
    // Sent to the screen itself, not to a field, so this covers the way from the Esc key to the
    // save question.
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ OPRAVY DO DATABÁZY?"_s});
    EXPECT_EQ(ys.s.year->udaje().integer(0, u"pouziv"_s), 2);
    EXPECT_EQ(ys.s.year->udaje().text(0, u"ff11"_s), u"ofera"_s);
    // Saving does more than store the choice: it also rewrites captions in another table, here
    // v31, to the wording for a community.
    EXPECT_EQ(ys.s.year->obr().text(0, u"v31"_s), u"Bežné opravy - komunita"_s);
}

TEST_F(SetupScreensTest, IdentificationScreenRefreshesTheOfferedValuesAsFieldsAreConfirmed)
{
    IdentificationForm form(ys.s.year->udaje(), ys.ui);
    IdentificationScreen screen(form);
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"Identifikačné údaje farnosti / komunity"_s);
    ASSERT_EQ(screen.tabs()->count(), 3);
    EXPECT_EQ(screen.tabs()->tabText(0), u"Základné údaje"_s);
    EXPECT_EQ(screen.tabs()->tabText(1), u"Ročný výkaz"_s);
    EXPECT_EQ(screen.tabs()->tabText(2), u"Výkazy PV, MZ"_s);
    const QStringList labels = labelsOf(screen);
    // The same hint must appear exactly twice, so a plain contains() would not be enough.
    EXPECT_EQ(labels.count(u"Ak je zafajknutá ponúknutá možnosť, bude použitá; inak sa použije údaj vložený do okienka"_s), 2);
    EXPECT_TRUE(labels.contains(u"(výkaz pre ordinariát - 1. strana)"_s));

    QLineEdit *adresa2 = screen.entry(u"adresa2"_s);
    ASSERT_NE(adresa2, nullptr);
    // setText() doesn't emit editingFinished, so the form hasn't heard of the new address yet; the
    // signal is sent by hand below in place of leaving the field.
    adresa2->setText(u"976 97 Nemecká"_s);
    EXPECT_EQ(screen.offeredText(u"psc_"_s), u""_s);   // not confirmed yet
    Q_EMIT adresa2->editingFinished();
    // One address line feeds three offers: "976 97 Nemecká" gives the postcode without its space,
    // "97697", the town "Nemecká", and the whole line unchanged as the second line of the seat.
    EXPECT_EQ(screen.offeredText(u"psc_"_s), u"97697"_s);
    EXPECT_EQ(screen.offeredText(u"obec_"_s), u"Nemecká"_s);
    EXPECT_EQ(screen.offeredText(u"sidlo2_"_s), u"976 97 Nemecká"_s);

    screen.entry(u"meno1"_s)->setText(u"Mária Nováková"_s);
    Q_EMIT screen.entry(u"meno1"_s)->editingFinished();
    EXPECT_EQ(screen.offeredText(u"meno2_"_s), u"Mária Nováková"_s);
    // The offered text and its check box share the name meno2_. What is stored under that name is
    // the tick, a logical value, not the name offered beside it.
    screen.box(u"meno2_"_s)->setChecked(true);
    ys.ui.answer(ui::Answer::Yes);
    screen.reject();
    // A single question covers the fields of all tabs, and one Yes stores the address and the tick
    // together.
    EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ OPRAVU ZÁZNAMU DO DATABÁZY?"_s});
    EXPECT_TRUE(ys.s.year->udaje().logical(0, u"meno2_"_s));
    EXPECT_EQ(ys.s.year->udaje().text(0, u"adresa2"_s), u"976 97 Nemecká"_s);
}

} // namespace
