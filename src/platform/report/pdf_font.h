// A TrueType font as the PDF writer embeds it: glyphs and advances of texts (looked up once
// per text), and at the end a subset of the font file with only the glyphs the document used.
#pragma once

#include "platform/report/layout.h"

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <array>
#include <vector>

namespace omra::report {

class PdfFont
{
public:
    // The font file Qt chooses for the family and style (the one the screen shows).
    explicit PdfFont(const Font &font);
    bool valid() const { return m_valid; }

    // A text as glyph ids in a hex string for a PDF string operand ("<0024004F>"), and its
    // width in units of 1/1000 of the font size. Shaped once per text.
    struct Run
    {
        QByteArray hex;
        double width = 0;
    };
    const Run &run(const QString &text);

    // In units of 1/1000 of the font size.
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }   // positive, below the baseline
    double lineGap() const { return m_lineGap; }

    QString postScriptName() const { return m_name; }
    // The TrueType file with only the used glyphs (and the parts of composite ones); other glyph
    // ids keep their numbers and have no outline.
    QByteArray subset() const;
    // The PDF width array ("[3 [600] 17 [278 278]]") and a ToUnicode CMap, for the used glyphs.
    QByteArray widths() const;
    QByteArray toUnicode() const;
    std::array<double, 4> bbox() const { return m_bbox; }   // 1/1000 units
    double italicAngle() const { return m_italicAngle; }

private:
    bool m_valid = false;
    QRawFont m_raw;
    QString m_name;
    int m_unitsPerEm = 1000;
    int m_numGlyphs = 0;
    double m_ascent = 0, m_descent = 0, m_lineGap = 0, m_italicAngle = 0;
    std::array<double, 4> m_bbox{};
    std::vector<quint16> m_advances;                  // by glyph, font units
    QHash<QString, Run> m_runs;
    QHash<quint32, QString> m_unicode;                // used glyph -> its text
    QSet<quint32> m_used;
};

} // namespace omra::report
