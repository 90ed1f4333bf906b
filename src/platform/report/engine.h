// Runs a layout over a record source and named values into a paginated Document.
#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/record_source.h"

#include <QVariantMap>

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

} // namespace omra::report
