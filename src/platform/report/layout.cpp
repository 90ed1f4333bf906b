// The layout model: fonts of elements, the bands in print order, the names of band kinds.
#include "platform/report/layout.h"

#include <algorithm>


using namespace Qt::Literals::StringLiterals;

namespace omra::report {

// Starts from the layout's font and replaces only what the element sets. The overrides are
// optionals, so an explicit bold="false" wins over a bold default, which a plain bool could not
// tell from "not given".
Font Layout::fontFor(const Element &e) const
{
    Font f = font;
    if (e.fontFamily) f.family = *e.fontFamily;
    if (e.fontSize) f.size = *e.fontSize;
    if (e.bold) f.bold = *e.bold;
    if (e.italic) f.italic = *e.italic;
    return f;
}

template <typename L, typename B>
static std::vector<B *> bandsOf(L &l)
{
    std::vector<B *> out;
    auto add = [&](auto &ob) { if (ob) out.push_back(&*ob); };
    add(l.title);
    add(l.pageHeader);
    for (auto &g : l.groups) { add(g.header); add(g.continued); }
    add(l.detail);
    for (auto it = l.groups.rbegin(); it != l.groups.rend(); ++it) add(it->footer);
    add(l.pageFooter);
    add(l.summary);
    return out;
}

std::vector<Band *> Layout::bands() { return bandsOf<Layout, Band>(*this); }
std::vector<const Band *> Layout::bands() const { return bandsOf<const Layout, const Band>(*this); }

static const struct { BandType t; const char16_t *name; const char16_t *label; } bandNames[] = {
    {BandType::Title, u"title", u"titul"},
    {BandType::PageHeader, u"pageHeader", u"hlavička strany"},
    {BandType::GroupHeader, u"groupHeader", u"hlavička skupiny"},
    {BandType::GroupContinued, u"groupContinued", u"pokračovanie skupiny"},
    {BandType::GroupFooter, u"groupFooter", u"päta skupiny"},
    {BandType::Detail, u"detail", u"detail"},
    {BandType::PageFooter, u"pageFooter", u"päta strany"},
    {BandType::Summary, u"summary", u"súhrn"},
};

QString bandTypeName(BandType t)
{
    for (const auto &b : bandNames)
        if (b.t == t) return QString::fromUtf16(b.name);
    return {};
}

std::optional<BandType> bandTypeFromName(const QString &name)
{
    for (const auto &b : bandNames)
        if (name == QString::fromUtf16(b.name)) return b.t;
    return std::nullopt;
}

QStringList Layout::offPageElements(bool partly) const
{
    QStringList out;
    constexpr double slack = 0.05;   // mm: a line drawn on the paper's very edge is on it
    const double left = -marginLeft, right = paperWidth() - marginLeft;
    const double bottom = paperHeight() - marginTop;
    auto mm = [](double v) { return QString::number(v, 'f', 1).replace(u'.', u','); };
    for (const Band *b : bands()) {
        for (size_t i = 0; i < b->elements.size(); ++i) {
            const Element &e = b->elements[i];
            const double x0 = std::min(e.x, e.x + e.width), x1 = std::max(e.x, e.x + e.width);
            const double y0 = std::min(e.y, e.y + e.height), y1 = std::max(e.y, e.y + e.height);
            const bool outX = partly ? x0 < left - slack || x1 > right + slack : x1 < left - slack || x0 > right + slack;
            const bool outY = partly ? y0 < -slack || y1 > bottom + slack : y1 < -slack || y0 > bottom + slack;
            QString where;
            if (outX)
                where = u"vodorovne od %1 do %2 mm, strana je v rozsahu %3 až %4 mm"_s
                            .arg(mm(x0), mm(x1), mm(left), mm(right));
            else if (outY)
                where = u"zvislo od %1 do %2 mm, pásmo sa zmestí od 0 do %3 mm"_s.arg(mm(y0), mm(y1), mm(bottom));
            if (where.isEmpty())
                continue;
            QString what = e.name.isEmpty() ? u"prvok č. %1"_s.arg(i + 1) : u"prvok \"%1\""_s.arg(e.name);
            if (e.kind == ElementKind::Text && e.name.isEmpty() && !e.text.isEmpty())
                what += u" (%1)"_s.arg(e.text.left(40));
            else if (e.kind == ElementKind::Field && e.name.isEmpty())
                what += u" (%1)"_s.arg(e.expression.left(40));
            QString line = e.source.line > 0 ? u", riadok %1"_s.arg(e.source.line) : QString();
            out << u"pásmo %1, %2%3 leží %4 strany: %5"_s.arg(bandTypeName(b->type), what, line,
                                                            partly ? u"celý alebo sčasti mimo"_s : u"mimo"_s, where);
        }
    }
    return out;
}

QString bandTypeLabel(BandType t)
{
    for (const auto &b : bandNames)
        if (b.t == t) return QString::fromUtf16(b.label);
    return {};
}

} // namespace omra::report
