// The layout editor's drawing surface.
#include "platform/report/gui/layout_canvas.h"

#include "platform/report/placeholder.h"

#include <QGuiApplication>
#include <QResizeEvent>

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QMetaObject>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace omra::report::gui {

namespace {

// Shows a report layout as a scene of band rectangles with element items on top, and lets the user
// select, drag, resize and zoom it. Sizes in the layout are millimetres; the scene uses those
// times the canvas scale, shifted right by the label column and down by the top of the band.
// show() rebuilds the scene from a layout. During a drag an item asks the canvas for snapped
// values, which also sets the guide lines drawn over the scene. On release the canvas hands the
// geometry of every element to its callback; the layout itself is not changed here.
constexpr double labelWidthMm = 28;   // the band names left of the page
constexpr double gapMm = 1.5;         // between bands
constexpr double gridMm = 1;          // the grid a dragged element snaps to
constexpr double snapMm = 1;          // an edge this near another's snaps to it

// The background of one band, with its name drawn in the column to its left. It can be selected
// but not moved.
class BandItem : public QGraphicsRectItem
{
public:
    BandItem(ElementRef ref, const QRectF &r, QString label) : QGraphicsRectItem(r), m_ref(ref), m_label(std::move(label))
    {
        setFlag(ItemIsSelectable);
        // selection() reads these two values back, so they must stay in step with those of
        // ElementItem. An element index of -1 means the band itself.
        setData(0, QVariant::fromValue(ref.band));
        setData(1, -1);
        // Below the elements, which keep the default z of 0, so that a click on an element does
        // not land on its band.
        setZValue(-1);
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->fillRect(rect(), isSelected() ? QColor(220, 232, 255) : QColor(250, 250, 250));
        // A pen of width 0 is cosmetic: one pixel wide at any zoom.
        p->setPen(QPen(QColor(150, 150, 150), 0));
        p->drawRect(rect());
        p->setPen(Qt::black);
        QFont f = p->font();
        f.setPointSizeF(7);
        p->setFont(f);
        p->drawText(QRectF(rect().left() - labelWidth() + 2, rect().top(), labelWidth() - 4, std::max(rect().height(), 12.0)),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_label);
    }
    double labelWidth() const { return labelWidthMm * 96 / 25.4; }
    ElementRef m_ref;

private:
    QString m_label;
};

} // namespace

// Keeps its own copy of the element, so a resize can alter it without touching the layout. The
// band top is kept as well, because positions in the layout count from it.
ElementItem::ElementItem(LayoutCanvas *canvas, ElementRef ref, const Element &e, const Font &font, double bandTop)
    : m_canvas(canvas), m_ref(ref), m_element(e), m_font(font), m_bandTop(bandTop)
{
    const double k = canvas->scale();
    QRectF r(0, 0, e.width * k, e.height * k);
    // A line may run up or left with a negative size, while the rectangle needs a positive one. A
    // height of -5 gives a rectangle from -5 to 0; paint() still draws the line from the signed
    // values.
    setRect(r.normalized());
    setPos(labelWidthMm * k + e.x * k, bandTop + e.y * k);
    // ItemSendsGeometryChanges makes Qt call itemChange() before a move, and the snapping depends
    // on that.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    if (e.kind == ElementKind::Field) {
        m_placeholder = placeholderText(e, canvas->descriptions());
        setToolTip(u"Výraz: "_s + e.expression);
    }
    setData(0, ref.band);
    setData(1, ref.element);
}

// Undoes the placing done in the constructor. At a scale of 4, x = 10 mm is placed at 28 * 4 + 40
// = 152, and (152 - 112) / 4 gives 10 again. The y is relative to the band, not to the page.
QRectF ElementItem::geometryMm() const
{
    const double k = m_canvas->scale();
    const QPointF p = pos();
    return QRectF((p.x() - labelWidthMm * k) / k, (p.y() - m_bandTop) / k, rect().width() / k, rect().height() / k);
}

