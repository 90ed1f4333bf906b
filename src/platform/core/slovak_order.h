// Slovak alphabetical order for texts that a user reads in a list: "č" after "c", "ch" after
// "h", "š" after "s", letters with accents beside their plain ones, letter case second.
#pragma once

#include <QString>
#include <QStringList>

namespace omra {

bool slovakLess(const QString &a, const QString &b);
void sortSlovak(QStringList &texts);

} // namespace omra
