// The journal as a grid: one row per line with the line, register, document, date, code, texts
// and every amount column, headed by the field names. Read-only ("Prehľad") or editable, where a
// changed line is committed when the grid moves to another line. Column widths and order are
// kept between runs in the user resource file, for each kind of grid separately.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>

class QTableView;

namespace omra::dbf {
class Table;
}
namespace omra::ui {
class UiPort;
}

namespace omra::journal::gui {

// The fields the grids show, in their order.
const QStringList &gridFields();

class JournalGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    JournalGridModel(dbf::Table &journal, bool editable, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    // A typed value that the field cannot take; nothing was changed.
    void rejected(const QString &message);

private:
    dbf::Table &m_journal;
    bool m_editable;
    QList<int> m_fieldIndex;
};

class JournalGrid : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Overview, Editable };

    // `settingsFile` is the user resource file; `current` the journal's current line; `ui`
    // shows what cannot be stored.
    JournalGrid(dbf::Table &journal, Kind kind, int current, const QString &settingsFile, ui::UiPort &ui,
                QWidget *parent = nullptr);
    ~JournalGrid() override;

    // The line selected last (the journal's current line when the grid closes).
    int currentLine() const { return m_current; }
    QTableView *view() const { return m_view; }

    void done(int result) override;

private:
    void lineChanged(int row, int previous);
    void saveLayout();

    dbf::Table &m_journal;
    ui::UiPort &m_ui;
    Kind m_kind;
    QString m_settingsFile;
    JournalGridModel *m_model;
    QTableView *m_view;
    int m_current;
};

} // namespace omra::journal::gui
