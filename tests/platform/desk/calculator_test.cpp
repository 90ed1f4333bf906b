#include "platform/desk/calculator.h"

#include <gtest/gtest.h>

using namespace omra;
using namespace omra::desk;
using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds a line of keys to a fresh engine: digits, ',', '+', '-', '*', '/', '=', 'C', '<'.
CalculatorEngine run(const QString &keys)
{
    CalculatorEngine e;
    for (QChar c : keys) {
        switch (c.unicode()) {
        case u',': e.comma(); break;
        case u'+': e.op(CalculatorEngine::Op::Add); break;
        case u'-': e.op(CalculatorEngine::Op::Subtract); break;
        case u'*': e.op(CalculatorEngine::Op::Multiply); break;
        case u'/': e.op(CalculatorEngine::Op::Divide); break;
        case u'=': e.equals(); break;
        case u'C': e.clear(); break;
        case u'<': e.backspace(); break;
        default: e.digit(c.digitValue()); break;
        }
    }
    return e;
}

} // namespace

TEST(Calculator, ComputesExactly)
{
    struct Case { QString keys; QString display; int64_t cents; } cases[] = {
        {u"0,1+0,2="_s, u"0,3"_s, 30},                        // no binary rounding error
        {u"1234,56-0,57="_s, u"1233,99"_s, 123399},
        {u"12,5*3="_s, u"37,5"_s, 3750},
        {u"1,25*1,25="_s, u"1,5625"_s, 156},                  // 1,5625 rounds down to cents
        {u"10/3="_s, u"3,333333"_s, 333},
        {u"2/3="_s, u"0,666667"_s, 67},
        {u"0,005*1="_s, u"0,005"_s, 1},                       // half a cent rounds away from zero
        {u"5-7,5="_s, u"-2,5"_s, -250},
        {u"2+3*4="_s, u"20"_s, 2000},                         // left to right, as on a desk calculator
        {u"7+-2="_s, u"5"_s, 500},                            // a second operator replaces the first
        {u"5+="_s, u"10"_s, 1000},
        {u"100+50"_s, u"50"_s, 5000},                         // the number being typed is on the display
        {u"12,345<<6="_s, u"12,36"_s, 1236},
        {u"0007"_s, u"7"_s, 700},
        {u"1,2,3"_s, u"1,23"_s, 123},
        {u"99+1C"_s, u"0"_s, 0},
        {u",5+1="_s, u"1,5"_s, 150},
        {u"99999999,99+0,01="_s, u"100000000"_s, 10000000000},
    };
    for (const Case &c : cases) {
        CalculatorEngine e = run(c.keys);
        EXPECT_EQ(e.display(), c.display) << c.keys.toStdString();
        EXPECT_EQ(e.lastResult().cents(), c.cents) << c.keys.toStdString();
    }
}

TEST(Calculator, ReportsErrorsAndRecovers)
{
    CalculatorEngine e = run(u"5/0="_s);
    EXPECT_TRUE(e.hasError());
    EXPECT_EQ(e.display(), u"Delenie nulou"_s);
    EXPECT_EQ(e.lastResult(), Money());
    e.op(CalculatorEngine::Op::Add);               // ignored while the error shows
    e.digit(4);                                    // a digit starts afresh
    EXPECT_FALSE(e.hasError());
    EXPECT_EQ(e.display(), u"4"_s);

    CalculatorEngine big = run(u"999999999999*10="_s);
    EXPECT_EQ(big.display(), u"Príliš veľké číslo"_s);

    // More than twelve integer digits or six decimals are not taken.
    EXPECT_EQ(run(u"1234567890123"_s).display(), u"123456789012"_s);
    EXPECT_EQ(run(u"0,1234567"_s).display(), u"0,123456"_s);
}
