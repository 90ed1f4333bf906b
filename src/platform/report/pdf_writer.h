// The PDF file of a Document, written directly (not through Qt's PDF engine): each text is one
// string of glyphs set in a font subset embedded once, each page one compressed stream.
#pragma once

#include "platform/report/document.h"

#include <QString>

namespace omra::report {

// zlib's level for the page streams and font files. Measured on 1 000 listing pages: 1 is
// faster but larger than other programs' files, 9 saves 2 % of the size at twice the time.
inline constexpr int pdfCompressionLevel = 6;

// Writes the document to `path` (through a temporary file that replaces it when complete).
// Returns an empty text on success, else a Slovak message; "no font" when not even the default
// font is a TrueType font it can embed (the caller then writes through Qt's PDF engine).
QString writePdfDocument(const Document &doc, const QString &path);

} // namespace omra::report