void ElementItem::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double k = m_canvas->scale();
    const QRectF r = rect();
    QPen thin(QColor(120, 120, 200), 0, Qt::DotLine);
    switch (m_element.kind) {
    case ElementKind::Line:
        // At least one unit wide, so that a hairline stays visible on screen.
        p->setPen(QPen(Qt::black, std::max(1.0, m_element.lineWidth * k), m_element.dashed ? Qt::DashLine : Qt::SolidLine));
        p->drawLine(QPointF(0, 0), QPointF(m_element.width * k, m_element.height * k));
        break;
    case ElementKind::Box:
        p->setPen(QPen(Qt::black, std::max(1.0, m_element.lineWidth * k)));
        p->drawRect(r);
        break;
    case ElementKind::Image:
        p->setPen(thin);
        p->drawRect(r);
        p->drawLine(r.topLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomLeft());
        p->drawText(r, Qt::AlignCenter, m_element.file);
        break;
    case ElementKind::Text:
    case ElementKind::Field: {
        p->setPen(thin);
        p->drawRect(r);
        QFont f(m_font.family);
        f.setPointSizeF(m_font.size);
        f.setBold(m_font.bold);
        f.setItalic(m_font.italic);
        p->setFont(f);
        p->setPen(m_element.kind == ElementKind::Field ? QColor(0, 70, 160) : Qt::black);
        int flags = m_element.align == HAlign::Center ? Qt::AlignHCenter : m_element.align == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
        flags |= m_element.valign == VAlign::Middle ? Qt::AlignVCenter : m_element.valign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
        if (m_element.wrap) flags |= Qt::TextWordWrap;
        const QString t = m_element.kind == ElementKind::Field ? m_placeholder : m_element.text;
        // As on paper, a text too wide for its box is drawn smaller (the printout breaks it
        // into lines only below its floor; here a smaller font is enough to read it).
        if (!m_element.wrap && !t.isEmpty()) {
            const double w = QFontMetricsF(f, p->device()).horizontalAdvance(t);
            if (w > r.width() && w > 0) {
                // Scaled by the ratio of box to text, less 2 % as slack. A 10 pt text 200 wide in
                // a box of 100 becomes 10 * 100 / 200 * 0.98 = 4.9 pt. Below 4 pt it shrinks no
                // further and the clip cuts off the rest.
                f.setPointSizeF(std::max(4.0, m_font.size * r.width() / w * 0.98));
                p->setFont(f);
            }
        }
        p->save();
        p->setClipRect(r);
        p->drawText(r, flags, t);
        p->restore();
        // Drawn after restore(), since the clip would cut away the half of each border line that
        // lies outside the box.
        p->setPen(QPen(Qt::black, 0));
        if (m_element.border.top) p->drawLine(r.topLeft(), r.topRight());
        if (m_element.border.bottom) p->drawLine(r.bottomLeft(), r.bottomRight());
        if (m_element.border.left) p->drawLine(r.topLeft(), r.bottomLeft());
        if (m_element.border.right) p->drawLine(r.topRight(), r.bottomRight());
        break;
    }
    }
    if (isSelected()) {
        p->setPen(QPen(QColor(0, 90, 255), 0, Qt::DashLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r);
        // The resize handle. nearCorner() accepts a press slightly further from the corner than
        // this square reaches.
        p->fillRect(QRectF(r.bottomRight() - QPointF(5, 5), QSizeF(5, 5)), QColor(0, 90, 255));
    }
}

// Takes a point in item coordinates; both distances must be under 6 units. The hover cursor and
// the press use the same test, so the cursor shown tells what a left press will do.
bool ElementItem::nearCorner(QPointF local) const
{
    const QRectF r = rect();
    return std::abs(local.x() - r.right()) < 6 && std::abs(local.y() - r.bottom()) < 6;
}

void ElementItem::hoverMoveEvent(QGraphicsSceneHoverEvent *e)
{
    setCursor(nearCorner(e->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
    QGraphicsRectItem::hoverMoveEvent(e);
}

// Qt moves the item to whatever is returned for ItemPositionChange, so returning the snapped point
// is enough to snap. Outside a drag, positions pass through unchanged.
QVariant ElementItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange && scene() && m_canvas->dragging())
        return m_canvas->snapPosition(this, value.toPointF());
    return QGraphicsRectItem::itemChange(change, value);
}

