#include "journal/gui/journal_form.h"

#include "journal/line_rules.h"
#include "platform/dbf/table.h"
#include "platform/ui/gui/typed_search.h"
#include "session/session.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::journal::gui {

namespace {

// A caption that shortens itself with "…" instead of widening the form; the whole text is
// in its tooltip.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr) : QLabel(text, parent)
    {
        setToolTip(text);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(fontMetrics().horizontalAdvance(u"00  Xxxxx"_s));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

// What an amount field accepts: an amount with two decimals at most, up to the field's limit.
// Why it refused the last key is kept for the message the field shows.
class AmountValidator : public QValidator
{
public:
    AmountValidator(Money max, QObject *parent) : QValidator(parent), m_max(max) {}
    State validate(QString &input, int &) const override
    {
        m_problem = Money::typingProblem(input, m_max);
        if (!m_problem.isEmpty())
            return Invalid;
        return Money::parse(input) ? Acceptable : Intermediate;
    }
    const QString &problem() const { return m_problem; }

private:
    Money m_max;
    mutable QString m_problem;
};

QLabel *numberLabel(const QString &n, QWidget *parent)
{
    auto *l = new QLabel(n, parent);
    l->setStyleSheet(u"color: #1f4e9e; font-weight: bold; padding-right: 3px;"_s);
    return l;
}

} // namespace

JournalForm::JournalForm(Session &session, QObject *watcher, QWidget *parent)
    : QWidget(parent), m_session(session), m_watcher(watcher)
{
    buildLayout();
    fillRegisters();
}

void JournalForm::showHeader(const QString &title, const QString &year, const QString &counter)
{
    m_title->setText(title);
    m_year->setText(year);
    m_counter->setText(counter);
}

void JournalForm::showLineTexts(const QString &documentId, const QString &movementName)
{
    m_cido->setText(documentId);
    m_movement->setText(movementName);
}

QString JournalForm::caption(const QString &field) const
{
    const dbf::Table &obr = m_session.year->obr();
    if (obr.recordCount() == 0 || !obr.hasField(field))
        return {};
    return obr.text(0, field).trimmed();
}

QWidget *JournalForm::amountCell(const QString &field, const QString &label)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(field);
    edit->setAlignment(Qt::AlignRight);
    auto *validator = new AmountValidator(maxAmount(field), edit);
    edit->setValidator(validator);
    edit->setMaxLength(16);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(u"-99 999 999,99"_s) + 12);
    // A key the field does not take says why.
    connect(edit, &QLineEdit::inputRejected, this, [this, validator] {
        if (!validator->problem().isEmpty())
            Q_EMIT amountRefused(validator->problem());
    });
    // The caption beside the field may be cut: the field names its column in full.
    if (!label.isEmpty())
        edit->setToolTip(label);
    m_fields.insert(field, edit);
    m_fieldOf.insert(edit, field);
    return edit;
}

