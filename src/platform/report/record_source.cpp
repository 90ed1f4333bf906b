// Record sources for the report engine.
#include "platform/report/record_source.h"

#include "platform/dbf/table.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

RowsSource::RowsSource(QStringList fields, std::vector<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

void RowsSource::append(QVariantList row) { m_rows.push_back(std::move(row)); }

QVariant RowsSource::value(int row, const QString &name) const
{
    return value(row, int(m_fields.indexOf(name)));
}

// A row shorter than the field list gives an invalid value for the fields it lacks, since
// QList::value checks the range.
QVariant RowsSource::value(int row, int field) const
{
    if (row < 0 || row >= count() || field < 0)
        return {};
    return m_rows[size_t(row)].value(field);
}

struct DbfSource::Relation
{
    QString alias;
    const dbf::Table *target;
    std::unique_ptr<dbf::Index> index;
    int keyField;
};

// A given list is taken as it stands, in its order and without a check for deleted records; only
// the default selection leaves those out.
DbfSource::DbfSource(const dbf::Table &table, std::optional<std::vector<int>> records)
    : m_table(table)
{
    if (records) {
        m_records = std::move(*records);
    } else {
        for (int r = 0; r < table.recordCount(); ++r)
            if (!table.isDeleted(r))
                m_records.push_back(r);
    }
    for (int f = 0; f < table.fieldCount(); ++f) {
        // Skipping system fields makes a column's position differ from the table's field number,
        // so m_columns and m_names must grow together.
        if (table.field(f).isSystem())
            continue;
        m_columns.push_back({-1, f});
        m_names << table.field(f).name.toLower();
    }
}

DbfSource::~DbfSource() = default;

void DbfSource::addRelation(const QString &alias, const dbf::Table &target, const QString &targetField,
                            const QString &keyField)
{
    auto rel = std::make_unique<Relation>();
    rel->alias = alias;
    rel->target = &target;
    rel->index = std::make_unique<dbf::Index>(dbf::Index::onField(target, targetField));
    rel->keyField = m_table.requireField(keyField);
    // The index this relation will have once it is pushed at the end; the new columns refer to it
    // already. They go after the existing ones, so earlier positions stay valid.
    const int ri = int(m_relations.size());
    for (int f = 0; f < target.fieldCount(); ++f) {
        if (target.field(f).isSystem())
            continue;
        m_columns.push_back({ri, f});
        m_names << alias + u'.' + target.field(f).name.toLower();
    }
    m_relations.push_back(std::move(rel));
}

QVariant DbfSource::value(int row, const QString &name) const
{
    return value(row, int(m_names.indexOf(name)));
}

static QVariant emptyOf(const dbf::FieldDef &f)
{
    switch (f.type) {
    case dbf::FieldType::Date:
    case dbf::FieldType::DateTime: return QDate();
    case dbf::FieldType::Logical: return false;
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
    case dbf::FieldType::Integer:
    case dbf::FieldType::Double:
    case dbf::FieldType::Currency: return 0.0;
    default: return QString();
    }
}

// A related value is searched for anew on each call, by the text of the key field in the main
// record. A key that isn't found gives the field's empty value, so a layout still gets a number,
// text or date it can work with.
QVariant DbfSource::value(int row, int field) const
{
    if (row < 0 || row >= count() || field < 0 || field >= int(m_columns.size()))
        return {};
    const Column &c = m_columns[size_t(field)];
    const int rec = m_records[size_t(row)];
    if (c.relation < 0)
        return dbfValue(m_table, rec, c.field);
    const Relation &rel = *m_relations[size_t(c.relation)];
    const int target = rel.index->find(m_table.text(rec, rel.keyField));
    if (target < 0)
        return emptyOf(rel.target->field(c.field));
    return dbfValue(*rel.target, target, c.field);
}

// Needs no row, only the field's type, so it works for an empty selection too.
QVariant DbfSource::blankValue(int field) const
{
    if (field < 0 || field >= int(m_columns.size()))
        return {};
    const Column &c = m_columns[size_t(field)];
    const dbf::Table &t = c.relation < 0 ? m_table : *m_relations[size_t(c.relation)]->target;
    return emptyOf(t.field(c.field));
}

QVariant dbfValue(const dbf::Table &t, int rec, int field)
{
    const dbf::FieldDef &f = t.field(field);
    switch (f.type) {
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
    case dbf::FieldType::Integer:
    case dbf::FieldType::Currency:
    case dbf::FieldType::Double: {
        if (f.type == dbf::FieldType::Integer)
            return double(t.integer(rec, field));
        // Up to two decimals the number goes through whole cents: 12.30 is read as 1230 and
        // becomes 12.3. More decimals would be lost that way, so other fields go through their
        // decimal text.
        if (f.decimals <= 2 && (f.type == dbf::FieldType::Numeric || f.type == dbf::FieldType::Float))
            return double(t.money(rec, field).cents()) / 100.0;
        const dbf::Decimal d = t.decimal(rec, field);
        return d.toString().toDouble();
    }
    case dbf::FieldType::Date:
        return t.date(rec, field);
    case dbf::FieldType::Logical:
        return t.logical(rec, field);
    default:
        return t.text(rec, field);
    }
}

} // namespace omra::report
