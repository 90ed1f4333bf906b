#include "charts/print/chart_page.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace omra::charts {

namespace {

using report::DrawItem;

constexpr double kPageW = 297, kPageH = 210;
constexpr double kLeft = 42, kRight = 282, kTop = 34, kBottom = 142;
// A page holds the categories of a year's months and its start; a chart of more goes on over
// pages of at most twelve, as even as they come, so that the bars stay wide and their labels
// readable (fewer when each category has its line under the chart).
constexpr int kCategoriesOnOnePage = 13, kCategoriesPerPage = 12;

// The look of each series: a colour of its own lightness (dark, light, white, middle, ...),
// and a hatching for bars or a dash and marker for lines.
struct Style
{
    QColor fill;
    int hatch;        // 0 none, 1 vertical, 2 horizontal, 3 both
    bool dashed;
    bool hollowMarker;
};

Style styleOf(size_t i)
{
    static const Style styles[] = {
        {QColor(u"#1f3b73"_s), 0, false, false},   // dark blue
        {QColor(u"#f2b134"_s), 1, true, true},     // light amber, vertical hatch
        {QColor(u"#ffffff"_s), 2, false, true},    // white, horizontal hatch
        {QColor(u"#6a9a4a"_s), 3, true, false},    // middle green, crossed
        {QColor(u"#a33b55"_s), 1, false, false},   // dark red
        {QColor(u"#9a9a9a"_s), 2, true, true},     // grey
    };
    return styles[i % std::size(styles)];
}

// A line colour that reads on white: the white style's lines are drawn in black.
QColor lineColour(const Style &s) { return s.fill == QColor(Qt::white) ? QColor(Qt::black) : s.fill; }

DrawItem text(QRectF r, const QString &t, double size, report::HAlign a = report::HAlign::Left, bool bold = false)
{
    DrawItem it;
    it.kind = DrawItem::Kind::Text;
    it.rect = r;
    it.text = t;
    it.font.size = size;
    it.font.bold = bold;
    it.align = a;
    it.valign = report::VAlign::Middle;
    return it;
}

DrawItem line(QPointF a, QPointF b, double w, QColor colour = {}, bool dashed = false)
{
    DrawItem it;
    it.kind = DrawItem::Kind::Line;
    it.rect = QRectF(a, b);
    it.penWidth = w;
    it.color = colour;
    it.dashed = dashed;
    return it;
}

DrawItem box(QRectF r, QColor fill, double w)
{
    DrawItem it;
    it.kind = DrawItem::Kind::Box;
    it.rect = r;
    it.fill = fill;
    it.penWidth = w;
    return it;
}

// A bar (or a legend's swatch): filled, hatched, framed.
void bar(std::vector<DrawItem> &out, QRectF r, const Style &s)
{
    r = r.normalized();
    out.push_back(box(r, s.fill, 0));
    const double step = 1.2;
    if (s.hatch & 1)
        for (double x = r.left() + step; x < r.right() - 0.2; x += step)
            out.push_back(line({x, r.top()}, {x, r.bottom()}, 0.15));
    if (s.hatch & 2)
        for (double y = r.bottom() - step; y > r.top() + 0.2; y -= step)
            out.push_back(line({r.left(), y}, {r.right(), y}, 0.15));
    out.push_back(box(r, {}, 0.2));
}

void marker(std::vector<DrawItem> &out, QPointF c, const Style &s)
{
    const QRectF r(c.x() - 0.9, c.y() - 0.9, 1.8, 1.8);
    out.push_back(box(r, s.hollowMarker ? QColor(Qt::white) : lineColour(s), 0));
    DrawItem frame = box(r, {}, 0.25);
    frame.color = lineColour(s);
    out.push_back(frame);
}

// Round steps of the value axis: 1, 2 or 5 times a power of ten, about five of them.
double niceStep(double range)
{
    const double raw = range / 5;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (raw <= f * p)
            return f * p;
    return 10 * p;
}

} // namespace

