// The two journal grids as commands: the read-only overview (F3, "Prehľad záznamov") and the
// editable grid (Ctrl+F8). Both own the journal screen while open and leave the journal on the
// line selected last.
#pragma once

#include <QString>

class QWidget;

namespace omra {
struct Session;
}

namespace omra::journal::gui {

// The user resource file where grid layouts are kept between runs.
QString userResourceFile(const Session &s);

void showOverview(Session &s, QWidget *parent);
void showEditableGrid(Session &s, QWidget *parent);

} // namespace omra::journal::gui
