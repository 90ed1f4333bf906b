// The list of every cash register and bank account ("Účet / Pokladňa"): code and name in code
// order, left only by choosing a row. Renumbering one register's documents and the listing of
// one register choose with it.
#pragma once

#include "journal/line_rules.h"
#include "platform/ui/ui_port.h"

#include <QString>
#include <optional>

namespace omra::dbf { class Table; }

namespace omra::journal {

// Shows the list over the cash-and-account table and gives the chosen register code; none when
// the table has no register (after a warning) or nothing was chosen.
std::optional<QString> chooseRegister(ui::UiPort &ui, const dbf::Table &ucpok);

// The codes of the registers of one kind (cash registers or bank accounts), in code order.
QStringList registersOfKind(const dbf::Table &ucpok, MoneyPair kind);

} // namespace omra::journal
