/*
 * Turns the identification record into plain values and works out which of them statements and
 * title pages use. readIdentification() copies record 0 into a struct, and the other functions
 * derive their results from that struct or its second address line without touching the table. A
 * ticked box selects a value from another field, an unticked one the field typed for it.
 */
#include "settings/identification_values.h"

#include "platform/dbf/table.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::settings {

namespace {

QString trimmedLeft(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

} // namespace

IdentificationRecord readIdentification(const dbf::Table &udaje)
{
    IdentificationRecord id;
    if (udaje.recordCount() == 0)
        return id;
    // A field the table lacks leaves its target untouched, so the default in the struct stands.
    auto text = [&](const char16_t *name, QString &to) {
        const QString f = QString::fromUtf16(name);
        if (udaje.hasField(f))
            to = udaje.text(0, f);   // without trailing blanks
    };
    auto logical = [&](const char16_t *name, bool &to) {
        const QString f = QString::fromUtf16(name);
        if (udaje.hasField(f))
            to = udaje.logical(0, f);
    };
    auto integer = [&](const char16_t *name, qint64 &to) {
        const QString f = QString::fromUtf16(name);
        if (udaje.hasField(f))
            to = udaje.integer(0, f);
    };
    text(u"nazov1", id.nazov1); text(u"nazov2", id.nazov2); text(u"nazov3", id.nazov3);
    text(u"farnost", id.farnost); text(u"dekanat", id.dekanat); text(u"dieceza", id.dieceza);
    text(u"adresa1", id.adresa1); text(u"adresa2", id.adresa2);
    integer(u"ico", id.ico); integer(u"dic", id.dic);
    text(u"ucet", id.ucet); text(u"tel0", id.tel0); text(u"filialky", id.filialky);
    text(u"meno1", id.meno1); text(u"meno2", id.meno2); text(u"tel1", id.tel1); text(u"tel2", id.tel2);
    logical(u"meno2_", id.meno2_); logical(u"tel1_", id.tel1_); logical(u"tel2_", id.tel2_);
    text(u"naz1", id.naz1); text(u"naz2", id.naz2); text(u"forma", id.forma);
    text(u"sidlo1", id.sidlo1); text(u"sidlo2", id.sidlo2); text(u"psc", id.psc); text(u"obec", id.obec);
    text(u"smer", id.smer); text(u"telef", id.telef); text(u"fax", id.fax); text(u"mail", id.mail);
    logical(u"naz1_", id.naz1_); logical(u"naz2_", id.naz2_); logical(u"sidlo1_", id.sidlo1_);
    logical(u"sidlo2_", id.sidlo2_); logical(u"psc_", id.psc_); logical(u"obec_", id.obec_);
    // Starts at 1, so a table without this field reads as a parish.
    qint64 pouziv = 1;
    integer(u"pouziv", pouziv);
    id.pouziv = int(pouziv);
    text(u"verzia", id.verzia);
    return id;
}

// "811 01 Bratislava" and "81101 Bratislava" both give 81101, as the six characters include either
// the inner or the trailing blank.
QString postcodeOf(const QString &adresa2)
{
    QString p = adresa2.left(6);
    p.remove(u' ');
    return p;
}

// A line of six characters or fewer gives an empty town.
QString townOf(const QString &adresa2)
{
    return dbf::trimRight(trimmedLeft(adresa2.mid(6)));
}

Signatories signatories(const IdentificationRecord &id)
{
    Signatories s;
    s.compiler = id.meno1;
    s.compilerPhone = id.tel1_ ? id.tel0 : id.tel1;
    s.approver = id.meno2_ ? id.meno1 : id.meno2;
    // Needs compilerPhone set first: with tel1_ and tel2_ both ticked, the approver gets tel0.
    s.approverPhone = id.tel2_ ? s.compilerPhone : id.tel2;
    return s;
}

TitlePage titlePage(const IdentificationRecord &id)
{
    TitlePage t;
    t.naz1 = id.naz1_ ? id.nazov1 : id.naz1;
    t.naz2 = id.naz2_ ? id.nazov2 : id.naz2;
    t.sidlo1 = id.sidlo1_ ? id.adresa1 : id.sidlo1;
    t.sidlo2 = id.sidlo2_ ? id.adresa2 : id.sidlo2;
    // Each box works alone: psc_ and obec_ cut adresa2 even when sidlo2_ is unticked and the seat
    // line shown is sidlo2.
    t.psc = id.psc_ ? postcodeOf(id.adresa2) : id.psc;
    t.obec = id.obec_ ? townOf(id.adresa2) : id.obec;
    return t;
}

QString joinedName(const IdentificationRecord &id)
{
    // An empty nazov2 keeps its separators, so nazov1 and nazov3 then stand four blanks apart.
    return id.nazov1 + u"  "_s + id.nazov2 + u"  "_s + id.nazov3;
}

} // namespace omra::settings
