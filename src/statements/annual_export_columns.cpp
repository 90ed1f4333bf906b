/*
 * Lays out the export as data: an entry gives a column's name, its kind, its width and the value
 * it shows. The order of the add calls is the column order, so inserting or moving one shifts all
 * the columns after it. Number columns go through a helper that puts r before the name to get the
 * source, as a1 shows ra1. The list is built on first use and then shared.
 */
#include "statements/annual_export_columns.h"

using namespace Qt::StringLiterals;

namespace omra::statements {

namespace {

std::vector<ExportColumn> build()
{
    using K = ExportColumn::Kind;
    std::vector<ExportColumn> c;
    auto add = [&c](const QString &name, K kind, int width, const QString &source) {
        c.push_back({name, kind, width, source});
    };
    auto number = [&add](const QString &name) { add(name, K::Number, 0, u"r"_s + name); };

    add(u"farnost"_s, K::Identity, 50, u"farnost"_s);
    add(u"ico"_s, K::RightAligned, 8, u"ico"_s);
    add(u"dic"_s, K::RightAligned, 10, u"dic"_s);
    add(u"ucet"_s, K::Identity, 50, u"ucet"_s);
    add(u"telefon"_s, K::Identity, 50, u"tel0"_s);
    add(u"filialky"_s, K::Identity, 100, u"filialky"_s);
    add(u"obdobie"_s, K::Period, 50, QString());
    for (int i = 1; i <= 13; ++i)
        number(u"a%1"_s.arg(i));
    for (int i = 1; i <= 23; ++i)
        number(u"b%1"_s.arg(i));
    // The section is the outer loop, then the row, then the column: c1a, c1b, c2a and so on to
    // c7b, and only then d1a.
    for (QChar section : {u'c', u'd'})
        for (int i = 1; i <= 7; ++i)
            for (QChar column : {u'a', u'b'})
                number(QString(section) + QString::number(i) + column);
    for (int k = 1; k <= 10; ++k) {
        add(u"e%1x"_s.arg(k), K::Text, 50, u"re%1x"_s.arg(k));
        number(u"e%1a"_s.arg(k));
        number(u"e%1b"_s.arg(k));
        add(u"e%1c"_s.arg(k), K::Date, 10, u"re%1c"_s.arg(k));
    }
    number(u"e11a"_s);
    number(u"e11b"_s);
    for (int i = 1; i <= 4; ++i)
        number(u"f%1"_s.arg(i));
    for (int i = 1; i <= 4; ++i)
        for (QChar column : {u'a', u'b', u'c', u'd'}) {
            const QString name = u"g%1"_s.arg(i) + column;
            // Row 4 only nets the opening and closing balances, so annualStatement() leaves its
            // columns b and c at zero; the two columns still hold their place in the order.
            if (i == 4 && (column == u'b' || column == u'c'))
                add(name, K::Zero, 0, QString());
            else
                number(name);
        }
    for (int i = 1; i <= 5; ++i) {
        add(u"j%1x"_s.arg(i), K::Text, 50, u"rj%1x"_s.arg(i));
        number(u"j%1"_s.arg(i));
    }
    number(u"j6"_s);
    for (int i = 1; i <= 4; ++i) {
        add(u"k%1x"_s.arg(i), K::Text, 50, u"rk%1x"_s.arg(i));
        number(u"k%1"_s.arg(i));
    }
    number(u"k5"_s);
    number(u"l1"_s);
    add(u"zostavil1"_s, K::Today, 50, QString());
    add(u"zostavil2"_s, K::Text, 50, u"ry2b"_s);
    add(u"zostavil3"_s, K::Text, 50, u"ry2c"_s);
    add(u"schvalil1"_s, K::Today, 50, QString());
    add(u"schvalil2"_s, K::Text, 50, u"ry3b"_s);
    add(u"schvalil3"_s, K::Text, 50, u"ry3c"_s);
    add(u"export"_s, K::Stamp, 50, u"verzia"_s);
    return c;
}

} // namespace

const std::vector<ExportColumn> &annualExportColumns()
{
    // Built on the first call; the reference stays valid for callers until the program ends.
    static const std::vector<ExportColumn> columns = build();
    return columns;
}

} // namespace omra::statements
