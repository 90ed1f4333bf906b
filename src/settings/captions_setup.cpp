#include "settings/captions_setup.h"

#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"
#include "settings/field_text.h"
#include "store/open_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::settings {

// The position in this list is the column number used by the other methods. U00 sits fifth, at
// index 4, so from U05 on the number in the header equals the index: P13 is column 13 and V43 is
// column 43.
const QStringList &CaptionsSetup::headers()
{
    static const QStringList list = [] {
        QStringList h{u"U01"_s, u"U02"_s, u"U03"_s, u"U04"_s, u"U00"_s};
        for (int i = 5; i <= 12; ++i)
            h << u"U%1"_s.arg(i, 2, 10, QChar(u'0'));
        for (int i = 13; i <= 24; ++i)
            h << u"P%1"_s.arg(i);
        for (int i = 25; i <= 43; ++i)
            h << u"V%1"_s.arg(i);
        return h;
    }();
    return list;
}

CaptionsSetup::CaptionsSetup(store::OpenYear &year, ui::UiPort &ui) : m_year(year), m_ui(ui)
{
    // Both tables hold one record; an empty one gets it, so that there is something to edit.
    for (Tab tab : {Tab::Screen, Tab::Print})
        if (table(tab).recordCount() == 0)
            table(tab).appendBlank();
}

dbf::Table &CaptionsSetup::table(Tab tab) const { return tab == Tab::Screen ? m_year.obr() : m_year.tlac(); }

// The screen table is searched by the header in lower case, so its field order does not matter;
// the print table is taken by position and must have a character field there. Gives -1 when the
// column has no such field.
int CaptionsSetup::fieldOf(Tab tab, int column) const
{
    const dbf::Table &t = table(tab);
    if (column < 0 || column >= columnCount())
        return -1;
    if (tab == Tab::Screen)
        return t.fieldIndex(headers()[column].toLower());
    return column < t.fieldCount() && t.field(column).type == dbf::FieldType::Char ? column : -1;
}

QString CaptionsSetup::caption(Tab tab, int column) const
{
    const int fi = fieldOf(tab, column);
    return fi < 0 ? QString() : table(tab).text(0, fi);
}

int CaptionsSetup::captionLength(Tab tab, int column) const
{
    const int fi = fieldOf(tab, column);
    return fi < 0 ? 0 : table(tab).field(fi).length;
}

bool CaptionsSetup::setCaption(Tab tab, int column, const QString &text)
{
    const int fi = fieldOf(tab, column);
    if (fi < 0)
        return false;
    if (const auto problem = setFieldText(table(tab), 0, fi, text)) {
        m_ui.warn(u"Pozor!"_s, *problem);
        return false;
    }
    return true;
}

bool CaptionsSetup::hasUnsavedEdits() const { return m_year.obr().hasPendingEdits() || m_year.tlac().hasPendingEdits(); }

Outcome CaptionsSetup::ok()
{
    if (!hasUnsavedEdits())
        return Outcome::Close;
    const bool store = askSave(m_ui, u"CHCETE ULOŽIŤ ZMENY?"_s);
    for (Tab tab : {Tab::Screen, Tab::Print}) {
        dbf::Table &t = table(tab);
        try {
            if (store)
                commitWithHistory(t, tab == Tab::Screen ? u"zmena popisov obrazovky"_s : u"zmena popisov tlače"_s, m_history);
            else
                t.revertAll();
        } catch (const dbf::Error &e) {
            t.revertAll();
            m_ui.error(u"Chyba"_s, e.message());
        }
    }
    return Outcome::Close;
}

} // namespace omra::settings
