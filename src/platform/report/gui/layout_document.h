// What the layout editor edits: the layout, the selected elements and bands, and the undo stack.
// Every change (move, resize, add, delete, a property, a name put into an expression, the XML
// replaced) is one undo step over the whole layout. The document knows nothing of the window
// that shows it: the window listens to changed() and draws the document anew.
#pragma once

#include "platform/report/gui/layout_canvas.h"
#include "platform/report/layout.h"

#include <QObject>
#include <QUndoStack>
#include <functional>

namespace omra::report::gui {

class LayoutDocument : public QObject
{
    Q_OBJECT
public:
    explicit LayoutDocument(QObject *parent = nullptr);

    // A new layout to edit: the selection and the undo steps are dropped.
    void setLayout(const Layout &layout);
    const Layout &layout() const { return m_layout; }
    QUndoStack &undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void setSaved() { m_undo.setClean(); }

    // The selection; select() redraws, takeSelection() only records what the canvas selected.
    void select(const QList<ElementRef> &refs);
    void takeSelection(const QList<ElementRef> &refs) { m_selection = valid(refs); }
    const QList<ElementRef> &selection() const { return m_selection; }
    const Band *band(int index) const;
    const Element *element(ElementRef r) const;

    // The edits, each one undo step (none when it changes nothing).
    void moveSelected(double dxMm, double dyMm);
    void resizeSelected(double dwMm, double dhMm);
    void addElement(ElementKind kind);              // into the selected band (or the detail)
    void deleteSelected();
    void editSelected(const QString &what, const std::function<void(Element &)> &edit);
    void editSelectedBand(const QString &what, const std::function<void(Band &)> &edit);
    // Positions and sizes (mm, relative to the band) that the user left on the canvas, and the
    // canvas's selection after them.
    void applyGeometry(const QList<QPair<ElementRef, QRectF>> &changes, const QList<ElementRef> &selectionAfter);
    void insertName(const QString &name);
    // The whole layout replaced (the XML edited), nothing selected.
    void replace(const QString &what, const Layout &after);

    // A warning of an element off the paper after the last change; empty when every element is
    // on it.
    QString offPageWarning() const;

Q_SIGNALS:
    // The layout or the selection changed: the window draws them anew.
    void changed();

private:
    friend class LayoutSnapshot;
    void applySnapshot(const Layout &l, const QList<ElementRef> &sel);
    void change(const QString &what, const Layout &after, const QList<ElementRef> &sel);
    QList<ElementRef> valid(const QList<ElementRef> &refs) const;

    Layout m_layout;
    QList<ElementRef> m_selection;
    QUndoStack m_undo;
};

} // namespace omra::report::gui
