// The records a journal listing prints: the chosen journal lines in their order with the code
// row (nast.*) and the register (ucpok.*) of each line, the print captions (tlac.*) and the
// parish's identification (udaje.*), and a few values worked out from the line (riadok.*):
//   riadok.stlpec        the column of the line's code, "14"
//   riadok.suma          the line's amount in that column (the journal field the code routes to)
//   riadok.nazov_stlpca  the print caption of that column
//   riadok.doklad        the document identifier, "P1-7"
#pragma once

#include "platform/report/record_source.h"
#include "print/listings/listing_entries.h"

#include <memory>

namespace omra::print {

class ListingSource : public report::RecordSource
{
public:
    ListingSource(const ListingTables &tables, std::vector<int> records);
    ~ListingSource() override;

    int count() const override { return m_base->count(); }
    QStringList fieldNames() const override { return m_names; }
    QVariant value(int row, const QString &name) const override;
    QVariant value(int row, int field) const override;
    QVariant blankValue(int field) const override;

private:
    enum class Derived { Column, Amount, ColumnCaption, Document };
    QVariant derived(int row, Derived what) const;

    std::unique_ptr<report::DbfSource> m_base;
    const dbf::Table &m_omra;
    const dbf::Table *m_tlac;
    int m_baseCount = 0;
    QVariantList m_constants;          // after the base fields
    std::vector<Derived> m_derived;    // after the constants
    QStringList m_names;
    int m_stlp, m_ucet, m_cid;
};

// The journal field that takes the amount of column `column` ("14" -> "p14", "11" -> "prieb_v"),
// empty for a number outside 11..43.
QString columnField(const QString &column);

} // namespace omra::print
