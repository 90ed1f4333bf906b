// The UI port: the only way program logic talks to the user. Screens provide a Qt
// implementation; tests use ScriptedUi, which records every text and answers from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace omra::ui {

enum class Icon { None, Information, Exclamation, Stop, Question };

// Buttons of a message box, as the program's messages use them.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Message
{
    Icon icon = Icon::None;
    QString title;
    QString text;               // lines separated by '\n'
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;      // 1 = first button, 2 = second, 3 = third
};

// One list to choose from: column headers and rows of cells; the answer is the index of a row.
struct PickList
{
    QString title;
    QStringList headers;
    QList<QStringList> rows;
    int current = 0;
    bool allowCancel = true;    // false: no close button, a row must be chosen
    QString okText;             // caption of the confirming button; empty: "OK"
    QString cancelText;         // caption of the cancelling button; empty: "Zrušiť"
    QString hint;               // status-bar text while the list is shown
};

// One typed value, e.g. a year: a modal dialog with one field pre-filled with `value`.
struct InputRequest
{
    QString title;
    QString label;
    QString value;
    int maxLength = 0;          // 0: no limit
    bool digitsOnly = false;    // the field takes digits only (an entry mask of 9s)
    QString okText;             // empty: "OK"
    QString cancelText;         // empty: "Zrušiť"
};

// The name-and-password dialog: an instruction line over a name field and a password field
// whose typing is not shown. There is no cancel: the dialog ends with OK only.
struct CredentialsRequest
{
    QString title;              // empty: "Heslo"
    QString instruction;
    int maxLength = 15;
    QString hint;               // status-bar text while the dialog is up
    QString helpTopic;          // the help topic F1 opens
    bool confirmation = false;  // the second entry of a new name and password, typed again alike
};

struct Credentials
{
    QString name;
    QString password;
};

// A read-only list of rows on which the user sets and clears marks (F8); `fixedRow` can never be
// marked. The answer is the marks when the list is closed.
struct MarkList
{
    QString title;
    QString header;
    QStringList rows;
    QList<bool> marks;          // as many as rows; missing ones count as unmarked
    int fixedRow = -1;
    QString hint;
};

class UiPort
{
public:
    virtual ~UiPort() = default;

    // A modal message box; returns the button pressed.
    virtual Answer message(const Message &m) = 0;

    // A transient status text that disappears after about `seconds` or at the next key.
    virtual void status(const QString &text, double seconds = 1.5) = 0;

    // The status-bar text that stays until replaced (empty clears it).
    virtual void statusBar(const QString &text) = 0;

    // A modal choice of one row; no value when the user cancels.
    virtual std::optional<int> pick(const PickList &list) = 0;

    // A modal entry of one value; no value when the user cancels.
    virtual std::optional<QString> input(const InputRequest &) { return std::nullopt; }

    // The name-and-password dialog. No value only when nobody can answer (a script that has
    // run out): the caller then treats it as abandoned.
    virtual std::optional<Credentials> credentials(const CredentialsRequest &) { return std::nullopt; }

    // The marks of a mark list when it is closed.
    virtual QList<bool> markRows(const MarkList &list) { return list.marks; }

    // Long work: what is being done (a Slovak text) and how far, `total` steps (0: unknown).
    // Nothing is shown for work that ends within half a second. stepProgress returns false when
    // the user asked to stop, which only work begun as `cancellable` (where stopping is safe)
    // offers. Use the Progress guard below rather than these. Work begun while other work is in
    // progress (a backup during an upgrade) shows its own text until it ends, then the outer
    // work's again.
    virtual void beginProgress(const QString & /*what*/, int /*total*/, bool /*cancellable*/) {}
    virtual bool stepProgress(int /*done*/) { return true; }
    virtual void endProgress() {}

    // Convenience forms.
    void info(const QString &title, const QString &text)
    {
        message({Icon::Information, title, text, Buttons::Ok, 1});
    }
    void warn(const QString &title, const QString &text)
    {
        message({Icon::Exclamation, title, text, Buttons::Ok, 1});
    }
    void error(const QString &title, const QString &text)
    {
        message({Icon::Stop, title, text, Buttons::Ok, 1});
    }
    bool askYesNo(const QString &title, const QString &text, bool defaultYes = true,
                  Icon icon = Icon::Question)
    {
        return message({icon, title, text, Buttons::YesNo, defaultYes ? 1 : 2}) == Answer::Yes;
    }
};

// How work in a part that does not talk to the user reports how far it got: `done` steps of the
// total its caller gave; false when the user asked to stop (see Progress::report).
using StepReport = std::function<bool(int done)>;

// The progress of one piece of long work for as long as the guard lives.
class Progress
{
public:
    Progress(UiPort &ui, const QString &what, int total, bool cancellable = false) : m_ui(ui)
    {
        m_ui.beginProgress(what, total, cancellable);
    }
    ~Progress() { m_ui.endProgress(); }
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;
    // False when the user asked to stop.
    bool step(int done) { return m_ui.stepProgress(done); }
    // The steps as a callback for the part below that does the work; valid while the guard lives.
    StepReport report()
    {
        return [this](int done) { return step(done); };
    }

private:
    UiPort &m_ui;
};

} // namespace omra::ui
