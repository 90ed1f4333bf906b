#include "charts/gui/chart_window.h"

#include "charts/chart_data.h"
#include "platform/report/renderer.h"
#include "platform/ui/gui/save_file_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::charts::gui {

void PageView::setDocument(const report::Document &doc)
{
    m_doc = doc;
    m_page = 0;
    update();
}

void PageView::setPage(int index)
{
    m_page = std::clamp(index, 0, std::max(0, int(m_doc.pages.size()) - 1));
    update();
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(u"#808080"_s));
    if (m_doc.pages.empty())
        return;
    // The page as large as the widget allows, centred, at the widget's own pixels per inch.
    const double margin = 8;
    const double k = std::min((width() - 2 * margin) / m_doc.paperSize.width(), (height() - 2 * margin) / m_doc.paperSize.height());
    if (k <= 0)
        return;
    const QSizeF page = m_doc.paperSize * k;
    const QPointF origin((width() - page.width()) / 2, (height() - page.height()) / 2);
    // Drawn into an image of the page's resolution, as the preview draws: its texts then take the
    // size they have on paper, where the widget's own resolution would make them larger than
    // their boxes.
    const double ratio = devicePixelRatioF();
    QImage image = report::renderPageImage(m_doc, m_page, k * 25.4 * ratio);
    image.setDevicePixelRatio(ratio);
    p.drawImage(QRectF(origin, page), image);
}

ChartWindow::ChartWindow(std::function<report::Document(const QString &)> make,
                         std::function<void(const report::Document &)> print, QWidget *parent)
    : QDialog(parent), m_make(std::move(make)), m_print(std::move(print))
{
    setWindowTitle(u"Rok v grafoch"_s);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(u"&Graf:"_s, this);
    m_choice = new QComboBox(this);
    for (const QString &name : chartNames())
        m_choice->addItem(chartTitle(name), name);
    label->setBuddy(m_choice);
    top->addWidget(label);
    top->addWidget(m_choice, 1);
    layout->addLayout(top);
    m_view = new PageView(this);
    layout->addWidget(m_view, 1);
    auto *buttons = new QHBoxLayout;
    m_previous = new QPushButton(u"Pre&dchádzajúca strana"_s, this);
    m_next = new QPushButton(u"Ď&alšia strana"_s, this);
    m_pageLabel = new QLabel(this);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_pageLabel);
    buttons->addWidget(m_next);
    buttons->addStretch();
    auto *printButton = new QPushButton(u"&Tlač..."_s, this);
    auto *pngButton = new QPushButton(u"Uložiť ako &PNG..."_s, this);
    auto *close = new QPushButton(u"Zavrieť"_s, this);
    buttons->addWidget(printButton);
    buttons->addWidget(pngButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_choice, &QComboBox::currentIndexChanged, this, &ChartWindow::showChart);
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (m_print)
            m_print(m_doc);
    });
    connect(pngButton, &QPushButton::clicked, this, &ChartWindow::askAndSavePng);
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(page() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(page() + 1); });
    // PgUp and PgDn page the chart also over the chooser, which would take them for itself.
    m_choice->installEventFilter(this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close->setDefault(true);
    showChart(0);
    resize(960, 720);
}

void ChartWindow::showChart(int index)
{
    const QString name = m_choice->itemData(index).toString();
    if (name.isEmpty())
        return;
    m_doc = m_make(name);
    m_view->setDocument(m_doc);
    showPage(0);
}

int ChartWindow::page() const { return m_view->page(); }

bool ChartWindow::pagingKey(QKeyEvent *e)
{
    if (e->key() != Qt::Key_PageDown && e->key() != Qt::Key_PageUp)
        return false;
    showPage(page() + (e->key() == Qt::Key_PageDown ? 1 : -1));
    return true;
}

bool ChartWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_choice && e->type() == QEvent::KeyPress && pagingKey(static_cast<QKeyEvent *>(e)))
        return true;
    return QDialog::eventFilter(watched, e);
}

void ChartWindow::keyPressEvent(QKeyEvent *e)
{
    if (!pagingKey(e))
        QDialog::keyPressEvent(e);
}

void ChartWindow::showPage(int index)
{
    m_view->setPage(index);
    const int pages = int(m_doc.pages.size());
    // Paging only for a chart of several pages.
    for (QWidget *w : {static_cast<QWidget *>(m_previous), static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_pageLabel)})
        w->setVisible(pages > 1);
    m_pageLabel->setText(u"Strana %1 z %2"_s.arg(page() + 1).arg(pages));
    m_previous->setEnabled(page() > 0);
    m_next->setEnabled(page() + 1 < pages);
}

QString ChartWindow::savePng(const QString &path) const
{
    if (m_doc.pages.empty() || !report::writePng(m_doc, page(), path))
        return u"Súbor %1 nemožno zapísať."_s.arg(QDir::toNativeSeparators(path));
    return {};
}

void ChartWindow::askAndSavePng()
{
    const QString name = m_doc.pages.size() > 1 ? u"%1-%2"_s.arg(m_doc.title).arg(page() + 1) : m_doc.title;
    const QString path = ui::askSaveFileName(this, u"Uložiť ako PNG"_s, name, u"png"_s, u"Obrázky PNG (*.png)"_s);
    if (path.isEmpty())
        return;
    if (const QString err = savePng(path); !err.isEmpty())
        QMessageBox::warning(this, u"Uložiť ako PNG"_s, err);
}

} // namespace omra::charts::gui
