#include "settings/general_settings.h"

#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"
#include "settings/field_text.h"
#include "session/change_recording.h"
#include "session/session.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::settings {

GeneralSettings::GeneralSettings(Session &s) : m_s(s) {}

int GeneralSettings::number(const QString &field) const
{
    const dbf::Table &u = m_s.year->udaje();
    // An empty table or an absent field reads as 0, the same as a stored 0.
    return u.recordCount() > 0 && u.hasField(field) ? int(u.integer(0, field)) : 0;
}

// Going through setFieldText means that picking the option already stored opens no edit, so ok()
// has nothing to ask about.
void GeneralSettings::setNumber(const QString &field, int value)
{
    dbf::Table &u = m_s.year->udaje();
    if (u.recordCount() > 0 && u.hasField(field))
        setFieldText(u, 0, u.fieldIndex(field), QString::number(value));
}

int GeneralSettings::offeredDate() const { return number(u"dat"_s); }
void GeneralSettings::setOfferedDate(int option) { setNumber(u"dat"_s, option); }
int GeneralSettings::usage() const { return number(u"pouziv"_s); }
void GeneralSettings::setUsage(int option) { setNumber(u"pouziv"_s, option); }

QString GeneralSettings::quickText(int key) const
{
    const dbf::Table &u = m_s.year->udaje();
    // Any key other than 11 means the F12 text.
    const QString f = key == 11 ? u"ff11"_s : u"ff12"_s;
    return u.recordCount() > 0 && u.hasField(f) ? u.text(0, f) : QString();
}

bool GeneralSettings::setQuickText(int key, const QString &text)
{
    dbf::Table &u = m_s.year->udaje();
    const QString f = key == 11 ? u"ff11"_s : u"ff12"_s;
    if (u.recordCount() == 0 || !u.hasField(f))
        return false;
    if (const auto problem = setFieldText(u, 0, u.fieldIndex(f), text)) {
        m_s.ui->warn(u"Pozor!"_s, *problem);
        return false;
    }
    return true;
}

bool GeneralSettings::hasUnsavedEdits() const { return m_s.year->udaje().hasPendingEdits(); }

Outcome GeneralSettings::ok()
{
    dbf::Table &u = m_s.year->udaje();
    if (hasUnsavedEdits()) {
        if (askSave(*m_s.ui, u"CHCETE ULOŽIŤ OPRAVY DO DATABÁZY?"_s)) {
            try {
                commitWithHistory(u, u"zmena nastavení"_s, sharedChangeRecorder(m_s));
            } catch (const dbf::Error &e) {
                u.revertAll();
                m_s.ui->error(u"Chyba"_s, e.message());
            }
        } else {
            u.revertAll();
        }
    }
    applyUsageWording(m_s, usage());
    return Outcome::Close;
}

void applyUsageWording(Session &s, int pouziv)
{
    const bool parish = pouziv == 1 || pouziv == 0;
    s.state.vr_32 = parish ? u"Náklady na farské priestory"_s : u"Náklady na komunitné priestory"_s;
    dbf::Table &obr = s.year->obr();
    if (obr.recordCount() == 0)
        return;
    try {
        obr.setText(0, u"v30"_s, parish ? u"Energie         - fara"_s : u"Energie         - komunita"_s);
        obr.setText(0, u"v31"_s, parish ? u"Bežné opravy - fara"_s : u"Bežné opravy - komunita"_s);
        commitWithHistory(obr, u"zmena popisov obrazovky"_s, sharedChangeRecorder(s));
    } catch (const dbf::Error &e) {
        obr.revertAll();
        s.ui->error(u"Chyba"_s, e.message());
    }
}

} // namespace omra::settings
