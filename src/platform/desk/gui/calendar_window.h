// The calendar-and-diary accessory "Kalendár - Diár": a month calendar (Slovak names, Monday
// first, today framed, holidays red, days with a note bold) and the note of the chosen day,
// edited in place and stored when another day is chosen or the window closes.
#pragma once

#include "platform/desk/diary.h"

#include <QDialog>
#include <memory>

class QCalendarWidget;
class QLabel;
class QPlainTextEdit;

namespace omra::desk::gui {

class CalendarWindow : public QDialog
{
public:
    CalendarWindow(const QString &diaryPath, QDate today, QWidget *parent = nullptr);
    ~CalendarWindow() override;

    QCalendarWidget *calendar() const { return m_calendar; }
    QPlainTextEdit *noteEdit() const { return m_note; }
    // Stores the note on screen (the window does it itself when the day changes or it closes).
    void storeNote();

protected:
    void done(int r) override;

private:
    void showDay(const QDate &day);
    void markMonth(int year, int month);
    std::unique_ptr<Diary> m_diary;
    QDate m_today;
    QDate m_day;
    QCalendarWidget *m_calendar;
    QLabel *m_dayLabel;
    QPlainTextEdit *m_note;
    QLabel *m_error;
};

// Opens the accessory over `parent` for the diary of `programFolder`.
void openCalendar(const QString &programFolder, QDate today, QWidget *parent);

} // namespace omra::desk::gui
