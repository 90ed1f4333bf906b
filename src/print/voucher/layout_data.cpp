/*
 * Turns a prepared voucher job into the two inputs of the report engine, a row source and a map of
 * named values, and can run a layout file over them directly. Column names come from
 * voucherFields(), while the row values are listed by hand, so the two must keep the same order.
 */
#include "print/voucher/layout_data.h"

#include "print/parish_values.h"

#include "platform/report/engine.h"
#include "platform/report/layout.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

report::RowsSource voucherSource(const std::vector<VoucherRecord> &vouchers)
{
    QStringList names;
    for (const dbf::FieldDef &f : voucherFields())
        names << f.name;
    report::RowsSource source(names);
    for (const VoucherRecord &v : vouchers) {
        // Values are matched to the names by position: a field added to voucherFields() needs its
        // value at the same place here. Money travels inside a QVariant as its own type.
        source.append({v.caky, v.ncislo, v.crok, v.ddatum, v.codkial, v.ckto, v.cnazov1, v.cnazov2,
                       QVariant::fromValue(v.nsuma), v.cslovom, v.cmena});
    }
    return source;
}

QVariantMap voucherValues(const VoucherPrintJob &job, const dbf::Table &udaje, int prn)
{
    QVariantMap v = parishValues(udaje);
    // Inserted after the parish values, so these win if a name occurs in both.
    v.insert(u"nodd"_s, job.range.nodd);
    v.insert(u"ndoo"_s, job.range.ndoo);
    v.insert(u"ucet_tlac"_s, job.range.ucetTlac);
    v.insert(u"dual"_s, job.range.dual);
    v.insert(u"ntlacviac"_s, true);
    v.insert(u"prn"_s, prn);
    return v;
}

report::Document runVoucherLayout(const QString &layoutPath, const VoucherPrintJob &job,
                                  const dbf::Table &udaje, int prn, const QString &programDir)
{
    const report::Layout layout = report::Layout::fromFile(layoutPath);
    const report::RowsSource source = voucherSource(job.vouchers);
    report::RunOptions options;
    options.programDir = programDir;
    return report::runLayout(layout, source, voucherValues(job, udaje, prn), options);
}

} // namespace omra::print
