/*
 * Reads the parish's identification from a table's first record into a map keyed by field name.
 */
#include "print/parish_values.h"

#include "platform/dbf/table.h"

namespace omra::print {

QVariantMap parishValues(const dbf::Table &udaje)
{
    QVariantMap v;
    // With no record, every name still goes in, blank or zero.
    const bool has = udaje.recordCount() > 0;
    for (const char16_t *name : {u"nazov1", u"nazov2", u"nazov3", u"farnost", u"dekanat", u"dieceza",
                                 u"adresa1", u"adresa2"}) {
        const QString n = QString::fromUtf16(name);
        v.insert(n, has && udaje.hasField(n) ? udaje.text(0, n) : QString());
    }
    // Stored as double even when missing, so the type stays the same.
    for (const char16_t *name : {u"ico", u"dic"}) {
        const QString n = QString::fromUtf16(name);
        v.insert(n, has && udaje.hasField(n) ? double(udaje.integer(0, n)) : 0.0);
    }
    return v;
}

} // namespace omra::print
