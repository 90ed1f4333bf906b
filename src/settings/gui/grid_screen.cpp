#include "settings/gui/grid_screen.h"

#include "settings/gui/setup_grid_view.h"
#include "platform/ui/gui/shown_windows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSettings>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::settings::gui {

GridScreen::GridScreen(SetupGrid &grid, const QString &title, QWidget *parent) : QDialog(parent), m_grid(grid)
{
    setWindowTitle(title);
    setModal(true);
    m_model = new SetupGridModel(grid, this);
    m_view = new SetupGridView(this);
    m_view->setModel(m_model);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) {
                // The index is invalid when the view has no current row, for example after a model
                // reset, and the grid then keeps its own.
                if (now.isValid())
                    m_grid.moveTo(now.row());
            });

    auto *layout = new QVBoxLayout(this);
    m_above = new QVBoxLayout;
    layout->addLayout(m_above);
    layout->addWidget(m_view, 1);
    auto *bottom = new QHBoxLayout;
    m_below = new QHBoxLayout;
    bottom->addLayout(m_below, 1);
    bottom->addStretch();
    m_buttons = new QVBoxLayout;
    bottom->addLayout(m_buttons);
    layout->addLayout(bottom);
    followGrid(false);
}

GridScreen::~GridScreen() = default;

QPushButton *GridScreen::button(const QString &text) const
{
    for (QPushButton *b : findChildren<QPushButton *>())
        if (ui::withoutAccessKey(b->text()) == ui::withoutAccessKey(text))
            return b;
    return nullptr;
}

QPushButton *GridScreen::addButton(const QString &text, std::function<Outcome()> action, bool editFirstCell)
{
    auto *b = new QPushButton(text, this);
    // Enter belongs to the grid: no button is pressed by it.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumWidth(90);
    m_buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this,
            [this, action = std::move(action), editFirstCell] { run(action, editFirstCell); });
    return b;
}

void GridScreen::run(const std::function<Outcome()> &action, bool editFirstCell)
{
    if (m_closing)
        return;
    // A cell still being edited gives its text to the grid before a button acts.
    m_view->takeEdit();
    const Outcome outcome = action();
    if (outcome == Outcome::Close) {
        // Set before accept(), so a late click or Esc cannot run another action on a closing
        // screen.
        m_closing = true;
        accept();
        return;
    }
    followGrid(editFirstCell);
}

void GridScreen::followGrid(bool editFirstCell)
{
    const int row = m_grid.currentRow();
    // An empty grid has no row to follow.
    if (row < 0)
        return;
    // The user's column is kept when staying, so an action started from column 3 returns to column
    // 3; a new row starts at column 0.
    const int column = editFirstCell || !m_view->currentIndex().isValid() ? 0 : m_view->currentIndex().column();
    const QModelIndex index = m_model->index(row, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    m_view->setFocus();
    // The flags are checked because an action can leave the grid read-only.
    if (editFirstCell && (m_model->flags(index) & Qt::ItemIsEditable))
        m_view->edit(index);
}

void GridScreen::rememberLayout(const QString &settingsFile, const QString &key)
{
    m_settingsFile = settingsFile;
    m_layoutKey = u"grids/"_s + key;
    const QByteArray state = QSettings(settingsFile, QSettings::IniFormat).value(m_layoutKey).toByteArray();
    // Without a stored state, as on the first run, the widths set by the screen remain.
    if (!state.isEmpty())
        m_view->horizontalHeader()->restoreState(state);
}

void GridScreen::done(int result)
{
    // Both accept() and QDialog::reject() end in done(), so this one place saves the layout; a
    // screen that never called rememberLayout saves nothing.
    if (!m_settingsFile.isEmpty())
        QSettings(m_settingsFile, QSettings::IniFormat).setValue(m_layoutKey, m_view->horizontalHeader()->saveState());
    QDialog::done(result);
}

void GridScreen::reject()
{
    // Without an OK action Esc does nothing, since the base reject() is not called.
    if (m_ok)
        run(m_ok, false);
}

} // namespace omra::settings::gui
