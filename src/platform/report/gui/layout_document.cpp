#include "platform/report/gui/layout_document.h"

#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace omra::report::gui {

// One undo step: the whole layout before and after (layouts are small).
class LayoutSnapshot : public QUndoCommand
{
public:
    LayoutSnapshot(LayoutDocument *ed, const QString &text, Layout before, QList<ElementRef> selBefore, Layout after,
                   QList<ElementRef> selAfter)
        : QUndoCommand(text), m_ed(ed), m_before(std::move(before)), m_after(std::move(after)),
          m_selBefore(std::move(selBefore)), m_selAfter(std::move(selAfter))
    {
    }
    void undo() override { m_ed->applySnapshot(m_before, m_selBefore); }
    void redo() override { m_ed->applySnapshot(m_after, m_selAfter); }

private:
    LayoutDocument *m_ed;
    Layout m_before, m_after;
    QList<ElementRef> m_selBefore, m_selAfter;
};

namespace {

// A length in mm rounded to hundredths, as the editor's steps leave it.
double toHundredths(double mm) { return std::round(mm * 100) / 100; }

// Calls `onElement` for every selected element of `l` and `onBand` (when given) for every
// selected band.
void forEachSelected(Layout &l, const QList<ElementRef> &selection, const std::function<void(Element &)> &onElement,
                     const std::function<void(Band &)> &onBand = {})
{
    auto bands = l.bands();
    for (const ElementRef &r : selection) {
        if (r.element >= 0)
            onElement(bands[size_t(r.band)]->elements[size_t(r.element)]);
        else if (onBand && bands[size_t(r.band)])
            onBand(*bands[size_t(r.band)]);
    }
}

} // namespace

LayoutDocument::LayoutDocument(QObject *parent) : QObject(parent) {}

void LayoutDocument::setLayout(const Layout &layout)
{
    m_layout = layout;
    m_selection.clear();
    m_undo.clear();
    Q_EMIT changed();
}

QList<ElementRef> LayoutDocument::valid(const QList<ElementRef> &refs) const
{
    const auto bands = m_layout.bands();
    QList<ElementRef> sel;
    for (const ElementRef &r : refs)
        if (r.band >= 0 && r.band < int(bands.size()) && r.element < int(bands[size_t(r.band)]->elements.size()))
            sel << r;
    return sel;
}

void LayoutDocument::applySnapshot(const Layout &l, const QList<ElementRef> &sel)
{
    m_layout = l;
    m_selection = valid(sel);
    Q_EMIT changed();
}

QString LayoutDocument::offPageWarning() const
{
    // An element moved or sized off the paper would not print (wholly off, the layout cannot
    // be saved so) or would print cut off.
    if (const QStringList off = m_layout.offPageElements(); !off.isEmpty())
        return u"Pozor, %1. Zostavu tak nemožno uložiť."_s.arg(off.first());
    if (const QStringList part = m_layout.offPageElements(true); !part.isEmpty())
        return u"Pozor, %1; vytlačí sa len jeho časť na strane."_s.arg(part.first());
    return {};
}

void LayoutDocument::change(const QString &what, const Layout &after, const QList<ElementRef> &sel)
{
    if (after == m_layout && sel == m_selection)
        return;
    m_undo.push(new LayoutSnapshot(this, what, m_layout, m_selection, after, sel));
}

const Band *LayoutDocument::band(int index) const
{
    const auto bands = m_layout.bands();
    return index >= 0 && index < int(bands.size()) ? bands[size_t(index)] : nullptr;
}

const Element *LayoutDocument::element(ElementRef r) const
{
    const Band *b = band(r.band);
    if (!b || r.element < 0 || r.element >= int(b->elements.size())) return nullptr;
    return &b->elements[size_t(r.element)];
}

void LayoutDocument::select(const QList<ElementRef> &refs)
{
    m_selection = valid(refs);
    Q_EMIT changed();
}

void LayoutDocument::moveSelected(double dx, double dy)
{
    Layout after = m_layout;
    forEachSelected(after, m_selection, [&](Element &e) {
        e.x = toHundredths(e.x + dx);
        e.y = toHundredths(e.y + dy);
    });
    change(u"Posunúť"_s, after, m_selection);
}

void LayoutDocument::resizeSelected(double dw, double dh)
{
    Layout after = m_layout;
    forEachSelected(
        after, m_selection,
        [&](Element &e) {
            // A line may run backwards; other elements keep a size to grab.
            const double minimum = e.kind == ElementKind::Line ? -2000 : 0.5;
            e.width = std::max(minimum, toHundredths(e.width + dw));
            e.height = std::max(minimum, toHundredths(e.height + dh));
        },
        [&](Band &b) { b.height = std::max(0.0, toHundredths(b.height + dh)); });
    change(u"Zmeniť veľkosť"_s, after, m_selection);
}

