// A UiPort for tests and batch commands: records every message and status text, and answers
// questions from a script (or with the default button when the script is empty and
// defaults are allowed).
#pragma once

#include "platform/ui/ui_port.h"

#include <QList>
#include <functional>
#include <optional>
#include <vector>

namespace omra::ui {

class ScriptedUi : public UiPort
{
public:
    struct Shown
    {
        enum Kind { Box, Status, StatusBar, Pick, Input, Credentials, Marks } kind;
        Message message;       // Box
        QString text;          // Status, StatusBar, Pick and Input (the title), Credentials (the
                               // instruction), Marks (the title)
    };

    // When true, a question with no scripted answer gets its default button; when false, an
    // unexpected question is recorded as a failure (see unexpected()) and answered by default.
    explicit ScriptedUi(bool answerWithDefaults = false) : m_defaults(answerWithDefaults) {}

    void answer(Answer a) { m_answers.append(a); }
    void answerPick(std::optional<int> row) { m_picks.append(row); }
    void answerInput(std::optional<QString> value) { m_inputs.append(value); }
    void answerCredentials(const QString &name, const QString &password) { m_credentials.append(ui::Credentials{name, password}); }
    // A mark list answers by toggling these rows in turn (as F8 does), then closing.
    void answerMarks(QList<int> toggled) { m_marks.append(toggled); }

    // Called for every line of text shown (boxes, status texts), e.g. to print them.
    std::function<void(const QString &)> echo;
    // When set, a message box goes here instead of to `echo` (a batch run tells a problem or a
    // question from a notice by its icon and buttons).
    std::function<void(const Message &)> echoBox;

    // When set (a batch run on a terminal), long work writes a progress line here, rewritten in
    // place, once it has run half a second; never into a pipe.
    std::function<void(const QString &)> progressLine;
    // For tests: the progress texts begun, and a step at which the user asks to stop.
    QStringList progressBegun;
    int cancelAtStep = -1;

    void beginProgress(const QString &what, int total, bool cancellable) override;
    bool stepProgress(int done) override;
    void endProgress() override;

    Answer message(const Message &m) override;
    void status(const QString &text, double seconds = 1.5) override;
    void statusBar(const QString &text) override;
    std::optional<int> pick(const PickList &list) override;
    std::optional<QString> input(const InputRequest &request) override;
    std::optional<ui::Credentials> credentials(const CredentialsRequest &request) override;
    QList<bool> markRows(const MarkList &list) override;

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;          // every box text and status text, in order
    QStringList unexpected() const { return m_unexpected; }
    int pendingAnswers() const { return int(m_answers.size() + m_picks.size() + m_inputs.size() + m_credentials.size() + m_marks.size()); }
    void clear() { m_shown.clear(); m_unexpected.clear(); }

    static Answer defaultAnswer(const Message &m);

private:
    struct Running { QString what; int total = 0; bool cancellable = false; qint64 startedMs = 0; bool shown = false; };
    std::vector<Running> m_progress;   // the innermost last

    bool m_defaults;
    QList<Answer> m_answers;
    QList<std::optional<int>> m_picks;
    QList<std::optional<QString>> m_inputs;
    QList<ui::Credentials> m_credentials;
    QList<QList<int>> m_marks;
    QList<Shown> m_shown;
    QStringList m_unexpected;
};

} // namespace omra::ui
