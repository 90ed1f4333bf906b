#include "print/parish_values.h"

#include "platform/dbf/table.h"
#include "store/ico_text.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

QVariantMap parishValues(const dbf::Table &udaje)
{
    QVariantMap v;
    const bool has = udaje.recordCount() > 0;
    for (const char16_t *name : {u"nazov1", u"nazov2", u"nazov3", u"farnost", u"dekanat", u"dieceza",
                                 u"adresa1", u"adresa2"}) {
        const QString n = QString::fromUtf16(name);
        v.insert(n, has && udaje.hasField(n) ? udaje.text(0, n) : QString());
    }
    // The IČO with its eight digits, leading zeros and all ("" when not filled in).
    v.insert(u"ico"_s, has && udaje.hasField(u"ico"_s) ? store::icoText(udaje.integer(0, u"ico"_s)) : QString());
    v.insert(u"dic"_s, has && udaje.hasField(u"dic"_s) ? double(udaje.integer(0, u"dic"_s)) : 0.0);
    return v;
}

} // namespace omra::print