void LayoutDocument::addElement(ElementKind kind)
{
    Layout after = m_layout;
    auto bands = after.bands();
    if (bands.empty()) {
        after.detail = Band{};
        after.detail->type = BandType::Detail;
        bands = after.bands();
    }
    int bi = m_selection.isEmpty() ? -1 : m_selection.first().band;
    if (bi < 0) {
        for (int i = 0; i < int(bands.size()); ++i)
            if (bands[size_t(i)]->type == BandType::Detail) bi = i;
        if (bi < 0) bi = 0;
    }
    Band &b = *bands[size_t(bi)];
    Element e;
    e.kind = kind;
    e.x = 0;
    e.y = 0;
    e.width = kind == ElementKind::Line ? 30 : 30;
    e.height = kind == ElementKind::Line ? 0 : std::min(5.0, std::max(1.0, b.height));
    if (kind == ElementKind::Text) e.text = u"Text"_s;
    if (kind == ElementKind::Field) e.expression = u"''"_s;
    if (kind == ElementKind::Image) { e.file = u"obr/"_s; e.height = 15; }
    b.elements.push_back(e);
    change(u"Pridať prvok"_s, after, {ElementRef{bi, int(b.elements.size()) - 1}});
}

void LayoutDocument::deleteSelected()
{
    Layout after = m_layout;
    auto bands = after.bands();
    QList<ElementRef> sel = m_selection;
    // From the last, so that the positions of the others stay valid.
    std::sort(sel.begin(), sel.end(), [](const ElementRef &a, const ElementRef &b) {
        return a.band != b.band ? a.band > b.band : a.element > b.element;
    });
    for (const ElementRef &r : sel)
        if (r.element >= 0)
            bands[size_t(r.band)]->elements.erase(bands[size_t(r.band)]->elements.begin() + r.element);
    change(u"Odstrániť"_s, after, {});
}

void LayoutDocument::editSelected(const QString &what, const std::function<void(Element &)> &edit)
{
    if (m_selection.size() != 1 || m_selection.first().element < 0) return;
    Layout after = m_layout;
    const ElementRef r = m_selection.first();
    edit(after.bands()[size_t(r.band)]->elements[size_t(r.element)]);
    change(what, after, m_selection);
}

void LayoutDocument::editSelectedBand(const QString &what, const std::function<void(Band &)> &edit)
{
    if (m_selection.size() != 1) return;
    Layout after = m_layout;
    edit(*after.bands()[size_t(m_selection.first().band)]);
    change(what, after, m_selection);
}

void LayoutDocument::applyGeometry(const QList<QPair<ElementRef, QRectF>> &changes, const QList<ElementRef> &sel)
{
    Layout after = m_layout;
    auto bands = after.bands();
    auto round = [](double v) { return std::round(v * 10) / 10; };   // to 0.1 mm
    for (const auto &[ref, r] : changes) {
        if (ref.band < 0 || ref.band >= int(bands.size()) || ref.element < 0) continue;
        auto &els = bands[size_t(ref.band)]->elements;
        if (ref.element >= int(els.size())) continue;
        Element &e = els[size_t(ref.element)];
        const Element before = e;
        e.x = round(r.x());
        e.y = round(r.y());
        // A line keeps its direction; the canvas only knows its extent.
        const double w = round(r.width()), h = round(r.height());
        e.width = e.kind == ElementKind::Line && before.width < 0 ? -w : w;
        e.height = e.kind == ElementKind::Line && before.height < 0 ? -h : h;
        if (std::abs(e.x - before.x) < 0.05) e.x = before.x;
        if (std::abs(e.y - before.y) < 0.05) e.y = before.y;
        if (std::abs(e.width - before.width) < 0.05) e.width = before.width;
        if (std::abs(e.height - before.height) < 0.05) e.height = before.height;
    }
    if (after == m_layout) {
        m_selection = valid(sel);
        return;
    }
    change(u"Posunúť"_s, after, sel);
}

void LayoutDocument::replace(const QString &what, const Layout &after) { change(what, after, {}); }

void LayoutDocument::insertName(const QString &name)
{
    QString n = name;
    if (n.contains(u'(')) n = n.left(n.indexOf(u'(')) + u"()"_s;
    editSelected(u"Vložiť meno"_s, [&](Element &e) {
        if (e.kind != ElementKind::Field) return;
        e.expression = e.expression == u"''"_s || e.expression.isEmpty() ? n : e.expression + u" + "_s + n;
    });
}

} // namespace omra::report::gui
