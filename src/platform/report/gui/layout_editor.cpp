// The layout editor window: its buttons, canvas and property panel, the list of names, the
// preview, the XML view and saving.
#include "platform/report/gui/layout_editor.h"

#include "platform/report/engine.h"
#include "platform/report/gui/qt_printer.h"
#include "platform/report/gui/preview_window.h"
#include "platform/report/script.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QScreen>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTime>

using namespace Qt::Literals::StringLiterals;

namespace omra::report::gui {

// Keeps one Layout in m_layout as the model and shows it twice: on the canvas and in the property
// panel. The canvas reports selection, dragging and keys through callbacks, and the panel's
// controls all signal panelEdited(), which hands the change to the model under a name for the undo
// list. In the other direction refresh() checks the selection, draws the page and has fillPanel()
// copy the model into the controls, with m_filling raised so that this does not return as an edit.
// Saving passes through validate() first, while the preview runs the model as it stands, unsaved
// edits included.
static QDoubleSpinBox *mmBox(double lo = -2000, double hi = 2000)
{
    auto *b = new QDoubleSpinBox;
    b->setRange(lo, hi);
    b->setDecimals(1);
    b->setSingleStep(0.5);
    b->setSuffix(u" mm"_s);
    // Without tracking, valueChanged comes when the typing is finished, not at each key: 12.5
    // arrives once, not as 1, 12 and 12.5, so the model gets one edit.
    b->setKeyboardTracking(false);
    return b;
}

// A choice with an unset state for properties the element may inherit. The positions carry the
// meaning: 0 is unset, 1 is yes, 2 is no. fillPanel() and panelEdited() translate by these
// numbers, so the order of the items must stay.
static QComboBox *tristate()
{
    auto *c = new QComboBox;
    c->addItems({u"podľa zostavy"_s, u"áno"_s, u"nie"_s});
    return c;
}

LayoutEditor::LayoutEditor(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"Úprava zostavy"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // As large as is useful, but never past the screen (at 1024 x 768 the buttons at the right
    // would be out of reach).
    const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1200, 800);
    resize(std::min(1200, avail.width() * 96 / 100), std::min(800, avail.height() * 92 / 100));

    // The window: the page in the middle, a bar of buttons that folds what does not fit into
    // its » menu, the properties and names in panels.
    m_window = new QMainWindow;
    m_window->setWindowFlags(Qt::Widget);
    QToolBar *bar = m_window->addToolBar(u"Úpravy"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    auto addButton = [&](const QString &label, auto fn) {
        auto *b = new QToolButton;
        b->setText(label);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, fn);
        bar->addWidget(b);
        return b;
    };
    addButton(u"+ Text"_s, [this] { addElement(ElementKind::Text); });
    addButton(u"+ Pole"_s, [this] { addElement(ElementKind::Field); });
    addButton(u"+ Čiara"_s, [this] { addElement(ElementKind::Line); });
    addButton(u"+ Rámik"_s, [this] { addElement(ElementKind::Box); });
    addButton(u"+ Obrázok"_s, [this] { addElement(ElementKind::Image); });
    addButton(u"Odstrániť"_s, [this] { deleteSelected(); });
    bar->addSeparator();
    QUndoStack &undo = m_doc.undoStack();
    QToolButton *undoB = addButton(u"Späť"_s, [&undo] { undo.undo(); });
    QToolButton *redoB = addButton(u"Znova"_s, [&undo] { undo.redo(); });
    connect(&undo, &QUndoStack::canUndoChanged, undoB, &QToolButton::setEnabled);
    connect(&undo, &QUndoStack::canRedoChanged, redoB, &QToolButton::setEnabled);
    undoB->setEnabled(false);
    redoB->setEnabled(false);
    addButton(u"XML..."_s, [this] { editXml(); })->setToolTip(u"Strana, pásma, skupiny a premenné v zápise XML"_s);
    addButton(u"Celá šírka"_s, [this] { m_canvas->fitToWidth(); })
        ->setToolTip(u"Strana na celú šírku okna (Ctrl + koliesko myši zväčšuje a zmenšuje)"_s);
    addButton(u"Panely"_s, [this] {
        m_propertiesDock->show();
        m_namesDock->show();
    })->setToolTip(u"Znova zobrazí zatvorené panely vlastností a mien"_s);
    auto *stretch = new QWidget;
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(stretch);
    addButton(u"&Náhľad"_s, [this] { preview(); });
    addButton(u"&Uložiť"_s, [this] {
        QString err;
        if (!save(&err))
            QMessageBox::warning(this, u"Uložiť zostavu"_s, err);
    });
    addButton(u"Zavrieť"_s, [this] { reject(); });
    new QShortcut(QKeySequence::Undo, this, [&undo] { undo.undo(); });
    new QShortcut(QKeySequence::Redo, this, [&undo] { undo.redo(); });
    new QShortcut(QKeySequence::Save, this, [this] {
        QString err;
        if (!save(&err)) QMessageBox::warning(this, u"Uložiť zostavu"_s, err);
    });

