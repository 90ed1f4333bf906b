// The printer side of the desktop program: the preview window, the printer dialog and the
// default printer, all drawing with the one page renderer.
#pragma once

#include "platform/report/printer.h"
#include "platform/ui/ui_port.h"

#include <QStringList>

class QPrinter;
class QWidget;

namespace omra::report::gui {

class QtPrinter : public PrinterPort
{
public:
    // With `ui`, printing many pages shows its progress there.
    explicit QtPrinter(QWidget *parent = nullptr, ui::UiPort *ui = nullptr) : m_parent(parent), m_ui(ui) {}
    void preview(const Document &doc, bool printWithDialog) override;
    void previewPages(PagedDocument &pages, bool printWithDialog) override;
    bool laysOutAsShown() const override { return true; }
    bool printWithDialog(const Document &doc) override;
    bool printDirect(const Document &doc) override;
    bool printPages(PagedDocument &pages, bool withDialog) override
    {
        return withDialog ? printWithDialog(pages) : printDirect(pages);
    }
    ui::UiPort *progressUi() const override { return m_ui; }
    bool printWithDialog(PagedDocument &pages);
    bool printDirect(PagedDocument &pages);

private:
    QWidget *m_parent;
    ui::UiPort *m_ui;
};

// Sets the printer's paper to the document's and draws the pages (those the printer's range
// selects), with their progress on `ui`. Returns false, with a Slovak message in `error`, when
// the printer cannot start.
bool printOn(QPrinter &printer, const Document &doc, QString *error = nullptr, ui::UiPort *ui = nullptr);
bool printOn(QPrinter &printer, PagedDocument &pages, QString *error = nullptr, ui::UiPort *ui = nullptr);

// Shows what went wrong while a printout ran (expression errors, a missing layout).
void showPrintMessages(QWidget *parent, const QStringList &messages);

} // namespace omra::report::gui
