// The journal screen's widgets drive its editor: focus into the navigation buttons, leaving a
// money field, the save question, a click on a button.
#include "journal/gui/journal_screen.h"
#include "journal/code_lists.h"
#include "support/journal_fixture.h"
#include "platform/desk/gui/calculator_window.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::journal;
using omra::journal::gui::JournalScreen;
using omra::testing::cents;
using ui::Answer;

namespace {

class Screen : public ::testing::Test
{
protected:
    JournalScreen &open()
    {
        fx.open();
        screen = std::make_unique<JournalScreen>(fx.session());
        screen->setPickUi(&fx.ui);
        screen->resize(800, 560);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        settle();
        return *screen;
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    QLineEdit *edit(const QString &f) { return qobject_cast<QLineEdit *>(screen->fieldWidget(f)); }
    void answerPick(CodeList l, const QString &code)
    {
        const ui::PickList list = codeList(*fx.session().year, l);
        for (int i = 0; i < list.rows.size(); ++i)
            if (list.rows[i][0] == code)
                fx.ui.answerPick(i);
    }
    QStringList boxes()
    {
        QStringList l;
        for (const auto &s : fx.ui.shown())
            if (s.kind == ui::ScriptedUi::Shown::Box || s.kind == ui::ScriptedUi::Shown::Pick)
                l.append(s.kind == ui::ScriptedUi::Shown::Box ? s.message.text : s.text);
        return l;
    }

    omra::testing::JournalFixture fx;
    std::unique_ptr<JournalScreen> screen;
};

} // namespace

TEST_F(Screen, ShowsTheLastLineInViewMode)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}, {u"p13"_s, 100}});
    fx.line(u"B"_s, 12, {{u"ucet_v"_s, 123456}, {u"v43"_s, 123456}}, u"4300"_s, u"Faktúra za plyn"_s, u"SPP"_s);
    open();
    EXPECT_EQ(screen->windowTitle(), u"Rímskokatolícka cirkev  Farnosť  Horná Ves    ((-))"_s);
    EXPECT_EQ(edit(u"ucet_v"_s)->text(), u"1 234,56"_s.replace(u' ', QChar(0xA0)));
    EXPECT_EQ(edit(u"v43"_s)->text(), edit(u"ucet_v"_s)->text());
    EXPECT_EQ(edit(u"pokl_p"_s)->text(), QString());   // blank when zero
    EXPECT_EQ(qobject_cast<QComboBox *>(screen->fieldWidget(u"popis"_s))->currentText(), u"Faktúra za plyn"_s);
    EXPECT_EQ(screen->findChild<QLineEdit *>(u"cido"_s)->text(), u"B-12"_s);
    EXPECT_EQ(screen->findChild<QLineEdit *>(u"nazov"_s)->text(), u"Ostatné výdavky"_s);
    for (const QString &f : dataFields())
        EXPECT_FALSE(screen->fieldWidget(f)->isEnabled()) << f.toStdString();
    QPushButton *last = screen->navigationButton(NavButton::Last);
    EXPECT_EQ(last->text(), u">>l"_s);
    EXPECT_EQ(last->toolTip(), u"Posledný záznam"_s);
    EXPECT_EQ(screen->navigationButton(NavButton::Exit)->statusTip(), u"Ukončí program"_s);
    EXPECT_TRUE(screen->navigationButton(NavButton::First)->hasFocus());

    screen->setFocus();   // as the main window does when it shows the screen
    EXPECT_TRUE(screen->navigationButton(NavButton::First)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    settle();
    EXPECT_EQ(screen->currentLine(), 0);
    EXPECT_EQ(screen->findChild<QLineEdit *>(u"cido"_s)->text(), u"P-1"_s);
}

