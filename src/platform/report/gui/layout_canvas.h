// The drawing surface of the layout editor: the layout's bands one under another, to scale,
// with their elements to select, drag and resize.
#pragma once

#include "platform/report/layout.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <functional>

namespace omra::report::gui {

// An element or a band of the model: the band's position in Layout::bands(), and the
// element's in the band (-1 for the band itself).
struct ElementRef
{
    int band = -1;
    int element = -1;
    bool operator==(const ElementRef &) const = default;
    bool valid() const { return band >= 0; }
};

class LayoutCanvas;

class ElementItem : public QGraphicsRectItem
{
public:
    ElementItem(LayoutCanvas *canvas, ElementRef ref, const Element &e, const Font &font, double bandTop);
    ElementRef ref() const { return m_ref; }
    // The element's rectangle in mm relative to its band, as the user has left it.
    QRectF geometryMm() const;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *e) override;

private:
    bool nearCorner(QPointF local) const;
    LayoutCanvas *m_canvas;
    ElementRef m_ref;
    Element m_element;
    Font m_font;
    double m_bandTop;
    bool m_resizing = false;
};

class LayoutCanvas : public QGraphicsView
{
public:
    explicit LayoutCanvas(QWidget *parent = nullptr);
    // The scene's items go before the callbacks' owner is gone: no signal may reach it.
    ~LayoutCanvas() override { m_scene.blockSignals(true); m_scene.clear(); }

    // Draws the layout anew and selects `selected`.
    void show(const Layout &layout, const QList<ElementRef> &selected);
    QList<ElementRef> selection() const;
    // Scene units per mm.
    double scale() const { return m_k; }

    // Called when the user has moved or resized elements with the mouse: their new rectangles.
    std::function<void(const QList<QPair<ElementRef, QRectF>> &)> onGeometryChanged;
    std::function<void()> onSelectionChanged;
    // Arrow keys (dx, dy in mm; resize with Shift) and Delete.
    std::function<void(double dx, double dy, bool resize)> onArrow;
    std::function<void()> onDelete;

    void geometryFinished();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;   // Ctrl + wheel zooms

private:
    QGraphicsScene m_scene;
    double m_k = 96 / 25.4;
    bool m_rebuilding = false;
};

} // namespace omra::report::gui
