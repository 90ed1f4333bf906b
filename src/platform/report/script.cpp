// JavaScript evaluation for layouts.
#include "platform/report/script.h"

#include "platform/core/dates.h"
#include "platform/core/money.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

// Evaluates layout expressions with Qt's JavaScript engine and turns the results into printed
// text. Record values enter through toJs, eval compiles and runs an expression, and format or
// formatScriptValue writes the result, while scriptErrorText words a failure in Slovak. A second
// thread watches the start time that eval publishes and interrupts the engine when a run exceeds
// the limit. Compiled expressions and dates are cached in the Script, so repeating them for each
// record costs little.
static QString timeoutText()
{
    return u"výpočet výrazu trval príliš dlho a bol zastavený"_s;
}

static QString memoryText()
{
    return u"výpočet výrazu potreboval priveľa pamäte a bol zastavený"_s;
}

// The resident memory of the program in bytes (0 where it cannot be read).
static qint64 residentBytes()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.read(128).split(' ');
    static const qint64 page = sysconf(_SC_PAGESIZE);
    return parts.size() > 1 ? parts[1].toLongLong() * page : 0;
}

// Helpers for layout authors. Amounts round half away from zero to cents, as Money does.
static const char16_t helpers[] = uR"JS(
(function (g) {
    function str(s) { return s === null || s === undefined ? '' : String(s); }
    function pad2(n) { return n < 10 ? '0' + n : String(n); }
    g._suma = function (x) {
        if (x === null || x === undefined || x === '') return '';
        var v = Number(x);
        if (!isFinite(v)) return String(x);
        var c = Math.round(Math.abs(v) * 100);
        var units = String(Math.floor(c / 100)), cents = c % 100, out = '';
        while (units.length > 3) {
            out = '\u00a0' + units.substring(units.length - 3) + out;
            units = units.substring(0, units.length - 3);
        }
        return (v < 0 && c > 0 ? '-' : '') + units + out + ',' + pad2(cents);
    };
    g._suma0 = function (x) { return Math.round(Math.abs(Number(x)) * 100) === 0 ? '' : g._suma(x); };
    g._datum = function (d) {
        if (d === null || d === undefined || d === '') return '';
        if (!(d instanceof Date)) return String(d);
        if (isNaN(d.getTime())) return '';
        if (typeof d._text === 'string' && d._time === d.getTime()) return d._text;
        var y = String(d.getFullYear());
        while (y.length < 4) y = '0' + y;
        return pad2(d.getDate()) + '.' + pad2(d.getMonth() + 1) + '.' + y;
    };
    g._cislo = function (x) { return String(Math.round(Number(x))); };
    g._padl = function (s, n, c) {
        s = str(s); c = c ? String(c).charAt(0) : ' ';
        if (s.length >= n) return s.substring(0, n);
        while (s.length < n) s = c + s;
        return s;
    };
    g._padr = function (s, n, c) {
        s = str(s); c = c ? String(c).charAt(0) : ' ';
        if (s.length >= n) return s.substring(0, n);
        while (s.length < n) s = s + c;
        return s;
    };
    g._trim = function (s) { return str(s).trim(); };
    g._ltrim = function (s) { return str(s).replace(/^\s+/, ''); };
    g._rtrim = function (s) { return str(s).replace(/\s+$/, ''); };
    g._left = function (s, n) { return str(s).substring(0, Math.max(0, n)); };
    g._right = function (s, n) { s = str(s); return n <= 0 ? '' : s.substring(Math.max(0, s.length - n)); };
    g._substr = function (s, from, n) {
        s = str(s);
        var b = Math.max(0, from - 1);
        return n === undefined ? s.substring(b) : s.substring(b, b + Math.max(0, n));
    };
    g._empty = function (x) {
        if (x === null || x === undefined || x === false || x === 0) return true;
        if (typeof x === 'string') return x.trim() === '';
        if (x instanceof Date) return isNaN(x.getTime());
        return false;
    };
    g._iif = function (c, a, b) { return c ? a : b; };
    g._rok = function (d) { return d instanceof Date ? d.getFullYear() : 0; };
    g._mesiac = function (d) { return d instanceof Date ? d.getMonth() + 1 : 0; };
    g._den = function (d) { return d instanceof Date ? d.getDate() : 0; };
})(this);
)JS";

Script::Script()
{
    m_global = m_js.globalObject();
    const QJSValue r = m_js.evaluate(QString::fromUtf16(helpers));
    Q_ASSERT(!r.isError());
    m_makeDate = m_js.evaluate(u"(function (y, m, d, text) { var v = new Date(y, m, d);"
                               u" Object.defineProperty(v, '_text', {value: text}); Object.defineProperty(v, '_time', {value: v.getTime()});"
                               u" return v; })"_s);
    m_dateText = m_global.property(u"_datum"_s);
    m_baseline = residentBytes();
    m_watchdog = std::thread([this] {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            // Often enough that a doubling string or a loop of large arrays is caught soon.
            m_wake.wait_for(lock, std::chrono::milliseconds(10));
            const qint64 started = m_evalStarted.load();
            if (!started)
                continue;
            if (QDateTime::currentMSecsSinceEpoch() - started > timeLimitMs) {
                m_stopCause = 1;
                m_js.setInterrupted(true);
            } else if (m_baseline > 0 && residentBytes() - m_baseline > memoryLimitBytes) {
                m_stopCause = 2;
                m_js.setInterrupted(true);
            }
        }
    });
}