TEST_F(Screen, AnAddEndsWhenTheAmountIsLeft)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}, {u"p13"_s, 100}});
    open();
    screen->startAdd();
    settle();
    EXPECT_TRUE(edit(u"datum"_s)->hasFocus());
    EXPECT_EQ(edit(u"datum"_s)->text(), QDate::currentDate().toString(u"dd.MM.yyyy"_s));
    EXPECT_EQ(screen->findChild<QLineEdit *>(u"cido"_s)->text(), u"P-2"_s);
    EXPECT_TRUE(edit(u"pokl_p"_s)->isEnabled());
    EXPECT_FALSE(edit(u"ucet_p"_s)->isEnabled());

    // Tab goes from the document on to the text: the code, whose list would open, comes later
    QTest::keyClick(edit(u"datum"_s), Qt::Key_Tab);
    settle();
    QTest::keyClick(screen->fieldWidget(u"ucet"_s), Qt::Key_Tab);
    settle();
    QTest::keyClick(edit(u"cid"_s), Qt::Key_Tab);
    settle();
    auto *popis = qobject_cast<QComboBox *>(screen->fieldWidget(u"popis"_s));
    ASSERT_TRUE(popis->hasFocus());
    EXPECT_TRUE(boxes().isEmpty());
    QTest::keyClicks(popis->lineEdit(), u"Zbierka"_s);
    edit(u"pokl_p"_s)->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(edit(u"pokl_p"_s), u"250,5"_s);
    answerPick(CodeList::Receipt, u"1410"_s);
    fx.ui.answer(Answer::Yes);   // save
    fx.ui.answer(Answer::No);    // no further line
    QTest::keyClick(edit(u"pokl_p"_s), Qt::Key_Tab);
    settle();

    EXPECT_EQ(boxes(), (QStringList{u"Príjem"_s, u"Uložiť tento nový záznam ?"_s, u"Chcete vkladať ďalší nový záznam?"_s}));
    EXPECT_EQ(fx.journal().recordCount(), 2);
    EXPECT_FALSE(fx.journal().hasPendingEdits());
    EXPECT_EQ(fx.journal().money(1, u"p14"_s), cents(25050));
    EXPECT_EQ(fx.journal().text(1, u"popis"_s), u"Zbierka"_s);
    EXPECT_EQ(edit(u"p14"_s)->text(), u"250,50"_s);
    EXPECT_FALSE(edit(u"pokl_p"_s)->isEnabled());
    EXPECT_FALSE(fx.session().state.q);
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u'|').toStdString();
}

TEST_F(Screen, TabIntoTheButtonsAsksTheSaveQuestion)
{
    fx.line(u"P"_s, 1, {}, {}, u"Starý text"_s);
    open();
    screen->startGuidedCorrection();
    settle();
    auto *nazov2 = qobject_cast<QComboBox *>(screen->fieldWidget(u"nazov2"_s));
    nazov2->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(nazov2->lineEdit(), Qt::Key_F12);
    EXPECT_EQ(nazov2->currentText(), u"veriaci"_s);
    fx.ui.answer(Answer::No);
    // Tab on through the cash pair and the code (a line without amounts opens no list there):
    // every field after the code is disabled, so Tab lands on the first button
    QTest::keyClick(nazov2->lineEdit(), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(edit(u"pokl_p"_s)->hasFocus());
    QTest::keyClick(edit(u"pokl_p"_s), Qt::Key_Tab);
    settle();
    QTest::keyClick(edit(u"pokl_v"_s), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(edit(u"stlp"_s)->hasFocus());
    EXPECT_TRUE(boxes().isEmpty());
    QTest::keyClick(edit(u"stlp"_s), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(screen->navigationButton(NavButton::First)->hasFocus());
    EXPECT_EQ(boxes(), QStringList{u"Uložiť opravu ?"_s});
    EXPECT_EQ(fx.journal().text(0, u"nazov2"_s), QString());   // No: the correction is dropped
    EXPECT_FALSE(fx.journal().hasPendingEdits());
    EXPECT_FALSE(nazov2->isEnabled());
}

TEST_F(Screen, AClickChecksTheLineBeforeMoving)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}});   // not booked to a column
    fx.line(u"P"_s, 2);
    open();
    screen->goTo(0);
    QTest::mouseClick(screen->navigationButton(NavButton::Next), Qt::LeftButton);
    settle();
    EXPECT_EQ(boxes().value(0).section(u'\n', 0, 0), u"Nesprávne zaúčtované!"_s);
    EXPECT_EQ(screen->currentLine(), 1);
    fx.ui.clear();
    QTest::mouseClick(screen->navigationButton(NavButton::Next), Qt::LeftButton);
    settle();
    EXPECT_EQ(fx.ui.texts(), QStringList{u"POSLEDNÝ ZÁZNAM"_s});
    // Enter on a focused button presses it
    fx.ui.clear();
    QTest::keyClick(screen->navigationButton(NavButton::Next), Qt::Key_Return);
    settle();
    EXPECT_EQ(fx.ui.texts(), QStringList{u"POSLEDNÝ ZÁZNAM"_s});
}

