// The readable text form of a Document: every page's items with position, size, font and text,
// one a line, as the engine laid them out before any rendering. Golden files of printouts and
// "omra print --text" use it; two documents print the same exactly when their texts are equal.
//
//   document doklad
//   info title "Príjmový/výdavkový doklad" author "Farnosť Ťažké" subject "Rok 2025" language sk-SK
//   paper 210x297 portrait
//   page 1 of 2
//     text 0 12.5 90x6 "DejaVu Sans" 12 bold center middle wrap #nadpis "PRÍJMOVÝ DOKLAD"
//     line 0 20 -> 190 20 w0.2 #nadpis
//     box 0 20 190x48 w0.3
//     box 40 60 8x30 w0 fill #2b4c7e                  (a filled bar; "colour #..." a coloured stroke)
//     image 150 0 20x20 obr/znak.png
//   message Zostava doklad, detail, prvok "slovom": ...
//
// Lengths are millimetres from the page's top-left corner, rounded to hundredths and written
// without trailing zeros. "#name" is the layout element an item comes from (left out for
// elements without a name). Texts are quoted, with \" \\ and \n escaped.
#pragma once

#include "platform/report/document.h"

#include <QString>

namespace omra::report {

// Image paths are written relative to `baseDir` when they lie below it.
QString documentText(const Document &doc, const QString &baseDir = {});

} // namespace omra::report
