// The customizable printouts.
#include "print/form_customization.h"
#include "platform/core/file_errors.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

// Each copyName ends in an underscore, and restoreAdvice depends on that when it matches a layout
// name. The list is built once, so references to its entries stay valid.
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
        // The tax-return worksheets of the two latest tax years.
        {u"Pomôcka k DPPO 2025"_s, u"dp25_"_s},
        {u"Pomôcka k DPPO 2024"_s, u"dp24_"_s},
        {u"Rozpis stĺpcov"_s, u"polozky_"_s},
    };
    return forms;
}

// Leaves the copying to prepareCustomCopy and rewords its error only when the factory file is
// missing; any other result is passed on unchanged.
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

// Looks at the disk on each call, so a copy made or removed meanwhile is noticed; a directory of
// that name does not count.
bool hasCustomCopy(const QString &programDir, const CustomizableForm &form)
{
    return QFileInfo(customCopyPath(programDir, form.copyName)).isFile();
}

// Only builds the question. restoreStandardForm deletes without asking, so the caller has to get
// the consent first.
QString restoreQuestion(const CustomizableForm &form)
{
    return u"Vrátiť pôvodný formulár „%1“?\nVaše úpravy v súbore %2 sa odstránia a tlačiť sa bude podľa "
           u"pôvodnej predlohy programu."_s.arg(form.label, u"tlac/"_s + form.copyName + u".xml"_s);
}

QString restoreStandardForm(const QString &programDir, const CustomizableForm &form)
{
    const QString copy = customCopyPath(programDir, form.copyName);
    QFile f(copy);
    // Restoring means deleting the custom copy; the factory file is not touched. A copy that is
    // already gone counts as success, reported as an empty text.
    if (!f.exists() || f.remove())
        return {};
    return u"Upravený formulár „%1“ (%2) nemožno odstrániť: %3"_s
        .arg(form.label, QDir(programDir).relativeFilePath(copy), fileDeviceReason(f, errno));
}

QString restoreAdvice(const QString &programDir, const QString &layoutName, const QString &copyPath, bool printed)
{
    const QString rel = QDir(programDir).relativeFilePath(copyPath);
    const QString what = printed ? u"Tlačí sa podľa vašej upravenej kópie %1."_s.arg(rel)
                                 : u"Nič sa nevytlačilo: vaša upravená kópia %1 sa nedá použiť."_s.arg(rel);
    for (const CustomizableForm &form : customizableForms())
        if (form.copyName.compare(layoutName + u'_', Qt::CaseInsensitive) == 0)
            return what + u" Pôvodný formulár vrátite v menu Tlač → Úprava formulárov tlačidlom „Pôvodný“ pri "
                          u"formulári „%1“."_s.arg(form.label);
    return what + u" Pôvodnú zostavu vrátite, keď tento súbor odstránite."_s;
}

} // namespace omra::print
