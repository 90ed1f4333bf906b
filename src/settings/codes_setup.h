// The movement codes of the open year as the setup screens edit them: the whole code table
// without its version record ("Rozčlenenie"), or only the collection codes of columns 14 and
// 37 ("Zbierky"). Adding rows, deleting a row that is not protected, and keeping the relations
// of the journal and the column lookup in step with the table.
#pragma once

#include "settings/setup_grid.h"

namespace omra::store {
class OpenYear;
}

namespace omra::settings {

class CodesSetup : public SetupGrid
{
public:
    enum class View { Codes, Collections };

    CodesSetup(store::OpenYear &year, ui::UiPort &ui, View view);

    static QList<GridColumn> gridColumns(View view);
    // The rows each view shows.
    static bool isVersionRecord(const dbf::Table &nast, int rec);
    static bool isCollectionCode(const dbf::Table &nast, int rec);

    // "Pridať": the save question, then an empty row (codes) or the pair "14"/"37" (collections),
    // the first new row current in its "Kód" cell.
    void add();
    // "Vymazať": the save question, after which the grid stays read-only; then a row that is not
    // protected is deleted when the user confirms.
    Outcome remove();
    // "OK" and Esc.
    Outcome ok();

protected:
    void storeRow(int rec) override;

private:
    store::OpenYear &m_year;
    View m_view;
    bool m_stored = false;
};

} // namespace omra::settings