// The thread uses m_js, so it must be joined before the members are destroyed. The notification
// saves waiting for the rest of the 50 ms.
Script::~Script()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_watchdog.join();
}

int Script::slot(const QString &name, const QJSValue &object)
{
    if (object.isUndefined()) {
        const auto found = m_globalSlots.constFind(name);
        if (found != m_globalSlots.cend())
            return *found;
    } else {
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (!m_slots[i].object.isUndefined() && m_slots[i].name == name && m_slots[i].object.strictlyEquals(object))
                return int(i);
    }
    m_slots.push_back({object, name, QJSValue(), false});
    const int i = int(m_slots.size() - 1);
    if (object.isUndefined())
        m_globalSlots.insert(name, i);
    return i;
}

void Script::set(int slot, const QJSValue &v)
{
    Slot &s = m_slots[size_t(slot)];
    s.value = v;
    if (!s.pending) {
        s.pending = true;
        m_pending.push_back(slot);
    }
}

void Script::handOver()
{
    for (const int i : m_pending) {
        Slot &s = m_slots[size_t(i)];
        if (s.object.isUndefined())
            m_global.setProperty(s.name, s.value);
        else
            s.object.setProperty(s.name, s.value);
        s.pending = false;
    }
    m_pending.clear();
}

QJSValue Script::eval(const QString &expression)
{
    auto it = m_compiled.find(expression);
    if (it == m_compiled.end()) {
        // A function, so that the text is parsed once; the new line lets a trailing comment be.
        QJSValue fn = m_js.evaluate(u"(function () { return (\n"_s + expression + u"\n); })"_s);
        it = m_compiled.insert(expression, fn);
    }
    if (it->isError())
        return *it;
    if (m_spent)
        return m_spentError;
    handOver();
    m_stopCause = 0;
    m_evalStarted = QDateTime::currentMSecsSinceEpoch();
    QJSValue v = it->call();
    m_evalStarted = 0;
    if (m_js.isInterrupted()) {
        m_js.setInterrupted(false);
        m_js.catchError();
        m_spent = true;
        m_spentReason = m_stopCause == 2 ? memoryText() : timeoutText();
        m_spentError = m_js.newErrorObject(QJSValue::GenericError, m_spentReason);
        // What the stopped evaluation made is given back now, not at the end of the print.
        v = QJSValue();
        m_js.collectGarbage();
        return m_spentError;
    }
    if (m_js.hasError()) {
        // Only for errors raised by the engine outside JavaScript; normally call() returns them.
        return m_js.catchError();
    }
    return v;
}

QJSValue Script::toJs(const QVariant &v)
{
    // An empty date becomes null and a null text becomes '', so text operations in a layout still
    // work on an empty field. Null values of other types go on to the conversions below.
    if (!v.isValid() || v.isNull()) {
        if (v.metaType() == QMetaType::fromType<QDate>())
            return QJSValue(QJSValue::NullValue);
        if (v.metaType() == QMetaType::fromType<QString>())
            return QJSValue(QString());
        if (!v.isValid())
            return QJSValue(QJSValue::NullValue);
    }
    // Amounts reach the layout in euros: 1250 cents become 12.5.
    if (v.metaType() == QMetaType::fromType<omra::Money>())
        return QJSValue(double(v.value<omra::Money>().cents()) / 100.0);
    switch (v.metaType().id()) {
    case QMetaType::QString: return QJSValue(v.toString());
    case QMetaType::Bool: return QJSValue(v.toBool());
    // JavaScript has one number type, so whole numbers go in as doubles too and are exact up to
    // 2^53.
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QJSValue(v.toDouble());
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            return QJSValue(QJSValue::NullValue);
        // Made in JavaScript: a conversion of QDateTime looks up the time zone each time.
        // A journal has a few hundred distinct dates: each is made once per run, and carries
        // its text so that printing it needs no time-zone work either.
        auto found = m_dates.find(d.toJulianDay());
        // JavaScript counts months from 0, so 5 March 2024 is passed as 2024, 2, 5. The same Date
        // object is then handed out for each further use of that day.
        if (found == m_dates.end())
            found = m_dates.insert(d.toJulianDay(), m_makeDate.call({QJSValue(d.year()), QJSValue(d.month() - 1),
                                                                     QJSValue(d.day()), QJSValue(dateToText(d))}));
        return *found;
    }
    default: return m_js.toScriptValue(v);
    }
}

// Zero and false are not blank, and neither is a text of spaces.
static bool isBlankValue(const QJSValue &v)
{
    return v.isUndefined() || v.isNull() || (v.isString() && v.toString().isEmpty());
}