TEST_F(Screen, AClickThatEndsAnAddByItsAmountEntersTheButtonsOnce)
{
    // The press on a button leaves the amount, which routes it and ends the add; the click
    // then must not check the line a second time, nor lose a text typed into the next line.
    fx.line(u"P"_s, 1, {{u"pokl_v"_s, 300}, {u"v25"_s, 300}}, u"2500"_s);
    open();
    screen->startCopy();
    settle();
    edit(u"pokl_v"_s)->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(edit(u"pokl_v"_s), u"4"_s);   // the copied amount is selected: typed over
    answerPick(CodeList::Payment, u"4300"_s);         // another code: the old column stays, unbalanced
    fx.ui.answer(Answer::Yes);                        // save
    fx.ui.answer(Answer::Yes);                        // another line
    QTest::mouseClick(screen->navigationButton(NavButton::First), Qt::LeftButton);
    settle();
    const QString unbalanced = u"Nesprávne zaúčtované!\n\n(Je rozdiel medzi sumou v pokladni resp. účtoch\n"
                               u"a sumou v jednotlivých položkách.)"_s;
    EXPECT_EQ(boxes(), (QStringList{u"Výdaj"_s, unbalanced, u"Uložiť tento nový záznam ?"_s,
                                    u"Chcete vkladať ďalší nový záznam?"_s}));
    EXPECT_EQ(fx.journal().money(1, u"v43"_s), cents(400));
    ASSERT_EQ(screen->editor().editKind(), EditKind::Add);
    EXPECT_EQ(screen->currentLine(), 2);   // the new line, not moved by the click

    fx.ui.clear();
    auto *popis = qobject_cast<QComboBox *>(screen->fieldWidget(u"popis"_s));
    popis->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(popis->lineEdit(), u"Dar"_s);
    fx.ui.answer(Answer::Yes);   // save
    fx.ui.answer(Answer::No);    // no further line
    QTest::mouseClick(screen->navigationButton(NavButton::First), Qt::LeftButton);
    settle();
    EXPECT_EQ(boxes(), (QStringList{u"Uložiť tento nový záznam ?"_s, u"Chcete vkladať ďalší nový záznam?"_s}));
    EXPECT_EQ(fx.journal().text(2, u"popis"_s), u"Dar"_s);
    EXPECT_EQ(screen->currentLine(), 0);   // this click did move
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u'|').toStdString();
}

TEST_F(Screen, PageDownInAnAmountEndsTheAddOnce)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}, {u"p13"_s, 100}});
    open();
    screen->startAdd();
    settle();
    edit(u"pokl_p"_s)->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(edit(u"pokl_p"_s), u"12"_s);
    answerPick(CodeList::Receipt, u"1500"_s);
    fx.ui.answer(Answer::Yes);   // save
    fx.ui.answer(Answer::Yes);   // another line
    QTest::keyClick(edit(u"pokl_p"_s), Qt::Key_PageDown);
    settle();
    EXPECT_EQ(boxes(), (QStringList{u"Príjem"_s, u"Uložiť tento nový záznam ?"_s, u"Chcete vkladať ďalší nový záznam?"_s}));
    EXPECT_EQ(fx.journal().money(1, u"p15"_s), cents(1200));
    EXPECT_EQ(screen->editor().editKind(), EditKind::Add);   // the next line waits to be typed
    EXPECT_TRUE(edit(u"datum"_s)->hasFocus());
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u'|').toStdString();
}

