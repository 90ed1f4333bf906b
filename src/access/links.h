// The addresses of the web pages and the e-mail address of the menu Pomôcky: settings of the
// installation, kept in the readable file "adresy.ini" of the program folder, one line per menu
// entry ("web.tax.home = https://..."). An entry whose address is empty is shown grey; in place of
// the address its line may say why, after a "#".
#pragma once

#include <QString>
#include <QUrl>
#include <map>

namespace omra::store { class ProgramFolder; }

namespace omra::access {

inline constexpr char16_t kLinksFile[] = u"adresy.ini";

class Links
{
public:
    // Reads the file of the program folder; a missing file leaves every address empty.
    static Links load(const store::ProgramFolder &folder);
    static Links fromText(const QString &text);

    // The address of a menu entry (its action id), empty when none is set.
    QString address(const QString &entry) const;
    bool has(const QString &entry) const { return !address(entry).isEmpty(); }
    // What opening the entry opens: a web address as it stands, an e-mail address after
    // "mailto:"; an empty or unusable address gives an invalid QUrl.
    QUrl url(const QString &entry) const;
    // Whether an address may be handed to the browser: http, https and mailto only.
    static bool opens(const QUrl &url);
    const std::map<QString, QString> &all() const { return m_addresses; }

    // Why an entry is grey, for its status text and tooltip: the reason the file gives in place
    // of its address ("web.tax.info1 = # ..."), else that its address is not set or cannot be
    // opened; empty when the entry opens.
    QString greyReason(const QString &entry) const;
    // The status text of an entry whose address is not set and whose line gives no reason.
    static QString notSetText();

private:
    std::map<QString, QString> m_addresses;
    std::map<QString, QString> m_reasons;
};

} // namespace omra::access
