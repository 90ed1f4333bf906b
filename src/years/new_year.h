// Creating the next year's database from the menu Rok: way A carries the open year's code table,
// its registers with their closing balances and the closing loan balances of its annual
// statement; way B starts from the shipped templates. The new year is then opened.
#pragma once

#include <QString>
#include <optional>

namespace omra {
struct Session;
}

namespace omra::years {

enum class NewYearWay { CarryOver /* A */, Templates /* B */ };

// The outcome of a creation.
enum class NewYearResult { Created, Cancelled, Refused };

// Asks for the year in "Výber ročníka" (pre-filled with the open year + 1), checks it, creates the
// year's tables (the journal last, so that an interrupted creation never counts as a year) and
// opens it. A refused or cancelled creation leaves the open year open and unchanged. When the new
// year cannot be opened, the error is shown and the year that was open is opened again.
NewYearResult createNewYear(Session &s, NewYearWay way);

// Whether `typed` is a year a new database can be made for: four digits, 1111 to 2100.
std::optional<int> newYearNumber(const QString &typed);

} // namespace omra::years
