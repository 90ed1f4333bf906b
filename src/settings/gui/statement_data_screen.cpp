#include "settings/gui/statement_data_screen.h"

#include "platform/dbf/table.h"
#include "platform/ui/gui/shown_windows.h"
#include "session/change_recording.h"
#include "session/session.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::settings::gui {

namespace {

// Amounts as the mask 99,999,999.99 lets them be typed: up to eight digits before the decimal
// separator and two after it, with a sign.
const QRegularExpression kAmountPattern(u"^[-+]?[0-9  \u00a0]{0,11}([,.][0-9]{0,2})?$"_s);

QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setWordWrap(false);
    return l;
}

QLabel *computed()
{
    auto *l = new QLabel(u"(vypočíta program)"_s);
    l->setEnabled(false);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A titled part of a tab: the title above a framed grid. The title wraps, so that a long one
// does not widen the screen.
std::pair<QWidget *, QGridLayout *> section(const QString &title)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto *t = new QLabel(title);
    t->setWordWrap(true);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    v->addWidget(t);
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(6, 4, 6, 4);
    v->addWidget(frame);
    return {w, grid};
}

QLabel *columnHead(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    l->setFont(f);
    return l;
}

} // namespace

StatementDataScreen::StatementDataScreen(StatementDataEditor &editor, QWidget *parent)
    : QDialog(parent), m_editor(editor)
{
    setWindowTitle(u"Údaje pre výkazy"_s);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    // On a small screen a tab scrolls instead of leaving the screen.
    auto scrolled = [](QWidget *page) {
        auto *area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(page);
        area->setMinimumSize(page->sizeHint().boundedTo(QSize(760, 470)));
        return area;
    };
    m_tabs->addTab(scrolled(annualTab()), u"Ročný výkaz"_s);
    m_tabs->addTab(scrolled(incomeTab()), u"Účtovná závierka (UZNO) - príjmy a výdavky"_s);
    m_tabs->addTab(scrolled(assetsTab()), u"Účtovná závierka (UZNO) - majetok a záväzky"_s);
    layout->addWidget(m_tabs);
    auto *ok = new QPushButton(u"OK"_s);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &StatementDataScreen::finish);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    showDerived();
    ui::enterMovesOn(this);
    // Typing starts in the first amount, not in the currency above the tables.
    if (QLineEdit *first = m_entries.value(u"c1a"_s))
        first->setFocus(Qt::OtherFocusReason);
}

QLineEdit *StatementDataScreen::amountEntry(const QString &field)
{
    auto *e = new QLineEdit(m_editor.amount(field).toStringBlankZero());
    e->setObjectName(field);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new QRegularExpressionValidator(kAmountPattern, e));
    e->setMaximumWidth(85);
    connect(e, &QLineEdit::editingFinished, this, [this, field] { confirmAmount(field); });
    m_entries.insert(field, e);
    return e;
}

QLineEdit *StatementDataScreen::textEntry(const QString &field, int maxLength)
{
    auto *e = new QLineEdit(m_editor.text(field));
    e->setObjectName(field);
    e->setMaxLength(maxLength);
    connect(e, &QLineEdit::editingFinished, this, [this, field, e] {
        if (e->text() != m_editor.text(field) && !m_editor.setText(field, e->text()))
            e->setText(m_editor.text(field));
    });
    m_entries.insert(field, e);
    return e;
}

QCheckBox *StatementDataScreen::logicalBox(const QString &field, const QString &text)
{
    auto *b = new QCheckBox(text);
    b->setObjectName(field);
    b->setChecked(m_editor.logical(field));
    connect(b, &QCheckBox::toggled, this, [this, field](bool on) { m_editor.setLogical(field, on); });
    m_boxes.insert(field, b);
    return b;
}

QLabel *StatementDataScreen::shownAmount(const QString &name)
{
    auto *l = new QLabel;
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(80);
    l->setMaximumWidth(85);
    m_shown.insert(name, l);
    return l;
}

void StatementDataScreen::confirmAmount(const QString &field)
{
    if (m_closing)
        return;
    QLineEdit *e = m_entries.value(field);
    const std::optional<Money> v = Money::parse(e->text());
    if (!v || v->cents() > 9999999999 || v->cents() < -999999999) {
        e->setText(m_editor.amount(field).toStringBlankZero());   // the mask lets no such amount in
        return;
    }
    if (*v != m_editor.amount(field))
        m_editor.setAmount(field, *v);
    e->setText(v->toStringBlankZero());
    showDerived();
}