    m_canvas = new LayoutCanvas;
    m_canvas->onSelectionChanged = [this] {
        m_doc.takeSelection(m_canvas->selection());
        fillPanel();
    };
    m_canvas->onGeometryChanged = [this](const auto &c) { m_doc.applyGeometry(c, m_canvas->selection()); };
    m_canvas->onArrow = [this](double dx, double dy, bool resize) {
        if (resize) resizeSelected(dx, dy);
        else moveSelected(dx, dy);
    };
    m_canvas->onDelete = [this] { deleteSelected(); };

    // Element properties
    m_kindLabel = new QLabel;
    auto *elementPanel = new QWidget;
    auto *form = new QFormLayout(elementPanel);
    m_name = new QLineEdit;
    m_text = new QLineEdit;
    m_expression = new QLineEdit;
    m_printWhen = new QLineEdit;
    m_file = new QLineEdit;
    m_fontFamily = new QLineEdit;
    m_x = mmBox();
    m_y = mmBox();
    m_w = mmBox();
    m_h = mmBox();
    m_fontSize = new QDoubleSpinBox;
    m_fontSize->setRange(0, 200);
    m_fontSize->setDecimals(1);
    m_fontSize->setSpecialValueText(u"podľa zostavy"_s);
    m_fontSize->setKeyboardTracking(false);
    m_padding = mmBox(0, 100);
    m_padding->setToolTip(u"Odstup textu od okrajov prvku"_s);
    m_minFontSize = new QDoubleSpinBox;
    m_minFontSize->setRange(0, 200);
    m_minFontSize->setDecimals(1);
    m_minFontSize->setSpecialValueText(u"2/3 veľkosti"_s);
    m_minFontSize->setKeyboardTracking(false);
    m_minFontSize->setToolTip(u"Na koľko bodov sa smie zmenšiť písmo textu, ktorý sa do prvku nezmestí"_s);
    m_dashed = new QCheckBox(u"prerušovaná čiara"_s);
    m_lineWidth = mmBox(0, 20);
    m_lineWidth->setDecimals(2);
    m_lineWidth->setSingleStep(0.1);
    m_format = new QComboBox;
    m_format->addItems({u"text"_s, u"suma (1 234,50)"_s, u"dátum (dd.mm.rrrr)"_s, u"celé číslo"_s});
    m_align = new QComboBox;
    m_align->addItems({u"vľavo"_s, u"na stred"_s, u"vpravo"_s});
    m_valign = new QComboBox;
    m_valign->addItems({u"hore"_s, u"v strede"_s, u"dole"_s});
    m_bold = tristate();
    m_italic = tristate();
    m_blankZero = new QCheckBox(u"prázdne pri nule"_s);
    m_wrap = new QCheckBox(u"zalamovať riadky"_s);
    m_stretch = new QCheckBox(u"natiahnuť podľa obsahu"_s);
    m_bLeft = new QCheckBox(u"vľavo"_s);
    m_bTop = new QCheckBox(u"hore"_s);
    m_bRight = new QCheckBox(u"vpravo"_s);
    m_bBottom = new QCheckBox(u"dole"_s);
    auto *borders = new QWidget;
    auto *bl = new QHBoxLayout(borders);
    bl->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox *c : {m_bLeft, m_bTop, m_bRight, m_bBottom}) bl->addWidget(c);
    form->addRow(u"Prvok:"_s, m_kindLabel);
    form->addRow(u"Meno:"_s, m_name);
    form->addRow(u"X:"_s, m_x);
    form->addRow(u"Y:"_s, m_y);
    form->addRow(u"Šírka:"_s, m_w);
    form->addRow(u"Výška:"_s, m_h);
    form->addRow(u"Text:"_s, m_text);
    form->addRow(u"Výraz:"_s, m_expression);
    form->addRow(u"Formát:"_s, m_format);
    form->addRow(QString(), m_blankZero);
    form->addRow(u"Písmo:"_s, m_fontFamily);
    form->addRow(u"Veľkosť (b):"_s, m_fontSize);
    form->addRow(u"Tučné:"_s, m_bold);
    form->addRow(u"Kurzíva:"_s, m_italic);
    form->addRow(u"Zarovnanie:"_s, m_align);
    form->addRow(u"Zvislo:"_s, m_valign);
    form->addRow(u"Okraj:"_s, borders);
    form->addRow(QString(), m_wrap);
    form->addRow(QString(), m_stretch);
    form->addRow(u"Odstup textu:"_s, m_padding);
    form->addRow(u"Najmenšie písmo (b):"_s, m_minFontSize);
    form->addRow(u"Hrúbka čiary:"_s, m_lineWidth);
    form->addRow(QString(), m_dashed);
    form->addRow(u"Obrázok:"_s, m_file);
    form->addRow(u"Tlačiť, keď:"_s, m_printWhen);

    auto *bandPanel = new QWidget;
    auto *bform = new QFormLayout(bandPanel);
    m_bandHeight = mmBox(0, 2000);
    m_bandPrintWhen = new QLineEdit;
    m_bandBefore = new QCheckBox(u"nová strana pred pásmom"_s);
    m_bandAfter = new QCheckBox(u"nová strana za pásmom"_s);
    bform->addRow(u"Výška pásma:"_s, m_bandHeight);
    bform->addRow(u"Tlačiť, keď:"_s, m_bandPrintWhen);
    bform->addRow(QString(), m_bandBefore);
    bform->addRow(QString(), m_bandAfter);

    m_panels = new QStackedWidget;
    m_panels->addWidget(new QLabel(u"Vyberte prvok alebo pásmo."_s));
    m_panels->addWidget(elementPanel);
    m_panels->addWidget(bandPanel);

    for (QLineEdit *e : {m_name, m_text, m_expression, m_printWhen, m_file, m_fontFamily, m_bandPrintWhen})
        connect(e, &QLineEdit::editingFinished, this, &LayoutEditor::panelEdited);
    for (QDoubleSpinBox *b : {m_x, m_y, m_w, m_h, m_fontSize, m_lineWidth, m_bandHeight, m_padding, m_minFontSize})
        connect(b, &QDoubleSpinBox::valueChanged, this, &LayoutEditor::panelEdited);
    for (QComboBox *c : {m_format, m_align, m_valign, m_bold, m_italic})
        connect(c, &QComboBox::currentIndexChanged, this, &LayoutEditor::panelEdited);
    for (QCheckBox *c : {m_blankZero, m_wrap, m_stretch, m_bLeft, m_bTop, m_bRight, m_bBottom, m_bandBefore, m_bandAfter, m_dashed})
        connect(c, &QCheckBox::toggled, this, &LayoutEditor::panelEdited);

    m_names = new QListWidget;
    m_names->setToolTip(u"Dvojklik vloží meno do výrazu vybraného poľa."_s);
    connect(m_names, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) { m_doc.insertName(it->data(Qt::UserRole).toString()); });

    // The page in the middle; the properties and the names in panels the user may move to
    // either side, float beside the window or close (the page then takes their room).
    auto *panelScroll = new QScrollArea;
    panelScroll->setWidget(m_panels);
    panelScroll->setWidgetResizable(true);
    panelScroll->setFrameShape(QFrame::NoFrame);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_window->setCentralWidget(m_canvas);
    m_window->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    auto dock = [this](const QString &title, const QString &name, QWidget *content) {
        auto *d = new QDockWidget(title, m_window);
        d->setObjectName(name);
        d->setWidget(content);
        d->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
        m_window->addDockWidget(Qt::RightDockWidgetArea, d);
        return d;
    };
    m_propertiesDock = dock(u"Vlastnosti"_s, u"vlastnosti"_s, panelScroll);
    m_namesDock = dock(u"Polia a pomenované hodnoty"_s, u"mena"_s, m_names);
    m_window->resizeDocks({m_propertiesDock}, {330}, Qt::Horizontal);
    m_status = new QLabel;
    m_status->setObjectName(u"stav"_s);
    m_window->statusBar()->addWidget(m_status, 1);
    connect(&m_doc, &LayoutDocument::changed, this, &LayoutEditor::refresh);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_window, 1);
    setPrintout(nullptr, {});
}

