// Icons drawn from a short text description and written as Windows .ico files, or as one PNG
// image of any size for the desktop.
//
//   sizes 16 32 48                       the images the file holds
//   box x y w h fill [outline width]     a rectangle; rounded with "round r" before fill
//   ellipse x y w h fill [outline width]
//   line x1 y1 x2 y2 colour width
//   polygon fill x,y x,y x,y ...
//
// Coordinates are on a 32 by 32 grid whatever the size; colours are #rrggbb or #aarrggbb,
// and "none" leaves out a fill or an outline.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace omra::mktables {

// Draws every size of the description (or the sizes `only` when any are given); a mistake is a
// SourceError naming the line.
QList<QImage> drawIcon(const QString &path, const QList<int> &only = {});

// The bytes of an .ico file holding the images as 32-bit bitmaps with their transparency mask.
QByteArray icoBytes(const QList<QImage> &images);

} // namespace omra::mktables
