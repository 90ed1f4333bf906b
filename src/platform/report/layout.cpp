// The layout model: fonts of elements, the bands in print order, the names of band kinds.
#include "platform/report/layout.h"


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

// One template serves the const and the non-const bands(), so both give the same order. Absent
// bands are left out, which makes a position in the result depend on which bands exist.
template <typename L, typename B>
static std::vector<B *> bandsOf(L &l)
{
    std::vector<B *> out;
    auto add = [&](auto &ob) { if (ob) out.push_back(&*ob); };
    add(l.title);
    add(l.pageHeader);
    for (auto &g : l.groups) add(g.header);
    add(l.detail);
    // Footers go from the innermost group outwards: groups A and B give header A, header B,
    // detail, footer B, footer A.
    for (auto it = l.groups.rbegin(); it != l.groups.rend(); ++it) add(it->footer);
    add(l.pageFooter);
    add(l.summary);
    return out;
}

std::vector<Band *> Layout::bands() { return bandsOf<Layout, Band>(*this); }
std::vector<const Band *> Layout::bands() const { return bandsOf<const Layout, const Band>(*this); }

// The one table behind the three functions below: the XML spelling and the Slovak label of each
// kind. A kind without a row would get empty texts and could not be read by name.
static const struct { BandType t; const char16_t *name; const char16_t *label; } bandNames[] = {
    {BandType::Title, u"title", u"titul"},
    {BandType::PageHeader, u"pageHeader", u"hlavička strany"},
    {BandType::GroupHeader, u"groupHeader", u"hlavička skupiny"},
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

QString bandTypeLabel(BandType t)
{
    for (const auto &b : bandNames)
        if (b.t == t) return QString::fromUtf16(b.label);
    return {};
}

} // namespace omra::report