void ElementItem::mousePressEvent(QGraphicsSceneMouseEvent *e)
{
    // Set before the base class sees the press, so that itemChange() snaps from the first move on.
    m_canvas->setDragging(e->button() == Qt::LeftButton);
    m_resizing = e->button() == Qt::LeftButton && nearCorner(e->pos());
    // A resize keeps the event from the base class, which would otherwise start a move. The
    // selecting that the base class does on a press is therefore done here by hand.
    if (m_resizing) {
        if (!isSelected()) {
            scene()->clearSelection();
            setSelected(true);
        }
        e->accept();
        return;
    }
    QGraphicsRectItem::mousePressEvent(e);
}

void ElementItem::mouseMoveEvent(QGraphicsSceneMouseEvent *e)
{
    if (m_resizing) {
        prepareGeometryChange();
        const double k = m_canvas->scale();
        // The pointer in item coordinates is the new size, as the item's origin is its top left
        // corner. Two units is the least size, except that a line may have height 0 and so be
        // horizontal.
        const QSizeF mm = m_canvas->snapSize(this, QSizeF(std::max(2.0, e->pos().x()) / k,
                                                          std::max(m_element.kind == ElementKind::Line ? 0.0 : 2.0, e->pos().y()) / k));
        QRectF r = rect();
        r.setSize(mm * k);
        setRect(r);
        // The copy must follow the rectangle, because paint() draws a line from the element's own
        // width and height.
        m_element.width = mm.width();
        m_element.height = mm.height();
        update();
        return;
    }
    QGraphicsRectItem::mouseMoveEvent(e);
}

void ElementItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *e)
{
    const bool was = m_resizing;
    m_resizing = false;
    m_canvas->setDragging(false);
    m_canvas->clearGuides();
    // The base class gets the release only if it also got the press. The canvas is told in both
    // cases, and also after a plain click that moved nothing.
    if (!was)
        QGraphicsRectItem::mouseReleaseEvent(e);
    // Later: taking the change redraws the scene, which deletes this item.
    QMetaObject::invokeMethod(m_canvas, [c = m_canvas] { c->geometryFinished(); }, Qt::QueuedConnection);
}

LayoutCanvas::LayoutCanvas(QWidget *parent) : QGraphicsView(parent)
{
    setScene(&m_scene);
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::RubberBandDrag);
    setBackgroundBrush(QColor(200, 200, 200));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clearing and refilling the scene also changes the selection. The flag set in show() keeps
    // those changes from reaching the callback as if the user had made them.
    connect(&m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        if (!m_rebuilding && onSelectionChanged) onSelectionChanged();
    });
}

void LayoutCanvas::show(const Layout &layout, const QList<ElementRef> &selected)
{
    m_rebuilding = true;
    m_scene.clear();
    const double k = m_k;
    const double width = layout.contentWidth() * k;
    m_contentWidthMm = layout.contentWidth();
    m_bandHeights.clear();
    m_guides.clear();
    double y = 0;
    const auto bands = layout.bands();
    // The group a header or footer belongs to, for its label.
    auto groupOf = [&](const Band *b) -> QString {
        for (const Group &g : layout.groups)
            if ((g.header && &*g.header == b) || (g.continued && &*g.continued == b) || (g.footer && &*g.footer == b))
                return g.name;
        return {};
    };
    for (int bi = 0; bi < int(bands.size()); ++bi) {
        const Band &b = *bands[size_t(bi)];
        QString label = bandTypeLabel(b.type);
        const QString g = groupOf(&b);
        if (!g.isEmpty()) label += u" „"_s + g + u"“"_s;
        const double h = std::max(b.height * k, 4.0);
        m_bandHeights.push_back(b.height);
        auto *bandItem = new BandItem({bi, -1}, QRectF(labelWidthMm * k, y, width, h), label);
        m_scene.addItem(bandItem);
        bandItem->setSelected(selected.contains(ElementRef{bi, -1}));
        for (int ei = 0; ei < int(b.elements.size()); ++ei) {
            auto *item = new ElementItem(this, {bi, ei}, b.elements[size_t(ei)], layout.fontFor(b.elements[size_t(ei)]), y);
            m_scene.addItem(item);
            item->setSelected(selected.contains(ElementRef{bi, ei}));
        }
        y += h + gapMm * k;
    }
    m_scene.setSceneRect(QRectF(0, -4, labelWidthMm * k + width + 20, y + 20));
    m_rebuilding = false;
    if (m_fitWidth)
        fitToWidth();
}

