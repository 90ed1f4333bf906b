// Small helpers shared by the two halves of the journal editor.
#pragma once

#include <QString>
#include <QStringList>

namespace omra::journal::detail {

inline const QString &titleWarning()
{
    static const QString t = QStringLiteral("Pozor!");
    return t;
}
inline bool isTextField(const QString &f) { return f == u"popis" || f == u"nazov2"; }
inline bool isNumberField(const QString &f) { return f == u"por_c" || f == u"cid"; }
inline bool isReceiptMoney(const QString &f) { return f == u"pokl_p" || f == u"ucet_p"; }

// The line's own fields, which every edit enables.
inline const QStringList &lineFields()
{
    static const QStringList l{QStringLiteral("por_c"), QStringLiteral("datum"), QStringLiteral("ucet"),
                               QStringLiteral("cid"), QStringLiteral("stlp"), QStringLiteral("popis"),
                               QStringLiteral("nazov2")};
    return l;
}

} // namespace omra::journal::detail
