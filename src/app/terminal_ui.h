// The UI port of the batch commands that ask for a name and password: every text goes to the
// error stream, names and passwords come from the terminal (the password without echo) or, with
// --login-stdin, from standard input one a line; never from the command line or the
// environment. Questions are answered by what the command line chose, else by their default.
#pragma once

#include "platform/ui/ui_port.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace omra::app {

class TerminalUi : public ui::UiPort
{
public:
    enum class Source { Terminal, StandardInput };

    TerminalUi(QTextStream &err, Source source) : m_err(err), m_source(source) {}

    ui::Answer message(const ui::Message &m) override;
    void status(const QString &text, double seconds = 1.5) override;
    void statusBar(const QString &) override {}
    std::optional<int> pick(const ui::PickList &) override { return std::nullopt; }
    std::optional<ui::Credentials> credentials(const ui::CredentialsRequest &request) override;
    QList<bool> markRows(const ui::MarkList &list) override;

    // The answer to the next question box (a default button otherwise).
    void answerNext(ui::Answer a) { m_answer = a; }
    // The rows the mark list marks, by their text (upper case, blanks at the end ignored).
    void markNames(const QStringList &names) { m_marks = names; }
    // Whether a text was shown.
    bool shown(const QString &text) const { return m_shown.contains(text); }
    // False when neither a terminal nor --login-stdin can give a name and password.
    bool canAsk() const;
    // One line from the terminal (not shown when `hidden`) or from standard input; no value at
    // its end.
    std::optional<QString> readLine(const QString &prompt, bool hidden);

private:

    QTextStream &m_err;
    Source m_source;
    std::optional<ui::Answer> m_answer;
    QStringList m_marks;
    QStringList m_shown;
    QString m_lastName;
};

} // namespace omra::app
