// The captions of the journal's columns ("Obrazovka a tlač"): the one record of the screen
// caption table and the one of the print caption table, each as a row of 44 texts under the
// headers U01 … U04, U00, U05 … U12, P13 … P24, V25 … V43.
#pragma once

#include "settings/setup_grid.h"

#include <QStringList>

namespace omra::store {
class OpenYear;
}

namespace omra::settings {

class CaptionsSetup
{
public:
    enum class Tab { Screen, Print };

    CaptionsSetup(store::OpenYear &year, ui::UiPort &ui);

    // The headers in their order; the screen captions are the fields of the same names.
    static const QStringList &headers();
    int columnCount() const { return int(headers().size()); }
    QString caption(Tab tab, int column) const;
    // Takes a typed caption into the pending edit of its table (false, with the message shown,
    // when the field cannot take it).
    bool setCaption(Tab tab, int column, const QString &text);
    int captionLength(Tab tab, int column) const;
    bool hasUnsavedEdits() const;
    // "OK" and Esc: the save question when a caption was changed.
    Outcome ok();
    // Who writes a saved change into the year's history (see SetupGrid::setHistory).
    void setHistory(SetupGrid::HistoryRecorder r) { m_history = std::move(r); }

private:
    dbf::Table &table(Tab tab) const;
    // The field under `column`: by name on the screen tab, by position on the print tab.
    int fieldOf(Tab tab, int column) const;

    store::OpenYear &m_year;
    ui::UiPort &m_ui;
    SetupGrid::HistoryRecorder m_history;
};

} // namespace omra::settings
