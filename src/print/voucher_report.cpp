/*
 * Turns a voucher print job into a report document. The vouchers become the rows the layout runs
 * over, while the parish record and the job's settings go in beside them as one map of named
 * values. runVoucherLayout joins the two with a layout read from its file at each call.
 */
#include "print/voucher_report.h"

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
        // The values carry no names, so their order has to match voucherFields(), which named the
        // columns above.
        source.append({v.caky, v.ncislo, v.crok, v.ddatum, v.codkial, v.ckto, v.cnazov1, v.cnazov2,
                       QVariant::fromValue(v.nsuma), v.cslovom, v.cmena});
    }
    return source;
}

QVariantMap parishValues(const dbf::Table &udaje)
{
    QVariantMap v;
    // Without a record, or where the table lacks a field, the name still goes in with an empty
    // text, so the map has the same keys whatever the table holds.
    const bool has = udaje.recordCount() > 0;
    for (const char16_t *name : {u"nazov1", u"nazov2", u"nazov3", u"farnost", u"dekanat", u"dieceza",
                                 u"adresa1", u"adresa2"}) {
        const QString n = QString::fromUtf16(name);
        v.insert(n, has && udaje.hasField(n) ? udaje.text(0, n) : QString());
    }
    // These two go in as double, with 0.0 when missing.
    for (const char16_t *name : {u"ico", u"dic"}) {
        const QString n = QString::fromUtf16(name);
        v.insert(n, has && udaje.hasField(n) ? double(udaje.integer(0, n)) : 0.0);
    }
    return v;
}

QVariantMap voucherValues(const VoucherPrintJob &job, const dbf::Table &udaje, int prn)
{
    QVariantMap v = parishValues(udaje);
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
