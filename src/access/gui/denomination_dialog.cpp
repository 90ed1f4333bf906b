#include "access/gui/denomination_dialog.h"

#include "platform/ui/gui/typed_search.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::access::gui {

namespace {

// A read-only box takes no focus, so Tab and Enter pass over it, and it wears the window's colour
// to look like plain text. The minimum width fits the largest free amount that can be entered, 999
// 999 999,99.
QLineEdit *amountBox(QWidget *parent, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(readOnly);
    if (readOnly) {
        e->setFocusPolicy(Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        e->setPalette(p);
    }
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(u"999 999 999,99"_s) + 16);
    return e;
}

} // namespace

DenominationDialog::DenominationDialog(DenominationList &list,
                                       std::function<void(const DenominationList &)> print,
                                       QWidget *parent, CashBookSource book)
    : QDialog(parent), m_list(list), m_printFn(std::move(print)), m_source(std::move(book))
{
    setWindowTitle(u"Peňažný lístok"_s);
    // No close, minimize or maximize buttons: "Zavri" ends the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);   // the whole list fits a small screen
    const QList<Denomination> &rows = list.rows();
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = new QLabel(rows[row].label, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *count = new QLineEdit(this);
        count->setObjectName(rows[row].countName);
        count->setValidator(new QIntValidator(0, int(DenominationList::maxCount), count));
        count->setAlignment(Qt::AlignRight);
        count->setMaximumWidth(count->fontMetrics().horizontalAdvance(u"9999999"_s) + 16);
        auto *amount = amountBox(this, true);
        amount->setObjectName(rows[row].amountName);
        grid->addWidget(label, row, 0);
        grid->addWidget(count, row, 1);
        grid->addWidget(new QLabel(u"×"_s, this), row, 2);
        grid->addWidget(amount, row, 3);
        m_counts.append(count);
        m_amounts.append(amount);
        connect(count, &QLineEdit::editingFinished, this, [this, row] { countLeft(row); });
    }
    int next = int(rows.size());
    for (int i = 0; i < 2; ++i) {
        m_free[i] = amountBox(this, false);
        m_free[i]->setObjectName(i == 0 ? u"pn1"_s : u"pn2"_s);
        grid->addWidget(m_free[i], next++, 3);
        connect(m_free[i], &QLineEdit::editingFinished, this, [this, i] { freeLeft(i); });
    }
    auto *totalLabel = new QLabel(u"Spolu:"_s, this);
    QFont bold = totalLabel->font();
    bold.setBold(true);
    totalLabel->setFont(bold);
    m_total = amountBox(this, true);
    m_total->setObjectName(u"pc"_s);
    m_total->setFont(bold);
    grid->addWidget(totalLabel, next, 0, 1, 3, Qt::AlignRight);
    grid->addWidget(m_total, next, 3);

    // The count against the book of a cash register.
    if (!m_source.registers.isEmpty() && m_source.balance) {
        m_register = new QComboBox(this);
        ui::useTypedSearch(m_register);
        m_register->setObjectName(u"pokladna"_s);
        m_register->addItems(m_source.registers);
        m_bookLabel = new QLabel(this);
        m_bookBalance = amountBox(this, true);
        m_bookBalance->setObjectName(u"stav_knihy"_s);
        m_difference = amountBox(this, true);
        m_difference->setObjectName(u"rozdiel"_s);
        m_difference->setFont(bold);
        auto *rozdiel = new QLabel(u"Rozdiel:"_s, this);
        rozdiel->setFont(bold);
        grid->addWidget(new QLabel(u"Pokladňa:"_s, this), ++next, 0, 1, 3, Qt::AlignRight);
        grid->addWidget(m_register, next, 3);
        grid->addWidget(m_bookLabel, ++next, 0, 1, 3, Qt::AlignRight);
        grid->addWidget(m_bookBalance, next, 3);
        grid->addWidget(rozdiel, ++next, 0, 1, 3, Qt::AlignRight);
        grid->addWidget(m_difference, next, 3);
        const QString chosen = m_list.book() && m_source.registers.contains(m_list.book()->naz) ? m_list.book()->naz
                                                                                                : m_source.registers.first();
        m_register->setCurrentText(chosen);
        chooseRegister(chosen);
        connect(m_register, &QComboBox::currentTextChanged, this, [this](const QString &naz) {
            chooseRegister(naz);
            refresh();
        });
    }

    m_insert = new QPushButton(u"Vlož"_s, this);
    m_reset = new QPushButton(u"Vynuluj"_s, this);
    m_print = new QPushButton(u"Tlač"_s, this);
    m_close = new QPushButton(u"Zavri"_s, this);
    for (QPushButton *b : {m_insert, m_reset, m_print, m_close})
        b->setAutoDefault(false);
    connect(m_insert, &QPushButton::clicked, this, [this] { m_counts.first()->setFocus(); m_counts.first()->selectAll(); });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_list.reset();
        refresh();
        m_insert->setFocus();
    });
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_printFn)
            m_printFn(m_list);
        refresh();
        m_insert->setFocus();
    });
    // Escape closes the list as "Zavri" does (QDialog::reject).
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_insert, m_reset, m_print, m_close})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    refresh();
}

