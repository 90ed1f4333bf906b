/*
 * Gathers the figures of a denomination list and the parish's identification into one map of named
 * values and runs a layout over it. The layout gets a single record without columns, so the data
 * it prints comes from that map.
 */
#include "access/gui/denomination_print.h"

#include "platform/report/engine.h"
#include "platform/report/layout.h"
#include "print/voucher_report.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

QVariantMap denominationPrintValues(const DenominationList &list, const dbf::Table *udaje,
                                    const QDate &today)
{
    QVariantMap v = udaje ? print::parishValues(*udaje) : QVariantMap();
    // Without the parish table the same names are still put in, empty or zero, so a layout that
    // uses them finds a value.
    if (!udaje) {
        for (const char16_t *n : {u"nazov1", u"nazov2", u"nazov3", u"farnost", u"dekanat", u"dieceza",
                                  u"adresa1", u"adresa2"})
            v.insert(QString::fromUtf16(n), QString());
        v.insert(u"ico"_s, 0.0);
        v.insert(u"dic"_s, 0.0);
    }
    // Inserting a map replaces keys already there, so the list's values win over parish values of
    // the same name.
    v.insert(list.values());
    v.insert(u"dnes"_s, today);
    return v;
}

report::Document runDenominationLayout(const QString &layoutPath, const DenominationList &list,
                                       const dbf::Table *udaje, const QDate &today,
                                       const QString &programDir)
{
    const report::Layout layout = report::Layout::fromFile(layoutPath);
    const report::RowsSource one(QStringList{}, {QVariantList{}});
    report::RunOptions options;
    options.programDir = programDir;
    return report::runLayout(layout, one, denominationPrintValues(list, udaje, today), options);
}

} // namespace omra::access
