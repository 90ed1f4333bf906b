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
#include <thread>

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
    QJSValue global() const { return m_global; }
    void setGlobal(const QString &name, const QJSValue &v) { m_global.setProperty(name, v); }
    void setGlobal(const QString &name, const QVariant &v) { m_global.setProperty(name, toJs(v)); }

    // Evaluates an expression (compiled once per text). A failure comes back as an error value
    // (isError()), also for a syntax error.
    QJSValue eval(const QString &expression);

    QJSValue toJs(const QVariant &v);
    // formatScriptValue, with dates formatted in JavaScript (faster than through QDateTime).
    QString format(const QJSValue &v, ValueFormat format, bool blankZero);

private:
    QJSEngine m_js;
    QJSValue m_global;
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

// The identifiers an expression mentions (words of letters, digits, _ and $), a superset of
// the names it reads; used to hand over only the fields a layout needs.
QStringList identifiersIn(const QString &expression);

} // namespace omra::report
