#include "settings/gui/identification_screen.h"

#include "settings/gui/screen_texts.h"
#include "settings/gui/ok_row.h"
#include "platform/ui/gui/shown_windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::settings::gui {

namespace {

const QString kRule = u"Ak je zafajknutá ponúknutá možnosť, bude použitá; inak sa použije údaj vložený do okienka"_s;

// Adds a tab and hands back its empty grid through `grid`, so the caller's one pointer moves on to
// the new page with each call.
QWidget *page(QTabWidget *tabs, const QString &title, const QString &note, QGridLayout *&grid)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    if (!note.isEmpty())
        l->addWidget(wrappedText(note, w));
    grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // The grid must be in the page's layout before entries are added, because addEntry and addBox
    // get their parent from grid->parentWidget().
    l->addLayout(grid);
    l->addStretch();
    tabs->addTab(w, title);
    return w;
}

} // namespace

IdentificationScreen::IdentificationScreen(IdentificationForm &form, QWidget *parent) : QDialog(parent), m_form(form)
{
    setWindowTitle(u"Identifikačné údaje farnosti / komunity"_s);
    setModal(true);
    m_tabs = new QTabWidget(this);
    QGridLayout *g = nullptr;

    // Basic data.
    QWidget *basic = page(m_tabs, u"Základné údaje"_s, QString(), g);
    addEntry(g, 0, u"Názov"_s, u"nazov1"_s);
    addEntry(g, 1, QString(), u"nazov2"_s);
    addEntry(g, 2, QString(), u"nazov3"_s);
    addEntry(g, 3, u"Farnosť / Komunita"_s, u"farnost"_s);
    addEntry(g, 4, u"Dekanát"_s, u"dekanat"_s);
    addEntry(g, 5, u"Diecéza"_s, u"dieceza"_s);
    for (const auto &[row, caption, field] : {std::tuple{6, u"IČO"_s, u"ico"_s}, std::tuple{7, u"DIČ"_s, u"dic"_s}}) {
        QLineEdit *e = addEntry(g, row, caption, field);
        // An entry mask of ten digits.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,10}"_s), e));
        e->setMaxLength(10);
        e->setFixedWidth(e->fontMetrics().averageCharWidth() * 12 + 12);
    }
    addEntry(g, 8, u"Adresa"_s, u"adresa1"_s);
    addEntry(g, 9, QString(), u"adresa2"_s);
    g->setColumnStretch(2, 1);
    Q_UNUSED(basic);

    // The first page of the annual statement.
    page(m_tabs, u"Ročný výkaz"_s, u"(výkaz pre ordinariát - 1. strana)"_s, g);
    addEntry(g, 0, u"Filiálky"_s, u"filialky"_s);
    addEntry(g, 1, u"Účet / IBAN"_s, u"ucet"_s);
    addEntry(g, 2, u"Telefón"_s, u"tel0"_s);
    addEntry(g, 3, u"Zostavil"_s, u"meno1"_s);
    addEntry(g, 4, u"tel."_s, u"tel1"_s);
    addBox(g, 4, u"tel1_"_s);
    addEntry(g, 5, u"Schválil"_s, u"meno2"_s);
    addBox(g, 5, u"meno2_"_s);
    addEntry(g, 6, u"tel."_s, u"tel2"_s);
    addBox(g, 6, u"tel2_"_s);
    g->addWidget(wrappedText(kRule, this), 7, 0, 1, 4);
    g->setColumnStretch(2, 1);

    // The title page of the statements attached to the tax return.
    page(m_tabs, u"Výkazy PV, MZ"_s,
         u"(Výkaz o príjmoch a výdavkoch, Výkaz o majetku a záväzkoch - prílohy k Daňovému priznaniu - 1. strana)"_s, g);
    const std::tuple<const char16_t *, const char16_t *, const char16_t *> rows[] = {
        {u"Názov", u"naz1", u"naz1_"}, {u"", u"naz2", u"naz2_"},     {u"Právna forma", u"forma", nullptr},
        {u"Sídlo", u"sidlo1", u"sidlo1_"}, {u"", u"sidlo2", u"sidlo2_"}, {u"PSČ", u"psc", u"psc_"},
        {u"Obec", u"obec", u"obec_"},  {u"Smer", u"smer", nullptr},  {u"Telefón", u"telef", nullptr},
        {u"Fax", u"fax", nullptr},     {u"E-mail", u"mail", nullptr}};
    int row = 0;
    for (const auto &[caption, field, box] : rows) {
        addEntry(g, row, QString::fromUtf16(caption), QString::fromUtf16(field));
        if (box)
            addBox(g, row, QString::fromUtf16(box));
        ++row;
    }
    g->addWidget(wrappedText(kRule, this), row, 0, 1, 4);
    g->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(okRow(this, [this] { ok(); }));
    refreshOffered();
    ui::enterMovesOn(this);
    // Typing starts in the first field.
    if (QLineEdit *first = m_entries.value(u"nazov1"_s); first && first->isEnabled())
        first->setFocus(Qt::OtherFocusReason);
    resize(760, 500);
}

