#include "shell/manual_backup.h"

#include "platform/dbf/table.h"
#include "shell/session.h"
#include "store/backup.h"
#include "store/year_opening.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

bool backUpData(Session &s)
{
    s.year.reset();
    bool done = true;
    try {
        store::manualBackup(s.folder, *s.ui, s.today());
    } catch (const dbf::Error &e) {
        s.ui->error(u"Chyba"_s, e.message());
        done = false;
    }
    store::openCurrentYear(s);
    return done;
}

} // namespace omra::shell
