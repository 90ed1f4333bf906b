// Lists of Slovak texts read in Slovak alphabetical order, not in the order of character codes.
#include "platform/core/slovak_order.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SlovakOrder, LettersWithMarksAndChFollowTheirPlainLetters)
{
    QStringList texts{u"Zvonček"_s, u"Úrok"_s, u"Štóla"_s, u"Chlieb"_s, u"Hrob"_s, u"Čaj"_s, u"Cena"_s,
                      u"Sviece"_s, u"Dar"_s, u"dar"_s, u"Ďakovanie"_s, u"Žaltár"_s};
    omra::sortSlovak(texts);
    // "Ď" is "D" with a mark (the mark counts only between texts otherwise equal).
    EXPECT_EQ(texts, (QStringList{u"Cena"_s, u"Čaj"_s, u"Ďakovanie"_s, u"dar"_s, u"Dar"_s, u"Hrob"_s, u"Chlieb"_s,
                                  u"Sviece"_s, u"Štóla"_s, u"Úrok"_s, u"Zvonček"_s, u"Žaltár"_s}));
}
