// The layout editor: opens a layout, shows its bands to scale, lets the user select, move,
// resize, add and delete elements and edit their properties, with undo, a preview on data,
// and saving only a layout that reads back.
#pragma once

#include "platform/report/gui/layout_canvas.h"
#include "platform/report/gui/layout_document.h"
#include "platform/report/layout.h"
#include "platform/report/printouts.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDockWidget;
class QMainWindow;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;

namespace omra::report::gui {

class LayoutEditor : public QDialog
{
    Q_OBJECT
public:
    explicit LayoutEditor(QWidget *parent = nullptr);

    // The printout the layout belongs to (may be null): its fields and named values are listed,
    // and its builder gives the preview's data unless setPreviewData says otherwise.
    void setPrintout(const Printout *printout, const QString &programDir);
    void setPreviewData(std::function<PrintJob()> data) { m_previewData = std::move(data); }

    bool openFile(const QString &path, QString *error = nullptr);
    void setLayout(const Layout &layout) { m_doc.setLayout(layout); }   // a layout not yet in a file
    const Layout &layout() const { return m_doc.layout(); }
    QString filePath() const { return m_path; }
    bool isModified() const { return m_doc.isModified(); }
    QUndoStack &undoStack() { return m_doc.undoStack(); }
    LayoutDocument &document() { return m_doc; }

    // The editing operations behind the mouse, the keys and the buttons: the document's.
    void select(const QList<ElementRef> &refs) { m_doc.select(refs); }
    QList<ElementRef> selection() const { return m_doc.selection(); }
    void moveSelected(double dxMm, double dyMm) { m_doc.moveSelected(dxMm, dyMm); }
    void resizeSelected(double dwMm, double dhMm) { m_doc.resizeSelected(dwMm, dhMm); }
    void addElement(ElementKind kind) { m_doc.addElement(kind); }   // into the selected band (or the detail)
    void deleteSelected() { m_doc.deleteSelected(); }
    // Changes the single selected element (or band) through `edit`, as one undo step.
    void editSelected(const QString &what, const std::function<void(Element &)> &edit) { m_doc.editSelected(what, edit); }
    void editSelectedBand(const QString &what, const std::function<void(Band &)> &edit) { m_doc.editSelectedBand(what, edit); }

    // Writes the file when the layout reads back and its expressions parse, keeping the file's
    // comments, and says so on the status line; else a Slovak message and nothing is written.
    bool save(QString *error = nullptr);
    // Runs the layout on the preview data and shows it.
    void preview();
    // Replaces the layout by the one in `xml` (the page, bands, groups and variables that the
    // canvas does not edit), as one undo step; false with the reader's message when it does not
    // read.
    bool replaceFromXml(const QByteArray &xml, QString *error = nullptr);
    void editXml();

protected:
    void reject() override;

private:
    // Draws the document anew: the canvas, the panel and a warning of an element off the paper.
    void refresh();
    void fillPanel();
    void panelEdited();
    QString validate() const;

    LayoutDocument m_doc;
    QString m_path;
    QString m_programDir;
    const Printout *m_printout = nullptr;
    std::function<PrintJob()> m_previewData;
    bool m_filling = false;

    QMainWindow *m_window;
    QDockWidget *m_propertiesDock, *m_namesDock;
    QLabel *m_status;   // says when the layout was saved, and where
    LayoutCanvas *m_canvas;
    QListWidget *m_names;
    QStackedWidget *m_panels;
    QLabel *m_kindLabel;
    // element panel
    QLineEdit *m_name, *m_text, *m_expression, *m_printWhen, *m_file, *m_fontFamily;
    QDoubleSpinBox *m_x, *m_y, *m_w, *m_h, *m_fontSize, *m_lineWidth, *m_padding, *m_minFontSize;
    QComboBox *m_format, *m_align, *m_valign, *m_bold, *m_italic;
    QCheckBox *m_blankZero, *m_wrap, *m_stretch, *m_bLeft, *m_bTop, *m_bRight, *m_bBottom, *m_dashed;
    // band panel
    QDoubleSpinBox *m_bandHeight;
    QLineEdit *m_bandPrintWhen;
    QCheckBox *m_bandBefore, *m_bandAfter;
};

} // namespace omra::report::gui