void JournalForm::buildLayout()
{
    // Browsing is the screen's usual state: the disabled fields keep the text colour and show
    // the window's background, so a line reads as well as it edits.
    QPalette pal = palette();
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
    pal.setColor(QPalette::Disabled, QPalette::Base, pal.color(QPalette::Active, QPalette::Window));
    setPalette(pal);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 4);
    root->setSpacing(4);

    auto lineEdit = [this](const QString &field, int chars) {
        auto *e = new QLineEdit(this);
        e->setObjectName(field);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 14);
        e->setMaximumWidth(e->minimumWidth() + 20);
        m_fields.insert(field, e);
        m_fieldOf.insert(e, field);
        return e;
    };
    auto readOnly = [this](int chars) {
        auto *e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        if (chars > 0)
            e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(chars, u'W')) + 14);
        e->setStyleSheet(u"QLineEdit { background: palette(window); }"_s);
        return e;
    };

    // The screen's own title bar: the parish's names and the logged-in user.
    m_title = new QLabel(this);
    m_title->setObjectName(u"title"_s);
    m_title->setStyleSheet(u"QLabel { background: #2b4f81; color: white; font-weight: bold; padding: 2px 6px; }"_s);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    root->addWidget(m_title);

    // Header: year, record counter, navigation.
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(u"Rok"_s, this));
    m_year = readOnly(4);
    header->addWidget(m_year);
    header->addSpacing(12);
    m_counter = readOnly(6);
    m_counter->setAlignment(Qt::AlignRight);
    header->addWidget(m_counter);
    header->addStretch(1);
    struct Nav { const char16_t *caption, *tip, *statusText; };
    const Nav navs[] = {{u"l<<", u"Prvý záznam", u"Prejde na prvý záznam"},
                        {u"<", u"Predchádzajúci záznam", u"Prejde na predchádzajúci záznam"},
                        {u">", u"Nasledujúci záznam", u"Prejde na nasledujúci záznam"},
                        {u">>l", u"Posledný záznam", u"Prejde na posledný záznam"},
                        {u"×", u"Ukončenie programu", u"Ukončí program"}};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(QString::fromUtf16(navs[i].caption), this);
        b->setToolTip(QString::fromUtf16(navs[i].tip));
        b->setStatusTip(QString::fromUtf16(navs[i].statusText));
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(false);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(u">>l"_s) + 24);
        b->installEventFilter(m_watcher);
        connect(b, &QPushButton::clicked, this, [this, i] { Q_EMIT navigationClicked(i); });
        m_nav.append(b);
        header->addWidget(b);
    }
    root->addLayout(header);

    // The line: number, date, register, document, code, text, partner.
    auto *line = new QGroupBox(this);
    auto *lg = new QGridLayout(line);
    lg->setContentsMargins(6, 4, 6, 4);
    lg->setHorizontalSpacing(6);
    lg->setVerticalSpacing(3);

    auto *row0 = new QHBoxLayout;
    row0->setSpacing(5);   // a caption never touches its field
    row0->addWidget(numberLabel(u"01"_s, this));
    row0->addWidget(new QLabel(u"Poradové číslo"_s, this));
    QLineEdit *por = lineEdit(u"por_c"_s, 4);
    por->setValidator(new QIntValidator(0, 9999, por));
    por->setMaxLength(4);
    por->setAlignment(Qt::AlignRight);
    row0->addWidget(por);
    auto *hint = new QLabel(u"(riadok v pen. denníku)"_s, this);
    row0->addWidget(hint);
    row0->addSpacing(14);
    row0->addWidget(numberLabel(u"02"_s, this));
    row0->addWidget(new QLabel(caption(u"u02"_s), this));
    QLineEdit *date = lineEdit(u"datum"_s, 10);
    date->setInputMask(u"99.99.9999"_s);
    row0->addWidget(date);
    row0->addSpacing(14);
    row0->addWidget(new QLabel(u"Pokladňa/Banka"_s, this));
    m_ucet = new QComboBox(this);
    m_ucet->setObjectName(u"ucet"_s);
    ui::useTypedSearch(m_ucet);   // typing the code offered keeps it
    m_ucet->setMinimumWidth(m_ucet->fontMetrics().horizontalAdvance(u"B99"_s) + 40);
    m_fields.insert(u"ucet"_s, m_ucet);
    m_fieldOf.insert(m_ucet, u"ucet"_s);
    row0->addWidget(m_ucet);
    row0->addStretch(1);
    lg->addLayout(row0, 0, 0, 1, 3);

    auto *row1 = new QHBoxLayout;
    row1->setSpacing(5);
    row1->addWidget(numberLabel(u"03"_s, this));
    row1->addWidget(new QLabel(caption(u"u03"_s), this));
    QLineEdit *cid = lineEdit(u"cid"_s, 4);
    cid->setValidator(new QIntValidator(0, 9999, cid));
    cid->setMaxLength(4);
    cid->setAlignment(Qt::AlignRight);
    row1->addWidget(cid);
    m_cido = readOnly(8);
    m_cido->setObjectName(u"cido"_s);
    row1->addWidget(m_cido);
    row1->addSpacing(14);
    row1->addWidget(new QLabel(u"Stĺpec"_s, this));
    QLineEdit *stlp = lineEdit(u"stlp"_s, 4);
    stlp->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_s), stlp));
    stlp->setMaxLength(4);
    row1->addWidget(stlp);
    m_movement = readOnly(0);
    m_movement->setObjectName(u"nazov"_s);
    row1->addWidget(m_movement, 1);
    lg->addLayout(row1, 1, 0, 1, 3);

    auto combo = [this](const QString &field) {
        auto *c = new QComboBox(this);
        c->setObjectName(field);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // Earlier texts are offered in a list under the field while typing; the field holds
        // only what is typed or picked, never a completion it filled in by itself.
        auto *completer = new QCompleter(c->model(), c);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        c->setCompleter(completer);
        // Nor does the list put its own entry in place of a typed text that differs from it
        // only in letter case when the field is left.
        QObject::disconnect(c->lineEdit(), &QLineEdit::editingFinished, c, nullptr);
        c->setMaxVisibleItems(20);
        c->lineEdit()->setMaxLength(50);
        if (m_session.year->omra().hasField(field))
            c->lineEdit()->setMaxLength(m_session.year->omra().field(m_session.year->omra().fieldIndex(field)).length);
        c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_fields.insert(field, c);
        m_fieldOf.insert(c, field);
        m_fieldOf.insert(c->lineEdit(), field);
        c->lineEdit()->installEventFilter(m_watcher);
        return c;
    };
    lg->addWidget(numberLabel(u"04"_s, this), 2, 0);
    lg->addWidget(new QLabel(caption(u"u04"_s), this), 2, 1);
    m_popis = combo(u"popis"_s);
    lg->addWidget(m_popis, 2, 2);
    lg->addWidget(new QLabel(u"(od koho / komu)"_s, this), 3, 1);
    m_nazov2 = combo(u"nazov2"_s);
    lg->addWidget(m_nazov2, 3, 2);
    lg->setColumnStretch(2, 1);
    root->addWidget(line);

    // Money: cash and bank pairs and the interim pair.
    auto pairBox = [this](const QString &title, const QString &rf, const QString &rn, const QString &pf, const QString &pn) {
        auto *box = new QGroupBox(title, this);
        auto *g = new QGridLayout(box);
        g->setContentsMargins(6, 2, 6, 4);
        g->setVerticalSpacing(1);
        auto head = [this](const QString &text, const QString &n) {
            auto *w = new QWidget(this);
            auto *h = new QHBoxLayout(w);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(new QLabel(text, w));
            h->addWidget(numberLabel(n, w));
            h->addStretch(1);
            return w;
        };
        g->addWidget(head(u"Príjem"_s, rn), 0, 0);
        g->addWidget(head(u"Výdavok"_s, pn), 0, 1);
        g->addWidget(amountCell(rf, rn + u"  "_s + title + u" – príjem"_s), 1, 0);
        g->addWidget(amountCell(pf, pn + u"  "_s + title + u" – výdavok"_s), 1, 1);
        return box;
    };
    auto *money = new QHBoxLayout;
    money->addWidget(pairBox(caption(u"u05"_s), u"pokl_p"_s, u"05"_s, u"pokl_v"_s, u"06"_s));
    money->addWidget(pairBox(caption(u"u08"_s), u"ucet_p"_s, u"08"_s, u"ucet_v"_s, u"09"_s));
    money->addWidget(pairBox(u"Priebežné položky"_s, u"prieb_p"_s, u"12"_s, u"prieb_v"_s, u"11"_s));
    money->addStretch(1);
    root->addLayout(money);

    // Classification: income on the left, expense in two columns on the right.
    auto columnsBox = [this](const QString &title, const QStringList &fields, int rows) {
        auto *box = new QGroupBox(title, this);
        auto *g = new QGridLayout(box);
        g->setContentsMargins(6, 2, 6, 4);
        g->setHorizontalSpacing(4);
        g->setVerticalSpacing(1);
        for (int i = 0; i < fields.size(); ++i) {
            const QString &f = fields[i];
            const int col = (i / rows) * 2, row = i % rows;
            const QString cap = caption(f);
            auto *l = new ElidedLabel(columnNumber(f) + u"  "_s + cap, this);
            g->addWidget(l, row, col);
            g->addWidget(amountCell(f, l->text()), row, col + 1);
            g->setColumnStretch(col, 1);
        }
        g->setRowStretch(rows, 1);
        return box;
    };
    auto *cls = new QHBoxLayout;
    cls->addWidget(columnsBox(u"Príjmy"_s, incomeFields(), 12), 1);
    cls->addWidget(columnsBox(u"Výdavky"_s, expenseFields(), 10), 2);
    root->addLayout(cls, 1);

    // Tab order: the line's fields, the money, then the code and the columns, then the
    // navigation buttons. The code comes after the money because entering it opens a code
    // list: an add is ended by its amount before Tab reaches the code, and a free correction
    // goes from the code list on to column 13, the next field.
    QList<QWidget *> order;
    for (const QString &f : QStringList{u"por_c"_s, u"datum"_s, u"ucet"_s, u"cid"_s, u"popis"_s, u"nazov2"_s,
                                        u"pokl_p"_s, u"pokl_v"_s, u"ucet_p"_s, u"ucet_v"_s, u"prieb_p"_s, u"prieb_v"_s,
                                        u"stlp"_s}
             + classificationFields())
        order.append(m_fields.value(f));
    for (QPushButton *b : m_nav)
        order.append(b);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QWidget *w : m_fields)
        w->installEventFilter(m_watcher);
}

void JournalForm::fillRegisters()
{
    m_ucet->clear();
    m_ucet->addItem(QString());
    const store::OpenYear &y = *m_session.year;
    for (int i = 0; i < y.registerIndex().size(); ++i)
        m_ucet->addItem(y.ucpok().text(y.registerIndex().recordAt(i), u"naz"_s));
}

void JournalForm::fillPickLists()
{
    for (auto [combo, items] : {std::pair{m_popis, &m_session.year->xpopis().items()},
                                std::pair{m_nazov2, &m_session.year->xnazov2().items()}}) {
        const QString text = combo->currentText();
        combo->clear();
        combo->addItems(*items);
        combo->setEditText(text);
    }
}

} // namespace omra::journal::gui
