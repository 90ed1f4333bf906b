#include "settings/registers_setup.h"

#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"
#include "store/open_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::settings {

namespace {
const QString kSaveQuestion = u"CHCETE ULOŽIŤ ZMENY DO DATABÁZY?"_s;
}

const QList<GridColumn> &RegistersSetup::gridColumns()
{
    static const QList<GridColumn> columns{
        {u"Účet"_s, u"naz"_s},        {u"Názov"_s, u"nazov"_s},
        {u"Mena"_s, u"mena"_s},       {u"Počiatočný zostatok"_s, u"poc_zost"_s},
        {u"Číslo účtu / IBAN"_s, u"cislouctu"_s}, {u"BIC"_s, u"bic"_s},
        {u"Banka"_s, u"banka"_s},     {u"Cd"_s, u"cd"_s}};
    return columns;
}

RegistersSetup::RegistersSetup(store::OpenYear &year, ui::UiPort &ui)
    : SetupGrid(year.ucpok(), ui, gridColumns(), u"naz"_s), m_year(year)
{
    // Runs after the base constructor has built the rows, which rememberCodes() walks.
    rememberCodes();
}

void RegistersSetup::rememberCodes()
{
    m_storedCode.clear();
    // A row with pending edits is left out, since its text would be the typed code and not the
    // stored one.
    for (int row = 0; row < rowCount(); ++row)
        if (!table().hasPending(record(row)))
            m_storedCode.insert(record(row), table().text(record(row), u"naz"_s));
}

int RegistersSetup::linesOf(const QString &naz) const
{
    // Lines without a register (a blank inserted line) are booked to none.
    if (naz.trimmed().isEmpty())
        return 0;
    const dbf::Table &j = m_year.omra();
    const int fi = j.fieldIndex(u"ucet"_s);
    int n = 0;
    // Goes through the whole journal on each call; without an "ucet" field the loop does not start
    // and the result is 0.
    for (int r = 0; fi >= 0 && r < j.recordCount(); ++r)
        if (!j.isDeleted(r) && dbf::textEquals(j.text(r, fi), naz))
            ++n;
    return n;
}

void RegistersSetup::storeRow(int rec)
{
    dbf::Table &t = table();
    const QString code = t.text(rec, u"naz"_s);
    const auto stored = m_storedCode.constFind(rec);
    // A record added since the map was filled has no entry, so its old code counts as empty.
    const bool known = stored != m_storedCode.cend();
    const QString old = known ? *stored : QString();
    if (known && !old.isEmpty() && !dbf::textEquals(old, code) && linesOf(old) > 0) {
        // Lines booked to the old code would drop out of the cash and bank totals.
        ui().error(u"Pokladne a účty"_s,
                   u"Na tomto účte boli pohyby, jeho kód „%1“ nemožno zmeniť!\n"
                   "Kód zostáva „%1“; ostatné údaje riadku sa uložia."_s.arg(old));
        // Only the code is put back, before the commit, so the row's other edits are still saved.
        // With lines booked to "B1", a row retyped to "B2" is stored as "B1".
        t.setText(rec, u"naz"_s, old);
    } else if (!code.isEmpty()) {
        for (int row = 0; row < rowCount(); ++row) {
            const int other = record(row);
            if (other != rec && dbf::textEquals(t.text(other, u"naz"_s), code)) {
                const QString what = old.isEmpty() ? u"Riadok sa uloží bez kódu; doplňte mu iný kód."_s
                                                   : u"Kód zostáva „%1“; ostatné údaje riadku sa uložia."_s.arg(old);
                ui().error(u"Pokladne a účty"_s,
                           u"Účet „%1“ už v zozname je, dva riadky nemôžu mať rovnaký kód!\n"_s.arg(code) + what);
                // For a new row `old` is empty: typing "P1" when another row has it stores the new
                // row with a blank code.
                t.setText(rec, u"naz"_s, old);
                break;
            }
        }
    }
    SetupGrid::storeRow(rec);
    // A failed commit is reverted in the base, which can remove an appended row; the bounds check
    // keeps such a record out of the map.
    if (!t.hasPending(rec) && rec < t.recordCount())
        m_storedCode.insert(rec, t.text(rec, u"naz"_s));
    m_year.rebuildRegisterIndex();
}

// A code that another row has is refused as it is typed: the row stays with the code it had,
// and the cursor on it, to be given another one.
std::optional<QString> RegistersSetup::refusal(int rec, int fi, const QString &text) const
{
    const dbf::Table &t = const_cast<RegistersSetup *>(this)->table();
    if (fi != t.fieldIndex(u"naz"_s) || text.trimmed().isEmpty())
        return std::nullopt;
    for (int row = 0; row < rowCount(); ++row) {
        const int other = record(row);
        if (other != rec && dbf::textEquals(t.text(other, u"naz"_s), text.trimmed()))
            return u"Účet „%1“ už v zozname je, dva riadky nemôžu mať rovnaký kód!\nZadajte iný kód."_s.arg(text.trimmed());
    }
    return std::nullopt;
}

void RegistersSetup::add()
{
    if (readOnly())
        return;
    if (hasUnsavedEdits())
        storeRow(currentRecord());
    const int rec = appendEmptyRow();   // cd 0: the document number stays as on the last line
    setCurrentRecord(rec);
    reload();
}

Outcome RegistersSetup::remove()
{
    // Settling can drop an unsaved new row and make the first row current; without this comparison
    // that other register would be the one deleted.
    const int before = currentRecord();
    settleCurrentRow(kSaveQuestion);
    const int rec = currentRecord();
    // A row added and then not saved is gone: there is nothing left to delete.
    if (rec < 0 || rec != before)
        return Outcome::Stay;
    if (linesOf(table().text(rec, u"naz"_s)) > 0) {
        ui().error(QString(), u"Na tomto účte boli pohyby, nemožno ho vymazať!"_s);
        return Outcome::Stay;
    }
    if (!askDelete(ui(), u"Naozaj chcete vymazať tento účet?"_s))
        return Outcome::Stay;
    if (!deleteRecord(rec))
        return Outcome::Stay;
    // Packing can renumber records, and m_storedCode is keyed by record number and not rebuilt
    // here, so the Close returned next matters.
    m_year.rebuildRegisterIndex();
    return Outcome::Close;
}

Outcome RegistersSetup::ok()
{
    settleCurrentRow(kSaveQuestion);
    return Outcome::Close;
}

} // namespace omra::settings
