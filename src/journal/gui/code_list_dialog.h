// The modal list of movement codes ("Príjem", "Výdaj", "Pohyb"): two columns with lines, no
// close button and no way out but to choose a row, by a double click or Enter.
#pragma once

#include "platform/ui/ui_port.h"

#include <QDialog>

class QTableWidget;

namespace omra::journal::gui {

class CodeListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CodeListDialog(const ui::PickList &list, QWidget *parent = nullptr);

    int chosenRow() const { return m_chosen; }
    QTableWidget *table() const { return m_table; }

    // Shows the list and returns the chosen row (no value only when the list may be cancelled).
    static std::optional<int> choose(const ui::PickList &list, QWidget *parent);

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void chooseCurrent();

    QTableWidget *m_table = nullptr;
    bool m_allowCancel = true;
    int m_chosen = -1;
};

} // namespace omra::journal::gui
