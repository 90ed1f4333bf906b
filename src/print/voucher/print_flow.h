// The flow of the cash voucher print: the range dialog, the voucher layout setting and the
// voucher records handed to the layout. Dialogs are behind an interface so the flow is tested
// without windows.
#pragma once

#include "print/voucher/records.h"

#include <functional>
#include <optional>

namespace omra::print {

// The two dialogs of the voucher print.
class VoucherDialogs
{
public:
    virtual ~VoucherDialogs() = default;
    // The range dialog ("Tlač príjmového/výdavkového pokladničného dokladu"): edits `range` in
    // place, offers `registers`; "Nastavenia tlače ..." calls `settings`. Returns true for
    // "Potvdiť", false for "Zrušiť".
    virtual bool askRange(VoucherRange &range, const QStringList &registers,
                          const std::function<void()> &settings) = 0;
    // The layout dialog ("Nastavenie tlače") on a working copy of the setting: the confirmed
    // value, or none when cancelled.
    virtual std::optional<int> askLayout(int tlac2) = 0;
};

// The "Nastavenia tlače ..." button: a stored 0 becomes 1 and is stored at once (also when the
// dialog is then cancelled); a confirmed choice is stored.
void openVoucherSettings(dbf::Table &udaje, VoucherDialogs &dialogs);

// What goes to the printer: the layout (standard name, before a customized copy is looked for),
// the vouchers, and the dialog's values the layout may read (nodd, ndoo, ucet_tlac, dual).
struct VoucherPrintJob
{
    QString layout;
    std::vector<VoucherRecord> vouchers;
    VoucherRange range;
};

// The menu action up to the printing: defaults from the current journal line, the range dialog
// over the cash registers, the vouchers. No job when the user cancels or when the layout setting
// is neither 1 nor 2 (then nothing is printed, silently). An empty range still gives a job with
// no vouchers. The journal is not changed.
std::optional<VoucherPrintJob> prepareVoucherPrint(const dbf::Table &omra, int currentRec,
                                                   const dbf::Table &ucpok, dbf::Table &udaje,
                                                   int year, VoucherDialogs &dialogs,
                                                   ui::UiPort *ui);

} // namespace omra::print
