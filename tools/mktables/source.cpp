/*
 * Reads the text form of a table into fields and records, and writes those out as a dbf table.
 * Physical lines are first joined into logical ones; the first that is not a directive gives the
 * field list, unless @fields has already supplied it, and later ones become records. readSource
 * settles which field each cell belongs to but keeps its value as text. Only writeTable, through
 * putValue, checks the values against the field types, so a source can be read without error and
 * still fail when written. Mistakes tied to a line are reported through failAt with the path and
 * line number.
 */
#include "source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace omra::mktables {

namespace {

// A logical line, numbered by the first physical line it was joined from, so errors in a continued
// record point to its start.
struct Line
{
    int number = 0;
    QString text;
};

// Joins continued lines and drops comments and blank lines.
QList<Line> logicalLines(const QString &path)
{
    const QStringList physical = readSourceLines(path);
    QList<Line> out;
    Line pending;
    bool continuing = false;
    for (int i = 0; i < physical.size(); ++i) {
        const QString &t = physical[i];
        // The test comes before the continuation logic, so a comment between two continued lines
        // is skipped without ending the record.
        const QString trimmed = t.trimmed();
        if (trimmed.startsWith(u'#'))
            continue;
        // A blank line closes a record left open by a trailing "\", so it cannot swallow the
        // record after the gap.
        if (trimmed.isEmpty()) {
            if (continuing)
                out.append(pending);
            continuing = false;
            continue;
        }
        QString body = t.trimmed();
        const bool goesOn = body.endsWith(u'\\');
        if (goesOn)
            body.chop(1);
        if (continuing) {
            // One "|" stands at the break, whether written before it, after it or not at all.
            if (pending.text.endsWith(u'|'))
                pending.text.chop(1);
            if (body.startsWith(u'|'))
                body.remove(0, 1);
            pending.text += u'|' + body;
        } else {
            pending = {i + 1, body};
        }
        continuing = goesOn;
        if (!goesOn)
            out.append(pending);
    }
    // The file ended on a line with "\"; what was gathered so far still counts as a line.
    if (continuing)
        out.append(pending);
    return out;
}

// Splits at "|" outside double quotes; the quotes stay for unquote().
QStringList splitCells(const QString &text)
{
    // A doubled quote flips the state twice and so leaves it unchanged, which keeps a "|" later in
    // the same quoted cell from splitting it. The result has at least one cell, even for empty
    // text.
    QStringList cells;
    QString cur;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u'|' && !quoted) {
            cells.append(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    cells.append(cur);
    return cells;
}

// Trimming comes first, so only blanks inside the quotes survive. The length test keeps a lone
// quote from counting as both the opening and the closing one. For example, "say ""hi""" in its
// outer quotes becomes say "hi".
QString unquote(const QString &cell)
{
    const QString t = cell.trimmed();
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        return t.mid(1, t.size() - 2).replace(u"\"\""_s, u"\""_s);
    return t;
}

// Reads one definition such as "min N(3,0)". Names are stored in lower case, which lets readSource
// find duplicates by plain comparison; the type letter must be a capital.
dbf::FieldDef parseField(const QString &path, int line, const QString &cell)
{
    static const QRegularExpression re(uR"(^([A-Za-z_][A-Za-z0-9_]*)\s+([CNFDLM])\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?$)"_s);
    const QString t = cell.trimmed();
    const auto m = re.match(t);
    if (!m.hasMatch())
        failAt(path, line, u"„%1“ nie je pole v tvare meno C(10), N(12,2), D, L alebo M"_s.arg(t));
    const QString name = m.captured(1).toLower();
    if (name.size() > 10)
        failAt(path, line, u"meno poľa %1 je dlhšie ako 10 znakov"_s.arg(name));
    const QChar type = m.captured(2)[0];
    const bool hasLength = !m.captured(3).isEmpty();
    const int length = m.captured(3).toInt();
    const int decimals = m.captured(4).toInt();
    switch (type.toLatin1()) {
    case 'C':
        // The check on the fourth group refuses a text field with decimals, such as C(10,2).
        if (!hasLength || length < 1 || length > 254 || !m.captured(4).isEmpty())
            failAt(path, line, u"textové pole %1 potrebuje dĺžku 1 až 254: C(n)"_s.arg(name));
        return dbf::FieldDef::text(name, length);
    case 'N':
    case 'F':
        // Decimals must leave room for the point and one digit before it: N(5,3) passes, N(5,4) is
        // refused.
        if (!hasLength || length < 1 || length > 20 || decimals < 0 || (decimals > 0 && decimals > length - 2))
            failAt(path, line, u"číselné pole %1 potrebuje dĺžku 1 až 20 a menej desatinných miest: N(w,d)"_s.arg(name));
        {
            dbf::FieldDef f = dbf::FieldDef::number(name, length, decimals);
            if (type == u'F')
                f.type = dbf::FieldType::Float;
            return f;
        }
    case 'D':
    case 'L':
    case 'M':
        if (hasLength)
            failAt(path, line, u"pole %1 typu %2 nemá dĺžku"_s.arg(name, type));
        return type == u'D' ? dbf::FieldDef::date(name) : type == u'L' ? dbf::FieldDef::logical(name) : dbf::FieldDef::memo(name);
    }
    // The expression admits only the six letters handled above. failAt does not return, so the
    // function may end without a value.
    failAt(path, line, u"neznámy typ poľa %1"_s.arg(name));
}

// Gives the index of the field, or -1 when there is none. Case is ignored, so records and @columns
// may write a name in capitals although it is stored in lower case.
int fieldNamed(const QList<dbf::FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void failAt(const QString &path, int line, const QString &what)
{
    throw SourceError(u"%1:%2: %3"_s.arg(path).arg(line).arg(what));
}

QStringList readSourceLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SourceError(u"%1: súbor sa nedá prečítať: %2"_s.arg(path, f.errorString()));
    // The index in this list plus one is the line number used in messages, so empty lines must
    // stay in it. A final line end adds one empty entry, which the callers skip like other blank
    // lines.
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lines;
}

SourceTable readSource(const QString &path)
{
    SourceTable t;
    t.path = path;
    QList<int> columns;
    bool haveFields = false;
    static const QRegularExpression named(uR"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*=(.*)$)"_s,
                                          QRegularExpression::DotMatchesEverythingOption);

    for (const Line &l : logicalLines(path)) {
        if (l.text.startsWith(u"@fields"_s)) {
            if (haveFields)
                failAt(path, l.number, u"zoznam polí už je daný"_s);
            const QString other = QFileInfo(path).dir().filePath(l.text.mid(7).trimmed());
            // The other source is read in full, so a mistake in its records stops this one too;
            // only its field list is kept.
            const SourceTable base = readSource(other);
            t.fields = base.fields;
            haveFields = true;
            continue;
        }
        if (l.text.startsWith(u"@columns"_s)) {
            if (!haveFields)
                failAt(path, l.number, u"@columns musí nasledovať po zozname polí"_s);
            // A new @columns replaces the order for the records after it; earlier rows already
            // hold their field indexes. The list cannot end up empty, since splitCells gives at
            // least one cell and an unknown name fails.
            columns.clear();
            for (const QString &c : splitCells(l.text.mid(8))) {
                const int fi = fieldNamed(t.fields, c.trimmed());
                if (fi < 0)
                    failAt(path, l.number, u"pole %1 v tabuľke nie je"_s.arg(c.trimmed()));
                columns.append(fi);
            }
            continue;
        }
        if (l.text.startsWith(u'@'))
            failAt(path, l.number, u"neznámy príkaz %1"_s.arg(l.text.section(u' ', 0, 0)));
        if (!haveFields) {
            QSet<QString> seen;
            for (const QString &c : splitCells(l.text)) {
                const dbf::FieldDef f = parseField(path, l.number, c);
                if (seen.contains(f.name))
                    failAt(path, l.number, u"pole %1 je uvedené dvakrát"_s.arg(f.name));
                seen.insert(f.name);
                t.fields.append(f);
            }
            haveFields = true;
            continue;
        }
        // The default order is filled in at the first record and stays until a @columns line
        // replaces it.
        if (columns.isEmpty())
            for (int i = 0; i < t.fields.size(); ++i)
                columns.append(i);

        SourceRow row;
        row.line = l.number;
        QSet<int> given;
        // Counts positional cells only; a named cell does not use up a column. With the columns
        // kod, typ and min, "1300 | zdan=T | P" puts P into typ.
        int next = 0;
        for (const QString &raw : splitCells(l.text)) {
            int fi = -1;
            QString value;
            const auto m = named.match(raw);
            // A cell counts as named only if the part before "=" is a known field; otherwise the
            // whole cell is a positional value. A cell that opens with a quote does not match, so
            // quoting protects a text such as "typ=A".
            if (m.hasMatch() && fieldNamed(t.fields, m.captured(1)) >= 0) {
                fi = fieldNamed(t.fields, m.captured(1));
                value = unquote(m.captured(2));
            } else {
                value = unquote(raw);
                if (next >= columns.size()) {
                    // Empty cells beyond the last column are ignored, so a record may end in "|".
                    if (value.isEmpty())
                        continue;
                    failAt(path, l.number, u"viac hodnôt ako stĺpcov (%1)"_s.arg(columns.size()));
                }
                fi = columns[next++];
            }
            // Also catches a field filled once by position and once by name.
            if (given.contains(fi))
                failAt(path, l.number, u"pole %1 má dve hodnoty"_s.arg(t.fields[fi].name));
            given.insert(fi);
            row.cells.append({fi, value});
        }
        t.rows.append(row);
    }
    if (!haveFields)
        throw SourceError(u"%1: chýba zoznam polí"_s.arg(path));
    return t;
}

namespace {

// Strict readings of the source's values: a typo must stop the build, not become a 0 or false.
void putValue(dbf::Table &table, int rec, const dbf::FieldDef &f, const QString &value, const QString &path, int line)
{
    switch (f.type) {
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float: {
        static const QRegularExpression re(uR"(^(-?)(\d+)(?:\.(\d+))?$)"_s);
        const auto m = re.match(value);
        // An empty cell does not match either, so a zero must be written out or the cell left out
        // of the record.
        if (!m.hasMatch())
            failAt(path, line, u"„%1“ nie je číslo (s desatinnou bodkou) pre pole %2"_s.arg(value, f.name));
        const QString frac = m.captured(3);
        if (frac.size() > f.decimals)
            failAt(path, line, u"„%1“ má viac desatinných miest, ako má pole %2"_s.arg(value, f.name));
        // Pads the fraction to the field's decimals so that the digits count its smallest unit:
        // 12.5 in N(8,2) gives "12" + "5" + "0", that is 1250 units with 2 decimals. The check
        // above keeps the padding length from going negative.
        const QString digits = m.captured(2) + frac + QString(f.decimals - frac.size(), u'0');
        bool ok = false;
        const qint64 units = digits.toLongLong(&ok);
        // Any 18-digit number fits a qint64. The limit counts padding and leading zeros too.
        if (!ok || digits.size() > 18)
            failAt(path, line, u"„%1“ je príliš veľké číslo"_s.arg(value));
        table.setDecimal(rec, f.name, dbf::Decimal{m.captured(1).isEmpty() ? units : -units, f.decimals});
        return;
    }
    case dbf::FieldType::Logical: {
        const QString v = value.toUpper();
        if (v == u"T"_s || v == u"F"_s || v.isEmpty()) {
            table.setLogical(rec, f.name, v == u"T"_s);
            return;
        }
        failAt(path, line, u"„%1“ nie je T ani F pre pole %2"_s.arg(value, f.name));
    }
    case dbf::FieldType::Date: {
        if (value.isEmpty()) {
            table.setDate(rec, f.name, QDate());
            return;
        }
        const QDate d = QDate::fromString(value, u"dd.MM.yyyy"_s);
        if (!d.isValid())
            failAt(path, line, u"„%1“ nie je dátum v tvare dd.mm.rrrr pre pole %2"_s.arg(value, f.name));
        table.setDate(rec, f.name, d);
        return;
    }
    case dbf::FieldType::Memo:
        // Turns the two characters "\" and "n" into a real line break, as a record cannot hold one
        // itself.
        table.setText(rec, f.name, QString(value).replace(u"\\n"_s, u"\n"_s));
        return;
    default:
        table.setText(rec, f.name, value);
    }
}

} // namespace

void writeTable(const SourceTable &source, const QString &output)
{
    // The table is built in a temporary folder, which is removed on return and also when an error
    // is thrown, so a bad source leaves the existing output alone.
    QTemporaryDir work;
    if (!work.isValid())
        throw SourceError(u"dočasný priečinok sa nedá vytvoriť"_s);
    const QString scratch = work.filePath(QFileInfo(output).fileName());
    dbf::Table::create(scratch, source.fields);
    {
        auto table = dbf::Table::open(scratch);
        // Declared outside the try so that the handler can name the record being written; an error
        // from commitAll() therefore carries the line of the last record.
        int line = 0;
        try {
            for (const SourceRow &row : source.rows) {
                line = row.line;
                const int rec = table->appendBlank();
                // Numbers and logicals get an explicit 0 and false before the cells are applied,
                // so a field with no cell still holds a value. The other types stay as
                // appendBlank() left them.
                for (const dbf::FieldDef &f : source.fields) {
                    if (f.type == dbf::FieldType::Numeric || f.type == dbf::FieldType::Float)
                        table->setDecimal(rec, f.name, dbf::Decimal{0, f.decimals});
                    else if (f.type == dbf::FieldType::Logical)
                        table->setLogical(rec, f.name, false);
                }
                for (const SourceCell &c : row.cells)
                    putValue(*table, rec, source.fields[c.field], c.value, source.path, row.line);
            }
            table->commitAll();
        } catch (const dbf::Error &e) {
            failAt(source.path, line, e.message());
        }
    }
    QDir().mkpath(QFileInfo(output).absolutePath());
    dbf::Table::copyFile(scratch, output);
}

} // namespace omra::mktables