// Typing the register that is offered keeps it; another code is found from the top of the
// list (the open list searches with the same view).
TEST_F(Screen, TypingARegisterCodeFindsThatCode)
{
    fx.line(u"P"_s, 12);
    open();
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000);   // the letters of a case belong together
    const QString b = u"B-"_s + QString::number(QDate::currentDate().month());   // B numbers by month
    struct Case { const char16_t *keys, *ucet; QString cido; } cases[] = {
        {u"p", u"P", u"P-13"_s}, {u"P", u"P", u"P-13"_s}, {u"p1", u"P1", u"P1-0"_s}, {u"b", u"B", b},
        {u"b3", u"B3", u"B3-1"_s}, {u"bx", u"B", b},   {u"x", u"P", u"P-13"_s}};
    auto *ucet = qobject_cast<QComboBox *>(screen->fieldWidget(u"ucet"_s));
    for (const Case &c : cases) {
        const QString keys = QString::fromUtf16(c.keys);
        screen->startAdd();
        settle();
        QTest::keyClick(edit(u"datum"_s), Qt::Key_Tab);
        settle();
        ASSERT_TRUE(ucet->hasFocus()) << keys.toStdString();
        QTest::keyClicks(ucet, keys);
        QTest::keyClick(ucet, Qt::Key_Tab);
        settle();
        EXPECT_EQ(ucet->currentText(), QString::fromUtf16(c.ucet)) << keys.toStdString();
        EXPECT_EQ(screen->findChild<QLineEdit *>(u"cido"_s)->text(), c.cido) << keys.toStdString();
        fx.ui.answer(Answer::No);   // the line is not kept
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        settle();
    }
    QApplication::setKeyboardInputInterval(interval);
    EXPECT_EQ(fx.journal().recordCount(), 1);
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u'|').toStdString();
}

// Two lines typed as a treasurer types them, by keys alone: the register offered is typed
// again (and kept), the next line goes to the bank by its letter.
TEST_F(Screen, TwoLinesByKeyboard)
{
    fx.line(u"P"_s, 12);
    open();
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000);
    auto type = [&](const QString &keys) {
        QTest::keyClicks(QApplication::focusWidget(), keys);
        settle();
    };
    auto tab = [&](int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
        }
    };
    screen->startAdd();
    settle();
    type(u"15032026"_s); tab();
    type(u"p"_s); tab();                    // P offered: stays P
    tab();                                  // the document number offered
    type(u"Zbierka"_s); tab();
    type(u"Veriaci"_s); tab();
    answerPick(CodeList::Receipt, u"1410"_s);
    fx.ui.answer(Answer::Yes);              // save
    fx.ui.answer(Answer::Yes);              // another line
    type(u"120"_s); tab();
    type(u"16032026"_s); tab();
    type(u"b"_s); tab();
    tab();
    type(u"Material"_s); tab(2);            // the partner stays empty
    tab();                                  // no bank receipt
    answerPick(CodeList::Payment, u"2500"_s);
    fx.ui.answer(Answer::Yes);
    fx.ui.answer(Answer::No);
    type(u"35,5"_s); tab();
    QApplication::setKeyboardInputInterval(interval);

    const dbf::Table &j = fx.journal();
    ASSERT_EQ(j.recordCount(), 3);
    EXPECT_EQ(j.text(1, u"ucet"_s).trimmed(), u"P"_s);
    EXPECT_EQ(j.integer(1, u"cid"_s), 13);
    EXPECT_EQ(j.date(1, u"datum"_s), QDate(2026, 3, 15));
    EXPECT_EQ(j.money(1, u"p14"_s), cents(12000));
    EXPECT_EQ(j.text(1, u"nazov2"_s).trimmed(), u"Veriaci"_s);
    EXPECT_EQ(j.text(2, u"ucet"_s).trimmed(), u"B"_s);
    EXPECT_EQ(j.money(2, u"ucet_v"_s), cents(3550));
    EXPECT_EQ(j.money(2, u"v25"_s), cents(3550));
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u'|').toStdString();
}

