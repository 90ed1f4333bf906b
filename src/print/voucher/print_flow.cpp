/*
 * Leads from the current journal line through the range dialog to a finished print job, without
 * printing. The layout setting lives in `udaje` and is changed from inside the open range dialog,
 * so it is read again only after that dialog has closed.
 */
#include "print/voucher/print_flow.h"

namespace omra::print {

void openVoucherSettings(dbf::Table &udaje, VoucherDialogs &dialogs)
{
    int tlac2 = storedTlac2(udaje);
    if (tlac2 == 0) {
        tlac2 = 1;
        storeTlac2(udaje, tlac2);
    }
    // Cancelling gives no value and leaves what is stored.
    if (const std::optional<int> chosen = dialogs.askLayout(tlac2))
        storeTlac2(udaje, *chosen);
}

std::optional<VoucherPrintJob> prepareVoucherPrint(const dbf::Table &omra, int currentRec,
                                                   const dbf::Table &ucpok, dbf::Table &udaje,
                                                   int year, VoucherDialogs &dialogs,
                                                   ui::UiPort *ui)
{
    VoucherRange range = voucherDefaults(omra, currentRec);
    // Whatever the callback stores in `udaje` remains even if the range dialog is then cancelled.
    const bool confirmed = dialogs.askRange(range, cashRegisters(ucpok),
                                            [&] { openVoucherSettings(udaje, dialogs); });
    if (!confirmed)
        return std::nullopt;
    VoucherPrintJob job;
    job.range = range;
    job.vouchers = buildVouchers(omra, ucpok, year, range, ui);
    // Read after the dialog, so a layout just chosen there already applies to this print.
    const std::optional<QString> layout = voucherLayoutName(storedTlac2(udaje));
    if (!layout)
        return std::nullopt;
    job.layout = *layout;
    return job;
}

} // namespace omra::print
