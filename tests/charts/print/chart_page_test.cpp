// The chart page: a chart of more categories than a page holds goes on over pages of at most
// twelve, as even as they come, with the same value axis and each category's line on its page.
#include "charts/print/chart_page.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::charts {
namespace {

Chart barsOf(int categories, bool linePerCategory = false)
{
    Chart c;
    c.name = u"zbierky"_s;
    c.title = u"Zbierky"_s;
    c.subtitle = u"Rok 2030"_s;
    Series s{u"prijate"_s, u"Prijaté"_s, {}};
    for (int i = 0; i < categories; ++i) {
        c.categories << u"14%1 Zbierka"_s.arg(i, 2, 10, QChar(u'0'));
        if (linePerCategory)
            c.categoryNotes << u"riadok zbierky 14%1"_s.arg(i, 2, 10, QChar(u'0'));
        s.values.push_back(Money::fromUnits(100 + 50 * i));
    }
    c.series = {s};
    c.notes << u"Spoločná poznámka"_s;
    return c;
}

// The texts of a page that start with `prefix`.
QStringList textsOf(const report::Page &p, const QString &prefix)
{
    QStringList out;
    for (const report::DrawItem &it : p.items)
        if (it.kind == report::DrawItem::Kind::Text && it.text.startsWith(prefix))
            out << it.text;
    return out;
}

QStringList axisOf(const report::Page &p)
{
    QStringList out;
    for (const report::DrawItem &it : p.items)
        if (it.kind == report::DrawItem::Kind::Text && it.rect.left() == 12)
            out << it.text;
    return out;
}

} // namespace

TEST(ChartPage, ManyCategoriesGoOnOverPagesWithTheSameAxis)
{
    // With a line for each category (the goals), a page holds no more than those lines fit: five
    // under a legend of one row and a line for the whole chart.
    struct Case { int categories; bool lines; std::vector<int> perPage; };
    for (const Case &c : {Case{0, false, {0}}, Case{13, false, {13}}, Case{14, false, {7, 7}}, Case{24, false, {12, 12}},
                          Case{30, false, {10, 10, 10}}, Case{37, false, {10, 10, 10, 7}}, Case{5, true, {5}},
                          Case{6, true, {3, 3}}, Case{12, true, {4, 4, 4}}}) {
        const report::Document d = chartDocument(barsOf(c.categories, c.lines), {});
        const std::string what = std::to_string(c.categories) + (c.lines ? " with lines" : "");
        ASSERT_EQ(d.pages.size(), c.perPage.size()) << what;
        int first = 0;
        for (size_t p = 0; p < d.pages.size(); ++p) {
            const report::Page &page = d.pages[p];
            const int n = c.perPage[p];
            QStringList labels, lines;
            for (int i = first; i < first + n; ++i) {
                labels << u"14%1 Zbierka"_s.arg(i, 2, 10, QChar(u'0'));
                if (c.lines)
                    lines << u"riadok zbierky 14%1"_s.arg(i, 2, 10, QChar(u'0'));
            }
            EXPECT_EQ(textsOf(page, u"14"_s).join(u", "_s), labels.join(u", "_s)) << what << " page " << p;
            EXPECT_EQ(textsOf(page, u"riadok"_s).join(u", "_s), lines.join(u", "_s)) << what << " page " << p;
            EXPECT_EQ(textsOf(page, u"Spoločná"_s).size(), 1) << what << " page " << p;
            EXPECT_EQ(axisOf(page).join(u", "_s), axisOf(d.pages.front()).join(u", "_s)) << what << " page " << p;
            EXPECT_EQ(textsOf(page, u"Strana"_s).join(u", "_s),
                      d.pages.size() > 1 ? u"Strana %1 z %2"_s.arg(p + 1).arg(d.pages.size()) : QString())
                << what;
            first += n;
        }
    }
}

} // namespace omra::charts
