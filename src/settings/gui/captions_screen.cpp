/*
 * Shows the two caption tables as two tabs, each a grid over a model of a single row. The models
 * hold no captions: they read from and write to the shared CaptionsSetup, where a typed text waits
 * as a pending edit. Closing by the button, Esc or the close box leads to ok(), which collects the
 * open cell editors before the setup settles the edits. The setup is held by reference and must
 * outlive the screen.
 */
#include "settings/gui/captions_screen.h"

#include "settings/gui/setup_grid_view.h"
#include "settings/gui/ok_row.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::settings::gui {

CaptionRowModel::CaptionRowModel(CaptionsSetup &setup, CaptionsSetup::Tab tab, QObject *parent)
    : QAbstractTableModel(parent), m_setup(setup), m_tab(tab)
{
}

// A valid parent is a cell, and the cells of a flat table have no children.
int CaptionRowModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }
int CaptionRowModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_setup.columnCount(); }

QVariant CaptionRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_setup.caption(m_tab, index.column());
    case kFieldLengthRole:
        return m_setup.captionLength(m_tab, index.column());
    case kCellInputRole:
        return int(CellInput::Text);
    default:
        return {};
    }
}

QVariant CaptionRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // value() gives an empty string for a section out of range, where an index operator would
    // assert.
    return orientation == Qt::Horizontal ? QVariant(CaptionsSetup::headers().value(section)) : QVariant(QString());
}

Qt::ItemFlags CaptionRowModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A column whose caption length is 0 or less can be selected but not edited.
    return m_setup.captionLength(m_tab, index.column()) > 0 ? f | Qt::ItemIsEditable : f;
}

bool CaptionRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // setCaption has already shown its message when it returns false, so the model only refuses
    // the edit and the old caption stays.
    if (role != Qt::EditRole || !m_setup.setCaption(m_tab, index.column(), value.toString()))
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

CaptionsScreen::CaptionsScreen(CaptionsSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setWindowTitle(u"Stĺpce"_s);
    setModal(true);
    m_tabs = new QTabWidget(this);
    const std::pair<CaptionsSetup::Tab, QString> tabs[] = {{CaptionsSetup::Tab::Screen, u"Zobrazenie na obrazovke"_s},
                                                           {CaptionsSetup::Tab::Print, u"Zobrazenie v peňažnom denníku"_s}};
    for (const auto &[tab, title] : tabs) {
        auto *page = new QWidget;
        auto *grid = new SetupGridView(page);
        // The grid is the model's parent and deletes it with itself; setModel alone does not take
        // ownership.
        grid->setModel(new CaptionRowModel(setup, tab, grid));
        grid->setColumnChars(QList<int>(setup.columnCount(), 26));
        grid->horizontalHeader()->setStretchLastSection(false);
        // The bar stays on because the fixed height below reserves room for it.
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // One row under its header, the scroll bar below it.
        grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + grid->verticalHeader()->defaultSectionSize()
                             + grid->horizontalScrollBar()->sizeHint().height() + 2 * grid->frameWidth() + 2);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        auto *l = new QVBoxLayout(page);
        l->addWidget(grid);
        l->addStretch();
        // Screen is 0 and Print is 1, the same order in which the tabs are added, so a tab index
        // also picks its grid in the handler below. Reordering the tabs or the enum alone would
        // focus the wrong grid.
        m_grids[int(tab)] = grid;
        m_tabs->addTab(page, title);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(okRow(this, [this] { ok(); }));
    // The keys belong to the grid of the tab shown: arrows move between captions, typing edits.
    m_grids[0]->setFocus();
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab >= 0 && tab < 2)
            m_grids[tab]->setFocus();
    });
    resize(790, 180);
}

void CaptionsScreen::ok()
{
    if (m_closing)
        return;
    // Both grids give up their open editors first; a text taken in later would miss the save
    // question.
    for (SetupGridView *g : m_grids)
        g->takeEdit();
    m_setup.ok();
    m_closing = true;
    accept();
}

// QDialog::reject would close without settling the edits, so this goes through ok() and the dialog
// ends as accepted.
void CaptionsScreen::reject() { ok(); }

} // namespace omra::settings::gui
