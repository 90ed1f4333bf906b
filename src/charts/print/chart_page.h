// A chart laid out as A4 landscape pages of the report engine: the same page is drawn on
// the screen, printed, written to PDF by the engine's own writer and saved as PNG. The series
// differ in lightness and, for bars, in a hatching, for lines in dashes and markers, so that a
// black-and-white print still tells them apart; a legend names them.
#pragma once

#include "charts/chart_data.h"
#include "platform/report/document.h"

namespace omra::charts {

// `parish` heads the page beside the chart's own subtitle (empty: left out). A chart of more
// categories than a page holds readably (dozens of collections or goals) goes on over several
// pages with the same value axis, each page numbered.
report::Document chartDocument(const Chart &chart, const QString &parish);

} // namespace omra::charts
