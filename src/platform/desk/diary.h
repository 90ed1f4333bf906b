// The diary of the calendar accessory: one note per day in the table diar.dbf of the program
// folder (fields datum D, poznamka M). Each change is committed at once; the table engine writes
// the memo text before the record that points to it, so a crash leaves the old note or the new.
#pragma once

#include "platform/dbf/table.h"

#include <QDate>
#include <QString>
#include <map>
#include <memory>

namespace omra::desk {

inline constexpr char16_t kDiaryFile[] = u"diar.dbf";

class Diary
{
public:
    // Opens the table at `path`, creating it when missing. A table that cannot be opened or is
    // damaged is a dbf::Error (a damaged one is not written to).
    explicit Diary(const QString &path);

    QString note(const QDate &day) const;
    bool hasNote(const QDate &day) const { return !note(day).isEmpty(); }
    // Stores the day's note (trailing blanks and line ends dropped); an empty text clears it. A
    // text with a character the table's code page lacks is a dbf::Error naming the characters,
    // and nothing is stored.
    void setNote(const QDate &day, const QString &text);
    // `text` without the characters the table cannot store (line ends and tabs are kept); those
    // left out, each once, in `removed`.
    QString storableForm(const QString &text, QString *removed = nullptr) const;
    // The days of a month that have a note.
    QList<QDate> daysWithNotes(int year, int month) const;
    // Every day that has a note, in date order.
    QList<QDate> allDaysWithNotes() const;

private:
    std::unique_ptr<dbf::Table> m_table;
    std::map<QDate, int> m_records;   // day -> record
};

} // namespace omra::desk
