#include "print/voucher/printout.h"

#include "platform/report/printouts.h"
#include "platform/ui/scripted_ui.h"
#include "print/printing.h"
#include "platform/ui/ui_port.h"
#include "print/voucher/layout_data.h"
#include "print/year_options.h"
#include "session/session.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

namespace {

// The names voucherValues() adds itself, followed by the parish ones. A value added there has to
// be entered here and in voucherDescriptions() too, as nothing ties the three together.
const QStringList &voucherValueNames()
{
    static const QStringList names = {u"nodd"_s, u"ndoo"_s, u"ucet_tlac"_s, u"dual"_s, u"ntlacviac"_s,
                                      u"prn"_s, u"nazov1"_s, u"nazov2"_s, u"nazov3"_s, u"farnost"_s,
                                      u"dekanat"_s, u"dieceza"_s, u"adresa1"_s, u"adresa2"_s, u"ico"_s,
                                      u"dic"_s};
    return names;
}

// One text for each record field and each named value, keyed by the same names as
// voucherFieldNames() and voucherValueNames().
const QHash<QString, QString> &voucherDescriptions()
{
    static const QHash<QString, QString> d = {
        {u"caky"_s, u"Príjmový / Výdavkový"_s},
        {u"ncislo"_s, u"číslo dokladu, napr. P1-15"_s},
        {u"crok"_s, u"rok, napr. /2025"_s},
        {u"ddatum"_s, u"dátum"_s},
        {u"codkial"_s, u"poradové číslo v denníku"_s},
        {u"ckto"_s, u"Prijaté od: / Vyplatené (komu):"_s},
        {u"cnazov1"_s, u"popis operácie"_s},
        {u"cnazov2"_s, u"od koho / komu"_s},
        {u"nsuma"_s, u"suma"_s},
        {u"cslovom"_s, u"suma slovom"_s},
        {u"cmena"_s, u"mena pokladne"_s},
        {u"nodd"_s, u"číslo dokladu od"_s},
        {u"ndoo"_s, u"číslo dokladu do"_s},
        {u"ucet_tlac"_s, u"pokladňa"_s},
        {u"dual"_s, u"duálne zobrazenie"_s},
        {u"ntlacviac"_s, u"tlač potvrdená"_s},
        {u"prn"_s, u"režim tlače 1 až 4"_s},
        {u"nazov1"_s, u"názov 1. riadok"_s},
        {u"nazov2"_s, u"názov 2. riadok"_s},
        {u"nazov3"_s, u"názov 3. riadok"_s},
        {u"farnost"_s, u"farnosť"_s},
        {u"dekanat"_s, u"dekanát"_s},
        {u"dieceza"_s, u"diecéza"_s},
        {u"adresa1"_s, u"adresa 1. riadok"_s},
        {u"adresa2"_s, u"adresa 2. riadok"_s},
        {u"ico"_s, u"IČO"_s},
        {u"dic"_s, u"DIČ"_s},
    };
    return d;
}

// Derived from voucherFields(), so the published field names follow the record set by themselves.
QStringList voucherFieldNames()
{
    QStringList names;
    for (const dbf::FieldDef &f : voucherFields())
        names << f.name;
    return names;
}

// A whole-number option within lo..hi; no value and a message when it is something else.
std::optional<int> intOption(const QVariantMap &options, const QString &name, int fallback, int lo,
                             int hi, QString &error)
{
    // The fallback is returned without a range check. batchJob relies on this: -1 for `tlac2` lies
    // outside 0..9 and so can only mean that the option was not given.
    if (!options.contains(name))
        return fallback;
    bool ok = false;
    // Going through text accepts a number or a string alike: " 15 " gives 15, while "15a" or an
    // empty value fails.
    const int v = options.value(name).toString().trimmed().toInt(&ok);
    if (!ok || v < lo || v > hi) {
        error = u"Voľba --%1 musí byť celé číslo od %2 do %3."_s.arg(name).arg(lo).arg(hi);
        return std::nullopt;
    }
    return v;
}

// Copies the vouchers into a row source of their own, so the records do not depend on `job`
// afterwards.
report::PrintJob jobFrom(const VoucherPrintJob &job, const dbf::Table &udaje, int prn)
{
    report::PrintJob out;
    out.records = std::make_shared<report::RowsSource>(voucherSource(job.vouchers));
    out.values = voucherValues(job, udaje, prn);
    out.layout = job.layout;
    return out;
}

// The vouchers of the open year that the layout editor's preview shows and "omra print doklad"
// starts from: every document number of the current line's cash register (the first cash
// register when the line is on a bank account).
VoucherRange defaultRange(const store::OpenYear &y)
{
    VoucherRange range = voucherDefaults(y.omra(), y.current());
    const QStringList registers = cashRegisters(y.ucpok());
    if (!registers.contains(range.ucetTlac))
        range.ucetTlac = registers.value(0);
    range.nodd = 0;
    range.ndoo = 9999;
    return range;
}

// "omra print doklad": the options applied to the defaults, on the year the command opened. A
// cash register not named is P, the layout the one of the stored setting.
report::PrintJob batchJob(Session *session, const QVariantMap &o, std::optional<int> forcedTlac2)
{
    report::PrintJob out;
    const std::optional<int> from = intOption(o, u"from"_s, 0, 0, 9999, out.error);
    const std::optional<int> to = intOption(o, u"to"_s, 9999, 0, 9999, out.error);
    const std::optional<int> tlac2 = intOption(o, u"tlac2"_s, -1, 0, 9, out.error);
    if (!from || !to || !tlac2) {
        out.wrongOption = true;
        return out;
    }
    // A value that selects nothing is refused, not printed as an empty page.
    if (*from > *to) {
        out.error = u"Rozsah dokladov od %1 do %2 je obrátený: --from nesmie byť väčšie ako --to."_s.arg(*from).arg(*to);
        out.wrongOption = true;
        return out;
    }
    if (!session || !session->year)
        return noOpenYear();
    store::OpenYear &y = *session->year;
    VoucherPrintJob job;
    job.range = defaultRange(y);
    job.range.nodd = *from;
    job.range.ndoo = *to;
    job.range.ucetTlac = o.value(u"register"_s, u"P"_s).toString().trimmed().toUpper();
    const QStringList registers = cashRegisters(y.ucpok());
    if (!registers.contains(job.range.ucetTlac)) {
        out.error = u"Pokladňa %1 v roku %2 nie je; pokladničné doklady sa tlačia len z pokladne (%3)."_s.arg(
            job.range.ucetTlac, QString::number(y.year()), registers.join(u", "_s));
        out.wrongOption = true;
        return out;
    }
    const QString dual = o.value(u"dual"_s).toString().trimmed().toLower();
    job.range.dual = dual == u"1"_s || dual == u"true"_s || dual == u"ano"_s || dual == u"áno"_s;
    const int choice = forcedTlac2 ? *forcedTlac2 : *tlac2 >= 0 ? *tlac2 : storedTlac2(y.udaje());
    const std::optional<QString> layout = voucherLayoutName(choice);
    if (!layout) {
        out.nothingToPrint = true;
        return out;
    }
    job.layout = *layout;
    // The status texts the window shows while it builds the vouchers ("Neviem..." for an
    // amount without words) are the batch command's notices.
    ui::ScriptedUi statuses(true);
    job.vouchers = buildVouchers(y.omra(), y.ucpok(), y.year(), job.range, &statuses);
    out = jobFrom(job, y.udaje(), 1);
    for (const ui::ScriptedUi::Shown &shown : statuses.shown())
        if (shown.kind == ui::ScriptedUi::Shown::Status && !out.notices.contains(shown.text))
            out.notices << shown.text;
    return out;
}

// The layout editor's preview on the open year: the default vouchers in the layout `forcedTlac2`
// names, else the first.
report::PrintJob sessionJob(Session &session, std::optional<int> forcedTlac2)
{
    if (!session.year)
        return noOpenYear();
    store::OpenYear &y = *session.year;
    VoucherPrintJob job;
    job.range = defaultRange(y);
    job.vouchers = buildVouchers(y.omra(), y.ucpok(), y.year(), job.range, nullptr);
    job.layout = *voucherLayoutName(forcedTlac2.value_or(1));
    return jobFrom(job, y.udaje(), session.state.prn);
}

} // namespace

