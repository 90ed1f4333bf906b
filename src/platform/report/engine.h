// Runs a layout over a record source and named values into a paginated Document.
#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/record_source.h"

#include <QVariantMap>

#include <functional>
#include <memory>

namespace omra::report {

struct RunOptions
{
    // Images of the layout are looked up relative to this folder (the program folder).
    QString programDir;
    // What the document says of itself (Document::info); the title defaults to the layout's name.
    DocumentInfo info;
};

// Named values become JavaScript globals: QString, numbers, bool, QDate (a Date), and
// omra::Money (a Number in euros). Never throws for a layout that was read: an expression that
// fails prints nothing and adds a message to Document::messages; a band that takes too long to
// lay out gives a Document marked stopped, with its message.
Document runLayout(const Layout &layout, const RecordSource &records, const QVariantMap &values = {},
                   const RunOptions &options = {});

// The same run with every page handed to `sink` as soon as it is complete; the document given
// back has no pages (its title, paper, messages and whether it was stopped). A layout that prints
// the page count (_pages) is run twice, the first time only to count its pages.
Document runLayout(const Layout &layout, const RecordSource &records, const QVariantMap &values,
                   const RunOptions &options, PageSink &sink);

// The pages of a printout as a preview shows them: laid out when they are asked for, with only a
// few of them kept, or the pages of a Document laid out whole before. A layout that prints the
// page count is counted first, as runLayout does; the pages are the same as runLayout's, page
// for page.
class PagedDocument
{
public:
    // The pages of `whole`, which must outlive this.
    explicit PagedDocument(const Document &whole);
    // A run of `layout` over `records` (which live, with what `keepAlive` holds, as long as this).
    PagedDocument(Layout layout, std::shared_ptr<const RecordSource> records, QVariantMap values,
                  RunOptions options, std::shared_ptr<void> keepAlive = {});
    ~PagedDocument();
    PagedDocument(const PagedDocument &) = delete;
    PagedDocument &operator=(const PagedDocument &) = delete;

    // The title, info and paper; the messages found so far and whether the run was stopped (its
    // pages are then not whole and are not printed). A whole document's pages are in it too.
    const Document &frame() const;
    // The document laid out whole this was made of, or null.
    const Document *whole() const { return m_whole; }
    // Whether the page count is known: the run has reached its end once (or was stopped).
    bool countKnown() const;
    // The pages known to exist so far; the count once it is known.
    int knownPages() const;
    // Page `index` (from 0), laid out when it must be; null past the last page, or when the run
    // stopped before it. Valid until the next call.
    const Page *page(int index);
    // Lays out further for about `ms` milliseconds to learn the count; true once it is known.
    bool layOutAhead(int ms);
    // Lays out to the end. `progress` is asked now and then with the pages so far and returns
    // false to stop; then the count stays unknown and -1 comes back.
    int pageCount(const std::function<bool(int pages)> &progress = {});
    // The pages from `from` to `to` (indexes; `to` past the last page means the last) in order,
    // each to `take`, which returns false to stop. False when stopped so or by the run.
    bool forEachPage(int from, int to, const std::function<bool(int index, const Page &page)> &take);

private:
    struct Lazy;
    const Document *m_whole = nullptr;
    std::unique_ptr<Lazy> m_lazy;
};

} // namespace omra::report
