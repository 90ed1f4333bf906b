/*
 * Builds the code pick lists from the code table, shows them through the UI port and looks up code
 * names. chooseCode depends on codeList for its rows and gives back the code text, not the row
 * number. Since the lists forbid cancelling, it has to test for an empty list before showing one.
 */
#include "journal/code_lists.h"

#include "platform/dbf/table.h"
#include "store/open_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::journal {

ui::PickList codeList(const store::OpenYear &year, CodeList which, const QString &preselect)
{
    ui::PickList list;
    list.title = which == CodeList::Receipt ? u"Príjem"_s : which == CodeList::Payment ? u"Výdaj"_s : u"Pohyb"_s;
    list.headers = {u"Kód"_s, u"Názov"_s};
    list.allowCancel = false;
    const dbf::Table &nast = year.nast();
    const dbf::Index &byCode = year.codeIndex();
    // `stl` alone may be absent from the table; its index is then negative and the version record
    // test below is skipped.
    const int fKod = nast.requireField(u"kod"_s), fNaz = nast.requireField(u"nazov"_s);
    const int fTyp = nast.requireField(u"typ"_s), fStl = nast.fieldIndex(u"stl"_s);
    for (int i = 0; i < byCode.size(); ++i) {
        const int r = byCode.recordAt(i);
        const QString typ = nast.text(r, fTyp);
        const QString kod = nast.text(r, fKod);
        // The version record never appears in a list.
        if (kod.trimmed().isEmpty() || (typ == u"-"_s && fStl >= 0 && nast.text(r, fStl) == u"00"_s))
            continue;
        // The All list passes both tests, so it keeps codes of every type.
        if ((which == CodeList::Receipt && typ != u"P"_s) || (which == CodeList::Payment && typ != u"V"_s))
            continue;
        // Taken before the append, so the size is the index this row is about to get: a match on
        // the third kept row gives 2. If a code occurs twice, the later row wins.
        if (!preselect.trimmed().isEmpty() && dbf::textEquals(kod, preselect))
            list.current = int(list.rows.size());
        list.rows.append({kod, nast.text(r, fNaz)});
    }
    return list;
}

std::optional<QString> chooseCode(ui::UiPort &ui, const store::OpenYear &year, CodeList which,
                                  const QString &preselect)
{
    const ui::PickList list = codeList(year, which, preselect);
    if (list.rows.isEmpty()) {
        ui.warn(u"Pozor!"_s, which == CodeList::Receipt ? u"V číselníku nie je žiadny kód príjmu."_s
                             : which == CodeList::Payment ? u"V číselníku nie je žiadny kód výdaja."_s
                                                          : u"Číselník pohybov je prázdny."_s);
        return std::nullopt;
    }
    const std::optional<int> row = ui.pick(list);
    // A port may still return no row or one out of range, and the row is used as an index next.
    if (!row || *row < 0 || *row >= list.rows.size())
        return std::nullopt;
    return list.rows[*row][0];
}

QString movementName(const store::OpenYear &year, const QString &code)
{
    // A blank code of any length is looked up as four spaces.
    const int r = year.codeRow(code.trimmed().isEmpty() ? u"    "_s : code);
    return r < 0 ? QString() : year.nast().text(r, u"nazov"_s);
}

} // namespace omra::journal
