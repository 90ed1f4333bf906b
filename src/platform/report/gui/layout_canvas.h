// The drawing surface of the layout editor: the layout's bands one under another, to scale,
// with their elements to select, drag and resize. Dragging snaps to a 1 mm grid and to the
// edges of the neighbouring elements, with guide lines where an edge meets another (Alt held
// down moves freely). The page fits the width of the window until the user zooms.
#pragma once

#include "platform/report/layout.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <functional>
#include <vector>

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
    double bandTop() const { return m_bandTop; }
    // What a field shows in place of its expression ("[Suma slovom]").
    const QString &placeholder() const { return m_placeholder; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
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
    QString m_placeholder;
};

class LayoutCanvas : public QGraphicsView
{
    Q_OBJECT   // found by type among the editor's children
public:
    explicit LayoutCanvas(QWidget *parent = nullptr);
    // The scene's items go before the callbacks' owner is gone: no signal may reach it.
    ~LayoutCanvas() override { m_scene.blockSignals(true); m_scene.clear(); }

    // Draws the layout anew and selects `selected`.
    void show(const Layout &layout, const QList<ElementRef> &selected);
    // What the printout's fields and values hold, for the placeholders of fields.
    void setDescriptions(QHash<QString, QString> d) { m_descriptions = std::move(d); }
    const QHash<QString, QString> &descriptions() const { return m_descriptions; }
    // Zooms so that the page's width fills the window, and keeps it so when the window resizes.
    void fitToWidth();

    // Snapping while the user drags: the position (scene) an item at `pos` snaps to, and the
    // size (mm) a resized item's width and height snap to. Guides are drawn meanwhile.
    QPointF snapPosition(const ElementItem *item, QPointF pos);
    QSizeF snapSize(const ElementItem *item, QSizeF sizeMm);
    void clearGuides();
    const std::vector<QLineF> &guides() const { return m_guides; }
    bool dragging() const { return m_dragging; }
    void setDragging(bool d) { m_dragging = d; }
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
    void resizeEvent(QResizeEvent *e) override;
    void drawForeground(QPainter *p, const QRectF &rect) override;

private:
    // Edges (mm) of the other elements: x across the page, y within `band`.
    std::vector<double> xTargets(const ElementItem *item) const;
    std::vector<double> yTargets(const ElementItem *item) const;

    QGraphicsScene m_scene;
    double m_k = 96 / 25.4;
    bool m_rebuilding = false;
    bool m_fitWidth = true;
    bool m_dragging = false;
    double m_contentWidthMm = 190;
    std::vector<double> m_bandHeights;   // mm, by band
    QHash<QString, QString> m_descriptions;
    std::vector<QLineF> m_guides;        // scene
};

} // namespace omra::report::gui
