// Every screen and dialog of the menu, opened as the user opens it and walked by Tab: each
// control is reached, each button can be pressed by Alt and a letter of a keyboard without
// Slovak letters, and the window with all it shows fits a screen of 800 × 600 with its task bar.
#include "platform/ui/gui/shown_windows.h"
#include "platform/ui/gui/slovak_qt_texts.h"
#include "support/desktop_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;

namespace {

// The client area a window may take on an 800 × 600 screen under a task bar and a title bar.
constexpr QSize kRoom(800, 540);

QString nameOf(const QWidget *w)
{
    QString n = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        n += u'#' + w->objectName();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        n += u" \"" + b->text() + u'"';
    return n;
}

bool takesTab(const QWidget *w, const QWidget *window)
{
    if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
        || qobject_cast<const QComboBox *>(w->parentWidget()))
        return false;
    // Of a group of radio buttons Tab visits the chosen one; the arrows choose among them.
    if (auto *r = qobject_cast<const QRadioButton *>(w); r && !r->isChecked() && r->autoExclusive())
        for (auto *other : r->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            if (other->isChecked() && other->autoExclusive())
                return false;
    return true;
}

// What a walk of one window found wrong, one line each.
// `letters`: every button must have an access key (the journal screen's navigation buttons
// have the page keys instead).
QStringList faultsOf(QWidget *window, bool letters = true)
{
    QStringList faults;
    // The test screen is larger: the window is made as small as the program makes it on a
    // screen of 800 × 600, and must then still show all it holds.
    if (window->width() > kRoom.width() || window->height() > kRoom.height()) {
        window->resize(window->size().boundedTo(kRoom));
        QCoreApplication::processEvents();
    }
    if (window->width() > kRoom.width() || window->height() > kRoom.height())
        faults.append(u"window %1 × %2"_s.arg(window->width()).arg(window->height()));
    QFont bold = window->font();
    bold.setBold(true);
    if (qobject_cast<QDialog *>(window) && window->width() < QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 100)
        faults.append(u"title cut: %1 wide"_s.arg(window->width()));
    const QRect room(QPoint(0, 0), window->size());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        bool scrolled = false;   // the contents of a scroll area lie where it scrolls them
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
                scrolled = true;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!scrolled && !room.contains(r))
            faults.append(u"outside: "_s + nameOf(w));
    }
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (!letters || !b->isVisibleTo(window))
            continue;
        const QString text = b->text();
        if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        const qsizetype amp = text.indexOf(u'&');
        const QChar key = amp >= 0 && amp + 1 < text.size() ? text.at(amp + 1) : QChar();
        const QString plain = QString(key).normalized(QString::NormalizationForm_D);
        if (!key.isLetterOrNumber() || plain.isEmpty() || plain.at(0).unicode() > 127)
            faults.append(u"no access key: "_s + nameOf(b));
    }

    // Two controls with the same access key: Alt and the letter only moves the focus between them
    // and presses neither, even when one of them is disabled. (A button repeated on each row of a
    // list, with the same text, is meant to be stepped through so.)
    QMap<QChar, QSet<QString>> keys;
    auto keyOf = [](const QString &text) {
        for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 2))
            if (text.at(i + 1) != u'&')
                return text.at(i + 1).toUpper();
        return QChar();
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            text = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w); g && g->isCheckable())
            text = g->title();
        if (const QChar key = keyOf(text); !key.isNull())
            keys[key].insert(text);
    }
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (it->size() > 1)
            faults.append(u"access key %1 twice: "_s.arg(it.key()) + QStringList(it->cbegin(), it->cend()).join(u", "_s));

    // The walk, on every page of every tab widget.
    QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
    const int pages = tabs.isEmpty() ? 1 : tabs.first()->count();
    for (int page = 0; page < pages; ++page) {
        if (!tabs.isEmpty())
            tabs.first()->setCurrentIndex(page);
        QList<QWidget *> expected;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (takesTab(w, window))
                expected.append(w);
        if (expected.isEmpty())
            continue;
        QWidget *start = expected.first();
        start->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QSet<QWidget *> reached;
        QWidget *last = nullptr;
        for (int i = 0; i < 400; ++i) {   // round once (a browser's links take a Tab each)
            QWidget *f = QApplication::focusWidget();
            if (!f || f->window() != window)
                break;
            while (f->focusProxy())
                f = f->focusProxy();
            if (auto *combo = qobject_cast<QComboBox *>(f->parentWidget()))
                f = combo;
            if (f == start && last && last != start)
                break;
            last = f;
            reached.insert(f);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        for (QWidget *w : expected)
            if (!reached.contains(w))
                faults.append(u"not reached by Tab: "_s + nameOf(w) + (pages > 1 ? u" (page %1)"_s.arg(page) : QString()));
    }
    return faults;
}