QString Script::format(const QJSValue &v, ValueFormat format, bool blankZero)
{
    if (v.isDate() && (format == ValueFormat::Date || format == ValueFormat::Text))
        return m_dateText.call({v}).toString();
    if (format == ValueFormat::Amount && v.isNumber()) {
        // A listing shows the same amounts again and again: each is formatted once.
        const double n = v.toNumber();
        if (std::isfinite(n) && std::fabs(n) <= 9e13) {
            QHash<qint64, QString> &known = m_amounts[blankZero ? 1 : 0];
            const qint64 cents = std::llround(n * 100.0);
            auto found = known.constFind(cents);
            if (found != known.cend())
                return *found;
            if (known.size() > 4096)
                known.clear();
            return *known.insert(cents, formatScriptValue(v, format, blankZero));
        }
    }
    return formatScriptValue(v, format, blankZero);
}

std::optional<QString> Script::formatRaw(const QVariant &raw, ValueFormat format)
{
    if (raw.metaType() == QMetaType::fromType<QDate>()) {
        // As toJs makes it: no date is null and prints nothing; a date carries its own text.
        const QDate d = raw.toDate();
        if (!d.isValid())
            return QString();
        if (format == ValueFormat::Date || format == ValueFormat::Text) {
            auto found = m_dateTexts.constFind(d.toJulianDay());
            if (found == m_dateTexts.cend())
                found = m_dateTexts.insert(d.toJulianDay(), dateToText(d));
            return *found;
        }
    } else if (raw.metaType() == QMetaType::fromType<QString>() && format == ValueFormat::Text) {
        return raw.toString();
    }
    return std::nullopt;
}

QString scriptErrorText(const QJSValue &error, const QString &expression)
{
    const QString name = error.property(u"name"_s).toString();
    const QString message = error.property(u"message"_s).toString();
    const QString expr = expression.simplified();
    const QString in = u" vo výraze „%1“"_s.arg(expr.size() > 80 ? expr.left(77) + u"..."_s : expr);
    static const QRegularExpression undefinedName(u"^(.+) is not defined$"_s);
    if (name == u"ReferenceError"_s) {
        const auto m = undefinedName.match(message);
        if (m.hasMatch())
            return u"neznámy názov „%1“"_s.arg(m.captured(1)) + in;
        return u"odkaz na niečo, čo neexistuje"_s + in + u" (" + message + u')';
    }
    if (name == u"SyntaxError"_s)
        return u"chybný zápis"_s + in + u" (" + message + u')';
    if (name == u"TypeError"_s)
        return u"hodnota iného druhu, než výraz potrebuje"_s + in + u" (" + message + u')';
    if (name == u"RangeError"_s)
        return u"hodnota mimo dovoleného rozsahu"_s + in + u" (" + message + u')';
    if (message == timeoutText() || message == memoryText())
        return message + in;
    return u"výraz skončil chybou „%1“"_s.arg(error.isError() ? message : error.toString()) + in;
}

QString formatScriptValue(const QJSValue &v, ValueFormat format, bool blankZero)
{
    // An error prints as nothing here; the caller has to report it through scriptErrorText.
    if (v.isError())
        return {};
    switch (format) {
    case ValueFormat::Amount:
    case ValueFormat::Integer: {
        if (isBlankValue(v))
            return {};
        const double n = v.toNumber();
        // What isn't a number, such as 'abc', prints as its own text. The bound keeps the cents
        // below at 9e15 or less, within the range where a double holds whole numbers exactly.
        if (!std::isfinite(n) || std::fabs(n) > 9e13)
            return v.toString();
        if (format == ValueFormat::Integer) {
            // Rounding comes before the test for zero, so 0.4 is blank with blankZero. Halves go
            // away from zero: 2.5 gives 3 and -2.5 gives -3.
            const long long i = std::llround(n);
            return blankZero && i == 0 ? QString() : QString::number(i);
        }
        const Money m = Money::fromCents(std::llround(n * 100.0));
        return blankZero ? m.toStringBlankZero() : m.toString();
    }
    case ValueFormat::Date:
        if (v.isDate())
            return dateToText(v.toDateTime().date());
        // A value that is no date is printed as it is, so an expression may compose its own date
        // text.
        return isBlankValue(v) ? QString() : v.toString();
    case ValueFormat::Text:
        if (v.isUndefined() || v.isNull())
            return {};
        if (v.isDate())
            return dateToText(v.toDateTime().date());
        return v.toString();
    }
    return {};
}

const QStringList &helperNames()
{
    static const QStringList names = [] {
        QStringList out;
        static const QRegularExpression defined(u"g\\.(_[a-z0-9]+) = function"_s);
        auto it = defined.globalMatch(QString::fromUtf16(helpers));
        while (it.hasNext())
            out << it.next().captured(1);
        return out;
    }();
    return names;
}

// A plain scan in order of appearance that keeps repeats and knows no syntax: _suma(a.b) + 'cd'
// gives _suma, a, b and cd. Callers must pick out the names that mean something to them.
QStringList identifiersIn(const QString &expression)
{
    static const QRegularExpression word(u"[A-Za-z_$][A-Za-z0-9_$]*"_s);
    QStringList out;
    auto it = word.globalMatch(expression);
    while (it.hasNext())
        out << it.next().captured();
    return out;
}

} // namespace omra::report
