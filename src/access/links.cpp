#include "access/links.h"

#include "store/program_folder.h"

#include <QFile>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

Links Links::load(const store::ProgramFolder &folder)
{
    QFile f(folder.path(QString::fromUtf16(kLinksFile)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return fromText(QString::fromUtf8(f.readAll()));
}

// Lines "key = value"; blank lines and lines beginning with # or ; are comments, and so is a
// section line "[...]". A value beginning with # is no address but the reason there is none.
Links Links::fromText(const QString &text)
{
    Links l;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') || line.startsWith(u'['))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (value.startsWith(u'#')) {
            if (const QString reason = value.mid(1).trimmed(); !reason.isEmpty())
                l.m_reasons[key] = reason;
        } else if (!value.isEmpty()) {
            l.m_addresses[key] = value;
        }
    }
    return l;
}

QString Links::address(const QString &entry) const
{
    auto it = m_addresses.find(entry);
    return it == m_addresses.end() ? QString() : it->second;
}

QUrl Links::url(const QString &entry) const
{
    const QString a = address(entry);
    if (a.isEmpty())
        return {};
    if (!a.contains(u"://"_s) && a.contains(u'@') && !a.startsWith(u"mailto:"_s))
        return QUrl(u"mailto:"_s + a, QUrl::StrictMode);
    const QUrl u(a, QUrl::StrictMode);
    return opens(u) ? u : QUrl();
}

bool Links::opens(const QUrl &u)
{
    return u.isValid() && (u.scheme() == u"https"_s || u.scheme() == u"http"_s || u.scheme() == u"mailto"_s);
}

QString Links::greyReason(const QString &entry) const
{
    const QUrl u = url(entry);
    if (u.isValid() && !u.isEmpty())
        return {};
    const QString a = address(entry);
    if (!a.isEmpty())
        return u"Adresa „%1“ sa neotvorí: program otvára len webové stránky (https://, http://) a e-mail. "
               u"Opravte ju v súbore adresy.ini v priečinku programu."_s.arg(a);
    const auto it = m_reasons.find(entry);
    return it != m_reasons.end() ? it->second : notSetText();
}

QString Links::notSetText()
{
    return u"Adresa nie je nastavená. Zapíšte ju do súboru adresy.ini v priečinku programu."_s;
}

} // namespace omra::access