// Keeps the pointer, not a copy: the printout must live as long as the editor may preview, or be
// replaced by another call. Null is allowed and leaves just the built-in names. Handing over the
// descriptions draws nothing by itself, so the printout should be set before the layout is shown.
void LayoutEditor::setPrintout(const Printout *printout, const QString &programDir)
{
    m_printout = printout;
    m_programDir = programDir;
    m_canvas->setDescriptions(printout ? printout->descriptions : QHash<QString, QString>{});
    m_names->clear();
    // The label is for reading and the user data is for inserting: `name` with the kind "pole" is
    // listed as "name   (pole)", but a double click passes on only "name".
    auto add = [this](const QString &name, const QString &kind) {
        auto *it = new QListWidgetItem(kind.isEmpty() ? name : name + u"   ("_s + kind + u")"_s);
        it->setData(Qt::UserRole, name);
        m_names->addItem(it);
    };
    if (printout) {
        // Puts the printout's description before the kind, as in "Suma slovom, pole". A name
        // without a description shows the kind alone.
        auto described = [printout](const QString &name, const QString &kind) {
            const QString d = printout->descriptions.value(name);
            return d.isEmpty() ? kind : d + u", "_s + kind;
        };
        for (const QString &f : printout->fields) add(f, described(f, u"pole"_s));
        for (const QString &v : printout->values) add(v, described(v, u"hodnota"_s));
    }
    add(u"_page"_s, u"číslo strany"_s);
    add(u"_pages"_s, u"počet strán"_s);
    add(u"_row"_s, u"číslo záznamu"_s);
    // Functions are stored with their parameters, so the inserted text, such as "_left(s, n)",
    // shows which arguments to fill in.
    for (const QString &h : {u"_suma(x)"_s, u"_suma0(x)"_s, u"_datum(d)"_s, u"_cislo(x)"_s, u"_padl(s, n)"_s, u"_padr(s, n)"_s,
                             u"_trim(s)"_s, u"_left(s, n)"_s, u"_right(s, n)"_s, u"_substr(s, od, n)"_s, u"_empty(x)"_s,
                             u"_iif(c, a, b)"_s, u"_rok(d)"_s, u"_mesiac(d)"_s, u"_den(d)"_s})
        add(h, u"funkcia"_s);
}

