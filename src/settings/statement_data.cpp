#include "settings/statement_data.h"
#include "settings/field_text.h"

#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::settings {

namespace {

int findRecord(const dbf::Table &vykaz, int year)
{
    const int rok = vykaz.requireField(u"rok"_s);
    for (int r = 0; r < vykaz.recordCount(); ++r)
        if (!vykaz.isDeleted(r) && vykaz.integer(r, rok) == year)
            return r;
    return -1;
}

// Commits the new record at once, so a No in close() drops only what is typed into it later.
int addRecord(dbf::Table &vykaz, int year)
{
    const int r = vykaz.appendBlank();
    vykaz.setInteger(r, u"rok"_s, year);
    vykaz.commit(r);
    return r;
}

bool isAssetField(const QString &field)
{
    for (int row = 1; row <= kAssetRows; ++row)
        for (char c : {'a', 'b'})
            if (const QString f = assetField(row, c); !f.isEmpty() && f == field)
                return true;
    return false;
}

} // namespace

// Row 3, column b gives "m3b"; row 12, column a gives "z1a", since the z names start again at 1.
QString assetField(int row, char column)
{
    const QChar col = QLatin1Char(column);
    if (row >= 1 && row <= 10 && row != 6 && row != 9)
        return u"m"_s + QString::number(row) + col;
    if (row >= 12 && row <= 15)
        return u"z"_s + QString::number(row - 11) + col;
    return {};
}

StatementDataEditor::StatementDataEditor(dbf::Table &vykaz, int year, Money computedTax, ui::UiPort &ui)
    : m_vykaz(vykaz), m_year(year), m_tax(computedTax), m_ui(ui)
{
    m_rec = findRecord(vykaz, year);
    if (m_rec < 0)
        m_rec = addRecord(vykaz, year);
    recompute();
}

Money StatementDataEditor::amount(const QString &field) const
{
    return m_vykaz.hasField(field) ? m_vykaz.money(m_rec, field) : Money();
}

QString StatementDataEditor::text(const QString &field) const
{
    return m_vykaz.hasField(field) ? m_vykaz.text(m_rec, field) : QString();
}

bool StatementDataEditor::logical(const QString &field) const
{
    return m_vykaz.hasField(field) && m_vykaz.logical(m_rec, field);
}

void StatementDataEditor::setAmount(const QString &field, Money value)
{
    m_vykaz.setMoney(m_rec, field, value);
    if (isAssetField(field)) {
        // The recomputation reads the previous year's record: this record is stored first.
        store();
        recompute();
    } else if (field == u"g1a"_s || field == u"g2a"_s || field == u"g3a"_s) {
        m_d5 = amount(u"g1a"_s) + amount(u"g2a"_s) - amount(u"g3a"_s);
    }
}

bool StatementDataEditor::setText(const QString &field, const QString &value)
{
    if (const auto problem = setFieldText(m_vykaz, m_rec, m_vykaz.fieldIndex(field), value)) {
        m_ui.warn(u"Pozor!"_s, *problem);
        return false;
    }
    return true;
}

void StatementDataEditor::setLogical(const QString &field, bool value) { m_vykaz.setLogical(m_rec, field, value); }

void StatementDataEditor::recompute()
{
    m_d5 = amount(u"g1a"_s) + amount(u"g2a"_s) - amount(u"g3a"_s);
    int prev = findRecord(m_vykaz, m_year - 1);
    if (prev < 0)
        prev = addRecord(m_vykaz, m_year - 1);
    auto previous = [&](const QString &f) { return m_vykaz.hasField(f) ? m_vykaz.money(prev, f) : Money(); };
    // The totals below are added up with +=, so the cells start from zero each time; otherwise a
    // total of 100 would become 200 on the next run.
    for (auto &col : m_cells)
        col.fill(Money());
    for (int row = 1; row <= kAssetRows; ++row) {
        const size_t i = size_t(row - 1);
        if (const QString f = assetField(row, 'a'); !f.isEmpty()) {
            m_cells[0][i] = amount(f);
            m_cells[1][i] = amount(assetField(row, 'b'));
            m_cells[2][i] = previous(f);
        } else if (row == 6 || row == 9) {
            m_cells[2][i] = previous(u"m%1a"_s.arg(row));
        }
    }
    for (auto &col : m_cells) {
        for (size_t i = 0; i < 10; ++i)
            col[10] += col[i];
        // With assets of 100, row 12 at 50 and row 15 at 20, row 16 becomes 70 and row 17 then 30;
        // row 17 needs both totals first.
        col[15] = col[11] + col[14];
        col[16] = col[10] - col[15];
    }
}

void StatementDataEditor::store()
{
    QList<store::ChangeEntry> entries;
    if (m_history)
        for (const store::ChangeEntry &e : store::pendingChanges(m_vykaz, u"zmena údajov pre výkazy"_s, u"zmena údajov pre výkazy"_s, {}))
            if (e.record == m_rec + 1 && (!e.before.isEmpty() || !e.after.isEmpty()))
                entries.append(e);
    if (entries.isEmpty())
        m_vykaz.commit(m_rec);
    else
        m_history(entries, store::tableIdentity(m_vykaz), [this] { m_vykaz.commit(m_rec); });
}

Money StatementDataEditor::assetCell(int row, char column) const
{
    if (row < 1 || row > kAssetRows || column < 'a' || column > 'c')
        return {};
    return m_cells[size_t(column - 'a')][size_t(row - 1)];
}

bool StatementDataEditor::hasPendingEdits() const { return m_vykaz.hasPending(m_rec); }

void StatementDataEditor::close()
{
    if (!hasPendingEdits())
        return;
    const ui::Answer a = m_ui.message({ui::Icon::Question, u"Údaje pre výkazy"_s, u"CHCETE ULOŽIŤ ZMENY?"_s, ui::Buttons::YesNo, 1});
    if (a == ui::Answer::Yes)
        store();
    else
        m_vykaz.revert(m_rec);
}

} // namespace omra::settings
