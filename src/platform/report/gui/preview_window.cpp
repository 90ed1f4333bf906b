// The print preview window.
#include "platform/report/gui/preview_window.h"

#include "platform/report/gui/qt_printer.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/renderer.h"
#include "platform/ui/gui/save_file_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace omra::report::gui {

PreviewWindow::PreviewWindow(PagedDocument &pages, std::function<bool(PagedDocument &)> print, QWidget *parent, bool printAsks)
    : QDialog(parent), m_pages(pages), m_print(std::move(print))
{
    setWindowTitle(u"Náhľad tlače – %1"_s.arg(pages.frame().title));
    m_ui.setWindow(this, nullptr);
    // What the pages reported before the window opened has been shown by its caller.
    m_toldMessages = pages.frame().messages.size();
    auto *bar = new QHBoxLayout;
    m_first = new QPushButton(u"|<"_s);
    m_prev = new QPushButton(u"<"_s);
    m_next = new QPushButton(u">"_s);
    m_last = new QPushButton(u">|"_s);
    m_first->setToolTip(u"Prvá strana"_s);
    m_prev->setToolTip(u"Predchádzajúca strana (PageUp)"_s);
    m_next->setToolTip(u"Nasledujúca strana (PageDown)"_s);
    m_last->setToolTip(u"Posledná strana"_s);
    m_pageLabel = new QLabel;
    m_zoomBox = new QComboBox;
    m_zoomBox->addItems({u"Celá strana"_s, u"Šírka strany"_s, u"50 %"_s, u"75 %"_s, u"100 %"_s, u"150 %"_s, u"200 %"_s});
    auto *printButton = m_printButton = new QPushButton(printAsks ? u"&Tlačiť..."_s : u"&Tlačiť"_s);
    auto *pdfButton = m_pdfButton = new QPushButton(u"Uložiť ako &PDF..."_s);
    auto *closeButton = new QPushButton(u"&Zavrieť"_s);
    // The page buttons as narrow as their arrows: the whole bar fits a screen 800 wide.
    for (QPushButton *b : {m_first, m_prev, m_next, m_last})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(u">|"_s) + 24);
    for (QWidget *w : {static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_prev), static_cast<QWidget *>(m_pageLabel),
                       static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_last)})
        bar->addWidget(w);
    bar->addSpacing(8);
    bar->addWidget(new QLabel(u"Zväčšenie:"_s));
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);

    m_image = new QLabel;
    m_image->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_image);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_prev, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, &PreviewWindow::showLastPage);
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, &PreviewWindow::zoomChosen);
    connect(printButton, &QPushButton::clicked, this, &PreviewWindow::print);
    connect(pdfButton, &QPushButton::clicked, this, &PreviewWindow::saveAsPdf);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen *s = screen())
        resize(std::min(1000, s->availableSize().width() - 10), s->availableSize().height() - 60);
    else
        resize(900, 1000);
    m_zoomBox->setCurrentIndex(1);
    zoomChosen(1);
    tellNews();

    // The count of a layout that does not print it is found a little at a time while the
    // window waits for the user.
    m_ahead = new QTimer(this);
    m_ahead->setInterval(0);
    connect(m_ahead, &QTimer::timeout, this, &PreviewWindow::layOutAhead);
    if (!m_pages.countKnown())
        m_ahead->start();
}

void PreviewWindow::layOutAhead()
{
    if (m_busy)
        return;
    m_busy = true;
    const bool known = m_pages.layOutAhead(25);
    m_busy = false;
    updateLabel();
    if (known) {
        m_ahead->stop();
        tellNews();
    }
}

void PreviewWindow::tellNews()
{
    const QStringList &messages = m_pages.frame().messages;
    if (messages.size() > m_toldMessages) {
        const QStringList news = messages.mid(m_toldMessages);
        m_toldMessages = messages.size();
        showPrintMessages(this, news);
    }
    if (m_pages.frame().stopped) {
        m_printButton->setEnabled(false);
        m_pdfButton->setEnabled(false);
    }
}

void PreviewWindow::updateLabel()
{
    const bool known = m_pages.countKnown();
    const int n = m_pages.knownPages();
    m_pageLabel->setText(known ? u"Strana %1 z %2"_s.arg(n ? m_page + 1 : 0).arg(n) : u"Strana %1 z ?"_s.arg(m_page + 1));
    m_pageLabel->setToolTip(known ? QString() : u"Počet strán sa ešte zisťuje (zatiaľ %1)."_s.arg(n));
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(!known || m_page + 1 < n);
    m_last->setEnabled(!known || m_page + 1 < n);
}

void PreviewWindow::showPage(int index)
{
    if (m_busy)
        return;
    index = std::max(index, 0);
    if (m_pages.countKnown())
        index = std::min(index, std::max(1, m_pages.knownPages()) - 1);
    m_busy = true;
    // A page past the last one: the count is known now, the last page is shown.
    if (!m_pages.page(index) && m_pages.countKnown())
        index = std::max(0, std::min(index, m_pages.knownPages() - 1));
    m_busy = false;
    m_page = index;
    render();
    tellNews();
}

