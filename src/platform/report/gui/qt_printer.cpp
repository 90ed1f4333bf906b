// Printing on real printers.
#include "platform/report/gui/qt_printer.h"

#include "platform/report/gui/preview_window.h"
#include "platform/report/renderer.h"

#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace omra::report::gui {

static void preparePrinter(QPrinter &printer, const Document &doc)
{
    printer.setFullPage(true);
    printer.setDocName(doc.info.title.isEmpty() ? doc.title : doc.info.title);
    const QSizeF portrait = doc.landscape ? doc.paperSize.transposed() : doc.paperSize;
    printer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                      doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFromTo(0, 0);
}


bool printOn(QPrinter &printer, const Document &doc, QString *error, ui::UiPort *ui)
{
    PagedDocument pages(doc);
    return printOn(printer, pages, error, ui);
}

bool printOn(QPrinter &printer, PagedDocument &pages, QString *error, ui::UiPort *ui)
{
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) {
            *error = printer.printerName().isEmpty()
                         ? u"V systéme nie je nastavená žiadna tlačiareň. Zostavu možno uložiť ako PDF z náhľadu (Tlač → Nastavenie tlače → náhľad)."_s
                         : u"Tlačiareň %1 nemožno použiť."_s.arg(printer.printerName());
        }
        return false;
    }
    const Document &doc = pages.frame();
    int from = 0, to = std::numeric_limits<int>::max();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = printer.toPage() - 1;
    }
    // Not to be stopped: Qt cannot take back a job once its pages are being drawn (the print
    // system's engine sends what it has when the painter ends, whatever happened).
    std::optional<ui::Progress> progress;
    if (ui) {
        const int count = pages.countKnown() ? std::min(to, pages.knownPages() - 1) - from + 1 : 0;
        progress.emplace(*ui, u"Tlačí sa zostava %1"_s.arg(doc.info.title.isEmpty() ? doc.title : doc.info.title),
                         std::max(count, 0));
    }
    // The page's paper origin: full-page mode puts (0, 0) at the paper's corner.
    int done = 0;
    pages.forEachPage(from, to, [&](int, const Page &page) {
        if (progress)
            progress->step(done);
        if (done++ > 0)
            printer.newPage();
        drawPage(p, page, printer.resolution());
        return true;
    });
    if (progress)
        progress->step(done);
    p.end();
    return true;
}

void QtPrinter::preview(const Document &doc, bool withDialog)
{
    PagedDocument pages(doc);
    previewPages(pages, withDialog);
}

void QtPrinter::previewPages(PagedDocument &pages, bool withDialog)
{
    PreviewWindow w(pages, [this, withDialog](PagedDocument &d) { return withDialog ? printWithDialog(d) : printDirect(d); },
                    m_parent, withDialog);
    w.exec();
}

bool QtPrinter::printWithDialog(const Document &doc)
{
    PagedDocument pages(doc);
    return printWithDialog(pages);
}

bool QtPrinter::printDirect(const Document &doc)
{
    PagedDocument pages(doc);
    return printDirect(pages);
}

bool QtPrinter::printWithDialog(PagedDocument &pages)
{
    const Document &doc = pages.frame();
    const int n = std::max(1, pages.pageCount());
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, doc);
    printer.setFromTo(1, n);
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(u"Tlač – %1"_s.arg(doc.title));
    dialog.setMinMax(1, n);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString err;
    if (!printOn(printer, pages, &err, m_ui)) {
        QMessageBox::warning(m_parent, u"Tlač"_s, err);
        return false;
    }
    return true;
}

bool QtPrinter::printDirect(PagedDocument &pages)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, pages.frame());
    QString err;
    if (!printOn(printer, pages, &err, m_ui)) {
        QMessageBox::warning(m_parent, u"Tlač"_s, err);
        return false;
    }
    return true;
}

void showPrintMessages(QWidget *parent, const QStringList &messages)
{
    if (messages.isEmpty())
        return;
    // Keeps the message box to a readable height: of 13 messages the first 10 are shown, then a
    // line counting the other 3.
    QStringList shown = messages.mid(0, 10);
    if (messages.size() > 10)
        shown << u"... a ďalšie (%1)"_s.arg(messages.size() - 10);
    QMessageBox::warning(parent, u"Tlač"_s, shown.join(u'\n'));
}

} // namespace omra::report::gui
