// The bank statement import screen: the statements' entries in a grid (date, signed amount,
// partner and its account, remittance information as they will be stored, the bank's reference,
// the movement code and a note), each with a tick; entries that cannot be imported (not booked
// yet, outside the year) are listed without one. "Importovať" appends the ticked ones.
#pragma once

#include "bank/bank_import.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace omra { struct Session; }

namespace omra::bank::gui {

class StatementImportDialog : public QDialog
{
    Q_OBJECT
public:
    StatementImportDialog(Session &s, ImportPlan plan, QWidget *parent = nullptr);

    // The plan as the user left it: ticks and codes.
    const ImportPlan &plan() const { return m_plan; }
    QTableWidget *table() const { return m_table; }
    // Opens the code list of the entry's side for row `row` and takes the chosen code.
    void chooseCode(int row);

    // The code and the note come before the long texts: on a small screen they stay in view.
    enum Column { Tick, Date, Amount, Code, Partner, Remittance, Note, PartnerAccount, Reference, ColumnCount };

private:
    void fill();
    void updateSummary();

    Session &m_s;
    ImportPlan m_plan;
    QTableWidget *m_table = nullptr;
    QLabel *m_summary = nullptr;
};

// The menu's import: asks for the file, finds or asks for the account, shows the screen and
// appends. Returns the first appended journal line, or -1 when nothing was appended.
int runStatementImport(Session &s, QWidget *parent);

} // namespace omra::bank::gui
