// The print preview window.
#include "platform/report/gui/preview_window.h"

#include "platform/report/renderer.h"
#include "platform/ui/gui/save_file_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::report::gui {

PreviewWindow::PreviewWindow(const Document &doc, std::function<bool(const Document &)> print, QWidget *parent, bool printAsks)
    : QDialog(parent), m_doc(doc), m_print(std::move(print))
{
    setWindowTitle(u"Náhľad tlače – %1"_s.arg(doc.title));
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
    auto *printButton = new QPushButton(printAsks ? u"&Tlačiť..."_s : u"&Tlačiť"_s);
    auto *pdfButton = new QPushButton(u"Uložiť ako &PDF..."_s);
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
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(int(m_doc.pages.size()) - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, &PreviewWindow::zoomChosen);
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (m_print && m_print(m_doc))
            accept();
    });
    connect(pdfButton, &QPushButton::clicked, this, &PreviewWindow::saveAsPdf);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen *s = screen())
        resize(std::min(1000, s->availableSize().width() - 10), s->availableSize().height() - 60);
    else
        resize(900, 1000);
    m_zoomBox->setCurrentIndex(1);
    zoomChosen(1);
}

void PreviewWindow::showPage(int index)
{
    const int n = std::max<int>(1, int(m_doc.pages.size()));
    m_page = std::clamp(index, 0, n - 1);
    render();
}

void PreviewWindow::setZoom(double factor)
{
    m_fit = 0;
    m_zoom = std::clamp(factor, 0.1, 8.0);
    render();
}

void PreviewWindow::zoomChosen(int index)
{
    static const double fixed[] = {0.5, 0.75, 1.0, 1.5, 2.0};
    if (index <= 1) {
        m_fit = index + 1;
        render();
    } else {
        setZoom(fixed[index - 2]);
    }
}

void PreviewWindow::render()
{
    const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const QSizeF paperInch = m_doc.paperSize / 25.4;
    if (m_fit) {
        const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
        const double byWidth = room.width() / (paperInch.width() * screenDpi);
        const double byHeight = room.height() / (paperInch.height() * screenDpi);
        m_zoom = std::max(0.1, m_fit == 1 ? std::min(byWidth, byHeight) : byWidth);
    }
    const double dpr = devicePixelRatioF();
    QImage img = renderPageImage(m_doc, m_page, screenDpi * m_zoom * dpr);
    img.setDevicePixelRatio(dpr);
    m_image->setPixmap(QPixmap::fromImage(img));
    const int n = int(m_doc.pages.size());
    m_pageLabel->setText(u"Strana %1 z %2"_s.arg(n ? m_page + 1 : 0).arg(n));
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < n);
    m_last->setEnabled(m_page + 1 < n);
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
        if (e->modifiers() & Qt::ControlModifier) { showPage(int(m_doc.pages.size()) - 1); return; }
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
    if (m_fit)
        render();
}

void PreviewWindow::saveAsPdf()
{
    const QString path = ui::askSaveFileName(this, u"Uložiť ako PDF"_s, m_doc.title, u"pdf"_s, u"Súbory PDF (*.pdf)"_s);
    if (path.isEmpty())
        return;
    const QString err = writePdf(m_doc, path);
    if (!err.isEmpty())
        QMessageBox::warning(this, u"Uložiť ako PDF"_s, err);
}

} // namespace omra::report::gui
