// The print preview: pages of a Document on screen, page by page, with zoom, printing and
// saving as PDF.
#pragma once

#include "platform/report/document.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QPushButton;

namespace omra::report::gui {

class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    // `print` is called by the print button (with the printer dialog or straight to the default
    // printer, as the print mode says); it returns whether the pages went out.
    // `printAsks` only labels the button ("Tlačiť..." when a printer dialog follows).
    PreviewWindow(const Document &doc, std::function<bool(const Document &)> print, QWidget *parent = nullptr,
                  bool printAsks = false);

    int currentPage() const { return m_page; }
    void showPage(int index);
    double zoom() const { return m_zoom; }
    void setZoom(double factor);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void render();
    void zoomChosen(int index);
    void saveAsPdf();

    const Document &m_doc;
    std::function<bool(const Document &)> m_print;
    int m_page = 0;
    double m_zoom = 1.0;
    int m_fit = 0;   // 0 fixed zoom, 1 whole page, 2 page width
    QScrollArea *m_scroll;
    QLabel *m_image;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QPushButton *m_first, *m_prev, *m_next, *m_last;
};

} // namespace omra::report::gui
