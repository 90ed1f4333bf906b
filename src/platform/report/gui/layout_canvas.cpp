// The layout editor's drawing surface.
#include "platform/report/gui/layout_canvas.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QMetaObject>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

using namespace Qt::Literals::StringLiterals;

namespace omra::report::gui {

namespace {

constexpr double labelWidthMm = 28;   // the band names left of the page
constexpr double gapMm = 1.5;         // between bands

class BandItem : public QGraphicsRectItem
{
public:
    BandItem(ElementRef ref, const QRectF &r, QString label) : QGraphicsRectItem(r), m_ref(ref), m_label(std::move(label))
    {
        setFlag(ItemIsSelectable);
        setData(0, QVariant::fromValue(ref.band));
        setData(1, -1);
        setZValue(-1);
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->fillRect(rect(), isSelected() ? QColor(220, 232, 255) : QColor(250, 250, 250));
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

ElementItem::ElementItem(LayoutCanvas *canvas, ElementRef ref, const Element &e, const Font &font, double bandTop)
    : m_canvas(canvas), m_ref(ref), m_element(e), m_font(font), m_bandTop(bandTop)
{
    const double k = canvas->scale();
    QRectF r(0, 0, e.width * k, e.height * k);
    setRect(r.normalized());
    setPos(labelWidthMm * k + e.x * k, bandTop + e.y * k);
    setFlags(ItemIsSelectable | ItemIsMovable);
    setAcceptHoverEvents(true);
    setData(0, ref.band);
    setData(1, ref.element);
}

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
        p->setPen(QPen(Qt::black, std::max(1.0, m_element.lineWidth * k)));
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
        const QString t = m_element.kind == ElementKind::Field ? u"["_s + m_element.expression + u"]"_s : m_element.text;
        p->save();
        p->setClipRect(r);
        p->drawText(r, flags, t);
        p->restore();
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
        p->fillRect(QRectF(r.bottomRight() - QPointF(5, 5), QSizeF(5, 5)), QColor(0, 90, 255));
    }
}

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

void ElementItem::mousePressEvent(QGraphicsSceneMouseEvent *e)
{
    m_resizing = e->button() == Qt::LeftButton && nearCorner(e->pos());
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
        QRectF r = rect();
        r.setBottomRight(QPointF(std::max(2.0, e->pos().x()), std::max(m_element.kind == ElementKind::Line ? 0.0 : 2.0, e->pos().y())));
        setRect(r);
        m_element.width = r.width() / m_canvas->scale();
        m_element.height = r.height() / m_canvas->scale();
        update();
        return;
    }
    QGraphicsRectItem::mouseMoveEvent(e);
}

void ElementItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *e)
{
    const bool was = m_resizing;
    m_resizing = false;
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
    double y = 0;
    const auto bands = layout.bands();
    // The group a header or footer belongs to, for its label.
    auto groupOf = [&](const Band *b) -> QString {
        for (const Group &g : layout.groups)
            if ((g.header && &*g.header == b) || (g.footer && &*g.footer == b))
                return g.name;
        return {};
    };
    for (int bi = 0; bi < int(bands.size()); ++bi) {
        const Band &b = *bands[size_t(bi)];
        QString label = bandTypeLabel(b.type);
        const QString g = groupOf(&b);
        if (!g.isEmpty()) label += u" „"_s + g + u"“"_s;
        const double h = std::max(b.height * k, 4.0);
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
}

QList<ElementRef> LayoutCanvas::selection() const
{
    QList<ElementRef> out;
    for (QGraphicsItem *it : m_scene.selectedItems())
        out << ElementRef{it->data(0).toInt(), it->data(1).toInt()};
    std::sort(out.begin(), out.end(), [](const ElementRef &a, const ElementRef &b) {
        return a.band != b.band ? a.band < b.band : a.element < b.element;
    });
    return out;
}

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
        if (now * f > 0.3 && now * f < 6)
            QGraphicsView::scale(f, f);
        e->accept();
        return;
    }
    QGraphicsView::wheelEvent(e);
}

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
