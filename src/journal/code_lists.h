// The three code selection lists of the journal: receipt codes ("Príjem"), payment codes
// ("Výdaj") and every code ("Pohyb"); two columns, code and name, in code order, and no way out
// but to choose.
#pragma once

#include "platform/ui/ui_port.h"

#include <QString>
#include <optional>

namespace omra::store { class OpenYear; }

namespace omra::journal {

enum class CodeList { Receipt, Payment, All };

// The list as the UI port shows it; `preselect` is the code the cursor starts on.
ui::PickList codeList(const store::OpenYear &year, CodeList which, const QString &preselect = {});

// Shows the list and returns the chosen code. A code table without a code for the list gets a
// warning instead of a list that could not be left; then there is no code.
std::optional<QString> chooseCode(ui::UiPort &ui, const store::OpenYear &year, CodeList which,
                                  const QString &preselect = {});

// The name of the movement of a code (`nazov` of its code row); the version record's name for
// a blank code, empty for a code the table does not hold.
QString movementName(const store::OpenYear &year, const QString &code);

} // namespace omra::journal
