#include "print/year_options.h"

#include "platform/report/printouts.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

QList<report::PrintOption> yearOptions()
{
    return {{u"year"_s, u"ROK"_s, u"rok denníka"_s},
            {u"today"_s, u"DÁTUM"_s, u"dnešný deň, ak má byť iný (dd.mm.rrrr)"_s}};
}

report::PrintJob noOpenYear()
{
    report::PrintJob job;
    job.error = u"Nie je otvorený žiadny rok."_s;
    return job;
}

} // namespace omra::print
