// The statement data of the open year ("Údaje pre výkazy"): the typed inputs of the annual
// statement and of the financial statements aid, edited in the year's record of `vykaz`, with
// the figures the screen derives from them (the liabilities toward the ordinariate at the start,
// the previous year's column and the totals of the assets-and-liabilities tab).
#pragma once

#include "platform/core/money.h"
#include "settings/setup_grid.h"

#include <QString>
#include <array>

namespace omra::dbf {
class Table;
}
namespace omra::ui {
class UiPort;
}

namespace omra::settings {

// The rows of the assets-and-liabilities tab: 1 to 10 assets, 11 their total, 12 to 15
// liabilities, 16 the total of liabilities (row 12 + row 15: rows 13 and 14 are parts of 12),
// 17 assets less liabilities.
inline constexpr int kAssetRows = 17;

// The record field of a row and column of that tab ('a' this period, 'b' the previous one), or
// an empty name for the rows the program fills (6 cash, 9 bank, 11, 16, 17).
QString assetField(int row, char column);

class StatementDataEditor
{
public:
    // Edits `year`'s record of `vykaz` (appended when missing). `computedTax` is the tax shown
    // as "vypočítaná:" on row L; it is shown only, never stored. Runs the recomputation, which
    // adds the previous year's record when it is missing.
    StatementDataEditor(dbf::Table &vykaz, int year, Money computedTax, ui::UiPort &ui);

    int year() const { return m_year; }
    int record() const { return m_rec; }

    // The field as it stands, with a pending edit.
    Money amount(const QString &field) const;
    QString text(const QString &field) const;
    bool logical(const QString &field) const;

    // A confirmed entry. An entry of the assets-and-liabilities tab stores every pending edit of
    // the record and recomputes that tab; an opening loan balance recomputes row D5.
    void setAmount(const QString &field, Money value);
    // False (with the reason shown) for a text the field cannot store, a control character too.
    bool setText(const QString &field, const QString &value);
    void setLogical(const QString &field, bool value);

    // The liabilities toward the ordinariate at the start: g1a + g2a - g3a.
    Money d5Start() const { return m_d5; }
    Money computedTax() const { return m_tax; }
    // The tax the annual statement states: `l1` when "iná:" is ticked, else the computed one.
    Money statedTax() const { return logical(QStringLiteral("l1_")) ? amount(QStringLiteral("l1")) : m_tax; }

    // A cell of the assets-and-liabilities tab, row 1 to 17, column 'a', 'b' or 'c' (the
    // previous year's current period). The rows the program fills hold their totals; rows 6
    // and 9 hold 0 in columns a and b (the aid computes them from the journal).
    Money assetCell(int row, char column) const;

    bool hasPendingEdits() const;
    // The OK button (and Esc): with unsaved edits "CHCETE ULOŽIŤ ZMENY?" (Yes stores, No
    // discards); then the screen closes.
    void close();

    // Recomputes row D5, the previous year's column and the totals.
    void recompute();

    // Who writes a stored change of the record into the year's history (see SetupGrid::setHistory).
    void setHistory(SetupGrid::HistoryRecorder r) { m_history = std::move(r); }

private:
    // Stores the record's pending edit, with its changed fields in the history.
    void store();
    SetupGrid::HistoryRecorder m_history;
    dbf::Table &m_vykaz;
    int m_year;
    int m_rec = -1;
    Money m_tax;
    ui::UiPort &m_ui;
    Money m_d5;
    std::array<std::array<Money, kAssetRows>, 3> m_cells{};   // [column a, b, c][row - 1]
};

} // namespace omra::settings
