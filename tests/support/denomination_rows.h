// The row of a denomination list by its count's name ("e500"), for tests that set counts.
#pragma once

#include "access/denomination.h"

namespace omra::testing {

inline int rowOf(const access::DenominationList &l, const QString &countName)
{
    for (int i = 0; i < l.rows().size(); ++i)
        if (l.rows()[i].countName == countName)
            return i;
    return -1;
}

} // namespace omra::testing
