// The parish's identification as the named values of a printout.
#pragma once

#include <QVariantMap>

namespace omra::dbf { class Table; }

namespace omra::print {

// The identification values every printout of the parish may show: nazov1, nazov2, nazov3,
// farnost, dekanat, dieceza, adresa1, adresa2 (texts), ico (the eight digits as text, empty
// when not filled in), dic (a number). A field the table lacks is an empty text or zero.
QVariantMap parishValues(const dbf::Table &udaje);

} // namespace omra::print
