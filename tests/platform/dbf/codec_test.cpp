// Texts brought into a code page: what it holds stays, the rest takes its nearest Latin form.
#include "platform/dbf/codec.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::dbf {
namespace {

TEST(CodecNearestForm, KeepsWhatThePageHoldsAndTransliteratesTheRest)
{
    const struct { QString in, out; } cases[] = {
        {u"Ľubomír Šťastný, Žilina – 10 €"_s, u"Ľubomír Šťastný, Žilina – 10 €"_s},   // all in 1250
        {u"Иван Щукин"_s, u"Ivan Ščukin"_s},
        {u"Юлія Їжак"_s, u"Julija Jižak"_s},
        {u"Йосиф Ёлкин"_s, u"Josif Jolkin"_s},            // letters with their own form, not their base
        {u"Σωκράτης"_s, u"Sokratis"_s},                    // Greek with an accent
        {u"Søren Ærø"_s, u"Soren Aero"_s},
        {u"François Ñúñez"_s, u"François Núnez"_s},       // only the accents 1250 lacks dropped
        {u"ﬁnále 𝐀"_s, u"finále A"_s},                    // compatibility forms
        {u"Dar ☃ 中"_s, u"Dar ? ?"_s},                      // no Latin form at all
    };
    const Codec cp1250;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const QString form = cp1250.nearestForm(c.in);
        EXPECT_EQ(form, c.out);
        QByteArray bytes;
        EXPECT_TRUE(cp1250.encode(form, bytes));
    }
}

} // namespace
} // namespace omra::dbf
