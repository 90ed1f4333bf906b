#include "shell/manual_backup.h"

#include "platform/dbf/table.h"
#include "session/session.h"
#include "store/backup.h"
#include "session/year_opening.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

bool backUpData(Session &s)
{
    const int before = s.year ? s.year->year() : 0;
    s.year.reset();
    bool done = true;
    try {
        store::manualBackup(s.folder, *s.ui, s.today());
    } catch (const dbf::Error &e) {
        s.ui->error(u"Chyba"_s, e.message());
        done = false;
    }
    try {
        openCurrentYear(s);
    } catch (const dbf::Error &e) {
        // The tables were closed for the copy, so there is no open year to fall back on: the
        // year that was open before is opened again.
        if (before == 0)
            throw;
        s.ui->error(u"Chyba"_s, e.message());
        if (before == store::ProgramFolder::kSampleYear)
            openSampleYear(s);
        else
            openYear(s, before);
    }
    return done;
}

} // namespace omra::shell
