// The customizable printouts.
#include "print/form_customization.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

const std::vector<CustomizableForm> &customizableForms()
{
    static const std::vector<CustomizableForm> forms{
        {u"Príjmový/výdavkový doklad - 2 na A4"_s, u"doklad_"_s},
        {u"Príjmový/výdavkový doklad - 3 na A4"_s, u"doklad3_"_s},
        {u"Prehľad"_s, u"prehlad_"_s},
        {u"Denník - ľavá strana"_s, u"dennik1_"_s},
        {u"Denník - pravá strana"_s, u"dennik2_"_s},
        {u"Denník - titulná strana"_s, u"uvodstr_"_s},
        {u"Peňažný lístok (€)"_s, u"penleur_"_s},
        // The copies the annual statement and the financial statements aid really print.
        {u"Ročný výkaz o hospodárení"_s, u"rocvyk2_"_s},
        {u"Účtovná závierka (UZNO)"_s, u"uzno22_"_s},
        {u"Rozpis stĺpcov"_s, u"polozky_"_s},
    };
    return forms;
}

CopyResult prepareFormForEditing(const QString &programDir, const CustomizableForm &form)
{
    CopyResult r = prepareCustomCopy(programDir, form.copyName);
    const QString factory = factoryCopyPath(programDir, form.copyName);
    if (!r.error.isEmpty() && !QFileInfo(factory).isFile()) {
        // Named as the treasurer knows it, by its button.
        r.error = u"Formulár „%1“ nemožno upraviť: chýba jeho pôvodná predloha %2, z ktorej sa "
                  u"robí vlastná kópia %3."_s
                      .arg(form.label, QDir(programDir).relativeFilePath(factory),
                           u"tlac/"_s + form.copyName + u".xml"_s);
    }
    return r;
}

} // namespace omra::print
