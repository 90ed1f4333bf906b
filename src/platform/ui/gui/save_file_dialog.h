// The file dialog of "Uložiť ako …": it starts in the user's documents folder the first time, then
// in the folder last saved into, and gives the chosen path with its ending.
#pragma once

#include <QString>

class QWidget;

namespace omra::ui {

// The path the user chose for a file named `name` with the ending `suffix` ("pdf"), with that
// ending added when it was left off; empty when the dialog was cancelled. The chosen folder is
// remembered for the next time.
QString askSaveFileName(QWidget *parent, const QString &title, const QString &name, const QString &suffix,
                        const QString &filter);

} // namespace omra::ui
