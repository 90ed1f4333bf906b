#include "platform/ui/scripted_ui.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace omra::ui {

Answer ScriptedUi::defaultAnswer(const Message &m)
{
    static const Answer ok[] = {Answer::Ok};
    static const Answer okCancel[] = {Answer::Ok, Answer::Cancel};
    static const Answer yesNo[] = {Answer::Yes, Answer::No};
    static const Answer yesNoCancel[] = {Answer::Yes, Answer::No, Answer::Cancel};
    static const Answer retryCancel[] = {Answer::Retry, Answer::Cancel};
    const Answer *set = ok;
    int n = 1;
    switch (m.buttons) {
    case Buttons::Ok: set = ok; n = 1; break;
    case Buttons::OkCancel: set = okCancel; n = 2; break;
    case Buttons::YesNo: set = yesNo; n = 2; break;
    case Buttons::YesNoCancel: set = yesNoCancel; n = 3; break;
    case Buttons::RetryCancel: set = retryCancel; n = 2; break;
    }
    // Counts from 1, so 2 with YesNo gives index 1, No; 3 is out of range there and falls back to
    // Yes.
    const int i = m.defaultButton >= 1 && m.defaultButton <= n ? m.defaultButton - 1 : 0;
    return set[i];
}

Answer ScriptedUi::message(const Message &m)
{
    m_shown.append({Shown::Box, m, m.text});
    if (echoBox)
        echoBox(m);
    else if (echo)
        echo(m.text);
    if (m.buttons == Buttons::Ok)
        return Answer::Ok;
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (!m_defaults)
        m_unexpected.append(m.text);
    return defaultAnswer(m);
}

void ScriptedUi::status(const QString &text, double)
{
    m_shown.append({Shown::Status, {}, text});
    if (echo)
        echo(text);
}

void ScriptedUi::statusBar(const QString &text)
{
    m_shown.append({Shown::StatusBar, {}, text});
}

std::optional<int> ScriptedUi::pick(const PickList &list)
{
    m_shown.append({Shown::Pick, {}, list.title});
    if (!m_picks.isEmpty())
        return m_picks.takeFirst();
    if (!m_defaults)
        m_unexpected.append(u"pick: "_s + list.title);
    // An empty list has no row to return, so it yields no value.
    return list.rows.isEmpty() ? std::nullopt : std::optional<int>(list.current);
}

std::optional<QString> ScriptedUi::input(const InputRequest &request)
{
    m_shown.append({Shown::Input, {}, request.title});
    if (!m_inputs.isEmpty())
        return m_inputs.takeFirst();
    if (!m_defaults)
        m_unexpected.append(u"input: "_s + request.title);
    return request.value;
}

std::optional<Credentials> ScriptedUi::credentials(const CredentialsRequest &request)
{
    m_shown.append({Shown::Credentials, {}, request.instruction});
    if (!m_credentials.isEmpty())
        return m_credentials.takeFirst();
    if (!m_defaults)
        m_unexpected.append(u"credentials: "_s + request.instruction);
    // Credentials have no default, so the result is empty even when defaults are allowed.
    return std::nullopt;
}

QList<bool> ScriptedUi::markRows(const MarkList &list)
{
    m_shown.append({Shown::Marks, {}, list.title});
    QList<bool> marks = list.marks;
    // One mark per row: missing marks become false and surplus ones are dropped.
    marks.resize(list.rows.size());
    if (m_marks.isEmpty()) {
        if (!m_defaults)
            m_unexpected.append(u"marks: "_s + list.title);
        return marks;
    }
    // Toggling 0, 1, 1 on false, true, false gives true, true, false, as a repeated row flips
    // back.
    for (int row : m_marks.takeFirst())
        if (row >= 0 && row < marks.size() && row != list.fixedRow)
            marks[row] = !marks[row];
    return marks;
}

QStringList ScriptedUi::texts() const
{
    QStringList out;
    // Status-bar texts and dialog titles stay out; they are found only through shown().
    for (const Shown &s : m_shown)
        if (s.kind == Shown::Box || s.kind == Shown::Status)
            out.append(s.text);
    return out;
}

void ScriptedUi::beginProgress(const QString &what, int total, bool cancellable)
{
    progressBegun.append(what);
    m_progress.push_back(Running{what, total, cancellable, QDateTime::currentMSecsSinceEpoch(), false});
}

bool ScriptedUi::stepProgress(int done)
{
    if (m_progress.empty())
        return true;
    Running &p = m_progress.back();
    if (progressLine && QDateTime::currentMSecsSinceEpoch() - p.startedMs >= 500) {
        const QString how = p.total > 0 ? u" %1 %"_s.arg(qMin(100, done * 100 / p.total)) : u" %1"_s.arg(done);
        progressLine(u"\r"_s + p.what + how + u"   "_s);
        p.shown = true;
    }
    return !(p.cancellable && cancelAtStep >= 0 && done >= cancelAtStep);
}

void ScriptedUi::endProgress()
{
    if (m_progress.empty())
        return;
    if (m_progress.back().shown && progressLine)
        progressLine(u"\r"_s + QString(m_progress.back().what.size() + 12, u' ') + u"\r"_s);
    m_progress.pop_back();
}

} // namespace omra::ui
