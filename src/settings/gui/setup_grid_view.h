// The grid of a setup screen: a table view over a SetupGrid (or over any row of captions), with
// the keys a treasurer expects: arrows, Enter and Ctrl+Tab move from cell to cell, Tab goes on
// to the screen's buttons (as from any other field), F2 or typing starts an edit, Space ticks a
// check box; entry fields take no more than their field holds.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace omra::settings {
class SetupGrid;
}

namespace omra::settings::gui {

// What an entry field of a cell may take.
enum class CellInput { Text, Digits, Amount };

// Roles by which a model tells the delegate the width and kind of a cell's field.
inline constexpr int kFieldLengthRole = Qt::UserRole + 1;
inline constexpr int kCellInputRole = Qt::UserRole + 2;

class SetupGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    SetupGridModel(SetupGrid &grid, QObject *parent = nullptr);
    ~SetupGridModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // The rows were rebuilt (added or deleted): the view shows them again.
    void reload();
    // Headers on two lines where the caption has a blank after a hyphen ("Zdani- teľný").
    static QString headerText(const QString &caption);

private:
    SetupGrid &m_grid;
};

class SetupGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;
};

class SetupGridView : public QTableView
{
    Q_OBJECT

public:
    explicit SetupGridView(QWidget *parent = nullptr);
    // Column widths in average characters, one per column.
    void setColumnChars(const QList<int> &chars);
    // The column that takes the width the others leave.
    void setStretchColumn(int column);
    // The text of a cell still being edited goes to the model, and the edit ends.
    void takeEdit();
    // The focus goes on to the next (or previous) control of the screen.
    void leave(bool next) { focusNextPrevChild(next); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
};

} // namespace omra::settings::gui