void LayoutCanvas::fitToWidth()
{
    // Set before the early return, so that a view still too narrow to fit is fitted by a later
    // resize.
    m_fitWidth = true;
    const QRectF r = m_scene.sceneRect();
    const int w = viewport()->width();
    if (r.width() <= 0 || w <= 20)
        return;
    // A viewport 804 wide and a scene 1000 wide give (804 - 4) / 1000 = 0.8. The limits match
    // those of the wheel zoom.
    const double f = std::clamp((w - 4) / r.width(), 0.3, 6.0);
    setTransform(QTransform::fromScale(f, f));
}

void LayoutCanvas::resizeEvent(QResizeEvent *e)
{
    QGraphicsView::resizeEvent(e);
    if (m_fitWidth)
        fitToWidth();
}

// Vertical edges to snap to, in mm: both sides of the content area and of the elements in all
// bands, so columns line up across bands. Selected elements are left out, as they may be the ones
// being moved.
std::vector<double> LayoutCanvas::xTargets(const ElementItem *item) const
{
    std::vector<double> out{0, m_contentWidthMm};
    for (QGraphicsItem *it : m_scene.items())
        if (auto *el = dynamic_cast<ElementItem *>(it); el && el != item && !el->isSelected()) {
            const QRectF g = el->geometryMm();
            out.push_back(g.left());
            out.push_back(g.right());
        }
    return out;
}

// Only the item's own band counts here, since y is measured from the band's top and values of
// other bands would not be comparable.
std::vector<double> LayoutCanvas::yTargets(const ElementItem *item) const
{
    const int band = item->ref().band;
    std::vector<double> out{0};
    if (band >= 0 && band < int(m_bandHeights.size())) out.push_back(m_bandHeights[size_t(band)]);
    for (QGraphicsItem *it : m_scene.items())
        if (auto *el = dynamic_cast<ElementItem *>(it); el && el != item && !el->isSelected() && el->ref().band == band) {
            const QRectF g = el->geometryMm();
            out.push_back(g.top());
            out.push_back(g.bottom());
        }
    return out;
}

namespace {

// `start` (mm) of something `size` long snapped: its start or end to the nearest target within
// reach (which is then given in `guide`), else its start to the grid.
double snapAxis(double start, double size, const std::vector<double> &targets, double &guide)
{
    // The tiny addition lets an edge exactly 1 mm away still snap. As the comparison is strict,
    // the first of two equally near targets wins.
    double best = snapMm + 1e-9, moved = 0;
    guide = std::nan("");
    for (double t : targets)
        for (double edge : {start, start + size})
            if (std::abs(t - edge) < best) {
                best = std::abs(t - edge);
                moved = t - edge;
                guide = t;
            }
    // With start 9.4, size 20 and a target at 30, the end at 29.4 is 0.6 away, so the start
    // becomes 10 and the guide 30. With no target in reach, 9.4 rounds to 9. NaN marks the lack of
    // a guide, because 0 is a real target.
    if (!std::isnan(guide))
        return start + moved;
    return std::round(start / gridMm) * gridMm;
}

} // namespace

// Takes and returns the item's position in scene units. It works from the proposed point, as the
// item itself is still at its old place when itemChange() asks.
QPointF LayoutCanvas::snapPosition(const ElementItem *item, QPointF pos)
{
    m_guides.clear();
    // Several elements dragged together keep their places to one another.
    if (m_scene.selectedItems().size() > 1 || (QGuiApplication::keyboardModifiers() & Qt::AltModifier)) {
        m_scene.update();
        return pos;
    }
    const double k = m_k;
    const double xMm = (pos.x() - labelWidthMm * k) / k, yMm = (pos.y() - item->bandTop()) / k;
    const double w = item->rect().width() / k, h = item->rect().height() / k;
    double gx, gy;
    const double x = snapAxis(xMm, w, xTargets(item), gx);
    const double y = snapAxis(yMm, h, yTargets(item), gy);
    const QRectF scene = m_scene.sceneRect();
    // An x guide runs the full height of the scene, while a y guide runs across the content width,
    // offset by the top of the item's band.
    if (!std::isnan(gx)) m_guides.emplace_back(labelWidthMm * k + gx * k, scene.top(), labelWidthMm * k + gx * k, scene.bottom());
    if (!std::isnan(gy)) m_guides.emplace_back(labelWidthMm * k, item->bandTop() + gy * k, labelWidthMm * k + m_contentWidthMm * k, item->bandTop() + gy * k);
    m_scene.update();
    return {labelWidthMm * k + x * k, item->bandTop() + y * k};
}

