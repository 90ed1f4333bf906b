#include "settings/setup_grid.h"

#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"
#include "settings/field_text.h"

#include <QFileInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::settings {

bool askSave(ui::UiPort &ui, const QString &question)
{
    // An answer other than Yes counts as No, and settleCurrentRow() then discards the edits.
    return ui.message({ui::Icon::Question, QString(), question, ui::Buttons::YesNo, 1}) == ui::Answer::Yes;
}

bool askDelete(ui::UiPort &ui, const QString &question)
{
    return ui.message({ui::Icon::Exclamation, QString(), question, ui::Buttons::YesNo, 1}) == ui::Answer::Yes;
}

SetupGrid::SetupGrid(dbf::Table &table, ui::UiPort &ui, QList<GridColumn> columns, QString orderField, RowFilter filter)
    : m_table(table), m_ui(ui), m_columns(std::move(columns)), m_orderField(std::move(orderField)),
      m_filter(std::move(filter))
{
    // Indexes are looked up once, in column order; a negative one makes its column show empty text
    // and refuse entry.
    for (const GridColumn &c : m_columns)
        m_fieldIndex.append(table.fieldIndex(c.field));
    reload();
    m_current = m_rows.value(0, -1);
}

void SetupGrid::reload()
{
    m_rows.clear();
    for (int r = 0; r < m_table.recordCount(); ++r)
        if (!m_table.isDeleted(r) && (!m_filter || m_filter(m_table, r)))
            m_rows.append(r);
    const int key = m_table.fieldIndex(m_orderField);
    // Without the order field the rows stay in physical order.
    if (key >= 0)
        std::stable_sort(m_rows.begin(), m_rows.end(), [this, key](int a, int b) {
            return m_table.text(a, key) < m_table.text(b, key);
        });
    // The current record is kept while it is still shown; otherwise the first row takes over, or
    // -1 when there are none. This comes before the callback so that the view reads a valid
    // current row.
    if (!m_rows.contains(m_current))
        m_current = m_rows.value(0, -1);
    if (rowsChanged)
        rowsChanged();
}

QString SetupGrid::cellText(int row, int column) const
{
    const int rec = record(row), fi = fieldIndex(column);
    return rec < 0 || fi < 0 ? QString() : fieldText(m_table, rec, fi);
}

QString SetupGrid::cellEditText(int row, int column) const
{
    const int rec = record(row), fi = fieldIndex(column);
    return rec < 0 || fi < 0 ? QString() : fieldEditText(m_table, rec, fi);
}

bool SetupGrid::isLogical(int column) const
{
    const int fi = fieldIndex(column);
    return fi >= 0 && isLogicalField(m_table, fi);
}

bool SetupGrid::isAmount(int column) const
{
    const int fi = fieldIndex(column);
    return fi >= 0 && isAmountField(m_table, fi);
}

int SetupGrid::fieldLength(int column) const
{
    const int fi = fieldIndex(column);
    return fi < 0 ? 0 : m_table.field(fi).length;
}

bool SetupGrid::setCell(int row, int column, const QString &text)
{
    const int rec = record(row), fi = fieldIndex(column);
    if (m_readOnly || rec < 0 || fi < 0)
        return false;
    moveTo(row);
    if (const auto refused = refusal(rec, fi, text)) {
        m_ui.error(u"Pozor!"_s, *refused);
        return false;
    }
    if (const auto problem = setFieldText(m_table, rec, fi, text)) {
        m_ui.warn(u"Pozor!"_s, *problem);
        return false;
    }
    return true;
}

void SetupGrid::moveTo(int row)
{
    // Looked up before storing: a failed store reloads the rows, and `row` could then stand for
    // another record.
    const int rec = record(row);
    if (rec < 0 || rec == m_current)
        return;
    if (m_current >= 0 && m_table.hasPending(m_current))
        storeRow(m_current);
    m_current = rec;
}

bool SetupGrid::hasUnsavedEdits() const { return m_current >= 0 && m_table.hasPending(m_current); }

