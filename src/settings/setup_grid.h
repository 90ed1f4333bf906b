// The rows of one table as a setup screen's grid edits them: the rows a screen shows, in code
// order, each column one field; a row's edits stay pending until the grid moves to another row
// (which stores them) or a button asks the screen's save question. The screens of registers,
// codes and collections build on it with their buttons and the rules of their tables.
#pragma once

#include "store/change_history.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace omra::dbf {
class Table;
}
namespace omra::ui {
class UiPort;
}

namespace omra::settings {

struct GridColumn
{
    QString header;
    QString field;
};

// What a button leaves the screen to do.
enum class Outcome { Stay, Close };

class SetupGrid
{
public:
    using RowFilter = std::function<bool(const dbf::Table &, int rec)>;

    // Shows the live records of `table` that `filter` accepts (all when empty), ordered by the
    // text of `orderField` (physical order among equal keys).
    SetupGrid(dbf::Table &table, ui::UiPort &ui, QList<GridColumn> columns, QString orderField, RowFilter filter = {});
    virtual ~SetupGrid() = default;

    dbf::Table &table() { return m_table; }
    const QList<GridColumn> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int fieldIndex(int column) const { return m_fieldIndex.value(column, -1); }
    int rowCount() const { return int(m_rows.size()); }
    int record(int row) const { return m_rows.value(row, -1); }
    int rowOf(int rec) const { return int(m_rows.indexOf(rec)); }

    QString cellText(int row, int column) const;
    QString cellEditText(int row, int column) const;
    bool isLogical(int column) const;
    bool isAmount(int column) const;
    int fieldLength(int column) const;

    // Takes a typed value into the current row's pending edit; the grid moves to `row` first.
    // A value the field cannot take is shown as a message and changes nothing (false).
    bool setCell(int row, int column, const QString &text);
    bool readOnly() const { return m_readOnly; }

    // The current row, -1 when the grid is empty.
    int currentRow() const { return rowOf(m_current); }
    int currentRecord() const { return m_current; }
    // The grid moves to another row: the edits of the row it leaves are stored.
    void moveTo(int row);
    bool hasUnsavedEdits() const;

    // Called when the rows changed under the grid (rows added or removed): the view reloads.
    std::function<void()> rowsChanged;

    // Who writes a change of the table into the year's history: the entries, the table's state
    // after the change, and the change itself to run. Without one the change only runs.
    using HistoryRecorder = std::function<void(const QList<store::ChangeEntry> &, const QString &identity,
                                               const std::function<void()> &commit)>;
    void setHistory(HistoryRecorder r) { m_history = std::move(r); }

protected:
    // Asks `question` when the current row has unsaved edits: Yes stores them, No discards them.
    // True when there were edits to ask about.
    bool settleCurrentRow(const QString &question);
    // Stores the pending edits of `rec`; screens with rules of their own check them here.
    virtual void storeRow(int rec);
    // Why `text` may not go into field `fi` of `rec` (shown, and the cell keeps its value);
    // nothing when it may.
    virtual std::optional<QString> refusal(int rec, int fi, const QString &text) const;
    // Appends a record whose numbers are 0 and whose logicals are false (not blank).
    int appendEmptyRow();
    // Builds the rows again from the table (after adding or removing records).
    void reload();
    void setCurrentRecord(int rec) { m_current = rec; }
    void makeReadOnly() { m_readOnly = true; }
    // Marks `rec` deleted and compacts the table; false (with the message shown) when it fails.
    bool deleteRecord(int rec);
    ui::UiPort &ui() { return m_ui; }

private:
    dbf::Table &m_table;
    ui::UiPort &m_ui;
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex;
    QString m_orderField;
    RowFilter m_filter;
    QList<int> m_rows;
    int m_current = -1;
    bool m_readOnly = false;
    HistoryRecorder m_history;

    void recorded(const QList<store::ChangeEntry> &entries, const QString &identity, const std::function<void()> &commit);
    QString changeNoun() const;   // "účtu", "kódu"
};

// Commits every pending edit of `t` (the one record of the captions or of the identification):
// with `history`, in one unit with an entry per changed record under `action`.
void commitWithHistory(dbf::Table &t, const QString &action, const SetupGrid::HistoryRecorder &history);

// The save question of the setup screens: a Yes/No box with a question icon, Yes preselected.
bool askSave(ui::UiPort &ui, const QString &question);
// The deletion question: a Yes/No box with a warning icon, Yes preselected.
bool askDelete(ui::UiPort &ui, const QString &question);

} // namespace omra::settings
