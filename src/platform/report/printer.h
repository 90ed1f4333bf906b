// Where a finished printout's pages go: the preview, the printer dialog or the default printer.
// Which of them comes first is the program's print mode (print/print_mode.h).
#pragma once

#include "platform/report/engine.h"
#include "platform/ui/ui_port.h"

#include <limits>

namespace omra::report {

// The Qt implementation shows the preview window and the printer dialog; the batch command
// writes PDF files; tests use a stand-in that records the calls.
class PrinterPort
{
public:
    virtual ~PrinterPort() = default;
    // Shows the preview (modal); its print button opens the printer dialog when
    // `printWithDialog`, else prints on the default printer.
    virtual void preview(const Document &doc, bool printWithDialog) = 0;
    // The preview of pages laid out as they are shown, when the printer lays them out so
    // (laysOutAsShown); else they are laid out whole first.
    virtual void previewPages(PagedDocument &pages, bool printWithDialog) { preview(wholeOf(pages), printWithDialog); }
    // Whether previewPages and printPages take the pages as they come (else whole, through the
    // Document calls).
    virtual bool laysOutAsShown() const { return false; }
    // The printer dialog, then printing; false when cancelled or failed.
    virtual bool printWithDialog(const Document &doc) = 0;
    // Printing on the default printer without a dialog; false when it failed.
    virtual bool printDirect(const Document &doc) = 0;
    // Printing pages laid out as they are printed, after the printer dialog when `withDialog`;
    // when the printer does not lay them out so, they are laid out whole first.
    virtual bool printPages(PagedDocument &pages, bool withDialog)
    {
        const Document doc = wholeOf(pages);
        return withDialog ? printWithDialog(doc) : printDirect(doc);
    }
    // Where long work on the pages that come here shows its progress (their layout before they
    // come); none by default.
    virtual ui::UiPort *progressUi() const { return nullptr; }

protected:
    static Document wholeOf(PagedDocument &pages)
    {
        Document doc = pages.frame();
        pages.forEachPage(0, std::numeric_limits<int>::max(), [&](int, const Page &p) {
            doc.pages.push_back(p);
            return true;
        });
        return doc;
    }
};

} // namespace omra::report