bool SetupGrid::settleCurrentRow(const QString &question)
{
    if (!hasUnsavedEdits())
        return false;
    if (askSave(m_ui, question)) {
        storeRow(m_current);
    } else {
        // Must be worked out before the revert, which can shorten the table. With 5 records and
        // record 4 current, a revert that leaves 4 records means the new row is gone.
        const bool appended = m_current >= 0 && m_current == m_table.recordCount() - 1;
        m_table.revert(m_current);
        // A row added and never stored goes with its edits.
        if (appended && m_current >= m_table.recordCount())
            reload();
    }
    return true;
}

std::optional<QString> SetupGrid::refusal(int, int, const QString &) const { return std::nullopt; }

int SetupGrid::appendEmptyRow()
{
    const int rec = m_table.appendBlank();
    for (int f = 0; f < m_table.fieldCount(); ++f) {
        switch (m_table.field(f).type) {
        case dbf::FieldType::Numeric:
        case dbf::FieldType::Float:
        case dbf::FieldType::Integer:
        case dbf::FieldType::Double:
        case dbf::FieldType::Currency:
            m_table.setInteger(rec, m_table.field(f).name, 0);
            break;
        case dbf::FieldType::Logical:
            m_table.setLogical(rec, m_table.field(f).name, false);
            break;
        default:
            break;
        }
    }
    return rec;
}

void SetupGrid::recorded(const QList<store::ChangeEntry> &entries, const QString &identity,
                         const std::function<void()> &commit)
{
    if (m_history && !entries.isEmpty())
        m_history(entries, identity, commit);
    else
        commit();
}

QString SetupGrid::changeNoun() const
{
    return m_orderField == u"naz"_s ? u"účtu"_s : u"kódu"_s;
}

void SetupGrid::storeRow(int rec)
{
    try {
        QList<store::ChangeEntry> entries;
        if (m_history) {
            // The row's own changes, named by its key (the register's or the code's).
            const QString noun = changeNoun();
            const QString key = m_table.hasField(m_orderField)
                                    ? m_orderField + u": "_s + m_table.text(rec, m_orderField).trimmed() + u"; "_s
                                    : QString();
            for (store::ChangeEntry e : store::pendingChanges(m_table, u"zmena "_s + noun, u"nový záznam "_s + noun, {})) {
                if (e.record - 1 != rec && !(e.before.isEmpty() && e.record - 1 < rec))
                    continue;
                if (!e.before.isEmpty() && !e.before.startsWith(m_orderField + u": "_s)) {
                    e.before = key + e.before;
                    e.after = key + e.after;
                }
                entries.append(e);
            }
        }
        recorded(entries, entries.isEmpty() ? QString() : store::tableIdentity(m_table), [&] { m_table.commit(rec); });
    } catch (const dbf::Error &e) {
        m_table.revert(rec);
        m_ui.error(u"Chyba"_s, e.message());
        reload();
    }
}

void commitWithHistory(dbf::Table &t, const QString &action, const SetupGrid::HistoryRecorder &history)
{
    QList<store::ChangeEntry> entries;
    if (history)
        for (const store::ChangeEntry &e : store::pendingChanges(t, action, action, {}))
            if (!e.before.isEmpty() || !e.after.isEmpty())
                entries.append(e);
    if (entries.isEmpty())
        t.commitAll();
    else
        history(entries, store::tableIdentity(t), [&] { t.commitAll(); });
}

bool SetupGrid::deleteRecord(int rec)
{
    try {
        QList<store::ChangeEntry> entries;
        QString identity;
        if (m_history) {
            store::ChangeEntry gone;
            gone.action = u"vymazanie "_s + changeNoun();
            gone.table = QFileInfo(m_table.path()).completeBaseName().toLower();
            gone.record = rec + 1;
            gone.before = store::fieldsText(m_table, rec);
            entries.append(gone);
            std::vector<int> left;
            for (int r = 0; r < m_table.recordCount(); ++r)
                if (r != rec && !m_table.isDeleted(r))
                    left.push_back(r);
            identity = store::tableIdentity(m_table, &left);
        }
        recorded(entries, identity, [&] {
            m_table.markDeleted(rec);
            m_table.pack();
        });
    } catch (const dbf::Error &e) {
        m_ui.error(u"Chyba"_s, e.message());
        return false;
    }
    m_current = -1;
    reload();
    return true;
}

} // namespace omra::settings