QWidget *StatementDataScreen::annualTab()
{
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"(výkaz pre ordinariát)"_s));
    top->addStretch();
    top->addWidget(caption(u"Mena:"_s));
    top->addWidget(textEntry(u"mena"_s, 3));
    m_entries.value(u"mena"_s)->setMaximumWidth(50);
    outer->addLayout(top);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    outer->addLayout(columns);

    auto abGroup = [&](const QString &title) {
        auto [g, grid] = section(title);
        grid->addWidget(columnHead(u"Na začiatku\núčtov. obdobia"_s), 0, 1);
        grid->addWidget(columnHead(u"Na konci\núčtov. obdobia"_s), 0, 2);
        return std::pair{g, grid};
    };
    auto [c, cg] = abGroup(u"C.  Stav obežného majetku"_s);
    int r = 1;
    auto abRow = [&](QGridLayout *g, const QString &text, const QString &fa, const QString &fb) {
        g->addWidget(caption(text), r, 0);
        g->addWidget(amountEntry(fa), r, 1);
        g->addWidget(amountEntry(fb), r, 2);
        ++r;
    };
    abRow(cg, u"1 Zásoby"_s, u"c1a"_s, u"c1b"_s);
    abRow(cg, u"2 Pohľadávky (poskytnuté pôžičky,\nfin. výpomoci, neuhradené faktúry\na pod.)"_s, u"c2a"_s, u"c2b"_s);
    cg->addWidget(caption(u"3 - 5"_s), r, 0);
    cg->addWidget(computed(), r++, 1, 1, 2);
    abRow(cg, u"6 Iné majetkové vklady, podielové listy,\nakcie ap."_s, u"c6a"_s, u"c6b"_s);
    left->addWidget(c);

    auto [d, dg] = abGroup(u"D.  Stav záväzkov"_s);
    r = 1;
    abRow(dg, u"1 Záväzky voči dodávateľom"_s, u"d1a"_s, u"d1b"_s);
    abRow(dg, u"2 Prijaté pôžičky, úvery,\nfinančné výpomoci"_s, u"d2a"_s, u"d2b"_s);
    abRow(dg, u"3 Záväzky voči štátnemu rozpočtu"_s, u"d3a"_s, u"d3b"_s);
    abRow(dg, u"4 Záväzky voči zamestnancom"_s, u"d4a"_s, u"d4b"_s);
    dg->addWidget(caption(u"5 Záväzky voči ordinariátu  (G1+G2-G3)"_s), r, 0);
    dg->addWidget(shownAmount(u"d5"_s), r++, 1);
    abRow(dg, u"6 Ostatné záväzky"_s, u"d6a"_s, u"d6b"_s);
    left->addWidget(d);
    left->addStretch();

    auto [g, gg] = section(u"G.  Záväzky a pohľadávky voči ordinariátu"_s);
    gg->addWidget(columnHead(u"Na začiatku\núčtov. obdobia"_s), 0, 1);
    const std::pair<const char16_t *, const char16_t *> loans[] = {
        {u"1 Pôžičky z podporného fondu", u"g1a"}, {u"2 Ostatné pôžičky od ordinariátu", u"g2a"},
        {u"3 Pôžičky poskytnuté ordinariátu", u"g3a"}};
    r = 1;
    for (const auto &[text, field] : loans) {
        gg->addWidget(caption(QString::fromUtf16(text)), r, 0);
        gg->addWidget(amountEntry(QString::fromUtf16(field)), r++, 1);
    }
    right->addWidget(g);

    auto [k, kg] = section(u"K.  Plánované výdavky na opravy a investície na budúce obdobie"_s);
    kg->addWidget(columnHead(u"Akcia"_s), 0, 1);
    kg->addWidget(columnHead(u"Predpokladaná\nvýška výdavku"_s), 0, 2);
    for (int i = 1; i <= 4; ++i) {
        kg->addWidget(caption(i == 1 ? u"1 "_s : QString::number(i)), i, 0);
        kg->addWidget(textEntry(u"k%1x"_s.arg(i), 40), i, 1);
        m_entries.value(u"k%1x"_s.arg(i))->setMinimumWidth(130);
        kg->addWidget(amountEntry(u"k%1"_s.arg(i)), i, 2);
    }
    right->addWidget(k);

    auto [l, lg] = section(u"L.  Daňová povinnosť"_s);
    lg->addWidget(caption(u"vypočítaná:"_s), 0, 0);
    lg->addWidget(shownAmount(u"tax"_s), 0, 1);
    lg->addWidget(logicalBox(u"l1_"_s, u"iná:"_s), 1, 0);
    lg->addWidget(amountEntry(u"l1"_s), 1, 1);
    right->addWidget(l);
    right->addStretch();
    return page;
}

