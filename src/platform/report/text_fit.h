// Fitting a text into its element: the font shrinks down to a floor and the text breaks into
// lines, so that nothing is cut; measured at the resolution of the PDF writer, once per font.
#pragma once

#include "platform/report/layout.h"

#include <QString>

namespace omra::report {

struct FittedText
{
    QString text;          // with a "\n" where a line breaks
    double fontSize = 0;   // points
    double heightMm = 0;   // of all its lines
    bool measured = false; // false without a font database (no GUI application): as given
};

// `wrap`: the element breaks its text at its width (the font shrinks only so that the lines fit
// in `heightMm`, unless `grows`); otherwise the font shrinks until the text fits in one line and
// the text breaks only when it does not fit at `floorPt`.
FittedText fitText(const Font &font, const QString &text, double widthMm, double heightMm,
                   double floorPt, bool wrap, bool grows);

// The floor of an element's font size: min-font-size, else two thirds of the size but at least
// 6 points, never above the size itself.
double fontFloor(const Element &e, double size);

} // namespace omra::report
