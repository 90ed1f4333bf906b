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
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) {
            *error = printer.printerName().isEmpty()
                         ? u"V systéme nie je nastavená žiadna tlačiareň. Zostavu možno uložiť ako PDF z náhľadu (Tlač → Nastavenie tlače → náhľad)."_s
                         : u"Tlačiareň %1 nemožno použiť."_s.arg(printer.printerName());
        }
        return false;
    }
    const int n = int(doc.pages.size());
    int from = 0, to = n - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::min(to, printer.toPage() - 1);
    }
    // Not to be stopped: Qt cannot take back a job once its pages are being drawn (the print
    // system's engine sends what it has when the painter ends, whatever happened).
    std::optional<ui::Progress> progress;
    if (ui)
        progress.emplace(*ui, u"Tlačí sa zostava %1"_s.arg(doc.info.title.isEmpty() ? doc.title : doc.info.title),
                         to - from + 1);
    // The page's paper origin: full-page mode puts (0, 0) at the paper's corner.
    for (int i = from; i <= to; ++i) {
        if (progress)
            progress->step(i - from);
        if (i > from)
            printer.newPage();
        drawPage(p, doc, i, printer.resolution());
    }
    if (progress)
        progress->step(to - from + 1);
    p.end();
    return true;
}

void QtPrinter::preview(const Document &doc, bool withDialog)
{
    PreviewWindow w(doc, [this, withDialog](const Document &d) { return withDialog ? printWithDialog(d) : printDirect(d); }, m_parent, withDialog);
    w.exec();
}

bool QtPrinter::printWithDialog(const Document &doc)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, doc);
    printer.setFromTo(1, std::max<int>(1, int(doc.pages.size())));
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(u"Tlač – %1"_s.arg(doc.title));
    dialog.setMinMax(1, std::max<int>(1, int(doc.pages.size())));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString err;
    if (!printOn(printer, doc, &err, m_ui)) {
        QMessageBox::warning(m_parent, u"Tlač"_s, err);
        return false;
    }
    return true;
}

bool QtPrinter::printDirect(const Document &doc)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, doc);
    QString err;
    if (!printOn(printer, doc, &err, m_ui)) {
        QMessageBox::warning(m_parent, u"Tlač"_s, err);
        return false;
    }
    return true;
}

void showPrintMessages(QWidget *parent, const QStringList &messages)
{
    if (messages.isEmpty())
        return;
    QStringList shown = messages.mid(0, 10);
    if (messages.size() > 10)
        shown << u"... a ďalšie (%1)"_s.arg(messages.size() - 10);
    QMessageBox::warning(parent, u"Tlač"_s, shown.join(u'\n'));
}

} // namespace omra::report::gui
