#include "print/voucher/gui/dialogs.h"

#include "platform/ui/gui/typed_search.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::print::gui {

namespace {

// The validator and the length limit keep typed input within 0 to 9999. An emptied field can still
// be confirmed and then reads as 0 in OddoDialog::range().
QLineEdit *numberField(int value, QWidget *parent)
{
    auto *e = new QLineEdit(QString::number(value), parent);
    e->setValidator(new QIntValidator(0, 9999, e));
    e->setMaxLength(4);
    e->setAlignment(Qt::AlignRight);
    // Room for five digits in the current font, one more than can be typed, plus 12 pixels for
    // frame and margins.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(u"99999"_s) + 12);
    return e;
}

} // namespace

OddoDialog::OddoDialog(const VoucherRange &range, const QStringList &registers, QWidget *parent)
    : QDialog(parent), m_start(range)
{
    setWindowTitle(u"Tlač príjmového/výdavkového pokladničného dokladu"_s);
    // Modal and without a close box: the dialog ends by one of its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Číslo dokladu:"_s, this), 0, 0);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel(u"od"_s, this));
    m_from = numberField(range.nodd, this);
    rangeRow->addWidget(m_from);
    rangeRow->addSpacing(12);
    rangeRow->addWidget(new QLabel(u"do"_s, this));
    m_to = numberField(range.ndoo, this);
    rangeRow->addWidget(m_to);
    rangeRow->addStretch();
    grid->addLayout(rangeRow, 0, 1);

    grid->addWidget(new QLabel(u"Pokladňa:"_s, this), 1, 0);
    m_register = new QComboBox(this);
    ui::useTypedSearch(m_register);
    // Wide enough for a three-letter code even while none is chosen (a bank line's default).
    m_register->setMinimumContentsLength(4);
    m_register->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const QString &code : registers)
        m_register->addItem(code.toUpper());
    m_register->setCurrentIndex(m_register->findText(range.ucetTlac.toUpper()));
    grid->addWidget(m_register, 1, 1, Qt::AlignLeft);

    m_dual = new QCheckBox(u"Duálne zobrazenie"_s, this);
    m_dual->setChecked(range.dual);
    grid->addWidget(m_dual, 2, 1);

    auto *note = new QLabel(u"(pokladničný doklad tlačí len pre operácie v pokladniach)"_s, this);

    m_confirm = new QPushButton(u"Potvdiť"_s, this);
    auto *cancel = new QPushButton(u"Zrušiť"_s, this);
    m_settings = new QPushButton(u"Nastavenia tlače ..."_s, this);
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_settings, &QPushButton::clicked, this, &OddoDialog::settingsRequested);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_settings);
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(buttons);
}

VoucherRange OddoDialog::range() const
{
    // Starting from the initial range lets the original ucetTlac survive when the list has no
    // selection (index -1).
    VoucherRange r = m_start;
    // Empty text converts to 0. With "od" 15 and "do" emptied the range is 15..0, which
    // buildVouchers treats as reversed and answers with no vouchers.
    r.nodd = m_from->text().toInt();
    r.ndoo = m_to->text().toInt();
    if (m_register->currentIndex() >= 0)
        r.ucetTlac = m_register->currentText();
    r.dual = m_dual->isChecked();
    return r;
}

NastTlDialog::NastTlDialog(int tlac2, QWidget *parent) : QDialog(parent), m_start(tlac2)
{
    setWindowTitle(u"Nastavenie tlače"_s);
    setModal(true);

    m_options = new QButtonGroup(this);
    auto *two = new QRadioButton(u"tlačiť 2 doklady na formát A4"_s, this);
    auto *three = new QRadioButton(u"tlačiť 3 doklady na formát A4"_s, this);
    // The button ids are the tlac2 values themselves, so value() can return checkedId() without a
    // translation.
    m_options->addButton(two, 1);
    m_options->addButton(three, 2);
    // For a value other than 1 or 2 the group has no such button and both options start unchecked.
    if (QAbstractButton *b = m_options->button(tlac2))
        b->setChecked(true);

    auto *confirm = new QPushButton(u"Potvdiť"_s, this);
    auto *cancel = new QPushButton(u"Zrušiť"_s, this);
    confirm->setDefault(true);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Príjmový/výdavkový doklad:"_s, this));
    layout->addWidget(two);
    layout->addWidget(three);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

int NastTlDialog::value() const
{
    const int id = m_options->checkedId();
    // checkedId() is -1 while nothing is checked; a starting value of 5 confirmed without a choice
    // therefore comes back as 5.
    return id > 0 ? id : m_start;
}

bool QtVoucherDialogs::askRange(VoucherRange &range, const QStringList &registers,
                                const std::function<void()> &settings)
{
    OddoDialog d(range, registers, m_parent);
    // Capturing the callback by reference is enough: exec() blocks until the dialog closes, and
    // the connection ends with `d`, before `settings` goes out of scope.
    QObject::connect(&d, &OddoDialog::settingsRequested, &d, [&settings] { settings(); });
    const bool ok = d.exec() == QDialog::Accepted;
    // On cancel the caller's range stays untouched.
    if (ok)
        range = d.range();
    return ok;
}

std::optional<int> QtVoucherDialogs::askLayout(int tlac2)
{
    NastTlDialog d(tlac2, m_parent);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.value();
}

void runVoucherPrint(Session &session, report::PrinterPort &printer, QWidget *parent)
{
    QtVoucherDialogs dialogs(parent);
    // The qualified name selects the flow in omra::print, which needs `dialogs` only for the
    // length of this call.
    print::runVoucherPrint(session, dialogs, printer);
}

} // namespace omra::print::gui
