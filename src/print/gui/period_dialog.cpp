#include "print/gui/period_dialog.h"

#include "platform/core/dates.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::print::gui {

namespace {

QLineEdit *dateField(const QDate &value, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    // The mask enforces digits and dots but not a real date: 99.99.2024 fits it, so confirm()
    // still has to parse the text. QLineEdit also holds back returnPressed while the mask is not
    // filled.
    e->setInputMask(u"99.99.9999"_s);
    e->setText(dateToText(value));
    // Room for eleven characters, one more than a full date, plus 16 pixels for the frame.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(u"00.00.00000"_s) + 16);
    return e;
}

} // namespace

PeriodDialogWindow::PeriodDialogWindow(PeriodDialog which, const Period &period,
                                       std::function<void()> beforeOk, QWidget *parent)
    : QDialog(parent), m_beforeOk(std::move(beforeOk))
{
    const PeriodDialogText text = periodDialogText(which);
    setWindowTitle(text.title);
    // With CustomizeWindowHint just the listed decorations remain, so the title bar has no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    for (const QString &line : text.labels)
        layout->addWidget(new QLabel(line, this));

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"od"_s, this));
    m_from = dateField(period.from, this);
    row->addWidget(m_from);
    row->addSpacing(12);
    row->addWidget(new QLabel(u"do"_s, this));
    m_to = dateField(period.to, this);
    row->addWidget(m_to);
    row->addStretch();
    layout->addLayout(row);

    m_ok = new QPushButton(u"OK"_s, this);
    // As an auto-default button OK would also react to Enter in "od", confirming the dialog when
    // focus should merely move to "do".
    m_ok->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &PeriodDialogWindow::confirm);
    // Enter in "od" goes on to "do"; Enter in "do" closes like the OK button.
    connect(m_from, &QLineEdit::returnPressed, m_to, [this] { m_to->setFocus(); m_to->selectAll(); });
    connect(m_to, &QLineEdit::returnPressed, this, &PeriodDialogWindow::confirm);
    m_from->setFocus();
}

Period PeriodDialogWindow::period() const
{
    // A text that does not parse becomes a null QDate here; after confirm() has accepted the
    // fields this cannot happen.
    return {parseDate(m_from->text()).value_or(QDate()), parseDate(m_to->text()).value_or(QDate())};
}

// QDialog sends Escape and close requests here. Passing them to confirm() means a wrong date keeps
// the window open.
void PeriodDialogWindow::reject()
{
    confirm();
}

void PeriodDialogWindow::confirm()
{
    for (QLineEdit *field : {m_from, m_to}) {
        const std::optional<QDate> d = parseDate(field->text());
        if (!d || !d->isValid()) {
            QMessageBox::warning(this, windowTitle(), u"Nesprávny dátum. Zadajte dátum v tvare dd.mm.rrrr."_s);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    if (m_beforeOk)
        m_beforeOk();
    accept();
}

void QtPeriodAsker::ask(PeriodDialog which, Period &period, const std::function<void()> &beforeOk)
{
    PeriodDialogWindow d(which, period, beforeOk, m_parent);
    d.exec();
    // The result of exec() needs no check, since accepting is the one way the window ends.
    period = d.period();
}

} // namespace omra::print::gui