// The file is parsed before any member changes, so a LayoutError leaves the open layout, its path
// and the title as they were. `error` may be null. Exceptions of other types pass through to the
// caller.
bool LayoutEditor::openFile(const QString &path, QString *error)
{
    try {
        Layout l = Layout::fromFile(path);
        m_path = path;
        setLayout(l);
        setWindowTitle(u"Úprava zostavy – %1"_s.arg(QFileInfo(path).fileName()));
        return true;
    } catch (const LayoutError &e) {
        if (error) *error = e.message();
        return false;
    }
}

void LayoutEditor::refresh()
{
    m_canvas->show(m_doc.layout(), m_doc.selection());
    fillPanel();
    if (const QString warning = m_doc.offPageWarning(); !warning.isEmpty())
        m_status->setText(warning);
}

void LayoutEditor::fillPanel()
{
    m_filling = true;
    if (m_doc.selection().size() == 1 && m_doc.selection().first().element < 0) {
        const Band *b = m_doc.band(m_doc.selection().first().band);
        m_panels->setCurrentIndex(2);
        m_bandHeight->setValue(b->height);
        m_bandPrintWhen->setText(b->printWhen);
        m_bandBefore->setChecked(b->newPageBefore);
        m_bandAfter->setChecked(b->newPageAfter);
    } else if (m_doc.selection().size() == 1) {
        const Element &e = *m_doc.element(m_doc.selection().first());
        m_panels->setCurrentIndex(1);
        static const char16_t *kinds[] = {u"text", u"pole (výraz)", u"čiara", u"rámik", u"obrázok"};
        m_kindLabel->setText(QString::fromUtf16(kinds[int(e.kind)]));
        const bool textual = e.kind == ElementKind::Text || e.kind == ElementKind::Field;
        m_name->setText(e.name);
        m_x->setValue(e.x);
        m_y->setValue(e.y);
        m_w->setValue(e.width);
        m_h->setValue(e.height);
        m_text->setText(e.text);
        m_text->setEnabled(e.kind == ElementKind::Text);
        m_expression->setText(e.expression);
        m_expression->setEnabled(e.kind == ElementKind::Field);
        m_format->setCurrentIndex(int(e.format));
        m_format->setEnabled(e.kind == ElementKind::Field);
        m_blankZero->setChecked(e.blankZero);
        m_blankZero->setEnabled(e.kind == ElementKind::Field);
        m_fontFamily->setText(e.fontFamily.value_or(QString()));
        m_fontFamily->setPlaceholderText(m_doc.layout().font.family);
        m_fontSize->setValue(e.fontSize.value_or(0));
        m_bold->setCurrentIndex(e.bold ? (*e.bold ? 1 : 2) : 0);
        m_italic->setCurrentIndex(e.italic ? (*e.italic ? 1 : 2) : 0);
        m_align->setCurrentIndex(int(e.align));
        m_valign->setCurrentIndex(int(e.valign));
        m_bLeft->setChecked(e.border.left);
        m_bTop->setChecked(e.border.top);
        m_bRight->setChecked(e.border.right);
        m_bBottom->setChecked(e.border.bottom);
        m_wrap->setChecked(e.wrap);
        m_stretch->setChecked(e.stretch);
        m_lineWidth->setValue(e.lineWidth);
        m_padding->setValue(e.padding);
        m_minFontSize->setValue(e.minFontSize.value_or(0));
        m_dashed->setChecked(e.dashed);
        m_padding->setEnabled(textual);
        m_minFontSize->setEnabled(textual);
        m_dashed->setEnabled(e.kind == ElementKind::Line);
        m_file->setText(e.file);
        m_printWhen->setText(e.printWhen);
        for (QWidget *w : {static_cast<QWidget *>(m_fontFamily), static_cast<QWidget *>(m_fontSize), static_cast<QWidget *>(m_bold),
                           static_cast<QWidget *>(m_italic), static_cast<QWidget *>(m_align), static_cast<QWidget *>(m_valign),
                           static_cast<QWidget *>(m_bLeft), static_cast<QWidget *>(m_bTop), static_cast<QWidget *>(m_bRight),
                           static_cast<QWidget *>(m_bBottom), static_cast<QWidget *>(m_wrap)})
            w->setEnabled(textual);
        m_stretch->setEnabled(e.kind != ElementKind::Image);
        m_lineWidth->setEnabled(e.kind == ElementKind::Line || e.kind == ElementKind::Box);
        m_file->setEnabled(e.kind == ElementKind::Image);
    } else {
        m_panels->setCurrentIndex(0);
    }
    m_filling = false;
}

