#include "platform/desk/gui/calendar_window.h"

#include "platform/desk/calendar_days.h"
#include "platform/ui/help.h"

#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::desk::gui {

CalendarWindow::CalendarWindow(const QString &diaryPath, QDate today, QWidget *parent)
    : QDialog(parent), m_today(today)
{
    setWindowTitle(u"Kalendár - Diár"_s);
    auto *layout = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setLocale(QLocale(QLocale::Slovak, QLocale::Slovakia));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Weekends are not coloured on their own: red belongs to the holidays.
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::Text));
    m_calendar->setWeekdayTextFormat(Qt::Saturday, plain);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, plain);
    layout->addWidget(m_calendar);
    m_dayLabel = new QLabel(this);
    layout->addWidget(m_dayLabel);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(u"note"_s);
    m_note->setPlaceholderText(u"Poznámka k tomuto dňu"_s);
    layout->addWidget(m_note);
    m_error = new QLabel(this);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(u"color: #a00000"_s);
    layout->addWidget(m_error);
    // A diary that cannot be opened does not stop the window: m_diary stays null, the note becomes
    // read-only, and the other methods test the pointer before they use it.
    try {
        m_diary = std::make_unique<Diary>(diaryPath);
    } catch (const dbf::Error &e) {
        m_error->setText(u"Diár sa nedá otvoriť, poznámky sa neukladajú: "_s + e.message());
        m_note->setReadOnly(true);
    }
    // The calendar has already moved on when this signal comes, but m_day still names the day
    // being left, so the text is stored under the right date.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        storeNote();
        showDay(m_calendar->selectedDate());
    });
    // What is typed is stored also when the typing pauses, so little is lost if the program ends badly.
    auto *pause = new QTimer(this);
    pause->setSingleShot(true);
    pause->setInterval(1500);
    connect(pause, &QTimer::timeout, this, [this] { storeNote(); });
    // Each change restarts the single-shot timer, so it fires 1.5 seconds after the last one.
    connect(m_note, &QPlainTextEdit::textChanged, pause, qOverload<>(&QTimer::start));
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int y, int m) { markMonth(y, m); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [] { ui::showHelp(u"kalendar"_s); });
    // QCalendarWidget starts on the system date and emits nothing when that same date is chosen
    // again, so the month and day are filled in by hand below. If the signal does come, storeNote
    // returns at once because m_day is not valid yet.
    m_calendar->setSelectedDate(today);
    markMonth(today.year(), today.month());
    showDay(today);
    resize(520, 520);
}

CalendarWindow::~CalendarWindow() = default;

void CalendarWindow::markMonth(int year, int month)
{
    // The days shown around the month too: a page shows up to six weeks.
    const QDate first(year, month, 1);
    // For March 2024 the loop runs from 23 February to 15 April. Each day gets a fresh format that
    // replaces the old one, so a day whose note was cleared loses its bold type.
    for (QDate d = first.addDays(-7); d <= first.addMonths(1).addDays(14); d = d.addDays(1)) {
        QTextCharFormat f;
        if (!holidayName(d).isEmpty())
            f.setForeground(QColor(0xc0, 0, 0));
        if (m_diary && m_diary->hasNote(d))
            f.setFontWeight(QFont::Bold);
        if (d == m_today) {
            f.setBackground(QColor(0xff, 0xf0, 0xa0));
            f.setFontUnderline(true);
        }
        m_calendar->setDateTextFormat(d, f);
    }
}

void CalendarWindow::showDay(const QDate &day)
{
    m_day = day;
    QString text = u"%1 %2. %3 %4"_s.arg(dayName(day.dayOfWeek())).arg(day.day()).arg(monthNameOfDay(day.month())).arg(day.year());
    const Holiday holiday = holidayOf(day);
    if (!holiday.name.isEmpty())
        text += u"  –  "_s + holiday.name + (holiday.dayOfRest ? QString() : u" (nie je dňom pracovného pokoja)"_s);
    if (day == m_today)
        text += u"  (dnes)"_s;
    m_dayLabel->setText(text);
    const QSignalBlocker block(m_note);
    m_note->setPlainText(m_diary ? m_diary->note(day) : QString());
}

void CalendarWindow::storeNote()
{
    if (!m_diary || !m_day.isValid())
        return;
    try {
        // Characters the diary cannot store leave the text as they would in the journal's
        // fields, with a word of it; the rest of the note is kept and stored.
        QString removed;
        const QString kept = m_diary->storableForm(m_note->toPlainText(), &removed);
        if (!removed.isEmpty()) {
            const int cursor = m_note->textCursor().position();
            const QSignalBlocker block(m_note);
            m_note->setPlainText(kept);
            QTextCursor c = m_note->textCursor();
            c.setPosition(std::min<int>(cursor, int(kept.size())));
            m_note->setTextCursor(c);
        }
        m_diary->setNote(m_day, kept);
        m_error->setText(removed.isEmpty() ? QString()
                                           : u"Znaky „%1“ sa do poznámky nedajú uložiť, boli vynechané; zvyšok textu ostal."_s.arg(removed));
    } catch (const dbf::Error &e) {
        m_error->setText(u"Poznámka sa nedá uložiť: "_s + e.message());
    }
    markMonth(m_calendar->yearShown(), m_calendar->monthShown());
}

// Escape and the window's close button arrive here through QDialog::reject, so the last text is
// stored however the dialog ends.
void CalendarWindow::done(int r)
{
    storeNote();
    QDialog::done(r);
}

void openCalendar(const QString &programFolder, QDate today, QWidget *parent)
{
    CalendarWindow w(QDir(programFolder).filePath(QString::fromUtf16(kDiaryFile)), today, parent);
    w.exec();
}

} // namespace omra::desk::gui
