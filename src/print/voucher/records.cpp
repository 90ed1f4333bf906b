/*
 * Selects the journal lines of one cash register within a range of document numbers and turns each
 * into zero, one or two voucher records, ready cut to their field widths. The width constants
 * serve both makeVoucher and voucherFields(), so a record fits the table that writeVoucherTable
 * creates. The helpers around this supply the starting range, the register codes and the layout
 * setting, which is kept in record 0 of `udaje`.
 */
#include "print/voucher/records.h"

#include "platform/ui/ui_port.h"
#include "print/amount_words.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

namespace {

// Widths of the text fields of the voucher record set. The number holds the longest register
// code (three characters), the hyphen and a four-digit document number whole: a voucher must
// never print a shortened number that another voucher also has.
constexpr int wCaky = 10, wNcislo = 8, wCrok = 10, wCodkial = 10, wCkto = 20, wCnazov = 50,
              wCslovom = 80, wCmena = 3;

// Shorter text is returned unchanged, without padding.
QString cut(const QString &s, int width)
{
    return s.left(width);
}

VoucherRecord makeVoucher(bool receipt, Money amount, const QString &ucet, int64_t cid,
                          int64_t porC, const QDate &datum, const QString &popis,
                          const QString &nazov2, const QString &mena, int year, ui::UiPort *ui)
{
    VoucherRecord v;
    v.caky = cut(receipt ? u"Príjmový"_s : u"Výdavkový"_s, wCaky);
    // "P12" with document 1234 gives "P12-1234", exactly 8 characters, so nothing is lost up to
    // 9999.
    v.ncislo = cut(ucet + u'-' + QString::number(cid), wNcislo);
    v.crok = cut(u'/' + QString::number(year), wCrok);
    v.ddatum = datum;
    v.codkial = cut(QString::number(porC), wCodkial);
    v.ckto = cut(receipt ? u"Prijaté od:"_s : u"Vyplatené (komu):"_s, wCkto);
    v.cnazov1 = cut(popis, wCnazov);
    v.cnazov2 = cut(nazov2, wCnazov);
    v.nsuma = amount;
    v.cslovom = cut(slovom(amount), wCslovom);
    // The voucher is made all the same, with its figure in nsuma; the status only tells that the
    // words are missing.
    if (tooLargeForWords(amount) && ui)
        ui->status(u"Neviem..."_s, 3600);   // stays until the next key or click
    v.cmena = cut(mena, wCmena);
    return v;
}

} // namespace

QList<dbf::FieldDef> voucherFields()
{
    using dbf::FieldDef;
    return {
        FieldDef::text(u"caky"_s, wCaky),
        FieldDef::text(u"ncislo"_s, wNcislo),
        FieldDef::text(u"crok"_s, wCrok),
        FieldDef::date(u"ddatum"_s),
        FieldDef::text(u"codkial"_s, wCodkial),
        FieldDef::text(u"ckto"_s, wCkto),
        FieldDef::text(u"cnazov1"_s, wCnazov),
        FieldDef::text(u"cnazov2"_s, wCnazov),
        FieldDef::number(u"nsuma"_s, 12, 2),
        FieldDef::text(u"cslovom"_s, wCslovom),
        FieldDef::text(u"cmena"_s, wCmena),
    };
}

VoucherRange voucherDefaults(const dbf::Table &omra, int currentRec)
{
    VoucherRange r;
    // Without a current line the range stays 0..0 with an empty register, and the range dialog
    // then opens with none selected.
    if (currentRec >= 0 && currentRec < omra.recordCount()) {
        r.nodd = r.ndoo = int(omra.integer(currentRec, u"cid"_s));
        r.ucetTlac = dbf::trimRight(omra.text(currentRec, u"ucet"_s)).toUpper();
    }
    return r;
}

QStringList cashRegisters(const dbf::Table &ucpok)
{
    QStringList codes;
    for (int rec = 0; rec < ucpok.recordCount(); ++rec) {
        if (ucpok.isDeleted(rec))
            continue;
        const QString naz = dbf::trimRight(ucpok.text(rec, u"naz"_s)).trimmed().toUpper();
        // Tested after trimming and upper-casing, so "p1 " is listed as "P1", while a code with
        // another first letter is left out.
        if (naz.startsWith(u'P'))
            codes.append(naz);
    }
    return codes;
}