void LayoutEditor::panelEdited()
{
    if (m_filling || m_doc.selection().size() != 1) return;
    if (m_doc.selection().first().element < 0) {
        m_doc.editSelectedBand(u"Zmeniť pásmo"_s, [this](Band &b) {
            b.height = m_bandHeight->value();
            b.printWhen = m_bandPrintWhen->text().trimmed();
            b.newPageBefore = m_bandBefore->isChecked();
            b.newPageAfter = m_bandAfter->isChecked();
        });
        return;
    }
    m_doc.editSelected(u"Zmeniť vlastnosti"_s, [this](Element &e) {
        e.name = m_name->text().trimmed();
        e.x = m_x->value();
        e.y = m_y->value();
        e.width = m_w->value();
        e.height = m_h->value();
        if (e.kind == ElementKind::Text) e.text = m_text->text();
        if (e.kind == ElementKind::Field) {
            if (!m_expression->text().trimmed().isEmpty()) e.expression = m_expression->text();
            e.format = ValueFormat(m_format->currentIndex());
            e.blankZero = m_blankZero->isChecked();
        }
        if (e.kind == ElementKind::Text || e.kind == ElementKind::Field) {
            const QString fam = m_fontFamily->text().trimmed();
            e.fontFamily = fam.isEmpty() ? std::nullopt : std::optional<QString>(fam);
            e.fontSize = m_fontSize->value() > 0 ? std::optional<double>(m_fontSize->value()) : std::nullopt;
            e.bold = m_bold->currentIndex() == 0 ? std::nullopt : std::optional<bool>(m_bold->currentIndex() == 1);
            e.italic = m_italic->currentIndex() == 0 ? std::nullopt : std::optional<bool>(m_italic->currentIndex() == 1);
            e.align = HAlign(m_align->currentIndex());
            e.valign = VAlign(m_valign->currentIndex());
            e.border = {m_bLeft->isChecked(), m_bTop->isChecked(), m_bRight->isChecked(), m_bBottom->isChecked()};
            e.wrap = m_wrap->isChecked();
            e.padding = m_padding->value();
            e.minFontSize = m_minFontSize->value() > 0 ? std::optional<double>(m_minFontSize->value()) : std::nullopt;
        }
        if (e.kind == ElementKind::Line) e.dashed = m_dashed->isChecked();
        if (e.kind != ElementKind::Image) e.stretch = m_stretch->isChecked();
        if (e.kind == ElementKind::Line || e.kind == ElementKind::Box) e.lineWidth = m_lineWidth->value();
        if (e.kind == ElementKind::Image && !m_file->text().trimmed().isEmpty()) e.file = m_file->text().trimmed();
        e.printWhen = m_printWhen->text().trimmed();
    });
}

