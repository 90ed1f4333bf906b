/*
 * Drives the calculator window by key presses and by its own press calls, then checks that the
 * window and the last result outlive a close.
 */
#include "platform/desk/gui/calculator_window.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::desk;
using namespace Qt::Literals::StringLiterals;

TEST(Calculator, WindowTakesKeysAndKeepsTheResultBetweenOpenings)
{
    DeskCalculator calc;
    calc.open();
    CalculatorWindow *w = calc.window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Kalkulačka"_s);
    QTest::keyClicks(w, u"12,5*4"_s);
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(w->displayText(), u"50"_s);
    w->close();
    EXPECT_EQ(calc.lastResult(), Money::fromUnits(50));

    calc.open();
    EXPECT_EQ(calc.window(), w);
    EXPECT_EQ(w->displayText(), u"50"_s);
    // No first operand is entered here, so 6,25 comes out only if the kept 50 is divided by 8.
    w->press(u"÷"_s);
    w->press(u"8"_s);
    w->press(u"="_s);
    EXPECT_EQ(calc.lastResult().cents(), 625);
}
