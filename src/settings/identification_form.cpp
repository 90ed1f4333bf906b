#include "settings/identification_form.h"

#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"
#include "settings/field_text.h"
#include "settings/identification_values.h"
#include "store/ico_text.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::settings {

IdentificationForm::IdentificationForm(dbf::Table &udaje, ui::UiPort &ui) : m_udaje(udaje), m_ui(ui) {}

const QStringList &IdentificationForm::fields()
{
    static const QStringList list{
        u"nazov1"_s, u"nazov2"_s, u"nazov3"_s, u"farnost"_s, u"dekanat"_s, u"dieceza"_s, u"ico"_s,    u"dic"_s,
        u"adresa1"_s, u"adresa2"_s, u"filialky"_s, u"ucet"_s, u"tel0"_s, u"meno1"_s, u"tel1"_s, u"tel1_"_s,
        u"meno2"_s, u"meno2_"_s, u"tel2"_s, u"tel2_"_s, u"naz1"_s, u"naz1_"_s, u"naz2"_s, u"naz2_"_s,
        u"forma"_s, u"sidlo1"_s, u"sidlo1_"_s, u"sidlo2"_s, u"sidlo2_"_s, u"psc"_s, u"psc_"_s, u"obec"_s,
        u"obec_"_s, u"smer"_s, u"telef"_s, u"fax"_s, u"mail"_s};
    return list;
}

bool IdentificationForm::hasField(const QString &field) const
{
    return m_udaje.recordCount() > 0 && fields().contains(field.toLower()) && m_udaje.hasField(field);
}

int IdentificationForm::length(const QString &field) const
{
    return hasField(field) ? m_udaje.field(m_udaje.fieldIndex(field)).length : 0;
}

QString IdentificationForm::value(const QString &field) const
{
    if (!hasField(field))
        return {};
    const int fi = m_udaje.fieldIndex(field);
    // A zero number shows as an empty field.
    if (isNumberField(m_udaje, fi)) {
        const qint64 n = m_udaje.integer(0, fi);
        if (field == u"ico"_s)
            return store::icoText(n);
        return n == 0 ? QString() : QString::number(n);
    }
    return fieldEditText(m_udaje, 0, fi);
}

bool IdentificationForm::setValue(const QString &field, const QString &text)
{
    if (!hasField(field))
        return false;
    if (const auto problem = setFieldText(m_udaje, 0, m_udaje.fieldIndex(field), text)) {
        m_ui.warn(u"Pozor!"_s, *problem);
        return false;
    }
    return true;
}

bool IdentificationForm::ticked(const QString &field) const { return hasField(field) && m_udaje.logical(0, field); }

void IdentificationForm::setTicked(const QString &field, bool on)
{
    // The tick goes through the same setter as typed text; a field the record lacks is skipped
    // silently.
    if (hasField(field))
        setFieldText(m_udaje, 0, m_udaje.fieldIndex(field), on ? u"A"_s : u"N"_s);
}

OfferedValues IdentificationForm::offered() const
{
    // The record as typed so far, pending edits included.
    const IdentificationRecord id = readIdentification(m_udaje);
    // Applies tel1_ before the telephone is offered for the approver: tel0 when it is ticked, tel1
    // otherwise.
    const Signatories used = signatories(id);
    return {id.meno1, id.tel0, used.compilerPhone, id.nazov1, id.nazov2, id.adresa1, id.adresa2,
            postcodeOf(id.adresa2), townOf(id.adresa2)};
}

bool IdentificationForm::hasUnsavedEdits() const { return m_udaje.hasPendingEdits(); }

Outcome IdentificationForm::ok()
{
    if (!hasUnsavedEdits())
        return Outcome::Close;
    if (askSave(m_ui, u"CHCETE ULOŽIŤ OPRAVU ZÁZNAMU DO DATABÁZY?"_s)) {
        try {
            commitWithHistory(m_udaje, u"zmena identifikačných údajov"_s, m_history);
        } catch (const dbf::Error &e) {
            m_udaje.revertAll();
            m_ui.error(u"Chyba"_s, e.message());
        }
    } else {
        m_udaje.revertAll();
    }
    return Outcome::Close;
}

} // namespace omra::settings