report::Document chartDocument(const Chart &chart, const QString &parish)
{
    report::Document doc;
    doc.title = u"graf_"_s + chart.name;
    doc.info.title = chart.title;
    doc.info.author = parish;
    doc.info.subject = chart.subtitle;
    doc.paperSize = {kPageW, kPageH};
    doc.landscape = true;

    // The value axis in whole units, from below the least value to above the greatest, zero
    // always on it; the same on every page, so that the pages compare.
    double lo = 0, hi = 0;
    for (const Series &s : chart.series)
        for (Money m : s.values) {
            lo = std::min(lo, m.cents() / 100.0);
            hi = std::max(hi, m.cents() / 100.0);
        }
    if (hi - lo < 5)
        hi = lo + 5;
    const double step = std::max(1.0, niceStep(hi - lo));
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    auto yOf = [&](double v) { return kBottom - (v - lo) / (hi - lo) * (kBottom - kTop); };

    // More categories than a page holds readably go on to further pages, each as wide as on a
    // full page.
    const int all = int(chart.categories.size());
    const size_t count = chart.series.size();
    int onOnePage = kCategoriesOnOnePage, most = kCategoriesPerPage;
    if (!chart.categoryNotes.isEmpty()) {
        // A line for each category: no more categories on a page than their lines fit under
        // the legend.
        const double notesStart = kBottom + 14 + 6 * double(count > 0 ? (count - 1) / 4 : 0) + 8;
        const int lines = int((kPageH - 17 - notesStart) / 5) + 1 - int(chart.notes.size());
        onOnePage = most = std::max(1, lines);
    }
    const int pages = all > onOnePage ? (all + most - 1) / most : 1;
    const int perPage = pages > 1 ? (all + pages - 1) / pages : all;
    const double group = perPage > 0 ? (kRight - kLeft) / perPage : 0;
    const double labelSize = perPage > 8 ? 8 : 9;
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        report::Page page;
        auto &items = page.items;
        const int first = pageIndex * perPage;
        const int n = std::min(all - first, perPage);

        items.push_back(text({15, 10, kPageW - 30, 8}, chart.title, 14, report::HAlign::Center, true));
        const QString sub = parish.isEmpty() ? chart.subtitle : parish + u", "_s + chart.subtitle.toLower();
        items.push_back(text({15, 19, kPageW - 30, 6}, sub, 10, report::HAlign::Center));

        items.push_back(text({kLeft, kTop - 7, 60, 5}, u"€"_s, 8));
        for (double v = lo; v <= hi + step / 2; v += step) {
            const double y = yOf(v);
            items.push_back(line({kLeft, y}, {kRight, y}, std::abs(v) < step / 2 ? 0.3 : 0.1,
                                 std::abs(v) < step / 2 ? QColor() : QColor(u"#b0b0b0"_s)));
            items.push_back(text({12, y - 2.5, kLeft - 14, 5}, Money::fromUnits(std::llround(v)).toString(), 8, report::HAlign::Right));
        }
        items.push_back(line({kLeft, kTop}, {kLeft, kBottom}, 0.3));

        for (int i = 0; i < n; ++i) {
            DrawItem label = text({kLeft + i * group, kBottom + 1.5, group, 10}, chart.categories[first + i], labelSize,
                                  report::HAlign::Center);
            label.valign = report::VAlign::Top;
            label.wrap = true;
            items.push_back(label);
        }

        if (chart.kind == Chart::Kind::Bars && count > 0) {
            const double width = std::min(group * 0.75 / double(count), 18.0);
            for (size_t s = 0; s < count; ++s) {
                const Style st = styleOf(s);
                const auto &values = chart.series[s].values;
                for (int i = 0; i < n && size_t(first + i) < values.size(); ++i) {
                    const double v = values[size_t(first + i)].cents() / 100.0;
                    if (v == 0)
                        continue;
                    const double x = kLeft + i * group + (group - width * double(count)) / 2 + width * double(s);
                    bar(items, QRectF(QPointF(x, yOf(0)), QPointF(x + width, yOf(v))), st);
                }
            }
        } else {
            for (size_t s = 0; s < count; ++s) {
                const Style st = styleOf(s);
                const auto &values = chart.series[s].values;
                const size_t shown = values.size() > size_t(first) ? std::min(values.size() - size_t(first), size_t(n)) : 0;
                auto at = [&](size_t i) {
                    return QPointF(kLeft + (double(i) + 0.5) * group, yOf(values[size_t(first) + i].cents() / 100.0));
                };
                for (size_t i = 1; i < shown; ++i)
                    items.push_back(line(at(i - 1), at(i), 0.5, lineColour(st), st.dashed));
                for (size_t i = 0; i < shown; ++i)
                    marker(items, at(i), st);
            }
        }

        // The legend, in rows of up to four series.
        double y = kBottom + 14;
        for (size_t s = 0; s < count; ++s) {
            const Style st = styleOf(s);
            const double x = kLeft + double(s % 4) * 60;
            if (s > 0 && s % 4 == 0)
                y += 6;
            if (chart.kind == Chart::Kind::Bars) {
                bar(items, {x, y, 8, 4}, st);
            } else {
                items.push_back(line({x, y + 2}, {x + 8, y + 2}, 0.5, lineColour(st), st.dashed));
                marker(items, {x + 4, y + 2}, st);
            }
            items.push_back(text({x + 10, y - 0.5, 48, 5}, chart.series[s].label, 9));
        }
        y += 8;
        const double notesEnd = pages > 1 ? kPageH - 17 : kPageH - 12;   // above the page number
        for (const QString &note : chart.notes + chart.categoryNotes.mid(first, n)) {
            if (y > notesEnd)
                break;
            items.push_back(text({kLeft, y, kRight - kLeft, 5}, note, 9));
            y += 5;
        }
        if (pages > 1)
            items.push_back(text({kRight - 60, kPageH - 10, 60, 5}, u"Strana %1 z %2"_s.arg(pageIndex + 1).arg(pages), 8,
                                 report::HAlign::Right));
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

} // namespace omra::charts
