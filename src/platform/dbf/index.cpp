// In-memory indexes over a table.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"

#include <algorithm>

namespace omra::dbf {

// Builds a sorted list of key and record number from the undeleted records that pass the filter,
// and looks keys up in it by binary search. onField picks a key form whose text order is the order
// of the values, so a number has to be sought by its numberKey and a date as yyyyMMdd. Building
// and seeking must trim and compare alike. Equal keys keep record order, so find returns the
// lowest matching record.
Index::Index(const Table &table, KeyFn key, std::function<bool(const Table &, int)> filter)
{
    m_entries.reserve(size_t(table.recordCount()));
    for (int r = 0; r < table.recordCount(); ++r) {
        if (table.isDeleted(r))
            continue;
        if (filter && !filter(table, r))
            continue;
        m_entries.push_back({trimRight(key(table, r)), r});
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });
}

Index Index::onField(const Table &table, const QString &name)
{
    const int fi = table.requireField(name);
    const FieldDef f = table.field(fi);
    if (f.type == FieldType::Char || f.type == FieldType::Memo || f.type == FieldType::Logical || f.type == FieldType::Varchar) {
        return Index(table, [fi](const Table &t, int r) { return t.text(r, fi); });
    }
    if (f.type == FieldType::Date || f.type == FieldType::DateTime) {
        return Index(table, [fi](const Table &t, int r) {
            // A DateTime is keyed by its day alone; an invalid date gets an empty key and sorts
            // first.
            const QDate d = t.date(r, fi);
            return d.isValid() ? d.toString(u"yyyyMMdd"_s) : QString();
        });
    }
    return Index(table, [fi](const Table &t, int r) { return numberKey(t.decimal(r, fi)); });
}

// 12.5 becomes 125000 and the key 100000000000000125000; -12.5 gives 10^19 - 125000 and the key
// 009999999999999875000. Decimals past the fourth are cut off, and magnitudes from 10^19 up share
// one key per sign.
QString Index::numberKey(const Decimal &value)
{
    // Sign first ('0' negative, '1' otherwise), then 20 digits of the value at 4 decimals;
    // negative values are counted up from -10^19 so that they too sort as text.
    __int128 v = value.units;
    for (int s = value.scale; s < 4; ++s)
        v *= 10;
    for (int s = value.scale; s > 4; --s)
        v /= 10;
    const __int128 limit = __int128(10000000000000000000ULL);
    const bool neg = v < 0;
    __int128 mag = neg ? -v : v;
    if (mag >= limit)
        mag = limit - 1;
    const uint64_t digits = uint64_t(neg ? limit - mag : mag);
    return (neg ? u'0' : u'1') + QString::number(digits).rightJustified(20, u'0');
}

// Gives the first position whose key is not less than the one sought, or the entry count when
// there is none.
int Index::seek(const QString &key, bool *found) const
{
    const QString k = trimRight(key);
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), k, [](const Entry &e, const QString &v) {
        return QString::compare(e.key, v, Qt::CaseSensitive) < 0;
    });
    if (found)
        *found = it != m_entries.end() && it->key == k;
    return int(it - m_entries.begin());
}

int Index::find(const QString &key) const
{
    bool found = false;
    const int pos = seek(key, &found);
    return found ? m_entries[size_t(pos)].rec : -1;
}

} // namespace omra::dbf
