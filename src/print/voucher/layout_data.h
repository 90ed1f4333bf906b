// The voucher records as the report engine's record source, and the named values the voucher
// layouts read: the dialog's values and the parish's identification.
#pragma once

#include "platform/report/document.h"
#include "platform/report/record_source.h"
#include "print/voucher/print_flow.h"

#include <QVariantMap>

namespace omra::print {

// The record set `mycursor`: one row per voucher, the fields in their order.
report::RowsSource voucherSource(const std::vector<VoucherRecord> &vouchers);

// The named values of a voucher print: the parish (see parishValues), nodd, ndoo, ucet_tlac, dual, ntlacviac, prn.
QVariantMap voucherValues(const VoucherPrintJob &job, const dbf::Table &udaje, int prn);

// Runs the voucher layout file `layoutPath` over the job's vouchers. A layout that cannot be
// read throws report::LayoutError.
report::Document runVoucherLayout(const QString &layoutPath, const VoucherPrintJob &job,
                                  const dbf::Table &udaje, int prn, const QString &programDir);

} // namespace omra::print
