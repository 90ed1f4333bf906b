// The print mode setting and the list of printouts the user may customize ("Úprava formulárov").
#pragma once

#include "platform/report/print_run.h"

#include <QString>
#include <vector>

namespace omra::print {

// The option text of a mode in the dialog "Nastavenie tlače" ("náhľad + nastavenia tlače", ...).
QString printModeText(report::PrintMode mode);

// One button of "Úprava formulárov": its label and the user's copy it edits.
struct CustomizableForm
{
    QString label;      // "Príjmový/výdavkový doklad - 2 na A4"
    QString copyName;   // "doklad_"
};

// The ten buttons in their order. The annual statement and the financial statements aid edit
// the copies their printouts run (rocvyk2_, uzno22_).
const std::vector<CustomizableForm> &customizableForms();

// What pressing a button does before the editor opens: the copy in tlac is made from tlac0 when
// missing. Gives the path to open, or the message to show.
report::CopyResult prepareFormForEditing(const QString &programDir, const CustomizableForm &form);

} // namespace omra::print
