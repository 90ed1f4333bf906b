/*
 * Runs the journal grid as a modal dialog in one of two kinds and makes its selected line current
 * in the open year afterwards. The session flag q stays raised while the dialog is open.
 */
#include "journal/gui/overview.h"

#include "journal/gui/grid.h"
#include "session/session.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::journal::gui {

QString userResourceFile(const Session &s) { return s.folder.root() + u"/omrauser.ini"_s; }

static void showGrid(Session &s, QWidget *parent, JournalGrid::Kind kind)
{
    s.state.q = true;
    JournalGrid grid(s.year->omra(), kind, s.year->current(), userResourceFile(s), *s.ui, parent);
    grid.exec();
    // An empty journal has no line to take over from the grid.
    if (s.year->omra().recordCount() > 0)
        s.year->setCurrent(grid.currentLine());
    s.state.q = false;
}

void showOverview(Session &s, QWidget *parent) { showGrid(s, parent, JournalGrid::Kind::Overview); }
void showEditableGrid(Session &s, QWidget *parent) { showGrid(s, parent, JournalGrid::Kind::Editable); }

} // namespace omra::journal::gui
