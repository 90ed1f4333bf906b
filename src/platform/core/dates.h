// Dates as the program writes and reads them: dd.mm.yyyy, with the empty date as a null QDate.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace omra {

// "05.03.2026"; an empty text for the empty (null) date.
QString dateToText(const QDate &d);

// Parses "5.3.2026", "05.03.2026" or "05.03.26" (years 00-99 as 2000-2099). An empty or blank
// text (also "  .  .    ") is the empty date; anything else that is no real date gives no value.
std::optional<QDate> parseDate(const QString &text);

} // namespace omra
