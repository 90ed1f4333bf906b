/*
 * Turns one run of the annual statement into a spreadsheet with a heading row and a single row of
 * values. exportAnnualStatement reads the identity from the open year, runs the statement, passes
 * its tax part to the caller's callback and merges both results into named values.
 * annualExportWorkbook then walks the column table, where each column's kind decides where its
 * value comes from and how it is written. The disk is touched by the export itself only after the
 * workbook is complete, and a failure there is shown to the user and returned as an empty path.
 */
#include "statements/annual_export.h"

#include "platform/core/dates.h"
#include "platform/dbf/table.h"
#include "session/session.h"
#include "statements/annual_statement_year.h"
#include "statements/annual_export_columns.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace omra::statements {

namespace {

QString field(const dbf::Table &t, const QString &name)
{
    // A table without records or without the field yields an empty text, so the column is exported
    // blank instead of failing.
    if (t.recordCount() == 0 || !t.hasField(name))
        return QString();
    return t.text(0, name).trimmed();
}

// An identification number as digits. Zero is a number never filled in (the screens show it
// blank), so the office's form gets blanks rather than a parish numbered 0.
QString number(const dbf::Table &t, const QString &name)
{
    if (t.recordCount() == 0 || !t.hasField(name))
        return QString();
    const qint64 n = t.integer(0, name);
    return n == 0 ? QString() : QString::number(n);
}

// A date as the statement's forms write it; the empty date keeps its points.
QString dayMonthYear(const QDate &d)
{
    return d.isValid() ? dateToText(d) : u"  .  .    "_s;
}

} // namespace

ExportIdentity readExportIdentity(const dbf::Table &udaje)
{
    ExportIdentity id;
    id.farnost = field(udaje, u"farnost"_s);
    id.ucet = field(udaje, u"ucet"_s);
    id.tel0 = field(udaje, u"tel0"_s);
    id.filialky = field(udaje, u"filialky"_s);
    id.verzia = field(udaje, u"verzia"_s);
    id.ico = number(udaje, u"ico"_s);
    id.dic = number(udaje, u"dic"_s);
    return id;
}

QString annualExportFileName(const QString &farnost, int year)
{
    QString name;
    for (QChar c : farnost) {
        // "Sv. Martin/Nitra" for 2024 loses its blank and its slash and gives
        // "RocnyVykaz-Sv.MartinNitra-2024.XLS".
        if (c.isSpace() || c.category() == QChar::Other_Control || u"/\\:*?\"<>|"_s.contains(c))
            continue;
        // Points are dropped only while nothing has been kept yet: "..Nitra" becomes "Nitra", but
        // the point in "Sv.Martin" stays.
        if (name.isEmpty() && c == u'.')
            continue;
        name += c;
    }
    return u"RocnyVykaz-"_s + name + u'-' + QString::number(year) + u".XLS"_s;
}

xls::Workbook annualExportWorkbook(const ExportIdentity &id, const NamedValues &values,
                                   const QDate &from, const QDate &to, const QDate &today)
{
    using K = ExportColumn::Kind;
    xls::Workbook book;
    xls::Sheet &sheet = book.addSheet(u"RocnyVykaz"_s);
    const auto &columns = annualExportColumns();
    for (int c = 0; c < int(columns.size()); ++c) {
        const ExportColumn &col = columns[size_t(c)];
        // Heading and value share the index c, so the order of the column table is the order in
        // the file.
        sheet.setHeading(0, c, col.name.toUpper());
        // A source not listed here gives a blank cell, so a new identity column needs its own
        // line. The version is not among them because the Stamp kind reads it directly.
        auto identity = [&id](const QString &source) {
            if (source == u"farnost"_s) return id.farnost;
            if (source == u"ucet"_s) return id.ucet;
            if (source == u"tel0"_s) return id.tel0;
            if (source == u"filialky"_s) return id.filialky;
            if (source == u"ico"_s) return id.ico;
            if (source == u"dic"_s) return id.dic;
            return QString();
        };
        switch (col.kind) {
        case K::Number:
            // Money is held in whole cents and the cell takes a floating-point number: 12345 cents
            // are written as 123.45.
            sheet.setNumber(1, c, double(values.money(col.source).cents()) / 100.0);
            break;
        case K::Zero:
            sheet.setNumber(1, c, 0.0);
            break;
        case K::Text:
            // Trimmed before cutting, so leading blanks do not use up the column's width.
            sheet.setText(1, c, values.text(col.source).trimmed().left(col.width));
            break;
        case K::Date:
            sheet.setText(1, c, dayMonthYear(values.date(col.source)));
            break;
        case K::Identity:
            sheet.setText(1, c, identity(col.source).left(col.width));
            break;
        case K::RightAligned:
            // Cuts from the left and pads on the left: with a width of 8, "123456" gets two blanks
            // in front, while a longer number keeps its last 8 digits. An empty number becomes 8
            // blanks.
            sheet.setText(1, c, identity(col.source).right(col.width).rightJustified(col.width, u' '));
            break;
        case K::Period:
            sheet.setText(1, c, QString(dayMonthYear(from) + u'-' + dayMonthYear(to)).left(col.width));
            break;
        case K::Today:
            sheet.setText(1, c, dayMonthYear(today));
            break;
        case K::Stamp:
            sheet.setText(1, c, QString(u"Exportované z programu Omra v. "_s + id.verzia).left(col.width));
            break;
        }
    }
    return book;
}

const QString kTitle = u"Informácia o splnení úlohy"_s;

void announceAnnualExport(Session &session)
{
    session.ui->info(kTitle, u"Ročný výkaz bude vyexportovaný do súboru XLS \npre formuláre BÚ"_s);
}

QString exportAnnualStatement(Session &session, const QDate &from, const QDate &to,
                              const std::function<void(const StatementTax &)> &afterStatement)
{
    const ExportIdentity id = readExportIdentity(session.year->udaje());
    const QString name = annualExportFileName(id.farnost, session.year->year());
    StatementTax tax;
    // Fills tax as well as the returned statement, so it must come before the callback and the
    // named values, which both use tax.
    const AnnualStatement statement = runAnnualStatement(session, from, to, &tax);
    // The default argument is an empty function, and calling that would throw. The callback has
    // already run when a later write fails, so its effects remain.
    if (afterStatement)
        afterStatement(tax);
    const NamedValues values = annualNamedValues(statement, tax);
    // Built wholly in memory, so an exception up to here leaves an earlier export in the folder as
    // it was.
    const xls::Workbook book = annualExportWorkbook(id, values, from, to, session.today());

    const QString folder = session.folder.path(u"Exporty"_s);
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(folder)) {
        session.ui->error(u"Chyba"_s, u"Adresár %1 sa nedá vytvoriť.\nRočný výkaz nebol vyexportovaný."_s
                                          .arg(QDir::toNativeSeparators(folder)));
        return QString();
    }
    const QString path = QDir(folder).filePath(name);
    // write returns the reason as text, and an empty text means success.
    if (const QString error = book.write(path); !error.isEmpty()) {
        session.ui->error(u"Chyba"_s, error + u"\nRočný výkaz nebol vyexportovaný."_s);
        return QString();
    }
    session.ui->info(kTitle, u"Ročný výkaz bol vyexportovaný do súboru\n\n%1  v adresári  Exporty\n\n(%2)"_s
                                 .arg(name, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    return path;
}

} // namespace omra::statements
