#include "access/print/denomination_printout.h"

#include "platform/core/dates.h"
#include "platform/report/engine.h"
#include "platform/report/layout.h"
#include "platform/report/printouts.h"
#include "platform/ui/ui_port.h"
#include "print/printing.h"
#include "print/parish_values.h"
#include "session/session.h"
#include "store/program_folder.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

QVariantMap denominationPrintValues(const DenominationList &list, const dbf::Table *udaje,
                                    const QDate &today)
{
    QVariantMap v = udaje ? print::parishValues(*udaje) : QVariantMap();
    if (!udaje) {
        for (const char16_t *n : {u"nazov1", u"nazov2", u"nazov3", u"farnost", u"dekanat", u"dieceza",
                                  u"adresa1", u"adresa2"})
            v.insert(QString::fromUtf16(n), QString());
        v.insert(u"ico"_s, QString());
        v.insert(u"dic"_s, 0.0);
    }
    v.insert(list.values());
    v.insert(u"dnes"_s, today);
    return v;
}

report::Document runDenominationLayout(const QString &layoutPath, const DenominationList &list,
                                       const dbf::Table *udaje, const QDate &today,
                                       const QString &programDir)
{
    const report::Layout layout = report::Layout::fromFile(layoutPath);
    // One row without columns makes the layout run for exactly one record; what it prints comes
    // from the named values, not from the row.
    const report::RowsSource one(QStringList{}, {QVariantList{}});
    report::RunOptions options;
    options.programDir = programDir;
    return report::runLayout(layout, one, denominationPrintValues(list, udaje, today), options);
}

namespace {

// The one builder of the sheet, whatever made its input.
report::PrintJob jobOf(const DenominationInput &in)
{
    report::PrintJob out;
    out.values = denominationPrintValues(*in.list, in.udaje, in.today);
    return out;
}

// The layout editor's preview: an empty sheet of the open year's parish.
report::PrintJob previewJob(Session &s, DenominationVariant variant)
{
    const DenominationList list(variant);
    return jobOf({&list, s.year ? &s.year->udaje() : nullptr, s.today()});
}

// "omra print penleur": the counts of the options.
report::PrintJob build(const report::PrintRequest &req, DenominationVariant variant)
{
    report::PrintJob out;
    DenominationList list(variant);
    for (int row = 0; row < list.rows().size(); ++row) {
        const QString name = list.rows()[row].countName;
        if (!req.options.contains(name))
            continue;
        if (const auto bad = list.enterCount(row, req.options.value(name).toString())) {
            out.error = u"--"_s + name + u": "_s + *bad;
            out.wrongOption = true;
            return out;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const QString name = i == 0 ? u"pn1"_s : u"pn2"_s;
        if (!req.options.contains(name))
            continue;
        if (const auto bad = list.enterFreeAmount(i, req.options.value(name).toString())) {
            out.error = u"--"_s + name + u": "_s + *bad;
            out.wrongOption = true;
            return out;
        }
    }
    // The parish's name from the identification record, when the program folder has one.
    std::unique_ptr<dbf::Table> udaje;
    const store::ProgramFolder folder(req.programDir);
    const QString udajePath = folder.path(u"DBF/udaje.dbf"_s);
    if (QFileInfo::exists(udajePath)) {
        try {
            udaje = dbf::Table::open(udajePath, dbf::Table::Mode::ReadOnly);
        } catch (const dbf::Error &) {
            udaje.reset();   // a damaged table: the sheet is printed without the parish
        }
    }
    QDate day = QDate::currentDate();
    if (req.options.contains(u"dnes"_s)) {
        const std::optional<QDate> given = parseDate(req.options.value(u"dnes"_s).toString());
        if (!given) {
            out.error = u"--dnes: dátum má byť v tvare dd.mm.rrrr."_s;
            out.wrongOption = true;
            return out;
        }
        day = *given;
    }
    return jobOf({&list, udaje.get(), day});
}

// The names announced for the printout. The value map can hold more: nazov2, nazov3, dekanat and
// dieceza are set there but not announced here.
QStringList valueNames(DenominationVariant variant)
{
    QStringList names;
    for (const Denomination &d : denominations(variant))
        names << d.countName << d.amountName;
    names << u"pn1"_s << u"pn2"_s << u"pc"_s << u"dnes"_s << u"nazov1"_s << u"farnost"_s
          << u"adresa1"_s << u"adresa2"_s << u"ico"_s << u"dic"_s;
    return names;
}

// The keys match those of valueNames, so a name added to one belongs in the other too.
QHash<QString, QString> descriptions(DenominationVariant variant)
{
    QHash<QString, QString> d;
    for (const Denomination &den : denominations(variant)) {
        d.insert(den.countName, u"počet kusov %1"_s.arg(den.label));
        d.insert(den.amountName, u"suma za %1"_s.arg(den.label));
    }
    d.insert(u"pn1"_s, u"ďalšia suma 1"_s);
    d.insert(u"pn2"_s, u"ďalšia suma 2"_s);
    d.insert(u"pc"_s, u"spolu"_s);
    d.insert(u"dnes"_s, u"dnešný dátum"_s);
    d.insert(u"farnost"_s, u"farnosť"_s);
    d.insert(u"nazov1"_s, u"názov 1. riadok"_s);
    d.insert(u"adresa1"_s, u"adresa 1. riadok"_s);
    d.insert(u"adresa2"_s, u"adresa 2. riadok"_s);
    d.insert(u"ico"_s, u"IČO"_s);
    d.insert(u"dic"_s, u"DIČ"_s);
    return d;
}

QList<report::PrintOption> options(DenominationVariant variant)
{
    QList<report::PrintOption> o;
    for (const Denomination &d : denominations(variant))
        o.append({d.countName, u"POČET"_s, u"počet kusov %1"_s.arg(d.label)});
    o.append({u"pn1"_s, u"SUMA"_s, u"ďalšia suma 1"_s});
    o.append({u"pn2"_s, u"SUMA"_s, u"ďalšia suma 2"_s});
    o.append({u"dnes"_s, u"DÁTUM"_s, u"dátum na lístku (dd.mm.rrrr), inak dnešný"_s});
    return o;
}

} // namespace

namespace {

report::Printout denominationPrintout(DenominationVariant variant)
{
    const bool euro = variant == DenominationVariant::Euro;
    return {denominationLayoutName(variant), euro ? u"Peňažný lístok (EUR)"_s : u"Peňažný lístok (SKK)"_s,
            denominationLayoutName(variant), true, {}, valueNames(variant),
            [variant](const report::PrintRequest &r) { return build(r, variant); }, descriptions(variant),
            options(variant)};
}

} // namespace

void addDenominationPrintouts(report::PrintoutRegistry &registry, Session *session)
{
    for (const DenominationVariant v : {DenominationVariant::Euro, DenominationVariant::Crown}) {
        report::Printout p = denominationPrintout(v);
        if (session)
            p.preview = [session, v] { return previewJob(*session, v); };
        registry.add(std::move(p));
    }
}

void printDenominationList(Session &session, const DenominationList &list, report::PrinterPort &printer)
{
    report::PrintRequest req;
    req.programDir = session.folder.root();
    const DenominationInput input{&list, session.year ? &session.year->udaje() : nullptr, session.today()};
    req.prepared = [&input] { return jobOf(input); };
    print::runPrintout(denominationPrintout(list.variant()), req, print::printModeFrom(session.state.prn), printer,
                       [&session](const QStringList &messages) {
                           if (session.ui)
                               session.ui->warn(u"Peňažný lístok"_s, messages.join(u'\n'));
                       });
}

} // namespace omra::access
