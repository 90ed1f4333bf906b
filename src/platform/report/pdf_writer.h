// The PDF file of a Document, written directly (not through Qt's PDF engine): each text is one
// string of glyphs set in a font subset embedded once, each page one compressed stream.
#pragma once

#include "platform/report/document.h"

#include <QString>

#include <memory>

namespace omra::report {

// zlib's level for the page streams and font files. Measured on 1 000 listing pages: 1 is
// faster but larger than other programs' files, 9 saves 2 % of the size at twice the time.
inline constexpr int pdfCompressionLevel = 6;

// Writes the document to `path` (through a temporary file that replaces it when complete).
// Returns an empty text on success, else a Slovak message; "no font" when not even the default
// font is a TrueType font it can embed (the caller then writes through Qt's PDF engine).
QString writePdfDocument(const Document &doc, const QString &path, const PageReport &progress = {});

// A PDF file written page by page as a run hands its pages over; the file appears only when the
// run ended whole.
class PdfFileSink : public PageSink
{
public:
    explicit PdfFileSink(QString path);
    ~PdfFileSink() override;
    void begin(const Document &frame) override;
    void page(const Page &page) override;
    void end(const QStringList &messages, bool stopped) override;
    // Empty when the file was written (or nothing went wrong yet); else a Slovak message.
    const QString &error() const { return m_error; }
    bool written() const { return m_written; }
    int pages() const { return m_pages; }

    // Told each page written; when it answers false, the rest is not written and no file appears.
    PageReport progress;

private:
    friend QString writePdfDocument(const Document &doc, const QString &path, const PageReport &progress);
    struct State;
    QString m_path, m_error;
    std::unique_ptr<State> m_state;
    int m_pages = 0;
    bool m_written = false;
    bool m_throwNoFont = false;
};

} // namespace omra::report
