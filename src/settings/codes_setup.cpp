#include "settings/codes_setup.h"

#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"
#include "store/open_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::settings {

namespace {
const QString kSaveQuestion = u"CHCETE ULOŽIŤ ZMENU DO DATABÁZY?"_s;
}

QList<GridColumn> CodesSetup::gridColumns(View view)
{
    if (view == View::Collections)
        return {{u"Kód"_s, u"kod"_s}, {u"Stĺpec"_s, u"stl"_s}, {u"Názov"_s, u"nazov"_s}, {u"Výkaz ordin."_s, u"ord"_s}};
    return {{u"Kód"_s, u"kod"_s},         {u"Stĺpec"_s, u"stl"_s},       {u"Príjem / Výdaj"_s, u"typ"_s},
            {u"Názov"_s, u"nazov"_s},     {u"Zdani- teľný"_s, u"zdan"_s}, {u"Výkaz PV"_s, u"min"_s},
            {u"Výkaz ordin."_s, u"ord"_s}};
}

bool CodesSetup::isVersionRecord(const dbf::Table &nast, int rec)
{
    return nast.text(rec, u"stl"_s) == u"00"_s && nast.text(rec, u"typ"_s) == u"-"_s;
}

bool CodesSetup::isCollectionCode(const dbf::Table &nast, int rec)
{
    // The raw code keeps its trailing blanks: "14" of a new pair reads as "14  ".
    const QString kod = QString::fromLatin1(nast.raw(rec, nast.fieldIndex(u"kod"_s)));
    return (kod.startsWith(u"14"_s) || kod.startsWith(u"37"_s)) && kod.mid(2, 2) != u"00"_s
           && !isVersionRecord(nast, rec);
}

CodesSetup::CodesSetup(store::OpenYear &year, ui::UiPort &ui, View view)
    : SetupGrid(year.nast(), ui, gridColumns(view), u"kod"_s,
                view == View::Collections ? RowFilter(&CodesSetup::isCollectionCode)
                                          : RowFilter([](const dbf::Table &t, int r) { return !isVersionRecord(t, r); })),
      m_year(year), m_view(view)
{
}

void CodesSetup::storeRow(int rec)
{
    SetupGrid::storeRow(rec);
    m_stored = true;
    m_year.rebuildCodeIndex();
}

void CodesSetup::add()
{
    if (readOnly())
        return;
    settleCurrentRow(kSaveQuestion);
    dbf::Table &t = table();
    int first = -1;
    try {
        if (m_view == View::Codes) {
            first = appendEmptyRow();
        } else {
            // The received and the sent code of a new collection, marked for row 10 of table E.
            for (const auto &[kod, typ] : {std::pair{u"14"_s, u"P"_s}, std::pair{u"37"_s, u"V"_s}}) {
                const int rec = appendEmptyRow();
                t.setText(rec, u"kod"_s, kod);
                t.setText(rec, u"stl"_s, kod);
                t.setText(rec, u"typ"_s, typ);
                t.setInteger(rec, u"min"_s, 0);
                t.setLogical(rec, u"zdan"_s, false);
                t.setText(rec, u"ord"_s, u"E0"_s);
                if (t.hasField(u"del"_s))
                    t.setLogical(rec, u"del"_s, false);
                storeRow(rec);
                if (first < 0)
                    first = rec;
            }
        }
    } catch (const dbf::Error &e) {
        t.revertAll();
        ui().error(u"Chyba"_s, e.message());
    }
    if (first >= 0 && first < t.recordCount())
        setCurrentRecord(first);
    reload();
    // A stored pair: the grid goes to its first row in code order, a received row of a new
    // collection ("14" followed by blanks sorts first). A new empty code stays current with
    // its edits pending, at the top with the other blank codes.
    if (m_view == View::Collections && rowCount() > 0)
        setCurrentRecord(record(0));
}

Outcome CodesSetup::remove()
{
    const int before = currentRecord();
    if (settleCurrentRow(kSaveQuestion))
        makeReadOnly();
    const int rec = currentRecord();
    // A row added and then not saved is gone: there is nothing left to delete.
    if (rec < 0 || rec != before)
        return Outcome::Stay;
    // Protected rows stay, without a word.
    if (table().hasField(u"del"_s) && table().logical(rec, u"del"_s))
        return Outcome::Stay;
    if (!askDelete(ui(), u"Naozaj chcete vymazať tento riadok?"_s))
        return Outcome::Stay;
    if (!deleteRecord(rec))
        return Outcome::Stay;
    m_year.rebuildCodeIndex();
    m_year.rebuildColumnLookup();
    return Outcome::Close;
}

Outcome CodesSetup::ok()
{
    settleCurrentRow(kSaveQuestion);
    // The column lookup is a copy of the code table: it follows the names and columns changed.
    if (m_stored)
        m_year.rebuildColumnLookup();
    return Outcome::Close;
}

} // namespace omra::settings
