// The records a layout runs over: an interface, with adapters for rows built in code and for a
// .dbf table (in a chosen order or selection, with related tables reached by a key).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace omra::dbf {
class Table;
class Index;
}

namespace omra::report {

// Values are QVariant: QString (texts without trailing blanks), double (numbers; money in
// euros), QDate (a null QDate for the empty date), bool. A related table's fields are named
// "alias.field"; the value of a missing relation is the empty value of its type.
class RecordSource
{
public:
    virtual ~RecordSource() = default;
    virtual int count() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual QVariant value(int row, const QString &name) const = 0;
    // The same by the position of the name in fieldNames(), for the engine's loops.
    virtual QVariant value(int row, int field) const { return value(row, fieldNames().value(field)); }
    // The empty value of a field, which a layout sees when there is no record at all (an
    // empty selection still prints its title and summary). Null unless the source knows types.
    virtual QVariant blankValue(int /*field*/) const { return {}; }
};

// Rows built in code: the voucher records of one print, the rows of a test.
class RowsSource : public RecordSource
{
public:
    explicit RowsSource(QStringList fields, std::vector<QVariantList> rows = {});
    void append(QVariantList row);
    int count() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, const QString &name) const override;
    QVariant value(int row, int field) const override;

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

// A .dbf table's live records, in physical order or in a given order/selection of record
// numbers, with relations. The tables must outlive the source.
class DbfSource : public RecordSource
{
public:
    explicit DbfSource(const dbf::Table &table, std::optional<std::vector<int>> records = std::nullopt);
    ~DbfSource() override;

    // Makes the fields of `target` visible as alias.field: the related record is the one whose
    // `targetField` equals this record's `keyField` (texts compared without trailing blanks).
    void addRelation(const QString &alias, const dbf::Table &target, const QString &targetField,
                     const QString &keyField);

    int count() const override { return int(m_records.size()); }
    QStringList fieldNames() const override { return m_names; }
    QVariant value(int row, const QString &name) const override;
    QVariant value(int row, int field) const override;
    QVariant blankValue(int field) const override;
    int recordAt(int row) const { return m_records[size_t(row)]; }

private:
    struct Relation;
    struct Column { int relation; int field; };   // relation -1 is the main table
    const dbf::Table &m_table;
    std::vector<int> m_records;
    std::vector<std::unique_ptr<Relation>> m_relations;
    std::vector<Column> m_columns;
    QStringList m_names;
};

// The value of one field of a record, as a source gives it.
QVariant dbfValue(const dbf::Table &table, int rec, int field);

} // namespace omra::report
