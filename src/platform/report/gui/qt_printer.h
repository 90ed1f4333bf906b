// The printer side of the desktop program: the preview window, the printer dialog and the
// default printer, all drawing with the one page renderer.
#pragma once

#include "platform/report/printer.h"

#include <QStringList>

class QPrinter;
class QWidget;

namespace omra::report::gui {

class QtPrinter : public PrinterPort
{
public:
    explicit QtPrinter(QWidget *parent = nullptr) : m_parent(parent) {}
    void preview(const Document &doc, bool printWithDialog) override;
    bool printWithDialog(const Document &doc) override;
    bool printDirect(const Document &doc) override;

private:
    QWidget *m_parent;
};

// Sets the printer's paper to the document's and draws the pages (those the printer's range
// selects). Returns false, with a Slovak message in `error`, when the printer cannot start.
bool printOn(QPrinter &printer, const Document &doc, QString *error = nullptr);

// Shows what went wrong while a printout ran (expression errors, a missing layout).
void showPrintMessages(QWidget *parent, const QStringList &messages);

} // namespace omra::report::gui
