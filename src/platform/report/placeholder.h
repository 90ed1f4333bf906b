// What the layout editor shows in place of a field's expression: the treasurer's name of the
// value it prints ("[Suma slovom]" for cslovom), not the JavaScript.
#pragma once

#include "platform/report/layout.h"

#include <QHash>
#include <QString>

namespace omra::report {

// `descriptions`: what each field or named value of the printout holds ("suma slovom"). The
// first described name wins, in this order: an expression that is one name, the element's own
// name, the names the expression uses. The description is cut at its first comma and starts
// with a capital. Without any, the element's name, else the first name the expression reads
// ("[stlp]" for 'Stĺpec ' + stlp.substring(0, 2)), else "[výraz]".
QString placeholderText(const Element &e, const QHash<QString, QString> &descriptions);

} // namespace omra::report