struct ScreensByKeyboard : DesktopFixture
{
    ui::SlovakQtTexts texts;
    ui::ShownWindows shownWindows;

    void SetUp() override
    {
        QCoreApplication::installTranslator(&texts);
        qApp->installEventFilter(&shownWindows);
        DesktopFixture::SetUp();
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&shownWindows);
        QCoreApplication::removeTranslator(&texts);
    }

    // Runs a menu entry; every window it opens is walked and closed. Title → faults.
    QMap<QString, QStringList> walk(const QString &id)
    {
        QMap<QString, QStringList> found;
        QSet<QWidget *> seen{window.get()};
        QTimer inspector;
        inspector.setInterval(10);
        QObject::connect(&inspector, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || seen.contains(w) || (QApplication::activeModalWidget() && w != QApplication::activeModalWidget())
                    || qobject_cast<QMenu *>(w) || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
                    continue;
                seen.insert(w);
                inspector.stop();
                found[w->windowTitle()] = faultsOf(w);
                inspector.start();
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
                else
                    w->close();
            }
        });
        inspector.start();
        menu()->trigger(id);
        // A window that is not modal (the calculator, the help) appears after the entry returns;
        // on a loaded machine that can take a while, so wait for it rather than a fixed time.
        static_cast<void>(QTest::qWaitFor([&] { return !found.isEmpty(); }, 10000));
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
        inspector.stop();
        return found;
    }

    // Runs a menu entry; `inside` sees the first window it opens, which is closed after.
    void withWindow(const QString &id, const std::function<void(QWidget *)> &inside)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget *w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr) << id.toStdString();
            seen = true;
            inside(w);
            if (w->isVisible())
                qobject_cast<QDialog *>(w)->reject();
        });
        menu()->trigger(id);
        EXPECT_TRUE(seen) << id.toStdString();
    }
};

} // namespace

TEST_F(ScreensByKeyboard, EveryControlByTabEveryButtonByALetterAndAllOnASmallScreen)
{
    const QStringList ids{u"system.identification"_s, u"system.registers"_s, u"system.columns.codes"_s,
                          u"system.columns.captions"_s, u"system.collections"_s, u"system.statementData"_s,
                          u"system.settings"_s, u"system.calculator"_s, u"system.denomination.eur"_s,
                          u"system.calendar"_s, u"system.backup.external"_s, u"system.restore"_s, u"overview.grid"_s, u"overview.totals"_s, u"overview.balances"_s,
                          u"overview.collections"_s, u"overview.charts"_s, u"system.goals"_s, u"print.voucher"_s, u"print.brief"_s, u"print.columnsSelect"_s,
                          u"print.layouts"_s, u"print.settings"_s, u"help.contents"_s, u"journal.bankImport"_s};
    const QStringList journal = faultsOf(window.get(), false);
    EXPECT_TRUE(journal.isEmpty()) << "the journal screen:\n  " << journal.join(u"\n  "_s).toStdString();
    for (const QString &id : ids) {
        const QMap<QString, QStringList> found = walk(id);
        EXPECT_FALSE(found.isEmpty()) << id.toStdString() << ": no window";
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            EXPECT_TRUE(it->isEmpty()) << id.toStdString() << " \"" << it.key().toStdString() << "\":\n  "
                                       << it->join(u"\n  "_s).toStdString();
        s.state.q = false;
    }
}

// The forms open with the first field ready for typing, and Enter moves on as Tab does; Enter
// on a button presses it.
TEST_F(ScreensByKeyboard, FormsStartInTheirFirstFieldEnterMovesOnAndPressesButtons)
{
    struct Case { const char16_t *id, *first, *second; } cases[] = {
        {u"system.identification", u"nazov1", u"nazov2"}, {u"system.statementData", u"c1a", u"c1b"}};
    for (const Case &c : cases) {
        withWindow(QString::fromUtf16(c.id), [&](QWidget *w) {
            QCoreApplication::processEvents();
            QWidget *f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->objectName(), QString::fromUtf16(c.first));
            QTest::keyClick(f, Qt::Key_Return);
            EXPECT_TRUE(w->isVisible());
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf16(c.second));
        });
        s.state.q = false;
    }
    withWindow(u"system.registers"_s, [&](QWidget *w) {
        auto *add = w->findChildren<QPushButton *>().value(0);
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (ui::withoutAccessKey(b->text()) == u"Pridať"_s)
                add = b;
        auto *grid = w->findChild<QAbstractItemView *>();
        const int rows = grid->model()->rowCount();
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() == rows + 1; }, 2000));
        ui.answer(ui::Answer::No);   // the new row is not kept
    });
}
