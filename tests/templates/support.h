// Opening the tables that the build put into the program folder.
#pragma once

#include "platform/dbf/table.h"

#include <QString>
#include <memory>

namespace omra::testing {

inline QString programFile(const QString &rel) { return QStringLiteral(OMRA_PROGRAM_DIR) + u'/' + rel; }

inline std::unique_ptr<dbf::Table> openShipped(const QString &rel)
{
    return dbf::Table::open(programFile(rel), dbf::Table::Mode::ReadOnly);
}

} // namespace omra::testing
