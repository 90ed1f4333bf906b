#include "print/amount_words.h"


#include <gtest/gtest.h>

using namespace omra;
using namespace Qt::Literals::StringLiterals;

// Every text exactly, blanks included: the trailing blank of a round hundred or thousand and the
// double blank before the cents of 200,01 are part of the text printed on the voucher.
TEST(AmountInWords, WritesSlovakWords)
{
    struct Case { int64_t cents; QString text; } cases[] = {
        {0, u"Nula"_s},
        {5, u"Nula 5/100"_s},
        {50, u"Nula 50/100"_s},
        {2100, u"Dvadsaťjeden"_s},
        {4500, u"Štyridsaťpäť"_s},
        {9900, u"Deväťdesiatdeväť"_s},
        {10000, u"Jednosto "_s},
        {25000, u"Dvesto päťdesiat"_s},
        {100100, u"Jedentisíc jeden"_s},
        {200000, u"Dvetisíc "_s},
        {200200, u"Dvetisíc dva"_s},
        {2100000, u"Dvadsaťjedentisíc "_s},
        {10000000, u"Jednosto tisíc "_s},
        {10200000, u"Jednosto dvatisíc "_s},
        {20001, u"Dvesto  1/100"_s},
        {100000000, u"Jeden milión "_s},
        {199999999, u"Jeden milión deväťsto deväťdesiatdeväťtisíc deväťsto deväťdesiatdeväť 99/100"_s},
        // Further cases around the group rules.
        {1205, u"Dvanásť 5/100"_s},
        {400, u"Štyri"_s},
        {500, u"Päť"_s},
        {2200000, u"Dvadsaťdvatisíc "_s},
        {1900, u"Devätnásť"_s},
        {300000, u"Tritisíc "_s},
        {100100000, u"Jeden milión jedentisíc "_s},
        {100000001, u"Jeden milión  1/100"_s},
        {7070, u"Sedemdesiat 70/100"_s},
        {31100, u"Tristo jedenásť"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(print::slovom(Money::fromCents(c.cents)), c.text) << c.cents;
}

TEST(AmountInWords, RefusesTwoMillionAndMore)
{
    EXPECT_FALSE(print::tooLargeForWords(Money::fromCents(199999999)));
    for (int64_t cents : {int64_t(200000000), int64_t(200000001), int64_t(999999999999)}) {
        EXPECT_TRUE(print::tooLargeForWords(Money::fromCents(cents))) << cents;
        EXPECT_EQ(print::slovom(Money::fromCents(cents)), QString()) << cents;
    }
}

TEST(AmountInWords, EveryAmountBelowTheLimitFitsTheVoucherField)
{
    // The voucher keeps 80 characters of the words; no amount below the limit may need more.
    int longest = 0;
    for (int64_t units = 1; units < print::slovomLimitUnits; ++units)
        longest = std::max<int>(longest, int(print::slovom2(units).size()));
    EXPECT_LE(longest + int(u" 99/100"_s.size()), 80);
}
