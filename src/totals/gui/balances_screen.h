// The balances screen: every register's opening balance, receipts, payments and closing
// balance up to the current line, in a read-only grid, with "NÁVRAT".
#pragma once

#include "totals/totals.h"

#include <QDialog>

class QTableWidget;

namespace omra {
struct Session;
}

namespace omra::totals::gui {

class BalancesScreen : public QDialog
{
    Q_OBJECT

public:
    BalancesScreen(const BalanceTable &xc, const QString &title, QWidget *parent = nullptr);
    QTableWidget *grid() const { return m_grid; }

private:
    QTableWidget *m_grid;
};

// The menu command "Aktuálne zostatky": builds `xc` up to the current line, shows it modally,
// then clears `qq`, discards `xc` and returns the journal to the line.
void showBalances(Session &s, QWidget *parent);

} // namespace omra::totals::gui
