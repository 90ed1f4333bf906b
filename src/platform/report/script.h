// The JavaScript side of the report engine: compiled expressions, the helpers layouts call,
// and the conversion of record values and named values into script values.
#pragma once

#include "platform/report/layout.h"

#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace omra::report {

class Script
{
public:
    Script();
    ~Script();
    Script(const Script &) = delete;
    Script &operator=(const Script &) = delete;

    // An evaluation that runs longer than this (an endless loop in a user's layout), or that
    // makes the program take more memory than this above what it took when the engine was made,
    // is stopped; the engine is then spent: every evaluation fails at once with the same reason,
    // and the print stops (the limits count for the whole printout, not for each field).
    static constexpr int timeLimitMs = 3000;
    static constexpr qint64 memoryLimitBytes = qint64(512) << 20;

    bool spent() const { return m_spent; }
    QString spentReason() const { return m_spentReason; }

    QJSEngine &engine() { return m_js; }

    // A name the script reads: a global, or a property of `object` (an alias's fields). A value
    // set to it is handed to the script only before the next evaluation, so that what is set
    // again and again between two evaluations (a record's fields, running totals) costs one
    // assignment, and nothing while no expression reads it. The same name on the same object is
    // one slot, so the last value set wins as if each had been handed over at once.
    int slot(const QString &name, const QJSValue &object = QJSValue());
    void set(int slot, const QJSValue &v);
    void setGlobal(const QString &name, const QJSValue &v) { set(slot(name), v); }
    void setGlobal(const QString &name, const QVariant &v) { set(slot(name), toJs(v)); }

    // Evaluates an expression (compiled once per text). A failure comes back as an error value
    // (isError()), also for a syntax error.
    QJSValue eval(const QString &expression);

    QJSValue toJs(const QVariant &v);
    // formatScriptValue, with dates formatted in JavaScript (faster than through QDateTime).
    QString format(const QJSValue &v, ValueFormat format, bool blankZero);
    // The text format() gives for toJs(raw), made without the script where that is plain (a
    // date, a text); nothing where it is not.
    std::optional<QString> formatRaw(const QVariant &raw, ValueFormat format);

private:
    void handOver();

    QJSEngine m_js;
    QJSValue m_global;
    struct Slot
    {
        QJSValue object;   // undefined: the global object
        QString name;
        QJSValue value;
        bool pending = false;
    };
    std::vector<Slot> m_slots;
    QHash<QString, int> m_globalSlots;
    std::vector<int> m_pending;
    QHash<qint64, QString> m_amounts[2];   // cents -> text, without and with blank zero
    QHash<qint64, QString> m_dateTexts;    // Julian day -> text
    QHash<QString, QJSValue> m_compiled;
    QJSValue m_makeDate, m_dateText;
    QHash<qint64, QJSValue> m_dates;

    // The watchdog: a thread that interrupts the engine when one evaluation runs too long.
    std::atomic<qint64> m_evalStarted{0};
    std::atomic<int> m_stopCause{0};   // 1: time, 2: memory
    qint64 m_baseline = 0;             // resident bytes when the engine was made
    bool m_spent = false;
    QString m_spentReason;
    QJSValue m_spentError;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_watchdog;
};

// What is wrong with an expression, in Slovak, from the error value its evaluation gave
// ("neznámy názov „bum“ vo výraze „bum + 1“").
QString scriptErrorText(const QJSValue &error, const QString &expression);

// The text of a script value in a field format: amount "1 234,50", date "05.03.2026",
// integer, text; nothing for an error.
QString formatScriptValue(const QJSValue &v, ValueFormat format, bool blankZero);

// The helpers that layouts call (_suma, _datum, _padl...): each gives the same for the same
// arguments and changes nothing.
const QStringList &helperNames();

// The identifiers an expression mentions (words of letters, digits, _ and $), a superset of
// the names it reads; used to hand over only the fields a layout needs.
QStringList identifiersIn(const QString &expression);

} // namespace omra::report
