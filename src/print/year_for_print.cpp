#include "print/year_for_print.h"

#include "platform/core/dates.h"
#include "platform/dbf/table.h"
#include "platform/report/printouts.h"
#include "session/year_opening.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

YearForPrint yearFor(const report::PrintRequest &req)
{
    YearForPrint y;
    const QString text = req.options.value(u"year"_s).toString().trimmed();
    bool ok = false;
    const int year = text.toInt(&ok);
    if (text.isEmpty()) {
        y.error = u"Chýba voľba --year (rok, napríklad --year 2025)."_s;
        y.wrongOption = true;
        return y;
    }
    if (!ok || year < 1000 || year > 9999) {
        y.error = u"Voľba --year: „%1“ nie je rok (napríklad 2025)."_s.arg(text);
        y.wrongOption = true;
        return y;
    }
    y.ui = std::make_unique<ui::ScriptedUi>(true);
    y.own = std::make_unique<Session>(req.programDir, *y.ui);
    if (!y.own->folder.yearExists(year)) {
        y.error = u"Rok %1 neexistuje (chýba súbor %2)."_s.arg(year).arg(y.own->folder.journalPath(year));
        return y;
    }
    if (req.options.contains(u"today"_s)) {
        const std::optional<QDate> d = parseDate(req.options.value(u"today"_s).toString());
        if (!d || d->isNull()) {
            y.error = u"Voľba --today: „%1“ nie je dátum (dd.mm.rrrr)."_s.arg(req.options.value(u"today"_s).toString());
            y.wrongOption = true;
            return y;
        }
        const QDate day = *d;
        y.own->clock = [day] { return day; };
    }
    try {
        if (year == store::ProgramFolder::kSampleYear)
            openSampleYear(*y.own);
        else
            openYear(*y.own, year);
    } catch (const dbf::Error &e) {
        y.error = e.message();
        return y;
    }
    if (!y.own->year || y.own->year->year() != year) {
        y.error = u"Rok %1 sa nepodarilo otvoriť."_s.arg(year);
        return y;
    }
    y.session = y.own.get();
    return y;
}

QList<report::PrintOption> yearOptions()
{
    return {{u"year"_s, u"ROK"_s, u"rok denníka"_s},
            {u"today"_s, u"DÁTUM"_s, u"dnešný deň, ak má byť iný (dd.mm.rrrr)"_s}};
}

} // namespace omra::print
