#include "print/listings/listing_source.h"

#include "platform/dbf/table.h"
#include "store/ico_text.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

QString columnField(const QString &column)
{
    bool ok = false;
    const int n = column.toInt(&ok);
    // "014" also converts to 14 but would build the name p014, so exactly two characters are
    // required.
    if (!ok || column.size() != 2)
        return {};
    if (n == 11) return u"prieb_v"_s;
    if (n == 12) return u"prieb_p"_s;
    if (n >= 13 && n <= 24) return u"p"_s + column;
    if (n >= 25 && n <= 43) return u"v"_s + column;
    return {};
}

ListingSource::ListingSource(const ListingTables &tables, std::vector<int> records)
    : m_base(std::make_unique<report::DbfSource>(*tables.omra, std::move(records))),
      m_omra(*tables.omra), m_tlac(tables.tlac)
{
    m_base->addRelation(u"nast"_s, *tables.nast, u"kod"_s, u"stlp"_s);
    m_base->addRelation(u"ucpok"_s, *tables.ucpok, u"naz"_s, u"ucet"_s);
    m_names = m_base->fieldNames();
    m_baseCount = int(m_names.size());
    // One-record tables: every line sees their only record.
    // One-record tables: every line sees their only record. Without the table its usual fields
    // are there, blank, so that a layout still runs.
    auto addConstants = [this](const QString &alias, const dbf::Table *t, const QStringList &usual) {
        if (!t) {
            for (const QString &n : usual) {
                m_names << alias + u'.' + n;
                m_constants << QVariant(QString());
            }
            return;
        }
        const bool has = t->recordCount() > 0 && !t->isDeleted(0);
        for (int f = 0; f < t->fieldCount(); ++f) {
            if (t->field(f).isSystem())
                continue;
            const QString name = t->field(f).name.toLower();
            m_names << alias + u'.' + name;
            // The IČO with its eight digits, leading zeros and all.
            if (alias == u"udaje"_s && name == u"ico"_s)
                m_constants << (has ? QVariant(store::icoText(t->integer(0, f))) : QVariant(QString()));
            else
                m_constants << (has ? report::dbfValue(*t, 0, f) : QVariant(QString()));
        }
    };
    QStringList captions;
    for (int c = 0; c <= 12; ++c)
        captions << u"u%1"_s.arg(c, 2, 10, QChar(u'0'));
    for (int c = 13; c <= 43; ++c)
        captions << (c <= 24 ? u"p%1"_s : u"v%1"_s).arg(c);
    addConstants(u"tlac"_s, tables.tlac, captions);
    addConstants(u"udaje"_s, tables.udaje,
                 {u"nazov1"_s, u"nazov2"_s, u"nazov3"_s, u"farnost"_s, u"dekanat"_s, u"dieceza"_s, u"adresa1"_s,
                  u"adresa2"_s, u"ico"_s, u"dic"_s});
    const std::pair<const char16_t *, Derived> derived[] = {
        {u"riadok.stlpec", Derived::Column},
        {u"riadok.suma", Derived::Amount},
        {u"riadok.nazov_stlpca", Derived::ColumnCaption},
        {u"riadok.doklad", Derived::Document},
    };
    for (const auto &[name, what] : derived) {
        m_names << QString::fromUtf16(name);
        m_derived.push_back(what);
    }
    m_stlp = m_omra.requireField(u"stlp"_s);
    m_ucet = m_omra.requireField(u"ucet"_s);
    m_cid = m_omra.requireField(u"cid"_s);
}

ListingSource::~ListingSource() = default;

// An unknown name becomes index -1, for which the overload below gives an invalid QVariant.
QVariant ListingSource::value(int row, const QString &name) const
{
    return value(row, int(m_names.indexOf(name)));
}

QVariant ListingSource::value(int row, int field) const
{
    if (field < 0)
        return {};
    if (field < m_baseCount)
        return m_base->value(row, field);
    // With 60 base fields and 54 constants, field 115 gives c = 55 and d = 1, which is
    // riadok.suma. Constants ignore the row; a derived value for a row out of range falls back to
    // its blank.
    const int c = field - m_baseCount;
    if (c < m_constants.size())
        return m_constants[c];
    const size_t d = size_t(c - m_constants.size());
    if (d < m_derived.size() && row >= 0 && row < count())
        return derived(row, m_derived[d]);
    return blankValue(field);
}

QVariant ListingSource::blankValue(int field) const
{
    if (field < m_baseCount)
        return m_base->blankValue(field);
    const int c = field - m_baseCount;
    // Constants keep their real value on a blank row, and the amount below stays a number (0.0) so
    // that its type does not change.
    if (c < m_constants.size())
        return m_constants[c];
    const size_t d = size_t(c - m_constants.size());
    if (d < m_derived.size() && m_derived[d] == Derived::Amount)
        return 0.0;
    return QString();
}

QVariant ListingSource::derived(int row, Derived what) const
{
    // The row counts the chosen lines, while the table needs its own record number. The code's
    // first two characters are the column: "1400" gives "14".
    const int rec = m_base->recordAt(row);
    const QString column = m_omra.text(rec, m_stlp).trimmed().left(2);
    switch (what) {
    case Derived::Column:
        return column;
    case Derived::Amount: {
        const QString f = columnField(column);
        const int fi = f.isEmpty() ? -1 : m_omra.fieldIndex(f);
        // Cents become units: 12345 gives 123.45. A column outside 11..43, or a field the journal
        // lacks, counts as zero.
        return fi < 0 ? 0.0 : double(m_omra.money(rec, fi).cents()) / 100.0;
    }
    case Derived::ColumnCaption: {
        // The caption table names columns 11 and 12 u11 and u12, unlike the journal; from 13 on
        // both use the same names.
        QString f = columnField(column);
        if (f == u"prieb_v"_s) f = u"u11"_s;
        else if (f == u"prieb_p"_s) f = u"u12"_s;
        return m_tlac && !f.isEmpty() && m_tlac->hasField(f) && m_tlac->recordCount() > 0 ? m_tlac->text(0, f) : QString();
    }
    case Derived::Document: {
        const QString ucet = m_omra.text(rec, m_ucet).trimmed();
        return QString(ucet + u'-' + QString::number(m_omra.integer(rec, m_cid)));
    }
    }
    return {};
}

} // namespace omra::print
