// The print preview: pages of a printout on screen, page by page, with zoom, printing and
// saving as PDF. The pages are laid out as they are shown; the count, when the layout does not
// know it from the start, is found while the window waits for the user.
#pragma once

#include "platform/report/engine.h"
#include "platform/ui/gui/qt_ui.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QPushButton;
class QTimer;

namespace omra::report::gui {

class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    // `print` is called by the print button (with the printer dialog or straight to the default
    // printer, as the print mode says); it returns whether the pages went out.
    // `printAsks` only labels the button ("Tlačiť..." when a printer dialog follows).
    PreviewWindow(PagedDocument &pages, std::function<bool(PagedDocument &)> print, QWidget *parent = nullptr,
                  bool printAsks = false);

    int currentPage() const { return m_page; }
    void showPage(int index);
    // The last page; when the count is not known yet, the pages are laid out to the end first
    // (with a progress the user may stop).
    void showLastPage();
    double zoom() const { return m_zoom; }
    void setZoom(double factor);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void render();
    void zoomChosen(int index);
    void saveAsPdf();
    void print();
    void layOutAhead();
    // Shows what the pages laid out since the last look have reported, and takes the printing
    // away when the run was stopped.
    void tellNews();
    void updateLabel();

    PagedDocument &m_pages;
    std::function<bool(PagedDocument &)> m_print;
    ui::QtUi m_ui;
    int m_page = 0;
    double m_zoom = 1.0;
    int m_fit = 0;   // 0 fixed zoom, 1 whole page, 2 page width
    qsizetype m_toldMessages = 0;
    bool m_busy = false;   // laying out: no other lay-out starts meanwhile
    QScrollArea *m_scroll;
    QLabel *m_image;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QPushButton *m_first, *m_prev, *m_next, *m_last, *m_printButton, *m_pdfButton;
    QTimer *m_ahead;
};

} // namespace omra::report::gui
