// Placeholders of fields in the layout editor.
#include "platform/report/placeholder.h"

#include "platform/report/script.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

// Turns a field's expression into a short bracketed label: candidate names are collected in order
// of preference and the first with a non-blank description wins. When none is described it falls
// back to plain names and last to a fixed word, so the result is never empty. Nothing is
// evaluated; the expression is only searched as text.
QString placeholderText(const Element &e, const QHash<QString, QString> &descriptions)
{
    static const QRegularExpression oneName(u"^\\s*([A-Za-z_$][A-Za-z0-9_$]*)\\s*$"_s);
    const auto single = oneName.match(e.expression);
    QStringList candidates;
    if (single.hasMatch()) candidates << single.captured(1);
    if (!e.name.isEmpty()) candidates << e.name;
    candidates << identifiersIn(e.expression);
    for (const QString &c : candidates) {
        QString d = descriptions.value(c).trimmed();
        if (d.isEmpty()) continue;
        // Testing for more than 0 leaves a text that begins with a comma whole, so there is still
        // a first letter to capitalise below.
        const qsizetype comma = d.indexOf(u',');
        if (comma > 0) d = d.left(comma).trimmed();
        d[0] = d[0].toUpper();
        return u'[' + d + u']';
    }
    if (!e.name.isEmpty()) return u'[' + e.name + u']';
    if (single.hasMatch()) return u'[' + single.captured(1) + u']';
    // The first name the expression reads, outside its quoted texts, that is not a helper, a
    // property or a word of the language.
    static const QRegularExpression quoted(u"'(?:[^'\\\\]|\\\\.)*'|\"(?:[^\"\\\\]|\\\\.)*\""_s);
    // A match can't begin with an underscore or right after a dot or word character, so neither
    // _suma nor the suma inside it is taken, nor length in text.length.
    static const QRegularExpression name(u"(?<![.\\w$])([A-Za-z$][A-Za-z0-9_$]*)(?!\\s*\\()"_s);
    static const QStringList words{u"true"_s, u"false"_s, u"null"_s, u"undefined"_s, u"new"_s, u"typeof"_s,
                                   u"function"_s, u"return"_s, u"var"_s, u"Math"_s, u"String"_s, u"Number"_s, u"Date"_s};
    QString bare = e.expression;
    bare.replace(quoted, u"''"_s);
    auto it = name.globalMatch(bare);
    while (it.hasNext()) {
        const QString n = it.next().captured(1);
        if (!words.contains(n)) return u'[' + n + u']';
    }
    return u"[výraz]"_s;
}

} // namespace omra::report