// Esc gives a field typed over its value back; in a field of a new line that holds what is
// stored, it leaves the line with the question whether to keep it.
TEST_F(Screen, EscRestoresAFieldThenLeavesANewLine)
{
    fx.line(u"P"_s, 12);
    open();
    screen->startAdd();
    settle();
    auto *popis = qobject_cast<QComboBox *>(screen->fieldWidget(u"popis"_s));
    popis->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(popis->lineEdit(), u"Dar"_s);
    QTest::keyClick(popis->lineEdit(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(popis->currentText(), QString());
    EXPECT_EQ(screen->editor().editKind(), EditKind::Add);
    EXPECT_TRUE(boxes().isEmpty());

    fx.ui.answer(Answer::No);   // the new line is not kept
    QTest::keyClick(popis->lineEdit(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(boxes(), QStringList{u"Uložiť tento nový záznam ?"_s});
    EXPECT_EQ(screen->editor().editKind(), EditKind::None);
    EXPECT_EQ(fx.journal().recordCount(), 1);
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u'|').toStdString();
}

TEST_F(Screen, PageUpEndsAnEditOnceTheScreenWasActivatedAgain)
{
    fx.line(u"P"_s, 1);
    open();
    screen->startAdd();
    settle();
    QTest::keyClick(edit(u"datum"_s), Qt::Key_PageUp);
    settle();
    EXPECT_TRUE(boxes().isEmpty());

    QWidget other;   // another window comes and goes, as a list or an overview does
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    settle();

    fx.ui.answer(Answer::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    settle();
    EXPECT_EQ(boxes(), QStringList{u"Uložiť tento nový záznam ?"_s});
    EXPECT_EQ(fx.journal().recordCount(), 1);
}

TEST_F(Screen, TheFlagLeftByAnotherActivityClearsWhenTheScreenIsActiveAgain)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}, {u"p13"_s, 100}});
    open();
    QWidget totals;   // the totals screen sets the flag while it is up
    fx.session().state.q = true;
    totals.show();
    QApplication::setActiveWindow(&totals);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&totals));
    totals.hide();
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    settle();
    EXPECT_FALSE(fx.session().state.q);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(Screen, FieldKeysAndPickLists)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}, {u"p13"_s, 100}}, {}, u"Zbierka"_s, u"Obec"_s);
    fx.line(u"P"_s, 2, {}, {}, u"Dar"_s, u"Obec"_s);
    desk::DeskCalculator calc;
    for (int d : {4, 2})
        calc.engine().digit(d);
    calc.engine().comma();
    calc.engine().digit(5);
    fx.open();
    screen = std::make_unique<JournalScreen>(fx.session(), &calc);
    screen->setPickUi(&fx.ui);
    screen->show();
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->startFreeCorrection();   // every field editable, nothing routed
    settle();

    auto *popis = qobject_cast<QComboBox *>(screen->fieldWidget(u"popis"_s));
    QStringList items;
    for (int i = 0; i < popis->count(); ++i)
        items.append(popis->itemText(i));
    EXPECT_EQ(items, (QStringList{u"Dar"_s, u"Zbierka"_s}));
    popis->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(popis->lineEdit(), Qt::Key_F11);
    EXPECT_EQ(popis->currentText(), u"zbierka"_s);

    edit(u"pokl_v"_s)->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(edit(u"pokl_v"_s), Qt::Key_F9);
    EXPECT_EQ(edit(u"pokl_v"_s)->text(), u"42,50"_s);
    EXPECT_FALSE(calc.window());           // F9 only takes the result
    edit(u"pokl_p"_s)->setFocus(Qt::BacktabFocusReason);
    settle();
    QTest::keyClick(edit(u"pokl_p"_s), Qt::Key_F5);
    EXPECT_EQ(edit(u"pokl_p"_s)->text(), u"42,50"_s);
    EXPECT_TRUE(calc.window() && calc.window()->isVisible());   // F5 opens the calculator too
    calc.window()->close();
    edit(u"p13"_s)->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(edit(u"p13"_s), Qt::Key_F9);      // not a money field: nothing
    EXPECT_EQ(edit(u"p13"_s)->text(), QString());
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u'|').toStdString();
}

