/*
 * Puts a window of keys over a CalculatorEngine. Buttons and keyboard both end in press, which
 * turns a caption into an engine call, refreshes the display and emits resultChanged. The window
 * only refers to the engine; DeskCalculator owns it, so the calculation outlives any one window.
 */
#include "platform/desk/gui/calculator_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::desk {

CalculatorWindow::CalculatorWindow(CalculatorEngine &engine, QWidget *parent)
    : QDialog(parent), m_engine(engine)
{
    setWindowTitle(u"Kalkulačka"_s);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    m_display = new QLineEdit(this);
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight);
    m_display->setFocusPolicy(Qt::NoFocus);
    QFont f = m_display->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    m_display->setFont(f);
    m_display->setMinimumWidth(220);
    layout->addWidget(m_display);

    static const char16_t *const keys[5][4] = {
        {u"C", u"←", u"÷", u"×"},
        {u"7", u"8", u"9", u"−"},
        {u"4", u"5", u"6", u"+"},
        {u"1", u"2", u"3", u"="},
        {u"0", u",", nullptr, nullptr},
    };
    auto *grid = new QGridLayout;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The empty cells of the last row are taken up by wider neighbours: "=" reaches down
            // from the row above, "0" covers columns 0 and 1, and "," moves from column 1 to
            // column 2.
            if (!keys[r][c])
                continue;
            const QString key = QString::fromUtf16(keys[r][c]);
            auto *b = new QPushButton(key, this);
            b->setObjectName(u"key_"_s + key);
            // Neither the buttons nor the display take the focus, so typed keys reach
            // keyPressEvent of the window.
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoDefault(false);
            b->setMinimumSize(48, 36);
            connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
            if (key == u"="_s)
                grid->addWidget(b, r, c, 2, 1);
            else if (key == u"0"_s)
                grid->addWidget(b, r, c, 1, 2);
            else
                grid->addWidget(b, r, key == u","_s ? 2 : c);
        }
    }
    layout->addLayout(grid);
    refresh();
}

void CalculatorWindow::press(const QString &key)
{
    using Op = CalculatorEngine::Op;
    // The operator captions are the typographic signs, not the ASCII ones; keyPressEvent
    // translates "-", "*" and "/" before it calls here. An unknown caption returns early, without
    // a refresh or a signal.
    if (key.size() == 1 && key[0].isDigit())
        m_engine.digit(key[0].digitValue());
    else if (key == u","_s)
        m_engine.comma();
    else if (key == u"+"_s)
        m_engine.op(Op::Add);
    else if (key == u"−"_s)
        m_engine.op(Op::Subtract);
    else if (key == u"×"_s)
        m_engine.op(Op::Multiply);
    else if (key == u"÷"_s)
        m_engine.op(Op::Divide);
    else if (key == u"="_s)
        m_engine.equals();
    else if (key == u"C"_s)
        m_engine.clear();
    else if (key == u"←"_s)
        m_engine.backspace();
    else
        return;
    refresh();
    Q_EMIT resultChanged();
}

QString CalculatorWindow::displayText() const
{
    return m_display->text();
}

void CalculatorWindow::refresh()
{
    m_display->setText(m_engine.display());
}

void CalculatorWindow::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    // Keys without a usable character are matched by code first; the rest go by the text they
    // produce, which follows the keyboard layout. A point counts as a comma, and what is not
    // handled goes on to QDialog.
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Equal:
        press(u"="_s);
        return;
    case Qt::Key_Backspace:
        press(u"←"_s);
        return;
    case Qt::Key_Delete:
        press(u"C"_s);
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        break;
    }
    if (t.size() == 1) {
        const QChar c = t[0];
        if (c.isDigit()) { press(t); return; }
        if (c == u',' || c == u'.') { press(u","_s); return; }
        if (c == u'+') { press(u"+"_s); return; }
        if (c == u'-') { press(u"−"_s); return; }
        if (c == u'*') { press(u"×"_s); return; }
        if (c == u'/') { press(u"÷"_s); return; }
        if (c == u'c' || c == u'C') { press(u"C"_s); return; }
    }
    QDialog::keyPressEvent(event);
}

DeskCalculator::~DeskCalculator()
{
    // The window holds a reference to m_engine, so it has to go before the members do. If its
    // parent has already deleted it, the QPointer is null and the delete does nothing.
    delete m_window.data();
}

void DeskCalculator::open(QWidget *parent)
{
    // Closing the window only hides it, so the next call shows the same one and `parent` is then
    // ignored. If a parent has deleted it, a new window is made over the same engine and shows its
    // current state.
    if (!m_window)
        m_window = new CalculatorWindow(m_engine, parent);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace omra::desk
