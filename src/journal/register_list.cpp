/*
 * Offers the undivided list of registers for choosing, ordered by an index over `naz`, and
 * separately collects the codes of one kind by walking the records and sorting the texts.
 */
#include "journal/register_list.h"

#include "platform/dbf/table.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::journal {

std::optional<QString> chooseRegister(ui::UiPort &ui, const dbf::Table &ucpok)
{
    const dbf::Index byCode = dbf::Index::onField(ucpok, u"naz"_s);
    ui::PickList list;
    list.title = u"Účet / Pokladňa"_s;
    list.headers = {u"Účet"_s, u"Názov"_s};
    list.allowCancel = false;
    for (int i = 0; i < byCode.size(); ++i)
        list.rows.append({ucpok.text(byCode.recordAt(i), u"naz"_s), ucpok.text(byCode.recordAt(i), u"nazov"_s)});
    if (list.rows.isEmpty()) {
        ui.warn(u"Pozor!"_s, u"Nie je zadaná žiadna pokladňa ani účet."_s);
        return std::nullopt;
    }
    const std::optional<int> chosen = ui.pick(list);
    // The answer is checked before it serves as a row number; one outside the list counts as
    // nothing chosen.
    if (!chosen || *chosen < 0 || *chosen >= list.rows.size())
        return std::nullopt;
    return list.rows[*chosen][0];
}

QStringList registersOfKind(const dbf::Table &ucpok, MoneyPair kind)
{
    QStringList out;
    // This walk meets records marked as deleted, so they are skipped by hand.
    for (int r = 0; r < ucpok.recordCount(); ++r)
        if (!ucpok.isDeleted(r) && moneyPairOf(ucpok.text(r, u"naz"_s)) == kind)
            out.append(ucpok.text(r, u"naz"_s));
    out.sort();
    return out;
}

} // namespace omra::journal