QSizeF LayoutCanvas::snapSize(const ElementItem *item, QSizeF sizeMm)
{
    m_guides.clear();
    if (QGuiApplication::keyboardModifiers() & Qt::AltModifier)
        return sizeMm;
    const QRectF g = item->geometryMm();
    double gx, gy;
    // The far edges snap: as a thing of no size at the right and bottom edge.
    const double right = snapAxis(g.left() + sizeMm.width(), 0, xTargets(item), gx);
    const double bottom = snapAxis(g.top() + sizeMm.height(), 0, yTargets(item), gy);
    const double k = m_k;
    const QRectF scene = m_scene.sceneRect();
    if (!std::isnan(gx)) m_guides.emplace_back(labelWidthMm * k + gx * k, scene.top(), labelWidthMm * k + gx * k, scene.bottom());
    if (!std::isnan(gy)) m_guides.emplace_back(labelWidthMm * k, item->bandTop() + gy * k, labelWidthMm * k + m_contentWidthMm * k, item->bandTop() + gy * k);
    m_scene.update();
    // Snapping may pull the far edge back onto or past the near one, so the size is bounded here:
    // a width that was positive stays at least 0.5 mm, and a height never goes below 0.
    return {std::max(right - g.left(), sizeMm.width() > 0 ? 0.5 : 0.0), std::max(bottom - g.top(), 0.0)};
}

void LayoutCanvas::clearGuides()
{
    m_guides.clear();
    m_scene.update();
}

void LayoutCanvas::drawForeground(QPainter *p, const QRectF &)
{
    if (m_guides.empty())
        return;
    p->setPen(QPen(QColor(220, 0, 140), 0, Qt::DashLine));
    for (const QLineF &l : m_guides)
        p->drawLine(l);
}

QList<ElementRef> LayoutCanvas::selection() const
{
    QList<ElementRef> out;
    for (QGraphicsItem *it : m_scene.selectedItems())
        out << ElementRef{it->data(0).toInt(), it->data(1).toInt()};
    // The scene gives its selected items in no particular order. Sorted, a band with its -1 comes
    // right before its own elements.
    std::sort(out.begin(), out.end(), [](const ElementRef &a, const ElementRef &b) {
        return a.band != b.band ? a.band < b.band : a.element < b.element;
    });
    return out;
}

// Reports all elements, moved or not, with sizes in mm and positions relative to their band. Band
// items fail the cast and are skipped.
void LayoutCanvas::geometryFinished()
{
    QList<QPair<ElementRef, QRectF>> changes;
    for (QGraphicsItem *it : m_scene.items())
        if (auto *el = dynamic_cast<ElementItem *>(it))
            changes.append({el->ref(), el->geometryMm()});
    if (onGeometryChanged)
        onGeometryChanged(changes);
}

void LayoutCanvas::wheelEvent(QWheelEvent *e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        const double f = e->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        const double now = transform().m11();
        // A step that would leave the range is dropped whole, not cut to the limit. The base class
        // is named because the canvas has a scale() of its own that hides it.
        if (now * f > 0.3 && now * f < 6)
            QGraphicsView::scale(f, f);
        m_fitWidth = false;   // the user's zoom stays
        e->accept();
        return;
    }
    QGraphicsView::wheelEvent(e);
}

// Arrows and Delete go to the callbacks and end here even if none is set, so the arrows do not
// scroll the view. Ctrl makes the step finer, Shift asks for a resize instead of a move.
void LayoutCanvas::keyPressEvent(QKeyEvent *e)
{
    const double step = e->modifiers() & Qt::ControlModifier ? 0.1 : 0.5;
    const bool resize = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
    case Qt::Key_Left: if (onArrow) onArrow(-step, 0, resize); return;
    case Qt::Key_Right: if (onArrow) onArrow(step, 0, resize); return;
    case Qt::Key_Up: if (onArrow) onArrow(0, -step, resize); return;
    case Qt::Key_Down: if (onArrow) onArrow(0, step, resize); return;
    case Qt::Key_Delete: if (onDelete) onDelete(); return;
    default: break;
    }
    QGraphicsView::keyPressEvent(e);
}

} // namespace omra::report::gui
