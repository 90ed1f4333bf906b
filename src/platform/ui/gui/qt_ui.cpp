#include "platform/ui/gui/qt_ui.h"
#include "platform/ui/help.h"

#include <QApplication>

#include <algorithm>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::ui {

namespace {

// Dialogs of the program have no close box: they end by their buttons only.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QString orDefault(const QString &text, const QString &fallback) { return text.isEmpty() ? fallback : text; }

// A dialog that Esc does not close unless it may be cancelled.
class ProgramDialog : public QDialog
{
public:
    ProgramDialog(QWidget *parent, bool cancellable) : QDialog(parent, kDialogFlags), m_cancellable(cancellable) {}

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // QDialog would turn Esc into reject(); accepting the key here ends it, and the dialog
        // stays open.
        if (e->key() == Qt::Key_Escape && !m_cancellable) {
            e->accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        // Even without a close box the window system can ask to close, as with Alt+F4. Ignoring
        // the event keeps the dialog up.
        if (!m_cancellable)
            e->ignore();
        else
            QDialog::closeEvent(e);
    }

private:
    bool m_cancellable;
};

} // namespace

Answer QtUi::message(const Message &m)
{
    QMessageBox box(m_parent);
    switch (m.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Stop: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    box.setWindowTitle(m.title.isEmpty() ? u"OMRA"_s : m.title);
    box.setText(m.text);
    // A box at least as wide as its title, which a window manager would cut otherwise.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int title = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
        grid->addItem(new QSpacerItem(std::min(title, 700), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    struct B { QMessageBox::StandardButton button; Answer answer; };
    QList<B> buttons;
    switch (m.buttons) {
    case Buttons::Ok: buttons = {{QMessageBox::Ok, Answer::Ok}}; break;
    case Buttons::OkCancel: buttons = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}}; break;
    case Buttons::YesNo: buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}; break;
    case Buttons::YesNoCancel:
        buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
        break;
    case Buttons::RetryCancel: buttons = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const B &b : buttons)
        set |= b.button;
    box.setStandardButtons(set);
    const int def = m.defaultButton >= 1 && m.defaultButton <= buttons.size() ? m.defaultButton - 1 : 0;
    box.setDefaultButton(buttons[def].button);
    // Esc answers with the cancelling button; a Yes/No question has none and ignores Esc.
    if (set & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (m.buttons == Buttons::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B &b : buttons)
        if (b.button == clicked)
            return b.answer;
    return buttons[def].answer;
}

namespace {

// Takes a transient status text away at the next key, if it is still the one shown.
class TransientStatusCloser : public QObject
{
public:
    // The bar is the parent, so the closer dies with it. The filter sits on the application
    // because the next key may go to any widget.
    TransientStatusCloser(QStatusBar *bar, const QString &text) : QObject(bar), m_bar(bar), m_text(text)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A click says the text was seen too, but leaves it up for its time.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
            if (event->type() == QEvent::KeyPress && m_bar && m_bar->currentMessage() == m_text)
                m_bar->clearMessage();
            m_seen = true;
            deleteLater();
            qApp->removeEventFilter(this);
        }
        return false;
    }

public:
    bool seen() const { return m_seen; }

private:
    QPointer<QStatusBar> m_bar;
    QString m_text;
    bool m_seen = false;
};

} // namespace

