#include "totals/gui/totals_screen.h"

#include "journal/line_rules.h"
#include "session/session.h"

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

// Widths: a balance or a side of the check holds ten integer digits, a column sum is as wide
// as the journal screen's amount fields. Captions are cut to a fixed width (the whole text is
// in the tooltip) so that the screen fits the program's 800 x 600 window.
constexpr int kCaptionWidth = 104;

QLabel *label(const QString &text) { return new QLabel(text); }

// The layout is installed on `box`, which owns it from then on, so a box can go through here only
// once.
QGridLayout *compactGrid(QWidget *box)
{
    auto *g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    g->setHorizontalSpacing(6);
    g->setContentsMargins(6, 4, 6, 4);
    return g;
}

// Shows `text` in the fixed-width field whole: in a smaller type when the field's own is too
// wide for it, and when even that does not hold it, a mark that the figure does not fit (with the
// figure in the tooltip) rather than its last digits. Returns what the field shows.
QString showWhole(QLineEdit *field, const QString &text)
{
    const int room = field->width() - 10;   // the frame and the text margins
    QFont font = field->font();
    const qreal full = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    for (qreal size = full; size >= full * 0.75; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) {
            field->setFont(font);
            field->setText(text);
            return text;
        }
    }
    const QString mark = u"nezmestí sa"_s;
    QFont italic = field->font();
    italic.setItalic(true);
    field->setFont(italic);
    field->setText(mark);
    field->setToolTip(text);
    return mark;
}

} // namespace