QString LayoutEditor::validate() const
{
    try {
        Layout::fromXml(m_doc.layout().toXml(), m_path.isEmpty() ? m_doc.layout().name : m_path);
    } catch (const LayoutError &e) {
        return e.message();
    }
    // Every expression must at least parse.
    QJSEngine js;
    QStringList bad;
    auto check = [&](const QString &expr, const QString &where) {
        if (expr.trimmed().isEmpty()) return;
        const QJSValue f = js.evaluate(u"(function () { return (\n"_s + expr + u"\n); })"_s);
        if (f.isError()) bad << u"%1: %2 (%3)"_s.arg(where, expr, f.toString());
    };
    for (const Band *b : m_doc.layout().bands()) {
        check(b->printWhen, bandTypeLabel(b->type));
        for (const Element &e : b->elements) {
            check(e.expression, bandTypeLabel(b->type));
            check(e.printWhen, bandTypeLabel(b->type));
        }
    }
    for (const Group &g : m_doc.layout().groups) check(g.expression, u"skupina "_s + g.name);
    for (const Variable &v : m_doc.layout().variables) check(v.expression, u"premenná "_s + v.name);
    if (!bad.isEmpty())
        return u"Zostavu nemožno uložiť, výrazy majú chybu:\n"_s + bad.join(u'\n');
    return {};
}

bool LayoutEditor::save(QString *error)
{
    const QString problem = m_path.isEmpty() ? u"Zostava nemá súbor, do ktorého by sa uložila."_s : validate();
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    try {
        m_doc.layout().saveFile(m_path);
    } catch (const LayoutError &e) {
        if (error) *error = e.message();
        return false;
    }
    m_doc.setSaved();
    const QString shown = m_programDir.isEmpty() ? m_path : QDir(m_programDir).relativeFilePath(m_path);
    m_status->setText(u"Zostava je uložená do súboru %1 (%2)."_s.arg(shown, QTime::currentTime().toString(u"HH:mm"_s)));
    return true;
}