void QtUi::status(const QString &text, double seconds)
{
    if (!m_statusBar)
        return;
    if (m_watchedBar != m_statusBar) {
        m_watchedBar = m_statusBar;
        QObject::connect(m_statusBar, &QStatusBar::messageChanged, m_watch.get(), [this](const QString &shown) {
            if (shown == m_transientText)
                return;
            m_transientText.clear();
            if (shown.isEmpty() && !m_helpText.isEmpty() && m_watchedBar)
                m_watchedBar->showMessage(m_helpText);
        });
    }
    // A text nobody has pressed a key or clicked since it came (the messages of a login
    // follow each other that way) stays its time before the next one takes its place.
    auto *closer = static_cast<TransientStatusCloser *>(m_statusCloser.data());
    if (closer && !closer->seen() && !m_transientText.isEmpty() && text != m_transientText
        && m_statusBar->currentMessage() == m_transientText && !m_readableUntil.hasExpired()) {
        QEventLoop wait;
        QTimer::singleShot(std::min<qint64>(m_readableUntil.remainingTime(), 2000), &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    m_transientText = text;
    m_readableUntil = QDeadlineTimer(seconds > 0 ? qint64(seconds * 1000) : 0);
    m_statusBar->showMessage(text, int(seconds * 1000));
    delete m_statusCloser.data();
    m_statusCloser = new TransientStatusCloser(m_statusBar, text);
    // Painted at once, without running other events: the text shows also in the middle of an
    // operation that holds no event loop (the tables may be closed meanwhile).
    m_statusBar->repaint();
}

void QtUi::statusBar(const QString &text)
{
    if (!m_statusBar)
        return;
    // Stored even when it cannot be shown yet: while a transient text is up, the slot in status()
    // shows this line later.
    m_helpText = text;
    if (!m_transientText.isEmpty() && m_statusBar->currentMessage() == m_transientText)
        return;
    if (text.isEmpty())
        m_statusBar->clearMessage();
    else
        m_statusBar->showMessage(text);
}

std::optional<int> QtUi::pick(const PickList &list)
{
    ProgramDialog dlg(m_parent, list.allowCancel);
    dlg.setWindowTitle(list.title);
    auto *layout = new QVBoxLayout(&dlg);
    auto *table = new QTableWidget(int(list.rows.size()), int(std::max<qsizetype>(1, list.headers.size())), &dlg);
    table->setTabKeyNavigation(false);   // Tab goes on to the buttons
    table->setHorizontalHeaderLabels(list.headers);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < list.rows.size(); ++r)
        for (int c = 0; c < list.rows[r].size() && c < table->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(list.rows[r][c]);
            if (list.rows[r][c].size() > 30)   // a long text (a change's values) may be cut by its column
                item->setToolTip(list.rows[r][c]);
            table->setItem(r, c, item);
        }
    if (!list.rows.isEmpty())
        table->selectRow(std::clamp(list.current, 0, int(list.rows.size()) - 1));
    layout->addWidget(table);
    auto *buttons = new QDialogButtonBox(&dlg);
    QPushButton *ok = buttons->addButton(orDefault(list.okText, u"OK"_s), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    if (list.allowCancel)
        buttons->addButton(orDefault(list.cancelText, u"Zrušiť"_s), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dlg, &QDialog::accept);
    // Each column as wide as its heading and the texts of the first and the last rows (a long
    // list, such as a year's changes, grows at its end: "Č." 19 850), a long text cut at 400
    // pixels, one line per row; the cut text shows whole as its tooltip.
    table->setWordWrap(false);
    const QFontMetrics cells(table->font());
    QFont bold = table->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics heads(bold);
    const int rows = int(list.rows.size());
    int width = 60;
    for (int c = 0; c < table->columnCount(); ++c) {
        int w = heads.horizontalAdvance(list.headers.value(c)) + 24;
        for (int r = 0; r < rows; r = (r == 199 && rows > 400) ? rows - 200 : r + 1)
            if (c < list.rows[r].size())
                w = std::max(w, cells.horizontalAdvance(list.rows[r][c]) + 16);
        w = std::min(w, 400);
        table->setColumnWidth(c, w);
        width += std::max(80, w);
    }
    // As wide as the columns need; a screen too narrow for it gets it cut to its size on showing.
    dlg.resize(std::clamp(width + 40, 240, 1600), std::min(120 + int(list.rows.size()) * 26, 480));
    table->setFocus();
    const QString before = m_statusBar ? m_statusBar->currentMessage() : QString();
    if (!list.hint.isEmpty())
        statusBar(list.hint);
    const int result = dlg.exec();
    if (!list.hint.isEmpty())
        statusBar(before);
    if (result != QDialog::Accepted || list.rows.isEmpty())
        return std::nullopt;
    const int row = table->currentRow();
    return row >= 0 ? std::optional<int>(row) : std::nullopt;
}

// Cancelling gives nullopt, while OK on an empty field gives an empty string, so the caller can
// tell them apart.
std::optional<QString> QtUi::input(const InputRequest &request)
{
    ProgramDialog dlg(m_parent, true);
    dlg.setWindowTitle(request.title);
    auto *layout = new QVBoxLayout(&dlg);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(request.label, &dlg);
    auto *edit = new QLineEdit(request.value, &dlg);
    // Zero or less sets no limit here. Otherwise a longer initial value is cut, and the field gets
    // no wider than the limit needs: for 4 characters, seven nines and 16 pixels.
    if (request.maxLength > 0) {
        edit->setMaxLength(request.maxLength);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(request.maxLength + 3, u'9')) + 16);
    }
    if (request.digitsOnly)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit);
    row->addStretch();
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(&dlg);
    QPushButton *ok = buttons->addButton(orDefault(request.okText, u"OK"_s), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(orDefault(request.cancelText, u"Zrušiť"_s), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    dlg.setMinimumWidth(280);   // room for the title
    edit->selectAll();
    edit->setFocus();
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

namespace {

// Enter in a field moves on to the next one instead of pressing the dialog's default button.
class EnterMovesOn : public QObject
{
public:
    // The watched field owns the filter. m_next is a plain pointer, so the next field must live as
    // long as keys can arrive; credentials() puts both in one dialog.
    EnterMovesOn(QWidget *field, QWidget *next) : QObject(field), m_next(next) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_next->setFocus();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *m_next;
};

} // namespace

std::optional<Credentials> QtUi::credentials(const CredentialsRequest &request)
{
    // Not cancellable, so OK is the way out. The result of exec() is therefore not looked at, and
    // the fields are returned as they stand, even empty.
    ProgramDialog dlg(m_parent, false);
    dlg.setWindowTitle(orDefault(request.title, u"Heslo"_s));
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(new QLabel(request.instruction, &dlg));
    auto *grid = new QGridLayout;
    auto field = [&](int row, const QString &caption, bool secret) {
        auto *label = new QLabel(caption, &dlg);
        auto *edit = new QLineEdit(&dlg);
        edit->setMaxLength(request.maxLength);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(request.maxLength + 2, u'W')));
        if (secret)
            edit->setEchoMode(QLineEdit::Password);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    QLineEdit *name = field(0, u"Meno:"_s, false);
    QLineEdit *password = field(1, u"Heslo:"_s, true);
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(&dlg);
    QPushButton *ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    new EnterMovesOn(name, password);
    if (!request.helpTopic.isEmpty())
        QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), &dlg), &QShortcut::activated, &dlg,
                         [topic = request.helpTopic] { showHelp(topic); });
    // Taken from m_helpText and not from the bar, which may be showing a transient text at this
    // moment.
    const QString before = m_helpText;
    const QString hint = orDefault(request.hint, u" F1 - Pomoc (Help)"_s);
    statusBar(hint);
    name->setFocus();
    dlg.exec();
    statusBar(before);
    return Credentials{name->text(), password->text()};
}

