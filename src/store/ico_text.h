// The organisation number (IČO) of the identification record as people write it.
#pragma once

#include <QString>

namespace omra::store {

// An identification number (IČO) as shown and printed: its eight digits with the leading zeros
// ("00178918"), empty for 0. The table keeps it as a number.
QString icoText(qint64 ico);

} // namespace omra::store