QWidget *StatementDataScreen::incomeTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *where = new QLabel(u"Údaje pre túto tabuľku sa nastavujú v ponuke Stĺpce/Rozčlenenie"_s);
    QFont f = where->font();
    f.setBold(true);
    where->setFont(f);
    v->addWidget(where);
    v->addWidget(new QLabel(u"(riadok výkazu je označený v stĺpci \"Výkaz PV\", zdaniteľnosť v stĺpci \"Zdaniteľný\")"_s));
    auto *outline = new QGroupBox(u"Výkaz o príjmoch a výdavkoch"_s);
    auto *grid = new QGridLayout(outline);
    grid->addWidget(columnHead(u"Nezdaňovaná činnosť"_s), 0, 1);
    grid->addWidget(columnHead(u"Zdaňovaná činnosť"_s), 0, 2);
    const char16_t *rows[] = {u"Príjmy  (r. 1 až 15)", u"Príjmy spolu  (r. 16)", u"Výdavky  (r. 17 až 24)",
                              u"Výdavky spolu  (r. 25)", u"Rozdiel príjmov a výdavkov  (r. 26)", u"Daň z príjmov  (r. 27)"};
    int r = 1;
    for (const char16_t *row : rows) {
        grid->addWidget(caption(QString::fromUtf16(row)), r, 0);
        for (int col = 1; col <= 2; ++col) {
            auto *cell = new QLabel(u"…"_s);
            cell->setAlignment(Qt::AlignCenter);
            cell->setFrameShape(QFrame::StyledPanel);
            cell->setEnabled(false);
            grid->addWidget(cell, r, col);
        }
        ++r;
    }
    v->addWidget(outline);
    v->addStretch();
    return page;
}

QWidget *StatementDataScreen::assetsTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(2);
    grid->addWidget(columnHead(u"Účtovné obdobie"_s), 0, 1);
    grid->addWidget(columnHead(u"Predchádzajúce\núčtovné obdobie"_s), 0, 2);
    grid->addWidget(logicalBox(u"mz_"_s, u"z min. roka"_s), 0, 3, Qt::AlignCenter);
    const char16_t *captions[kAssetRows] = {
        u"01 Dlhodobý nehmotný majetok", u"02 Dlhodobý hmotný majetok", u"03 Dlhodobý finančný majetok",
        u"04 Zásoby", u"05 Pohľadávky", u"06 Peniaze", u"07 Ceniny", u"08 Priebežné položky (+/-)",
        u"09 Bankové účty", u"10 Krátkodobé cenné papiere a ostatný krátkodobý finančný majetok",
        u"11 Majetok celkom", u"12 Záväzky ", u"13 z toho: sociálny fond",
        u"14             fond prevádzky, údržby a opráv", u"15 Úvery", u"16 Záväzky celkom",
        u"17 Rozdiel majetku a záväzkov"};
    for (int row = 1; row <= kAssetRows; ++row) {
        auto *cap = caption(QString::fromUtf16(captions[row - 1]));
        if (row == 10)
            cap->setText(u"10 Krátkodobé cenné papiere a ostatný\n    krátkodobý finančný majetok"_s);
        grid->addWidget(cap, row, 0);
        if (const QString fa = assetField(row, 'a'); !fa.isEmpty()) {
            grid->addWidget(amountEntry(fa), row, 1);
            grid->addWidget(amountEntry(assetField(row, 'b')), row, 2);
        } else if (row == 16) {
            grid->addWidget(shownAmount(u"a16"_s), row, 1);
            grid->addWidget(shownAmount(u"b16"_s), row, 2);
        } else {
            grid->addWidget(computed(), row, 1, 1, 2);
        }
        grid->addWidget(shownAmount(u"c%1"_s.arg(row)), row, 3);
    }
    grid->setRowStretch(kAssetRows + 1, 1);
    return page;
}

void StatementDataScreen::showDerived()
{
    m_shown.value(u"d5"_s)->setText(m_editor.d5Start().toString());
    m_shown.value(u"tax"_s)->setText(m_editor.computedTax().toString());
    m_shown.value(u"a16"_s)->setText(m_editor.assetCell(16, 'a').toString());
    m_shown.value(u"b16"_s)->setText(m_editor.assetCell(16, 'b').toString());
    for (int row = 1; row <= kAssetRows; ++row)
        m_shown.value(u"c%1"_s.arg(row))->setText(m_editor.assetCell(row, 'c').toString());
}

QString StatementDataScreen::shown(const QString &name) const
{
    const QLabel *l = m_shown.value(name);
    return l ? l->text() : QString();
}

void StatementDataScreen::finish()
{
    // The entry being typed in is confirmed before the question.
    if (auto *e = qobject_cast<QLineEdit *>(focusWidget()))
        Q_EMIT e->editingFinished();
    m_closing = true;
    m_editor.close();
    accept();
}

void StatementDataScreen::reject() { finish(); }

void showStatementData(Session &s, Money computedTax, QWidget *parent)
{
    if (!s.year)
        return;
    StatementDataEditor editor(s.year->vykaz(), s.year->year(), computedTax, *s.ui);
    editor.setHistory(changeRecorder(s));
    StatementDataScreen screen(editor, parent);
    screen.exec();
}

} // namespace omra::settings::gui
