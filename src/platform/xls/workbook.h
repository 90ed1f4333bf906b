// A workbook in the Excel 5.0 format (BIFF5 inside a compound document): sheets of text and
// number cells, written in one piece. Knows nothing of what the cells mean.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <deque>
#include <variant>

namespace omra::xls {

class Sheet
{
public:
    explicit Sheet(QString name) : m_name(std::move(name)) {}

    // Rows and columns count from 0. Text travels as Windows-1250 bytes; a character that code
    // page lacks is written as '?', and a text is cut at 255 characters (the format's limit).
    void setText(int row, int column, const QString &text);
    // Shown with two decimals.
    void setNumber(int row, int column, double value);
    // A header cell: text in bold.
    void setHeading(int row, int column, const QString &text);

    const QString &name() const { return m_name; }

private:
    friend class Workbook;
    struct Text { QByteArray bytes; bool bold; };
    using Value = std::variant<Text, double>;
    QString m_name;
    std::map<std::pair<int, int>, Value> m_cells;   // (row, column) in the order a reader expects
};

class Workbook
{
public:
    Sheet &addSheet(const QString &name);

    // The whole compound document.
    QByteArray toBytes() const;
    // Writes through a temporary file renamed over `path`; an empty text on success, else a
    // Slovak message naming the file.
    QString write(const QString &path) const;

private:
    QByteArray workbookStream() const;
    std::deque<Sheet> m_sheets;   // a deque keeps the references addSheet gave out
};

// Wraps one stream named `streamName` in a compound document (512-byte sectors, no mini stream).
QByteArray compoundDocument(const QString &streamName, QByteArray stream);

} // namespace omra::xls