QList<bool> QtUi::markRows(const MarkList &list)
{
    QList<bool> marks = list.marks;
    marks.resize(list.rows.size());
    ProgramDialog dlg(m_parent, true);
    dlg.setWindowTitle(list.title);
    auto *layout = new QVBoxLayout(&dlg);
    auto *table = new QTableWidget(int(list.rows.size()), 2, &dlg);
    table->setTabKeyNavigation(false);   // Tab goes on to the buttons
    table->setHorizontalHeaderLabels({u"Vymazať"_s, list.header});
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    auto show = [&](int r) {
        auto *mark = new QTableWidgetItem(marks[r] ? u"  X"_s : QString());
        table->setItem(r, 0, mark);
        auto *cell = new QTableWidgetItem(list.rows[r]);
        QFont f = cell->font();
        f.setStrikeOut(marks[r]);
        cell->setFont(f);
        table->setItem(r, 1, cell);
    };
    for (int r = 0; r < list.rows.size(); ++r)
        show(r);
    table->resizeColumnToContents(0);
    if (!list.rows.isEmpty())
        table->selectRow(0);
    layout->addWidget(table);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F8), &dlg), &QShortcut::activated, &dlg, [&] {
        const int r = table->currentRow();
        if (r < 0 || r >= marks.size() || r == list.fixedRow)
            return;
        marks[r] = !marks[r];
        show(r);
    });
    auto *buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(u"Zavrieť"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    dlg.resize(520, 360);
    const QString before = m_helpText;
    if (!list.hint.isEmpty())
        statusBar(list.hint);
    dlg.exec();
    statusBar(before);
    return marks;
}

void QtUi::beginProgress(const QString &what, int total, bool cancellable)
{
    // Each dialog belongs to the window alone (not to the one before it), so that ending them in
    // any order deletes each once; the newer one comes up over the older.
    auto dialog = std::make_unique<QProgressDialog>(what, QString(), 0, std::max(total, 0),
                                                    m_parent.data());
    dialog->setWindowTitle(u"Prebieha práca"_s);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(500);   // nothing for work under half a second
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    if (cancellable) {
        // Stopped by a click, Space or Escape only: an Enter typed on while the dialog comes up
        // (the key that started the work, say) must not stop it.
        auto *stop = new QPushButton(u"Zrušiť"_s);
        stop->setAutoDefault(false);
        stop->setDefault(false);
        dialog->setCancelButton(stop);
    }
    dialog->setValue(0);
    m_progress.push_back(std::move(dialog));
}

bool QtUi::stepProgress(int done)
{
    if (m_progress.empty())
        return true;
    QProgressDialog &dialog = *m_progress.back();
    if (dialog.maximum() > 0)
        dialog.setValue(std::min(done, dialog.maximum()));
    else
        QCoreApplication::processEvents();
    return !dialog.wasCanceled();
}

void QtUi::endProgress()
{
    if (!m_progress.empty())
        m_progress.pop_back();
}

} // namespace omra::ui
