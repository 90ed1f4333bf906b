// The frame of a setup screen over one grid: the grid, the screen's own texts around it, a row
// of buttons, and Esc acting as "OK". The grid's current row follows the view, so the edits of a
// row are stored when the user moves to another one.
#pragma once

#include "settings/setup_grid.h"

#include <QDialog>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace omra::settings::gui {

class SetupGridModel;
class SetupGridView;

class GridScreen : public QDialog
{
    Q_OBJECT

public:
    GridScreen(SetupGrid &grid, const QString &title, QWidget *parent = nullptr);
    ~GridScreen() override;

    SetupGridView *view() const { return m_view; }
    SetupGridModel *model() const { return m_model; }
    // The button with `text`, or null.
    QPushButton *button(const QString &text) const;

    // Esc and the window's close box act as "OK".
    void reject() override;
    // Keeps the grid's column widths and order between runs in `settingsFile` under `key`.
    void rememberLayout(const QString &settingsFile, const QString &key);
    void done(int result) override;

protected:
    // A button of the row at the bottom; `action` runs with the cell being edited taken in,
    // and the screen closes when it says so. With `editFirstCell` the grid's current row is
    // afterwards edited in its first cell.
    QPushButton *addButton(const QString &text, std::function<Outcome()> action, bool editFirstCell = false);
    // The layout above the grid and the one beside the buttons, for the screen's own texts.
    QVBoxLayout *textsAbove() const { return m_above; }
    QHBoxLayout *textsBelow() const { return m_below; }
    void setOkAction(std::function<Outcome()> ok) { m_ok = std::move(ok); }

private:
    void run(const std::function<Outcome()> &action, bool editFirstCell);
    void followGrid(bool editFirstCell);

    SetupGrid &m_grid;
    SetupGridModel *m_model;
    SetupGridView *m_view;
    QVBoxLayout *m_above;
    QHBoxLayout *m_below;
    QBoxLayout *m_buttons;
    std::function<Outcome()> m_ok;
    bool m_closing = false;
    QString m_settingsFile, m_layoutKey;
};

} // namespace omra::settings::gui
