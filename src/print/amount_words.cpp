/*
 * Turns an amount into words by splitting its whole units into groups of three digits. The text
 * grows from the lowest group upwards, each higher group being put in front. slovom checks the
 * range first, because the steps below it rely on that.
 */
#include "print/amount_words.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

QString slo(int n)
{
    static const char16_t *const words[20] = {
        u"", u"jeden", u"dva", u"tri", u"štyri", u"päť", u"šesť", u"sedem", u"osem", u"deväť",
        u"desať", u"jedenásť", u"dvanásť", u"trinásť", u"štrnásť", u"päťnásť", u"šestnásť",
        u"sedemnásť", u"osemnásť", u"devätnásť",
    };
    if (n < 0 || n > 19)
        return {};
    return QString::fromUtf16(words[n]);
}

QString stovky(int h)
{
    if (h <= 0 || h > 9)
        return {};
    const QString head = h == 1 ? u"jedno"_s : h == 2 ? u"dve"_s : slo(h);
    // The blank after "sto" stays even when nothing follows it.
    return head + u"sto "_s;
}

QString jednotky(int c)
{
    const int h = c / 100;
    const int d = c / 10 % 10;
    const int e = c % 10;
    QString w;
    // Below 20 the table has the whole word; above, 47 is "štyri" + "dsať" + "sedem", and 60 ends
    // after "desiat" because slo(0) is empty.
    if (d <= 1)
        w = slo(10 * d + e);
    else
        w = slo(d) + (d <= 4 ? u"dsať"_s : u"desiat"_s) + slo(e);
    return stovky(h) + w;
}

QString tisicky(int t)
{
    // Only a thousands group of exactly 1 or 2 says "jeden" and "dve"; 102 000 ends in "dva".
    const QString head = t == 1 ? u"jeden"_s : t == 2 ? u"dve"_s : jednotky(t);
    return head + u"tisíc "_s;
}

QString miliony(int m)
{
    return m == 1 ? u"jeden milión "_s : QString();
}

QString slovom2(int64_t n)
{
    // 1 234 005 splits into u = 5, t = 234 and m = 1.
    const int u = int(n % 1000);
    const int t = int(n / 1000 % 1000);
    const int m = int(n / 1'000'000);
    QString s;
    if (u != 0)
        s = jednotky(u);
    if (t != 0)
        s = tisicky(t) + s;
    return miliony(m) + s;
}

QString slovom(Money amount)
{
    if (amount.isNegative() || tooLargeForWords(amount))
        return {};
    const int64_t whole = amount.cents() / 100;
    const int cents = int(amount.cents() % 100);
    QString s = whole == 0 ? u"Nula"_s : slovom2(whole);
    // Cents are not padded: 5 cents give "5/100".
    if (cents != 0)
        s += u' ' + QString::number(cents) + u"/100"_s;
    // There is a first letter even for zero units, thanks to "Nula".
    s[0] = s[0].toUpper();
    return s;
}

} // namespace omra::print