namespace {

// "doklad" runs the layout that `tlac2` chooses, "doklad3" always three to a sheet. "omra print"
// builds on the year of `session`.
report::Printout voucherPrintout(bool threeToASheet, Session *session = nullptr)
{
    const std::optional<int> forced = threeToASheet ? std::optional<int>(2) : std::nullopt;
    return {threeToASheet ? u"doklad3"_s : u"doklad"_s,
            threeToASheet ? u"Pokladničný doklad (3 na A4)"_s : u"Pokladničný doklad (2 na A4)"_s,
            threeToASheet ? u"doklad3"_s : u"doklad"_s, false,
            voucherFieldNames(), voucherValueNames(),
            [forced, session](const report::PrintRequest &r) { return batchJob(session, r.options, forced); },
            voucherDescriptions(),
            {{u"year"_s, u"ROK"_s, u"rok denníka"_s},
             {u"register"_s, u"POKLADŇA"_s, u"pokladňa, ktorej doklady sa tlačia (inak P)"_s},
             {u"from"_s, u"ČÍSLO"_s, u"číslo prvého dokladu (inak od začiatku)"_s},
             {u"to"_s, u"ČÍSLO"_s, u"číslo posledného dokladu (inak do konca)"_s},
             {u"dual"_s, u"áno|nie"_s, u"doklady s dvojakým číslovaním"_s},
             {u"tlac2"_s, u"0-9"_s, u"spôsob tlače dokladu (inak podľa nastavenia)"_s}}};
}

} // namespace

void addVoucherPrintouts(report::PrintoutRegistry &registry, Session *session)
{
    for (const bool three : {false, true}) {
        report::Printout p = voucherPrintout(three, session);
        if (session)
            p.preview = [session, forced = three ? std::optional<int>(2) : std::nullopt] { return sessionJob(*session, forced); };
        registry.add(std::move(p));
    }
}

void runVoucherPrint(Session &session, VoucherDialogs &dialogs, report::PrinterPort &printer)
{
    if (!session.year)
        return;
    store::OpenYear &y = *session.year;
    const std::optional<VoucherPrintJob> job =
        prepareVoucherPrint(y.omra(), y.current(), y.ucpok(), y.udaje(), y.year(), dialogs, session.ui);
    if (!job)
        return;
    report::PrintRequest req;
    req.programDir = session.folder.root();
    req.prepared = [&] { return jobFrom(*job, y.udaje(), session.state.prn); };
    runPrintout(voucherPrintout(false), req, printModeFrom(session.state.prn), printer,
                [&session](const QStringList &messages) {
                    if (session.ui)
                        session.ui->warn(u"Pokladničný doklad"_s, messages.join(u'\n'));
                });
}

} // namespace omra::print
