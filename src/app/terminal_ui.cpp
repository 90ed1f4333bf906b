#include "app/terminal_ui.h"

#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

// One line of the terminal, the typing not shown when `hidden`; no value at its end.
std::optional<QString> terminalLine(const QString &prompt, bool hidden)
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const QByteArray p = prompt.toUtf8();
    (void)!::write(fd, p.constData(), size_t(p.size()));
    termios saved{};
    const bool restore = hidden && ::tcgetattr(fd, &saved) == 0;
    if (restore) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    QByteArray line;
    char c = 0;
    bool any = false;
    while (::read(fd, &c, 1) == 1) {
        any = true;
        if (c == '\n')
            break;
        line.append(c);
    }
    if (restore)
        ::tcsetattr(fd, TCSAFLUSH, &saved);
    ::close(fd);
    if (!any)
        return std::nullopt;
    return QString::fromUtf8(line).remove(u'\r');
}

} // namespace

bool TerminalUi::canAsk() const
{
    if (m_source == Source::StandardInput)
        return true;
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::optional<QString> TerminalUi::readLine(const QString &prompt, bool hidden)
{
    if (m_source == Source::Terminal)
        return terminalLine(prompt, hidden);
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    return QString::fromStdString(line).remove(u'\r');
}

ui::Answer TerminalUi::message(const ui::Message &m)
{
    status(m.text);
    if (m_answer) {
        const ui::Answer a = *m_answer;
        m_answer.reset();
        return a;
    }
    using ui::Answer;
    using ui::Buttons;
    static const QList<Answer> ok{Answer::Ok}, okCancel{Answer::Ok, Answer::Cancel}, yesNo{Answer::Yes, Answer::No},
        yesNoCancel{Answer::Yes, Answer::No, Answer::Cancel}, retryCancel{Answer::Retry, Answer::Cancel};
    const QList<Answer> &buttons = m.buttons == Buttons::Ok          ? ok
                                 : m.buttons == Buttons::OkCancel    ? okCancel
                                 : m.buttons == Buttons::YesNo       ? yesNo
                                 : m.buttons == Buttons::YesNoCancel ? yesNoCancel
                                                                     : retryCancel;
    return buttons.value(m.defaultButton - 1, buttons.first());
}

void TerminalUi::status(const QString &text, double)
{
    m_shown.append(text);
    QStringList lines = text.split(u'\n');
    lines.removeAll(QString());
    m_err << lines.join(u' ') << u'\n';
    m_err.flush();
}

std::optional<ui::Credentials> TerminalUi::credentials(const ui::CredentialsRequest &request)
{
    // The second entry of a new name and password asks the password again only.
    if (m_source == Source::Terminal)
        status(request.instruction);
    ui::Credentials c;
    if (request.confirmation && !m_lastName.isEmpty()) {
        c.name = m_lastName;
    } else {
        const auto name = readLine(u"Meno: "_s, false);
        if (!name)
            return std::nullopt;
        c.name = *name;
    }
    const auto password = readLine(request.confirmation ? u"Heslo znova: "_s : u"Heslo: "_s, true);
    if (!password)
        return std::nullopt;
    c.password = *password;
    m_lastName = request.confirmation ? QString() : c.name;
    return c;
}

QList<bool> TerminalUi::markRows(const ui::MarkList &list)
{
    QList<bool> marks = list.marks;
    marks.resize(list.rows.size());
    for (int i = 0; i < list.rows.size(); ++i)
        for (const QString &n : m_marks)
            if (i != list.fixedRow && list.rows[i].trimmed().compare(n.trimmed(), Qt::CaseInsensitive) == 0)
                marks[i] = true;
    return marks;
}

} // namespace omra::app
