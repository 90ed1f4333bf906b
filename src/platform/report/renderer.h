// The one renderer of printouts: draws a Document's page on any QPainter (screen image, PDF,
// printer), and writes whole documents to PDF or a page to PNG.
#pragma once

#include "platform/report/document.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace omra::report {

// Draws page `index` with the page's top-left corner at `origin` (device pixels) at `dpi`
// device pixels per inch. Fonts are sized for the painter's device resolution.
void drawPage(QPainter &painter, const Document &doc, int index, double dpi, QPointF origin = {});
void drawPage(QPainter &painter, const Page &page, double dpi, QPointF origin = {});

// The page as an image at `dpi` (white paper).
QImage renderPageImage(const Document &doc, int index, double dpi = 150);
QImage renderPageImage(const Page &page, QSizeF paperSize, double dpi = 150);

// Writes every page to a PDF file. Returns an empty text on success, else a Slovak message.
// `progress` is told each page; when it answers false no file is written.
QString writePdf(const Document &doc, const QString &path, const PageReport &progress = {});
bool writePng(const Document &doc, int index, const QString &path, double dpi = 150);

} // namespace omra::report
