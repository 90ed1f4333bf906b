// What a screen shows, for screen tests: the texts of its labels.
#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace omra::testing {

inline QStringList labelsOf(const QWidget &w)
{
    QStringList out;
    for (const QLabel *l : w.findChildren<QLabel *>())
        out << l->text();
    return out;
}

} // namespace omra::testing