// Activating the window puts the focus on "Vlož", from where Enter leads to the first count. This
// is skipped while a warning is up, so that the focus is not pulled away from the box being
// corrected.
bool DenominationDialog::event(QEvent *e)
{
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && !m_complaining)
        m_insert->setFocus();
    return r;
}

// Enter presses the focused button, or moves from a text box to the next widget, so a whole list
// can be typed without the mouse. Other keys, Escape among them, go on to QDialog.
void DenominationDialog::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click();
            return;
        }
        if (qobject_cast<QLineEdit *>(focusWidget())) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

// The warning runs its own event loop, and signals can arrive before it returns. The flag must be
// set around the whole call, or a box losing focus to the warning could raise a second one.
void DenominationDialog::complain(const QString &text)
{
    m_complaining = true;
    QMessageBox::warning(this, u"Peňažný lístok"_s, text);
    m_complaining = false;
}

// A refused entry leaves the stored count alone, and refresh() puts it back: with 12 stored, bad
// text is replaced by 12 once the warning is closed.
void DenominationDialog::countLeft(int row)
{
    if (m_complaining)
        return;
    if (const std::optional<QString> bad = m_list.enterCount(row, m_counts[row]->text()))
        complain(*bad);
    refresh();
}

// Works as countLeft() does; an accepted amount also comes back in the form Money writes it.
void DenominationDialog::freeLeft(int i)
{
    if (m_complaining)
        return;
    if (const std::optional<QString> bad = m_list.enterFreeAmount(i, m_free[i]->text()))
        complain(*bad);
    refresh();
}

// The balance is fetched here and kept in the book with its day. refresh() reuses it, so later
// changes of the counts do not ask the source again.
void DenominationDialog::chooseRegister(const QString &naz)
{
    if (!m_register)
        return;
    if (m_register->currentText() != naz)
        m_register->setCurrentText(naz);   // refreshes through the signal
    m_list.setBook(CashBookCheck{naz, m_source.balance(naz), m_source.day});
    refresh();
}

// Setting text from code does not emit editingFinished, so rewriting the boxes can't lead back
// into countLeft() or freeLeft().
void DenominationDialog::refresh()
{
    for (int row = 0; row < m_counts.size(); ++row) {
        const int64_t n = m_list.count(row);
        // A zero count is shown as an empty box, which enterCount() in turn reads as zero.
        m_counts[row]->setText(n == 0 ? QString() : QString::number(n));
        m_amounts[row]->setText(m_list.amount(row).toString());
    }
    for (int i = 0; i < 2; ++i)
        m_free[i]->setText(m_list.freeAmount(i).toString());
    m_total->setText(m_list.total().toString());
    if (m_register && m_list.book()) {
        m_bookLabel->setText(u"Stav podľa denníka k %1:"_s.arg(m_list.book()->day.toString(u"dd.MM.yyyy"_s)));
        m_bookBalance->setText(m_list.book()->balance.toString());
        const Money diff = m_list.difference().value_or(Money());
        m_difference->setText(diff.toString());
        // A difference stands out; an agreeing count looks like the other amounts.
        QPalette p = m_total->palette();
        // Either sign counts as a difference. The palette is taken afresh from the total box each
        // time, so the colours vanish once the difference returns to zero.
        if (diff != Money()) {
            p.setColor(QPalette::Base, QColor(255, 224, 160));
            p.setColor(QPalette::Text, QColor(170, 0, 0));
        }
        m_difference->setPalette(p);
        // The same state is kept as a property, readable without comparing colours.
        m_difference->setProperty("highlighted", diff != Money());
    }
}

// Returns only when the dialog has been closed.
void runDenominationList(DenominationList &list,
                         const std::function<void(const DenominationList &)> &print,
                         QWidget *parent, const CashBookSource &book)
{
    DenominationDialog d(list, print, parent, book);
    d.exec();
}

} // namespace omra::access::gui
