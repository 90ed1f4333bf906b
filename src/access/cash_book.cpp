#include "access/cash_book.h"

#include "journal/line_rules.h"
#include "journal/register_list.h"
#include "platform/dbf/table.h"
#include "store/open_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

QStringList cashRegisters(const store::OpenYear &year)
{
    return journal::registersOfKind(year.ucpok(), journal::MoneyPair::Cash);
}

QStringList cashRegisters(const store::OpenYear &year, const QString &currency)
{
    QStringList out;
    for (const QString &naz : cashRegisters(year))
        if (bookCurrency(year, naz) == currency)
            out.append(naz);
    return out;
}

QString bookCurrency(const store::OpenYear &year, const QString &naz)
{
    const int reg = year.registerRow(naz);
    const QString mena = reg >= 0 ? year.ucpok().text(reg, u"mena"_s).trimmed().toUpper() : QString();
    if (mena == u"€"_s || mena == u"EUR"_s)
        return u"EUR"_s;
    if (mena == u"SK"_s || mena == u"SKK"_s)
        return u"SKK"_s;
    if (mena.isEmpty())
        return year.year() < 2009 ? u"SKK"_s : u"EUR"_s;
    return mena;
}

Money cashBookBalance(const store::OpenYear &year, const QString &naz, const QDate &day)
{
    // A name without a register row starts from zero; journal lines carrying that name are still
    // summed.
    const int reg = year.registerRow(naz);
    Money balance = reg >= 0 ? year.ucpok().money(reg, u"poc_zost"_s) : Money();
    const dbf::Table &j = year.omra();
    const int ucet = j.requireField(u"ucet"_s), datum = j.requireField(u"datum"_s);
    const int pp = j.requireField(u"pokl_p"_s), pv = j.requireField(u"pokl_v"_s);
    const int up = j.requireField(u"ucet_p"_s), uv = j.requireField(u"ucet_v"_s);
    for (int r = 0; r < j.recordCount(); ++r) {
        if (j.isDeleted(r) || !dbf::textEquals(j.text(r, ucet), naz))
            continue;
        const QDate d = j.date(r, datum);
        if (d.isValid() && d > day)
            continue;
        // An opening 100, receipts of 30 and payments of 50 leave 80.
        balance += j.money(r, pp) + j.money(r, up) - j.money(r, pv) - j.money(r, uv);
    }
    return balance;
}

} // namespace omra::access