// The text fields filled in an earlier text that began with what was typed: "Veriaci farnosti"
// and Tab stored "Veriaci farnosti Žilina-Bôrik". Earlier texts are offered, never filled in.
TEST_F(Screen, TextFieldsOfferEarlierTextsButStoreWhatIsTyped)
{
    fx.line(u"P"_s, 1, {}, {}, u"Veriaci farnosti Žilina-Bôrik"_s, u"Zbierka"_s);
    open();
    screen->startAdd();
    settle();
    auto *popis = qobject_cast<QComboBox *>(screen->fieldWidget(u"popis"_s));
    auto *nazov2 = qobject_cast<QComboBox *>(screen->fieldWidget(u"nazov2"_s));
    popis->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(popis->lineEdit(), u"Veriaci farnosti"_s);
    settle();
    EXPECT_EQ(popis->currentText(), u"Veriaci farnosti"_s);
    ASSERT_TRUE(popis->completer());
    EXPECT_TRUE(popis->completer()->popup()->isVisible()) << "the earlier text is offered under the field";
    QTest::keyClick(popis->completer()->popup(), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(nazov2->hasFocus());
    // Typed in other letter case than the earlier text, it stays as typed, too.
    QTest::keyClicks(nazov2->lineEdit(), u"zbierka"_s);
    settle();
    if (nazov2->completer()->popup()->isVisible())
        QTest::keyClick(nazov2->completer()->popup(), Qt::Key_Tab);
    else
        QTest::keyClick(nazov2->lineEdit(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(fx.journal().text(1, u"popis"_s), u"Veriaci farnosti"_s);
    EXPECT_EQ(fx.journal().text(1, u"nazov2"_s), u"zbierka"_s);
    EXPECT_EQ(nazov2->currentText(), u"zbierka"_s);
}

// A bad date was replaced by the old one and the focus moved on.
TEST_F(Screen, ABadDateKeepsTheFocusAndTheTypedTextUntilEscRestoresTheOldOne)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}, {u"p13"_s, 100}});
    open();
    screen->startGuidedCorrection();
    settle();
    QLineEdit *date = edit(u"datum"_s);
    ASSERT_TRUE(date->hasFocus());
    const QString old = date->text();
    date->setText(u"31.02.2026"_s);
    QTest::keyClick(date, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->text(), u"31.02.2026"_s);
    EXPECT_TRUE(fx.ui.shown().last().text.startsWith(u"Nesprávny dátum: 31.02.2026"_s)) << fx.ui.shown().last().text.toStdString();
    // Neither a click on a button nor PgDn goes past it.
    QTest::mouseClick(screen->navigationButton(NavButton::Next), Qt::LeftButton);
    settle();
    EXPECT_TRUE(date->hasFocus());
    QTest::keyClick(date, Qt::Key_PageDown);
    settle();
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->text(), u"31.02.2026"_s);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'|').toStdString();
    EXPECT_TRUE(fx.session().state.q);

    QTest::keyClick(date, Qt::Key_Escape);
    settle();
    EXPECT_EQ(date->text(), old);
    QTest::keyClick(date, Qt::Key_Tab);
    settle();
    EXPECT_FALSE(date->hasFocus());
    EXPECT_FALSE(fx.journal().hasPendingEdits());
}

