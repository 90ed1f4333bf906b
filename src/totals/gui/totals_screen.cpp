#include "totals/gui/totals_screen.h"

#include "shell/session.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::totals::gui {

namespace {

QLineEdit *valueField(const QString &text, int chars)
{
    auto *f = new QLineEdit(text);
    f->setReadOnly(true);
    f->setFocusPolicy(Qt::NoFocus);
    f->setAlignment(Qt::AlignRight);
    f->setMinimumWidth(f->fontMetrics().horizontalAdvance(QString(chars, u'9')) + 12);
    return f;
}

QLabel *label(const QString &text) { return new QLabel(text); }

} // namespace

TotalsScreen::TotalsScreen(const Totals &t, const QString &title, const QHash<QString, QString> &captions, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    auto add = [this](const QString &name, Money m) {
        m_values.insert(name, m.toString());
        return valueField(m.toString(), 14);   // ten integer digits, separators and two decimals
    };
    auto marker = [this](const QString &name, const QString &text) {
        m_values.insert(name, text);
        auto *l = new QLabel(text);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(u"#"_s) * 2);
        return l;
    };

    auto *top = new QHBoxLayout;
    // Cash and bank blocks.
    auto block = [&](const QString &caption, const QString &prefix, Money opening, const QString &inNo, Money in,
                     const QString &outNo, Money out, Money closing) {
        auto *box = new QGroupBox(caption);
        auto *g = new QGridLayout(box);
        g->addWidget(label(u"Poč.stav:"_s), 0, 0);
        g->addWidget(add(prefix + u"Opening"_s, opening), 0, 2);
        g->addWidget(label(u"Príjem"_s), 1, 0);
        g->addWidget(label(inNo), 1, 1);
        g->addWidget(add(prefix + u"In"_s, in), 1, 2);
        g->addWidget(label(u"Výdavok"_s), 2, 0);
        g->addWidget(label(outNo), 2, 1);
        g->addWidget(add(prefix + u"Out"_s, out), 2, 2);
        g->addWidget(label(u"Zostatok:"_s), 3, 0);
        g->addWidget(add(prefix + u"Closing"_s, closing), 3, 2);
        return box;
    };
    m_values.insert(u"pokl_p"_s, t.pokl_p.toString());
    m_values.insert(u"pokl_v"_s, t.pokl_v.toString());
    m_values.insert(u"ucet_p"_s, t.ucet_p.toString());
    m_values.insert(u"ucet_v"_s, t.ucet_v.toString());
    auto *left = new QVBoxLayout;
    left->addWidget(block(captions.value(u"u05"_s), u"cash"_s, t.openingCash, u"4"_s, t.pokl_p, u"5"_s, t.pokl_v,
                          t.closingCash()));
    left->addWidget(block(captions.value(u"u08"_s), u"bank"_s, t.openingBank, u"6"_s, t.ucet_p, u"7"_s, t.ucet_v,
                          t.closingBank()));

    auto *sums = new QGridLayout;
    sums->addWidget(label(u"Celkový zostatok:"_s), 0, 0);
    sums->addWidget(add(u"totalBalance"_s, t.totalBalance()), 0, 1, 1, 2);
    sums->addWidget(label(u"Celkom:"_s), 1, 0);
    sums->addWidget(label(u"Príjmy"_s), 1, 1);
    sums->addWidget(label(u"Výdavky"_s), 1, 2);
    sums->addWidget(add(u"income"_s, t.income()), 2, 1);
    sums->addWidget(add(u"expense"_s, t.expense()), 2, 2);
    sums->addWidget(label(u"Kontrola:"_s), 3, 0);
    sums->addWidget(label(u"Príjmy"_s), 3, 1);
    sums->addWidget(label(u"Výdavky"_s), 3, 2);
    sums->addWidget(label(u"(ľavá strana)"_s), 4, 0);
    sums->addWidget(add(u"leftReceipts"_s, t.leftReceipts()), 4, 1);
    sums->addWidget(add(u"leftPayments"_s, t.leftPayments()), 4, 2);
    sums->addWidget(label(u"(pravá strana)"_s), 5, 0);
    sums->addWidget(add(u"rightReceipts"_s, t.rightReceipts()), 5, 1);
    sums->addWidget(add(u"rightPayments"_s, t.rightPayments()), 5, 2);
    // Each pair's marker stands under its two sides.
    sums->addWidget(marker(u"receiptMarker"_s, t.receiptMarker()), 6, 1, Qt::AlignHCenter);
    sums->addWidget(marker(u"paymentMarker"_s, t.paymentMarker()), 6, 2, Qt::AlignHCenter);

    auto *interim = new QGroupBox(u"Priebežné položky"_s);
    auto *ig = new QGridLayout(interim);
    ig->addWidget(label(u"Príjem"_s), 0, 0);
    ig->addWidget(label(u"12"_s), 0, 1);
    ig->addWidget(add(u"prieb_p"_s, t.prieb_p), 0, 2);
    ig->addWidget(label(u"Výdavok"_s), 1, 0);
    ig->addWidget(label(u"11"_s), 1, 1);
    ig->addWidget(add(u"prieb_v"_s, t.prieb_v), 1, 2);
    left->addLayout(sums);
    left->addWidget(interim);
    left->addStretch();
    top->addLayout(left);

    auto columns = [&](const QString &caption, const QStringList &fields, const Money *values) {
        auto *box = new QGroupBox(caption);
        auto *g = new QGridLayout(box);
        g->setVerticalSpacing(1);
        for (int i = 0; i < fields.size(); ++i) {
            const QString &f = fields[i];
            g->addWidget(label(f.mid(1)), i, 0);
            g->addWidget(label(captions.value(f)), i, 1);
            g->addWidget(add(f, values[i]), i, 2);
        }
        return box;
    };
    auto *inc = new QVBoxLayout;
    inc->addWidget(columns(u"Príjmy"_s, incomeFields(), t.p.data()));
    inc->addStretch();
    top->addLayout(inc);
    top->addWidget(columns(u"Výdavky"_s, expenseFields(), t.v.data()));

    auto *back = new QPushButton(u"NÁVRAT"_s);
    back->setDefault(true);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);
    main->addLayout(buttons);
    // Escape closes the dialog (QDialog::reject) as the button does.
}

QString TotalsScreen::valueText(const QString &name) const { return m_values.value(name); }

QHash<QString, QString> screenCaptions(Session &s)
{
    QHash<QString, QString> out;
    dbf::Table &obr = s.year->obr();
    if (obr.recordCount() == 0)
        return out;
    QStringList names{u"u05"_s, u"u08"_s};
    names << incomeFields() << expenseFields();
    for (const QString &n : names)
        if (obr.hasField(n))
            out.insert(n, obr.text(0, n));
    return out;
}

void showTotals(Session &s, QWidget *parent)
{
    Noted noted;
    const Totals t = startTotals(s, noted);
    TotalsScreen screen(t, totalsTitle(noted.isLast, noted.porC), screenCaptions(s), parent);
    screen.exec();
    finishTotals(s, noted);
}

} // namespace omra::totals::gui