QLineEdit *IdentificationScreen::addEntry(QGridLayout *grid, int row, const QString &caption, const QString &field, int column)
{
    if (!caption.isEmpty())
        grid->addWidget(fixedText(caption, grid->parentWidget()), row, column - 1);
    auto *e = new QLineEdit(m_form.value(field), grid->parentWidget());
    e->setObjectName(field);
    const int length = m_form.length(field);
    if (length > 0)
        e->setMaxLength(length);
    e->setEnabled(m_form.hasField(field));
    // As wide as the field, within the screen; a digit is wider than the average letter.
    const int ch = std::max(e->fontMetrics().averageCharWidth(), e->fontMetrics().horizontalAdvance(u'0'));
    e->setFixedWidth(std::clamp(length, 6, 50) * ch + 12);
    grid->addWidget(e, row, column);
    m_entries.insert(field, e);
    connect(e, &QLineEdit::editingFinished, this, [this, e, field] {
        if (!m_form.setValue(field, e->text()))
            e->setText(m_form.value(field));
        refreshOffered();
    });
    return e;
}

// Places a tick box and the label of its offered value in column 2 of the row, and registers both
// under the box's field name.
void IdentificationScreen::addBox(QGridLayout *grid, int row, const QString &field)
{
    auto *box = new QCheckBox(grid->parentWidget());
    // The state is set before the signal is connected, so loading the screen does not write to the
    // form.
    box->setChecked(m_form.ticked(field));
    box->setEnabled(m_form.hasField(field));
    auto *offered = fixedText(QString(), grid->parentWidget());
    offered->setFrameShape(QFrame::StyledPanel);
    offered->setMinimumWidth(offered->fontMetrics().averageCharWidth() * 30);
    auto *pair = new QHBoxLayout;
    pair->addWidget(box);
    pair->addWidget(offered, 1);
    grid->addLayout(pair, row, 2);
    m_boxes.insert(field, box);
    m_offered.insert(field, offered);
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        m_form.setTicked(field, on);
        refreshOffered();
    });
}

void IdentificationScreen::refreshOffered()
{
    const OfferedValues o = m_form.offered();
    // The keys must equal the names passed to addBox. A box without a pair here would show an
    // empty text.
    const QHash<QString, QString> shown{{u"meno2_"_s, o.approver}, {u"tel1_"_s, o.compilerPhone},
                                        {u"tel2_"_s, o.approverPhone}, {u"naz1_"_s, o.naz1},
                                        {u"naz2_"_s, o.naz2},          {u"sidlo1_"_s, o.sidlo1},
                                        {u"sidlo2_"_s, o.sidlo2},      {u"psc_"_s, o.psc},
                                        {u"obec_"_s, o.obec}};
    for (auto it = m_offered.cbegin(); it != m_offered.cend(); ++it)
        it.value()->setText(shown.value(it.key()));
}

QString IdentificationScreen::offeredText(const QString &boxField) const
{
    // An unknown name gives a null label and so an empty text.
    QLabel *l = m_offered.value(boxField);
    return l ? l->text() : QString();
}

void IdentificationScreen::ok()
{
    // Once the screen has closed, a second call does not ask the form again.
    if (m_closing)
        return;
    // The field being typed in counts as confirmed.
    if (auto *e = qobject_cast<QLineEdit *>(focusWidget()); e && m_entries.key(e).size() > 0)
        m_form.setValue(m_entries.key(e), e->text());
    // This comes after the focused entry is passed on, because Esc does not move the focus and
    // editingFinished may not have fired for it.
    m_form.ok();
    m_closing = true;
    accept();
}

// Esc and the close box must not skip the form's own ending, so they take the button's path.
void IdentificationScreen::reject() { ok(); }

} // namespace omra::settings::gui
