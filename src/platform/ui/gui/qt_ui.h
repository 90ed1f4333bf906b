// The UI port on Qt Widgets: message boxes, transient status texts in the main window's status
// bar, and small modal dialogs for a pick list and for one typed value.
#pragma once

#include "platform/ui/ui_port.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QStatusBar>
#include <QWidget>

#include <memory>
#include <vector>

namespace omra::ui {

class QtUi : public UiPort
{
public:
    // `parent` centres the dialogs; `statusBar` shows the status texts (both may change later).
    void setWindow(QWidget *parent, QStatusBar *statusBar)
    {
        m_parent = parent;
        m_statusBar = statusBar;
    }

    Answer message(const Message &m) override;
    void status(const QString &text, double seconds = 1.5) override;
    void statusBar(const QString &text) override;
    std::optional<int> pick(const PickList &list) override;
    std::optional<QString> input(const InputRequest &request) override;
    std::optional<Credentials> credentials(const CredentialsRequest &request) override;
    QList<bool> markRows(const MarkList &list) override;
    void beginProgress(const QString &what, int total, bool cancellable) override;
    bool stepProgress(int done) override;
    void endProgress() override;

private:
    // The work in progress, the innermost last; each shows its own dialog over the one before.
    // endProgress ends the innermost.
    std::vector<std::unique_ptr<QProgressDialog>> m_progress;
    QPointer<QWidget> m_parent;
    QPointer<QStatusBar> m_statusBar;
    QPointer<QObject> m_statusCloser;   // takes the transient text away at the next key
    // The help line waits while a transient text is up and shows once that goes.
    QString m_transientText;
    QDeadlineTimer m_readableUntil;     // the transient text's time
    QString m_helpText;
    QPointer<QStatusBar> m_watchedBar;
    std::unique_ptr<QObject> m_watch = std::make_unique<QObject>();
};

} // namespace omra::ui
