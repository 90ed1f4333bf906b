// The identification record as its screen edits it ("Identifikačné údaje farnosti / komunity"):
// every field by name with its pending edit, the values offered beside the ticked boxes as they
// follow from the fields confirmed so far, and the save question.
#pragma once

#include "settings/setup_grid.h"

#include <QString>
#include <QStringList>

namespace omra::dbf {
class Table;
}

namespace omra::settings {

// What is offered beside each check box: the value used when the box is ticked.
struct OfferedValues
{
    QString approver;         // meno2_: the compiler
    QString compilerPhone;    // tel1_: the parish telephone
    QString approverPhone;    // tel2_: the compiler's telephone as used
    QString naz1, naz2, sidlo1, sidlo2, psc, obec;
};

class IdentificationForm
{
public:
    IdentificationForm(dbf::Table &udaje, ui::UiPort &ui);

    // The fields the screen shows, in its order; the other fields of the record (the version,
    // the prompt switch, the general settings) are not the screen's and are never changed by it.
    static const QStringList &fields();
    bool hasField(const QString &field) const;
    int length(const QString &field) const;     // the width of a text field
    QString value(const QString &field) const;  // as the entry field shows it
    // A confirmed entry; false (with the message shown) when the field cannot take it.
    bool setValue(const QString &field, const QString &text);
    bool ticked(const QString &field) const;
    void setTicked(const QString &field, bool on);

    OfferedValues offered() const;
    bool hasUnsavedEdits() const;
    // "OK" and Esc.
    Outcome ok();
    // Who writes a saved change into the year's history (see SetupGrid::setHistory).
    void setHistory(SetupGrid::HistoryRecorder r) { m_history = std::move(r); }

private:
    dbf::Table &m_udaje;
    ui::UiPort &m_ui;
    SetupGrid::HistoryRecorder m_history;
};

} // namespace omra::settings