void LayoutEditor::preview()
{
    PrintJob job;
    try {
        if (m_previewData) job = m_previewData();
        else if (m_printout && m_printout->build) job = m_printout->build({m_programDir, {}, {}});
    } catch (const std::exception &e) {
        job.error = QString::fromUtf8(e.what());
    }
    QStringList notes;
    std::shared_ptr<RowsSource> blank;
    if (!job.error.isEmpty()) {
        notes << u"Údaje pre náhľad nie sú k dispozícii (%1); náhľad je bez údajov."_s.arg(job.error);
        job = PrintJob{};
        // One empty record with the printout's fields and its named values empty, so that the
        // preview shows the layout without an error for every field it uses.
        if (m_printout) {
            blank = std::make_shared<RowsSource>(m_printout->fields,
                                                 std::vector<QVariantList>{QVariantList(m_printout->fields.size())});
            job.records = blank;
            for (const QString &name : m_printout->values)
                job.values.insert(name, QVariant());
        }
    }
    static const RowsSource oneEmpty({}, {QVariantList{}});
    const RecordSource &records = job.records ? *job.records : static_cast<const RecordSource &>(oneEmpty);
    Document doc;
    try {
        doc = runLayout(m_doc.layout(), records, job.values, {m_programDir, {}});
    } catch (const std::exception &e) {
        showPrintMessages(this, {u"Náhľad nemožno pripraviť: %1"_s.arg(QString::fromUtf8(e.what()))});
        return;
    }
    notes << doc.messages;
    showPrintMessages(this, notes);
    QtPrinter printer(this);
    PagedDocument pages(doc);
    PreviewWindow w(pages, [&printer](PagedDocument &d) { return printer.printWithDialog(d); }, this, true);
    w.exec();
}

bool LayoutEditor::replaceFromXml(const QByteArray &xml, QString *error)
{
    try {
        const Layout l = Layout::fromXml(xml, m_path.isEmpty() ? m_doc.layout().name : QFileInfo(m_path).fileName());
        m_doc.replace(u"Upraviť XML"_s, l);
        return true;
    } catch (const LayoutError &e) {
        if (error) *error = e.message();
        return false;
    }
}

void LayoutEditor::editXml()
{
    QDialog d(this);
    d.setWindowTitle(u"Zostava v zápise XML"_s);
    d.resize(900, 700);
    auto *text = new QPlainTextEdit;
    text->setPlainText(QString::fromUtf8(m_doc.layout().toXml()));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(u"DejaVu Sans Mono"_s);
    mono.setStyleHint(QFont::Monospace);
    text->setFont(mono);
    auto *ok = new QPushButton(u"Potvrdiť"_s);
    auto *cancel = new QPushButton(u"Zrušiť"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *lay = new QVBoxLayout(&d);
    lay->addWidget(text, 1);
    lay->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    connect(ok, &QPushButton::clicked, &d, [&] {
        QString err;
        if (replaceFromXml(text->toPlainText().toUtf8(), &err))
            d.accept();
        else
            QMessageBox::warning(&d, u"Zostava v zápise XML"_s, err);
    });
    d.exec();
}

// The close button of the window, Escape and the toolbar button all lead here, so one place asks
// about unsaved changes.
void LayoutEditor::reject()
{
    if (isModified()) {
        const auto answer = QMessageBox::question(this, u"Úprava zostavy"_s, u"Uložiť zmeny zostavy?"_s,
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel) return;
        if (answer == QMessageBox::Yes) {
            QString err;
            if (!save(&err)) {
                QMessageBox::warning(this, u"Uložiť zostavu"_s, err);
                // A failed save keeps the editor open, otherwise the changes the user wanted to
                // keep would be lost.
                return;
            }
        }
    }
    QDialog::reject();
}

} // namespace omra::report::gui