// A ninth digit or a letter was refused without a word.
TEST_F(Screen, AnAmountFieldSaysWhyItRefusesAKey)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}, {u"p13"_s, 100}});
    open();
    screen->startFreeCorrection();
    settle();
    QLineEdit *p13 = edit(u"p13"_s);
    p13->setFocus(Qt::TabFocusReason);
    settle();
    struct Case { const char16_t *keys, *shown, *reason; };
    for (const Case c : {Case{u"123456789", u"12345678", u"najviac 8 číslic"}, Case{u"12a", u"12", u"znak „a“ nie"},
                         Case{u"1,234", u"1,23", u"dve desatinné miesta"}}) {
        p13->clear();
        fx.ui.clear();
        QTest::keyClicks(p13, QString::fromUtf16(c.keys));
        EXPECT_EQ(p13->text(), QString::fromUtf16(c.shown));
        ASSERT_FALSE(fx.ui.shown().isEmpty()) << QString::fromUtf16(c.keys).toStdString();
        EXPECT_EQ(fx.ui.shown().last().kind, ui::ScriptedUi::Shown::Status);
        EXPECT_TRUE(fx.ui.shown().last().text.contains(QString::fromUtf16(c.reason))) << fx.ui.shown().last().text.toStdString();
    }
    // In a free correction a typed amount shows as stored when the field is left.
    p13->clear();
    QTest::keyClicks(p13, u"25,5"_s);
    QTest::keyClick(p13, Qt::Key_Tab);
    settle();
    EXPECT_EQ(p13->text(), u"25,50"_s);
}

// A character outside the table's code page emptied the whole field.
TEST_F(Screen, ACharacterTheTableCannotStoreGoesAloneAndTheCursorStaysWhereItWas)
{
    open();
    screen->startAdd();
    settle();
    auto *popis = qobject_cast<QComboBox *>(screen->fieldWidget(u"popis"_s));
    popis->setFocus(Qt::TabFocusReason);
    settle();
    popis->lineEdit()->setText(u"Dar \u2713pre farnosť"_s);
    QTest::keyClick(popis->lineEdit(), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(popis->lineEdit()->hasFocus());
    EXPECT_EQ(popis->currentText(), u"Dar pre farnosť"_s);
    EXPECT_EQ(popis->lineEdit()->cursorPosition(), 4);
    QTest::keyClick(popis->lineEdit(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(fx.journal().text(0, u"popis"_s), u"Dar pre farnosť"_s);
}

// At 800 x 600 many column captions end in "…": the field names its column in full, as a
// tooltip and on the status bar while it has the focus.
TEST_F(Screen, AColumnFieldNamesItsColumnInFull)
{
    fx.line(u"P"_s, 1);
    open();
    EXPECT_EQ(edit(u"p14"_s)->toolTip(), u"14  Zbierky na odoslanie"_s);
    screen->startFreeCorrection();
    settle();
    edit(u"p14"_s)->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(fx.ui.shown().last().kind, ui::ScriptedUi::Shown::StatusBar);
    EXPECT_EQ(fx.ui.shown().last().text, u"14  Zbierky na odoslanie"_s);
}

TEST_F(Screen, ASaveRedrawsTheScreenAndTheMenuOnce)
{
    fx.line(u"P"_s, 1, {}, {}, u"Starý text"_s);
    open();
    screen->startGuidedCorrection();
    settle();
    auto *nazov2 = qobject_cast<QComboBox *>(screen->fieldWidget(u"nazov2"_s));
    nazov2->setFocus(Qt::TabFocusReason);
    settle();
    nazov2->lineEdit()->setText(u"Nový text"_s);
    QTest::keyClick(nazov2->lineEdit(), Qt::Key_Tab);
    settle();
    QTest::keyClick(edit(u"pokl_p"_s), Qt::Key_Tab);
    settle();
    QTest::keyClick(edit(u"pokl_v"_s), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(edit(u"stlp"_s)->hasFocus());
    fx.ui.answer(Answer::Yes);   // save
    QSignalSpy menu(screen.get(), &JournalScreen::stateChanged);
    const int before = screen->redrawCount();
    QTest::keyClick(edit(u"stlp"_s), Qt::Key_Tab);   // into the buttons: the question, the save
    settle();
    EXPECT_EQ(boxes(), QStringList{u"Uložiť opravu ?"_s});
    EXPECT_EQ(fx.journal().text(0, u"nazov2"_s), u"Nový text"_s);
    // Once for the line as it is asked about (its amounts formatted), once for the saved line in
    // view mode; the menu once, for the one change of state.
    EXPECT_EQ(screen->redrawCount() - before, 2);
    EXPECT_EQ(menu.count(), 1);
}