TotalsScreen::TotalsScreen(const Totals &t, const QString &title, const QHash<QString, QString> &captions, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    const int wide = fontMetrics().horizontalAdvance(u"9 999 999 999,99"_s) + 8;
    const int narrow = fontMetrics().horizontalAdvance(u"-99 999 999,99"_s) + 12;
    auto value = [this](const QString &name, Money m, int width) {
        auto *f = new QLineEdit;
        f->setReadOnly(true);
        f->setFocusPolicy(Qt::NoFocus);
        f->setAlignment(Qt::AlignRight);
        f->setFixedWidth(width);
        m_values.insert(name, showWhole(f, m.toString()));
        return f;
    };
    auto marker = [this](const QString &name, const QString &text) {
        m_values.insert(name, text);
        auto *l = new QLabel(text);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        return l;
    };
    m_values.insert(u"pokl_p"_s, t.pokl_p.toString());
    m_values.insert(u"pokl_v"_s, t.pokl_v.toString());
    m_values.insert(u"ucet_p"_s, t.ucet_p.toString());
    m_values.insert(u"ucet_v"_s, t.ucet_v.toString());

    // The cash and the bank block.
    auto block = [&](const QString &caption, const QString &prefix, Money opening, const QString &inNo, Money in,
                     const QString &outNo, Money out, Money closing) {
        auto *box = new QGroupBox(caption);
        QGridLayout *g = compactGrid(box);
        g->addWidget(label(u"Poč.stav:"_s), 0, 0);
        g->addWidget(value(prefix + u"Opening"_s, opening, wide), 0, 2);
        g->addWidget(label(u"Príjem"_s), 1, 0);
        g->addWidget(label(inNo), 1, 1);
        g->addWidget(value(prefix + u"In"_s, in, wide), 1, 2);
        g->addWidget(label(u"Výdavok"_s), 2, 0);
        g->addWidget(label(outNo), 2, 1);
        g->addWidget(value(prefix + u"Out"_s, out, wide), 2, 2);
        g->addWidget(label(u"Zostatok:"_s), 3, 0);
        g->addWidget(value(prefix + u"Closing"_s, closing, wide), 3, 2);
        g->setRowStretch(4, 1);
        return box;
    };

    // The total balance, the income and expense totals and the check of the two sides; each
    // pair's marker stands under its two sides.
    auto *check = new QWidget;
    QGridLayout *sums = compactGrid(check);
    sums->addWidget(label(u"Celkový zostatok:"_s), 0, 0, 1, 2);
    sums->addWidget(value(u"totalBalance"_s, t.totalBalance(), wide), 0, 2);
    sums->addWidget(label(u"Príjmy"_s), 1, 1, Qt::AlignHCenter);
    sums->addWidget(label(u"Výdavky"_s), 1, 2, Qt::AlignHCenter);
    sums->addWidget(label(u"Celkom:"_s), 2, 0);
    sums->addWidget(value(u"income"_s, t.income(), wide), 2, 1);
    sums->addWidget(value(u"expense"_s, t.expense(), wide), 2, 2);
    sums->addWidget(label(u"Kontrola:"_s), 3, 0);
    sums->addWidget(label(u"(ľavá strana)"_s), 4, 0);
    sums->addWidget(value(u"leftReceipts"_s, t.leftReceipts(), wide), 4, 1);
    sums->addWidget(value(u"leftPayments"_s, t.leftPayments(), wide), 4, 2);
    sums->addWidget(label(u"(pravá strana)"_s), 5, 0);
    sums->addWidget(value(u"rightReceipts"_s, t.rightReceipts(), wide), 5, 1);
    sums->addWidget(value(u"rightPayments"_s, t.rightPayments(), wide), 5, 2);
    sums->addWidget(marker(u"receiptMarker"_s, t.receiptMarker()), 6, 1, Qt::AlignHCenter);
    sums->addWidget(marker(u"paymentMarker"_s, t.paymentMarker()), 6, 2, Qt::AlignHCenter);

    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(block(captions.value(u"u05"_s), u"cash"_s, t.openingCash, u"4"_s, t.pokl_p, u"5"_s, t.pokl_v,
                         t.closingCash()));
    top->addWidget(block(captions.value(u"u08"_s), u"bank"_s, t.openingBank, u"6"_s, t.ucet_p, u"7"_s, t.ucet_v,
                         t.closingBank()));
    top->addWidget(check);
    top->addStretch();

    // The classification columns, each with its number and caption; the expenses in two
    // columns as on the journal screen.
    auto columnRows = [&](QGridLayout *g, const QStringList &fields, const Money *values, int from, int to) {
        for (int i = from; i < to; ++i) {
            const QString &f = fields[i];
            const QString caption = captions.value(f);
            auto *c = label(fontMetrics().elidedText(caption, Qt::ElideRight, kCaptionWidth));
            c->setToolTip(caption);
            c->setFixedWidth(kCaptionWidth);
            g->addWidget(label(f.mid(1)), i - from, 0);
            g->addWidget(c, i - from, 1);
            g->addWidget(value(f, values[i], narrow), i - from, 2);
        }
        g->setRowStretch(to - from, 1);
    };
    const QStringList &inc = journal::incomeFields();
    const QStringList &exp = journal::expenseFields();
    auto *income = new QGroupBox(u"Príjmy"_s);
    columnRows(compactGrid(income), inc, t.p.data(), 0, int(inc.size()));
    auto *expense = new QGroupBox(u"Výdavky"_s);
    auto *expenseColumns = new QHBoxLayout(expense);
    expenseColumns->setContentsMargins(0, 0, 0, 0);
    auto *firstHalf = new QWidget, *secondHalf = new QWidget;
    columnRows(compactGrid(firstHalf), exp, t.v.data(), 0, 10);            // 25 ... 34
    columnRows(compactGrid(secondHalf), exp, t.v.data(), 10, int(exp.size()));   // 35 ... 43

    // The interim columns under the second half of the expenses.
    auto *interim = new QGroupBox(u"Priebežné položky"_s);
    QGridLayout *ig = compactGrid(interim);
    ig->addWidget(label(u"Príjem"_s), 0, 0);
    ig->addWidget(label(u"12"_s), 0, 1);
    ig->addWidget(value(u"prieb_p"_s, t.prieb_p, narrow), 0, 2);
    ig->addWidget(label(u"Výdavok"_s), 1, 0);
    ig->addWidget(label(u"11"_s), 1, 1);
    ig->addWidget(value(u"prieb_v"_s, t.prieb_v, narrow), 1, 2);
    auto *right = new QVBoxLayout;
    right->addWidget(secondHalf);
    right->addStretch();
    right->addWidget(interim);
    expenseColumns->addWidget(firstHalf);
    expenseColumns->addLayout(right);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(income);
    bottom->addWidget(expense);
    bottom->addStretch();

    auto *back = new QPushButton(u"NÁVRAT"_s);
    back->setDefault(true);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 6, 8, 6);
    main->setSpacing(4);
    main->addLayout(top);
    main->addLayout(bottom);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);
    main->addLayout(buttons);
    // Escape closes the dialog (QDialog::reject) as the button does.
}

// An unknown name gives an empty text, not an error.
QString TotalsScreen::valueText(const QString &name) const { return m_values.value(name); }

// Reads the captions from the first record of the table only. With no record the result is empty,
// and the screen still opens, without captions.
QHash<QString, QString> screenCaptions(Session &s)
{
    QHash<QString, QString> out;
    dbf::Table &obr = s.year->obr();
    if (obr.recordCount() == 0)
        return out;
    const QStringList names = QStringList{u"u05"_s, u"u08"_s} + journal::classificationFields();
    // A field the table doesn't have is left out instead of being read, and its caption shows as
    // empty.
    for (const QString &n : names)
        if (obr.hasField(n))
            out.insert(n, obr.text(0, n));
    return out;
}

void showTotals(Session &s, QWidget *parent)
{
    Noted noted;
    // Must come before the title is made, because the title is built from isLast and porC in
    // `noted`.
    const Totals t = startTotals(s, noted);
    TotalsScreen screen(t, totalsTitle(noted.isLast, noted.porC), screenCaptions(s), parent);
    screen.exec();
    // Runs however the screen was closed, since the result of exec is not looked at. It needs the
    // same `noted` that startTotals was given.
    finishTotals(s, noted);
}

} // namespace omra::totals::gui
