// The cash registers and bank accounts of the open year ("Pokladne a účty"): the grid of the
// cash-and-account table, adding a row, and deleting one that no journal line uses. A register
// code that journal lines use keeps its code, and no two rows share a code, so that every line
// stays in the cash or bank totals it was booked into.
#pragma once

#include "settings/setup_grid.h"

#include <QHash>

namespace omra::store {
class OpenYear;
}

namespace omra::settings {

class RegistersSetup : public SetupGrid
{
public:
    RegistersSetup(store::OpenYear &year, ui::UiPort &ui);

    static const QList<GridColumn> &gridColumns();

    // "Pridať": an empty row, current in its "Účet" cell (the edits of the row left are stored).
    void add();
    // "Vymazať": the save question, then the row is deleted unless journal lines use its code.
    Outcome remove();
    // "OK" and Esc.
    Outcome ok();

    // The number of journal lines booked to register `naz`.
    int linesOf(const QString &naz) const;

protected:
    void storeRow(int rec) override;
    std::optional<QString> refusal(int rec, int fi, const QString &text) const override;

private:
    void rememberCodes();
    store::OpenYear &m_year;
    QHash<int, QString> m_storedCode;   // record -> its code as stored
};

} // namespace omra::settings