void PreviewWindow::showLastPage()
{
    if (m_busy)
        return;
    if (!m_pages.countKnown()) {
        m_busy = true;
        {
            ui::Progress progress(m_ui, u"Pripravujú sa strany zostavy %1."_s.arg(m_pages.frame().title), 0, true);
            m_pages.pageCount([&](int) { return progress.step(0); });
        }
        m_busy = false;
        if (!m_pages.countKnown()) {
            updateLabel();
            return;
        }
    }
    showPage(m_pages.knownPages() - 1);
}

void PreviewWindow::setZoom(double factor)
{
    // The fit mode has to be off before drawing, otherwise render() would replace the factor by
    // the one computed from the window.
    m_fit = 0;
    m_zoom = std::clamp(factor, 0.1, 8.0);
    render();
}

void PreviewWindow::zoomChosen(int index)
{
    static const double fixed[] = {0.5, 0.75, 1.0, 1.5, 2.0};
    if (index <= 1) {
        // The first two entries are fit modes, stored as index + 1 because 0 means a fixed zoom.
        // The rest index the table after subtracting 2: entry 4 is fixed[2], 100 %.
        m_fit = index + 1;
        render();
    } else {
        setZoom(fixed[index - 2]);
    }
}

void PreviewWindow::render()
{
    // Not while pages are laid out: a resize then waits for the next page shown.
    if (m_busy)
        return;
    const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const QSizeF paperInch = m_pages.frame().paperSize / 25.4;
    if (m_fit) {
        const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
        const double byWidth = room.width() / (paperInch.width() * screenDpi);
        const double byHeight = room.height() / (paperInch.height() * screenDpi);
        m_zoom = std::max(0.1, m_fit == 1 ? std::min(byWidth, byHeight) : byWidth);
    }
    const double dpr = devicePixelRatioF();
    m_busy = true;
    const Page *page = m_pages.page(m_page);
    static const Page blank;
    QImage img = renderPageImage(page ? *page : blank, m_pages.frame().paperSize, screenDpi * m_zoom * dpr);
    m_busy = false;
    img.setDevicePixelRatio(dpr);
    m_image->setPixmap(QPixmap::fromImage(img));
    updateLabel();
}

void PreviewWindow::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) { showPage(0); return; }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) { showLastPage(); return; }
        break;
    case Qt::Key_Plus: setZoom(m_zoom * 1.25); return;
    case Qt::Key_Minus: setZoom(m_zoom / 1.25); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

void PreviewWindow::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // A fit factor depends on the viewport and must be computed again; at a fixed zoom the picture
    // stays valid.
    if (m_fit)
        render();
}

void PreviewWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The page fitted again once the window's layout has given the page its room: before it is
    // shown, the room is not known yet.
    if (m_fit)
        QTimer::singleShot(0, this, [this] { render(); });
}

void PreviewWindow::print()
{
    if (m_busy || !m_print)
        return;
    // The printer dialog offers the pages by number: the count first.
    if (!m_pages.countKnown()) {
        showLastPage();
        if (!m_pages.countKnown())
            return;
    }
    m_busy = true;
    const bool printed = m_print(m_pages);
    m_busy = false;
    if (printed)
        accept();
}

void PreviewWindow::saveAsPdf()
{
    if (m_busy)
        return;
    const Document &frame = m_pages.frame();
    const QString path = ui::askSaveFileName(this, u"Uložiť ako PDF"_s, frame.title, u"pdf"_s, u"Súbory PDF (*.pdf)"_s);
    if (path.isEmpty())
        return;
    QString err;
    if (const Document *whole = m_pages.whole()) {
        ui::Progress progress(m_ui, u"Ukladá sa %1."_s.arg(QDir::toNativeSeparators(path)), int(whole->pages.size()), true);
        err = writePdf(*whole, path, [&](int done) { return progress.step(done); });
    } else {
        // Page by page as the pages are laid out, the same file as omra print --pdf writes.
        m_busy = true;
        PdfFileSink pdf(path);
        bool allPages = false;
        {
            ui::Progress progress(m_ui, u"Ukladá sa %1."_s.arg(QDir::toNativeSeparators(path)),
                                  m_pages.countKnown() ? m_pages.knownPages() : 0, true);
            pdf.begin(frame);
            allPages = m_pages.forEachPage(0, std::numeric_limits<int>::max(), [&](int index, const Page &page) {
                pdf.page(page);
                return progress.step(index + 1);
            });
            // Stopped by the user or by the run: no file, or the old one left as it was.
            pdf.end(frame.messages, !allPages);
        }
        m_busy = false;
        err = pdf.error();
        if (err.isEmpty() && !allPages && !frame.stopped)
            err = pdfStoppedMessage(path);
        updateLabel();
        tellNews();
    }
    if (!err.isEmpty())
        QMessageBox::warning(this, u"Uložiť ako PDF"_s, err);
}

} // namespace omra::report::gui
