// The printouts the user may customize ("Úprava formulárov") and what pressing one of its
// buttons does before the layout editor opens.
#pragma once

#include "print/layout_files.h"

#include <QString>
#include <vector>

namespace omra::print {

// One button of "Úprava formulárov": its label and the user's copy it edits.
struct CustomizableForm
{
    QString label;      // "Príjmový/výdavkový doklad - 2 na A4"
    QString copyName;   // "doklad_"
};

// The ten buttons in their order. The annual statement and the financial statements aid edit
// the copies their printouts run (rocvyk2_, uzno22_).
const std::vector<CustomizableForm> &customizableForms();

// The copy in tlac is made from tlac0 when missing. Gives the path to open, or the message to show.
CopyResult prepareFormForEditing(const QString &programDir, const CustomizableForm &form);

} // namespace omra::print
