// The identification record as plain values, and the values it stands for once its ticked boxes
// are applied: who compiled and who approved the statements with their telephones, the name
// lines, seat, postcode and town of the title pages. Every screen, printout and export that shows
// these takes them from here, so the rule of a ticked box lives in one place.
#pragma once

#include <QString>

namespace omra::dbf {
class Table;
}

namespace omra::settings {

// The fields of the identification record that statements and title pages read; texts without
// trailing blanks. A field that an older record lacks reads as empty, zero or unticked.
struct IdentificationRecord
{
    QString nazov1, nazov2, nazov3, farnost, dekanat, dieceza, adresa1, adresa2;
    qint64 ico = 0, dic = 0;
    QString ucet, tel0, filialky;
    QString meno1, meno2, tel1, tel2;
    bool meno2_ = false, tel1_ = false, tel2_ = false;
    QString naz1, naz2, forma, sidlo1, sidlo2, psc, obec, smer, telef, fax, mail;
    bool naz1_ = false, naz2_ = false, sidlo1_ = false, sidlo2_ = false, psc_ = false, obec_ = false;
    int pouziv = 1;   // 2: a religious community; any other value: a parish
    QString verzia;
};

// Reads the first record of `udaje`; an empty table gives the default record.
IdentificationRecord readIdentification(const dbf::Table &udaje);

// The postcode of the second address line: its first six characters with every blank removed.
QString postcodeOf(const QString &adresa2);
// The town of the second address line: from the seventh character on, leading blanks removed.
QString townOf(const QString &adresa2);

// Who signs a statement, with the ticked boxes applied: the approver is the compiler when
// `meno2_` is ticked; the compiler's telephone is the parish's when `tel1_` is ticked; the
// approver's telephone is the compiler's telephone as used when `tel2_` is ticked.
struct Signatories
{
    QString compiler, compilerPhone;
    QString approver, approverPhone;
};
Signatories signatories(const IdentificationRecord &id);

// The title page of the statements attached to the tax return: each line is the offered value
// when its box is ticked and the typed value otherwise.
struct TitlePage
{
    QString naz1, naz2, sidlo1, sidlo2, psc, obec;
};
TitlePage titlePage(const IdentificationRecord &id);

// The three name lines joined as headings show them: each without trailing blanks, two blanks
// between them.
QString joinedName(const IdentificationRecord &id);

// True for a religious community (`pouziv` 2); 0, 1 and anything else count as a parish.
inline bool isCommunity(const IdentificationRecord &id) { return id.pouziv == 2; }

} // namespace omra::settings
