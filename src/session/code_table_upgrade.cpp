#include "session/code_table_upgrade.h"

#include "session/session.h"

namespace omra {

void runCodeTableUpgrades(Session &)
{
    // The steps 72 to 86 (statement rows, collection and loan codes, re-coding of journal lines
    // with a backup before) are not written yet; a table below level 86 opens as it is.
}

} // namespace omra
