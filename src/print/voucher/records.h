// Cash vouchers: the voucher records built from the journal lines of one cash register and a
// range of document numbers, and the layout that prints them.
#pragma once

#include "platform/core/money.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace omra::ui { class UiPort; }

namespace omra::print {

// One voucher (a record of the voucher record set `mycursor`). Texts are already cut to the
// widths of the record set's fields (see voucherFields()).
struct VoucherRecord
{
    QString caky;        // "Príjmový" or "Výdavkový"
    QString ncislo;      // register code, "-", document number: "P1-15" (8 characters)
    QString crok;        // "/2025"
    QDate ddatum;
    QString codkial;     // the line's serial number
    QString ckto;        // "Prijaté od:" or "Vyplatené (komu):"
    QString cnazov1;     // the line's description
    QString cnazov2;     // from whom / to whom
    Money nsuma;         // always positive
    QString cslovom;     // the amount in words; empty from 2 000 000 up
    QString cmena;       // currency of the cash register

    bool operator==(const VoucherRecord &) const = default;
};

// The fields of the voucher record set, in their order.
QList<dbf::FieldDef> voucherFields();

// What the range dialog asks for.
struct VoucherRange
{
    int nodd = 0;        // first document number
    int ndoo = 0;        // last document number
    QString ucetTlac;    // the cash register
    bool dual = false;   // "Duálne zobrazenie"
};

// The dialog's starting values: the document number and register of the journal's current line
// (`currentRec`, -1 or out of range for none); dual display off.
VoucherRange voucherDefaults(const dbf::Table &omra, int currentRec);

// The codes of the cash registers (those beginning with "P") of the cash-and-account table, in
// its order, upper case, without trailing blanks.
QStringList cashRegisters(const dbf::Table &ucpok);

// The vouchers of the journal lines of register `range.ucetTlac` whose document number lies in
// nodd..ndoo, in the journal's stored order. Per line: a cash receipt above zero gives a receipt
// voucher; a cash payment above zero gives a payment voucher; a negative cash payment gives a
// receipt voucher for its positive amount. A reversed range selects nothing. The amount in words
// of an amount from 2 000 000 up is empty, and the status message "Neviem..." is shown on `ui`.
std::vector<VoucherRecord> buildVouchers(const dbf::Table &omra, const dbf::Table &ucpok, int year,
                                         const VoucherRange &range, ui::UiPort *ui);

// Writes the vouchers as a table with voucherFields() (replacing `path`).
void writeVoucherTable(const QString &path, const std::vector<VoucherRecord> &vouchers);

// The standard layout that the voucher layout setting `tlac2` chooses: 1 "doklad" (two per A4),
// 2 "doklad3" (three per A4); no layout (nothing is printed) for any other value.
std::optional<QString> voucherLayoutName(int tlac2);

// The setting `tlac2` of the identification record (0 when the table has no record or field).
int storedTlac2(const dbf::Table &udaje);
// Stores `tlac2` into the identification record and commits it.
void storeTlac2(dbf::Table &udaje, int tlac2);

} // namespace omra::print
