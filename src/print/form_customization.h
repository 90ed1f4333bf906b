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

// The buttons in their order. The annual statement and the financial statements aid edit
// the copies their printouts run (rocvyk2_, uzno22_).
const std::vector<CustomizableForm> &customizableForms();

// The copy in tlac is made from tlac0 when missing. Gives the path to open, or the message to show.
CopyResult prepareFormForEditing(const QString &programDir, const CustomizableForm &form);

// Whether the user has a customized copy of the form in tlac.
bool hasCustomCopy(const QString &programDir, const CustomizableForm &form);

// "Pôvodný": the question asked before the user's copy is removed.
QString restoreQuestion(const CustomizableForm &form);

// Removes the user's copy of the form, so that its printout runs the standard layout again.
// Gives an empty text, or a Slovak message why the copy stays.
QString restoreStandardForm(const QString &programDir, const CustomizableForm &form);

// What to tell the user whose customized copy `copyPath` of the layout `layoutName` had faults:
// that it printed with them (`printed`) or that nothing was printed, and how to bring the
// standard form back (by the button of "Úprava formulárov", or, for a copy no button edits, by
// removing the file).
QString restoreAdvice(const QString &programDir, const QString &layoutName, const QString &copyPath, bool printed);

} // namespace omra::print