std::vector<VoucherRecord> buildVouchers(const dbf::Table &omra, const dbf::Table &ucpok, int year,
                                         const VoucherRange &range, ui::UiPort *ui)
{
    std::vector<VoucherRecord> out;
    const QString wanted = dbf::trimRight(range.ucetTlac).trimmed().toUpper();
    // The empty test also keeps journal lines with a blank register from matching a blank request.
    if (wanted.isEmpty() || range.nodd > range.ndoo)
        return out;

    // The currency comes from the line's cash register record.
    QString mena;
    // A table without the `mena` field still gives vouchers, with an empty currency.
    const bool hasMena = ucpok.hasField(u"mena"_s);
    for (int rec = 0; rec < ucpok.recordCount(); ++rec) {
        if (!ucpok.isDeleted(rec)
            && dbf::trimRight(ucpok.text(rec, u"naz"_s)).trimmed().toUpper() == wanted) {
            // The first undeleted match decides, even if its currency is empty.
            mena = hasMena ? dbf::trimRight(ucpok.text(rec, u"mena"_s)) : QString();
            break;
        }
    }

    for (int rec = 0; rec < omra.recordCount(); ++rec) {
        if (omra.isDeleted(rec))
            continue;
        // Keeps the case of the journal, as it becomes part of the printed number; only the
        // comparison is made in upper case.
        const QString ucet = dbf::trimRight(omra.text(rec, u"ucet"_s)).trimmed();
        if (ucet.toUpper() != wanted)
            continue;
        const int64_t cid = omra.integer(rec, u"cid"_s);
        // Both ends belong to the range, so 15..15 takes every line numbered 15, each with its own
        // vouchers.
        if (cid < range.nodd || cid > range.ndoo)
            continue;
        const Money in = omra.money(rec, u"pokl_p"_s);
        const Money outAmount = omra.money(rec, u"pokl_v"_s);
        const int64_t porC = omra.integer(rec, u"por_c"_s);
        const QDate datum = omra.date(rec, u"datum"_s);
        const QString popis = omra.text(rec, u"popis"_s);
        const QString nazov2 = omra.text(rec, u"nazov2"_s);
        // Shared by the three cases below, which differ only in direction and amount.
        auto add = [&](bool receipt, Money amount) {
            out.push_back(makeVoucher(receipt, amount, ucet, cid, porC, datum, popis, nazov2, mena,
                                      year, ui));
        };
        // The tests are independent. A line with 50.00 in pokl_p and 20.00 in pokl_v gives a
        // receipt and then a payment under the same number; zero in both gives nothing, and a
        // negative pokl_p gives no voucher.
        if (in > Money())
            add(true, in);
        if (outAmount > Money())
            add(false, outAmount);
        // Money paid back: -20.00 in pokl_v becomes a receipt for 20.00, which keeps nsuma
        // positive.
        if (outAmount < Money())
            add(true, -outAmount);
    }
    return out;
}

void writeVoucherTable(const QString &path, const std::vector<VoucherRecord> &vouchers)
{
    // The empty table has to exist on disk before it can be opened and filled.
    dbf::Table::create(path, voucherFields());
    auto t = dbf::Table::open(path);
    for (const VoucherRecord &v : vouchers) {
        const int rec = t->appendBlank();
        t->setText(rec, u"caky"_s, v.caky);
        t->setText(rec, u"ncislo"_s, v.ncislo);
        t->setText(rec, u"crok"_s, v.crok);
        t->setDate(rec, u"ddatum"_s, v.ddatum);
        t->setText(rec, u"codkial"_s, v.codkial);
        t->setText(rec, u"ckto"_s, v.ckto);
        t->setText(rec, u"cnazov1"_s, v.cnazov1);
        t->setText(rec, u"cnazov2"_s, v.cnazov2);
        t->setMoney(rec, u"nsuma"_s, v.nsuma);
        t->setText(rec, u"cslovom"_s, v.cslovom);
        t->setText(rec, u"cmena"_s, v.cmena);
    }
    // Commits once after the last row instead of row by row.
    t->commitAll();
}

std::optional<QString> voucherLayoutName(int tlac2)
{
    if (tlac2 == 1)
        return u"doklad"_s;
    if (tlac2 == 2)
        return u"doklad3"_s;
    return std::nullopt;
}

int storedTlac2(const dbf::Table &udaje)
{
    // 0 stands for "not set": openVoucherSettings turns it into 1, and voucherLayoutName gives no
    // layout for it.
    if (udaje.recordCount() == 0 || !udaje.hasField(u"tlac2"_s))
        return 0;
    return int(udaje.integer(0, u"tlac2"_s));
}

void storeTlac2(dbf::Table &udaje, int tlac2)
{
    // Without a record there is nowhere to keep the setting, and storedTlac2 goes on returning 0.
    if (udaje.recordCount() == 0)
        return;
    udaje.setInteger(0, u"tlac2"_s, tlac2);
    udaje.commit(0);
}

} // namespace omra::print
