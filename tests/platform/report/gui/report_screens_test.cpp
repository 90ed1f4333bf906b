#include "platform/report/engine.h"
#include "platform/report/gui/layout_editor.h"
#include "platform/report/gui/preview_window.h"
#include "platform/report/pdf_writer.h"
#include "support/example_layout.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QRegularExpression>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace omra::report;
using namespace omra::report::gui;
using namespace Qt::Literals::StringLiterals;
using omra::testing::copyExample;
using omra::testing::exampleLayout;

// Chains the edits on one element, so each expected number builds on the one before: x goes 20,
// 21.5, 21, the width 20 to 22 and the height 5 to 5.5. The final undo loop has to unwind all of
// it, including the element added and deleted at the end.
TEST(LayoutEditorScreen, MoveResizeAddDeleteWithUndo)
{
    QTemporaryDir dir;
    const QString path = copyExample(dir, u"tlac/ukazka_.xml"_s);
    LayoutEditor ed;
    ASSERT_TRUE(ed.openFile(path));
    // A copy taken before the first edit; the undo loop below has to lead back to exactly this
    // value.
    const Layout original = ed.layout();
    const auto bands = original.bands();
    // Bands are addressed by their place in `bands()`. The search has no end condition, so the
    // example must contain a detail band. The index stays valid afterwards because these edits
    // change elements and add no band.
    int detail = 0;
    while (bands[size_t(detail)]->type != BandType::Detail) ++detail;

    // A selection entry is a band index followed by an element index within that band, here the
    // second element of the detail band.
    ed.select({{detail, 1}});
    ed.moveSelected(1.5, 0.5);
    EXPECT_DOUBLE_EQ(ed.layout().detail->elements[1].x, 21.5);
    EXPECT_DOUBLE_EQ(ed.layout().detail->elements[1].y, 0.5);
    ed.resizeSelected(2, 0);
    EXPECT_DOUBLE_EQ(ed.layout().detail->elements[1].width, 22);
    EXPECT_TRUE(ed.isModified());

    // Arrow keys on the canvas move the selection half a millimetre.
    auto *canvas = ed.findChild<LayoutCanvas *>();
    ASSERT_TRUE(canvas);
    QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(ed.layout().detail->elements[1].x, 21);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(ed.layout().detail->elements[1].height, 5.5);

    ed.addElement(ElementKind::Field);
    EXPECT_EQ(ed.layout().detail->elements.size(), original.detail->elements.size() + 1);
    // The new element must have become the whole selection, since the edit and the deletion below
    // rely on that to hit it and not the element moved earlier.
    ASSERT_EQ(ed.selection().size(), 1);
    ed.editSelected(u"x"_s, [](Element &e) { e.expression = u"nadpis"_s; });
    EXPECT_EQ(ed.layout().detail->elements.back().expression, u"nadpis"_s);
    ed.deleteSelected();
    EXPECT_EQ(ed.layout().detail->elements.size(), original.detail->elements.size());

    while (ed.undoStack().canUndo()) ed.undoStack().undo();
    // Compares the whole layout, so a step that restored the position but lost some other property
    // would still show.
    EXPECT_EQ(ed.layout(), original);
    EXPECT_FALSE(ed.isModified());
    // A single redo brings back the first move alone: x is 21.5 again, not the 21 reached after
    // the arrow key. The move therefore has to be an undo step of its own.
    ed.undoStack().redo();
    EXPECT_DOUBLE_EQ(ed.layout().detail->elements[1].x, 21.5);
}

TEST(LayoutEditorScreen, PropertyPanelEditsTheSelectedElementAndBand)
{
    QTemporaryDir dir;
    const QString path = copyExample(dir, u"ukazka.xml"_s);
    LayoutEditor ed;
    ASSERT_TRUE(ed.openFile(path));
    int detail = 0;
    while (ed.layout().bands()[size_t(detail)]->type != BandType::Detail) ++detail;
    ed.select({{detail, 2}});
    // The panel's input is recognised by the expression it shows, so this also proves that
    // selecting the element filled the panel.
    QLineEdit *expr = nullptr;
    for (QLineEdit *e : ed.findChildren<QLineEdit *>())
        if (e->text() == u"popis"_s) expr = e;
    ASSERT_TRUE(expr);
    expr->setText(u"popis.toUpperCase()"_s);
    // `setText()` does not emit `editingFinished`, which a user causes by leaving the field or
    // pressing Enter, so the signal is sent by hand.
    Q_EMIT expr->editingFinished();
    EXPECT_EQ(ed.layout().detail->elements[2].expression, u"popis.toUpperCase()"_s);
    // The padding of a text is in the panel too.
    for (QDoubleSpinBox *box : ed.findChildren<QDoubleSpinBox *>())
        if (box->toolTip() == u"Odstup textu od okrajov prvku"_s) box->setValue(1.5);
    // `setValue()` emits the spin box's change signal by itself, so nothing has to be sent here as
    // it was for the line edit.
    EXPECT_DOUBLE_EQ(ed.layout().detail->elements[2].padding, 1.5);

    // An element index of -1 selects the band itself, which is what `editSelectedBand()` works on.
    ed.select({{detail, -1}});
    ed.editSelectedBand(u"v"_s, [](Band &b) { b.height = 7; });
    EXPECT_DOUBLE_EQ(ed.layout().detail->height, 7);
}

TEST(LayoutEditorScreen, SavesOnlyALayoutThatParses)
{
    QTemporaryDir dir;
    const QString path = copyExample(dir, u"ukazka.xml"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes on disk before any edit, kept to show that a refused save leaves the file exactly
    // as it was.
    const QByteArray before = f.readAll();
    f.close();

    LayoutEditor ed;
    ASSERT_TRUE(ed.openFile(path));
    ed.select({{0, 0}});
    // The trailing plus makes the expression incomplete. The editor accepts it in memory; it is
    // `save()` that must refuse it and quote it in the message.
    ed.editSelected(u"x"_s, [](Element &e) { e.expression = u"nadpis +"_s; });
    QString err;
    EXPECT_FALSE(ed.save(&err));
    EXPECT_TRUE(err.contains(u"nadpis +"_s)) << err.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    ed.editSelected(u"x"_s, [](Element &e) { e.expression = u"nadpis + '!'"_s; });
    ASSERT_TRUE(ed.save(&err)) << err.toStdString();
    EXPECT_FALSE(ed.isModified());
    // Reads the file back from disk, so the written XML has to describe the same layout as the one
    // in memory.
    EXPECT_EQ(Layout::fromFile(path), ed.layout());

    // The page, bands and variables are edited as XML; text that does not read changes nothing.
    Layout wider = ed.layout();
    wider.orientation = Orientation::Landscape;
    wider.variables.pop_back();
    ASSERT_TRUE(ed.replaceFromXml(wider.toXml(), &err)) << err.toStdString();
    EXPECT_EQ(ed.layout(), wider);
    EXPECT_FALSE(ed.replaceFromXml("<layout><band/></layout>", &err));
    EXPECT_TRUE(err.contains(u"riadok 1"_s)) << err.toStdString();
    EXPECT_EQ(ed.layout(), wider);
    // One undo reverts the whole accepted replacement. It lands on the saved layout only if the
    // refused text above left no undo step behind.
    ed.undoStack().undo();
    EXPECT_EQ(Layout::fromFile(path), ed.layout());

    LayoutEditor other;
    EXPECT_FALSE(other.openFile(dir.filePath(u"nie.xml"_s), &err));
    EXPECT_TRUE(err.contains(u"nie.xml"_s));
}

// Drags the element `ref` by `dxMm` with the mouse; gives where (mm from the page's left edge)
// the upright guide lines stood before the button was let go.
QList<double> drag(LayoutCanvas *canvas, ElementRef ref, double dxMm)
{
    ElementItem *item = nullptr;
    for (QGraphicsItem *it : canvas->scene()->items())
        if (auto *el = dynamic_cast<ElementItem *>(it); el && el->ref() == ref) item = el;
    // Without a matching item the result is -1, which neither of the expected guide lists
    // contains, so the comparison in the caller fails instead of passing by accident.
    if (!item) return {-1};
    // The drag is computed in scene units, with `scale()` of them to a millimetre, and mapped to
    // viewport pixels only at the end, so the view's zoom does not change the distance.
    const QPointF from = item->sceneBoundingRect().center();
    const QPoint start = canvas->mapFromScene(from);
    const QPoint end = canvas->mapFromScene(from + QPointF(dxMm * canvas->scale(), 0));
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, start);
    // Built by hand so that it reports the left button as held during the move; the event's own
    // button is none, as for any move event.
    QMouseEvent move(QEvent::MouseMove, end, canvas->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &move);
    // Collected while the button is still down, because releasing it clears the guides. An upright
    // line has equal x at both ends. The item's scene x less its own millimetre x times the scale
    // gives the zero point, so a guide 40 scaled millimetres to the right of it reads as 40.
    QList<double> guides;
    for (const QLineF &l : canvas->guides())
        if (l.x1() == l.x2()) guides << std::round((l.x1() - item->scenePos().x() + item->geometryMm().x() * canvas->scale()) / canvas->scale());
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, end);
    QCoreApplication::processEvents();
    return guides;
}

TEST(LayoutEditorScreen, AnElementOffThePaperIsWarnedOfAndNotSaved)
{
    // An element moved to x = 400 mm used to vanish from the print without a word.
    QTemporaryDir dir;
    const QString path = copyExample(dir, u"ukazka.xml"_s);
    LayoutEditor ed;
    ASSERT_TRUE(ed.openFile(path));
    int detail = 0;
    while (ed.layout().bands()[size_t(detail)]->type != BandType::Detail) ++detail;
    ed.select({{detail, 1}});
    const QLabel *status = ed.findChild<QLabel *>(u"stav"_s);
    ASSERT_TRUE(status);
    ed.moveSelected(400, 0);
    EXPECT_TRUE(status->text().contains(u"pásmo detail, prvok č. 2"_s) && status->text().contains(u"leží mimo strany"_s))
        << status->text().toStdString();
    QString err;
    EXPECT_FALSE(ed.save(&err));
    EXPECT_TRUE(err.contains(u"leží mimo strany: vodorovne od 420,0"_s)) << err.toStdString();
    // Past the edge only: warned of, and it may be saved.
    ed.moveSelected(-230, 0);
    EXPECT_TRUE(status->text().contains(u"vytlačí sa len jeho časť"_s)) << status->text().toStdString();
    EXPECT_TRUE(ed.save(&err)) << err.toStdString();
}

TEST(LayoutEditorScreen, MouseDragMovesAnElementOnTheGridAndToItsNeighboursEdges)
{
    QTemporaryDir dir;
    const QString path = copyExample(dir, u"ukazka.xml"_s);
    LayoutEditor ed;
    ASSERT_TRUE(ed.openFile(path));
    ed.resize(900, 700);
    ed.show();
    // The viewport gets its real size only once the window is shown, and both the zoom check and
    // the mouse positions depend on that size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    auto *canvas = ed.findChild<LayoutCanvas *>();
    // The page fills the width of the window.
    EXPECT_NEAR(canvas->transform().m11() * canvas->scene()->sceneRect().width(), canvas->viewport()->width(), 8);

    // The title's first element, 10 mm to the right.
    drag(canvas, {0, 0}, 10.2);
    EXPECT_DOUBLE_EQ(ed.layout().title->elements[0].x, 10);
    EXPECT_DOUBLE_EQ(ed.layout().title->elements[0].y, 0);
    // A whole drag is one undo step, so a single undo puts the element back at 0.
    ed.undoStack().undo();
    EXPECT_DOUBLE_EQ(ed.layout().title->elements[0].x, 0);

    // In the page header: "Dátum" (0 to 20) lands on the millimetre grid; "Kód" (20 to 40)
    // moved near "Popis" (from 40) meets its edge, and a guide shows it meanwhile.
    EXPECT_EQ(drag(canvas, {1, 0}, 5.3), QList<double>{});
    EXPECT_DOUBLE_EQ(ed.layout().pageHeader->elements[0].x, 5);
    // From 20 the drag leads to 39.4, which the millimetre grid alone would turn into 39. The
    // neighbour's edge at 40 wins, and the guide stands at that same 40.
    EXPECT_EQ(drag(canvas, {1, 1}, 19.4), QList<double>{40});
    EXPECT_DOUBLE_EQ(ed.layout().pageHeader->elements[1].x, 40);
    EXPECT_TRUE(canvas->guides().empty());   // gone when the button is let go
    if (qEnvironmentVariableIsSet("OMRA_KEEP_PNG"))
        ed.grab().save(qEnvironmentVariable("OMRA_KEEP_PNG") + u"/editor.png"_s);
    ed.undoStack().clear();
}

TEST(LayoutEditorScreen, ForATreasurer)
{
    // The canvas showed raw JavaScript, the property panel could not be moved away from the
    // page, and saving said nothing and dropped the file's comments.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"doklad_.xml"_s);
    QFile::copy(QStringLiteral(OMRA_SOURCE_DIR) + u"/data/tlac0/doklad_.xml"_s, path);
    // `QFile::copy()` carries the permissions over, so a copy of a read-only source could not be
    // saved without this.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Printout voucher;
    voucher.name = voucher.layout = u"doklad"_s;
    voucher.descriptions = {{u"cslovom"_s, u"suma slovom"_s}, {u"ncislo"_s, u"číslo dokladu, napr. P1-15"_s}};
    LayoutEditor ed;
    // The editor is given a pointer to the printout, which is declared before it and so outlives
    // it. The descriptions are in place before the file is opened.
    ed.setPrintout(&voucher, dir.path());
    ASSERT_TRUE(ed.openFile(path));
    ed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));

    QStringList shown;
    for (QGraphicsItem *it : ed.findChild<LayoutCanvas *>()->scene()->items())
        if (auto *el = dynamic_cast<ElementItem *>(it); el && !el->toolTip().isEmpty())
            shown << el->placeholder() + u" | "_s + el->toolTip();
    // The canvas shows the description of `cslovom` with a capital first letter, while the
    // expression itself moves to the tooltip.
    EXPECT_TRUE(shown.contains(u"[Suma slovom] | Výraz: cslovom"_s)) << shown.join(u'\n').toStdString();

    for (const char16_t *name : {u"vlastnosti", u"mena"}) {
        auto *dock = ed.findChild<QDockWidget *>(QString::fromUtf16(name));
        ASSERT_TRUE(dock) << QString::fromUtf16(name).toStdString();
        EXPECT_TRUE(dock->features() & QDockWidget::DockWidgetFloatable);
        EXPECT_TRUE(dock->features() & QDockWidget::DockWidgetClosable);
    }

    ed.select({{0, 0}});
    ed.moveSelected(1, 0);
    QString err;
    ASSERT_TRUE(ed.save(&err)) << err.toStdString();
    EXPECT_TRUE(ed.findChild<QLabel *>(u"stav"_s)->text().startsWith(u"Zostava je uložená do súboru doklad_.xml"_s));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    // The element was moved before saving, so the layout really was rewritten and the comments had
    // to pass through the editor to be here.
    EXPECT_TRUE(saved.contains("<!-- Where the sheet is cut: a dashed line with scissors at its left end -->")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<!-- The parish -->"));
}

TEST(PreviewScreen, PagesAndPrinting)
{
    const Layout l = Layout::fromFile(exampleLayout());
    RowsSource src({u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
    for (int i = 0; i < 100; ++i) src.append({u"1301"_s, u"riadok"_s, 1.0, QDate(2025, 1, 1)});
    const Document doc = runLayout(l, src);
    ASSERT_EQ(doc.pages.size(), 3u);
    int printed = 0;
    PagedDocument pages(doc);
    PreviewWindow w(pages, [&](PagedDocument &) { ++printed; return true; });
    QLabel *pageLabel = nullptr;
    for (QLabel *lb : w.findChildren<QLabel *>())
        if (lb->text().startsWith(u"Strana"_s)) pageLabel = lb;
    ASSERT_TRUE(pageLabel);
    EXPECT_EQ(pageLabel->text(), u"Strana 1 z 3"_s);
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(pageLabel->text(), u"Strana 2 z 3"_s);
    w.showPage(10);
    EXPECT_EQ(w.currentPage(), 2);
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == u"&Tlačiť"_s) b->click();
    EXPECT_EQ(printed, 1);
}

// A long printout laid out as it is shown: the count comes while the window waits, the last page
// is reached at once, and the PDF saved from the window is the one the batch command writes.
TEST(PreviewScreen, PagesLaidOutAsTheyAreShownAndSavedWhole)
{
    const Layout l = Layout::fromXml(R"X(<layout page-width="100" page-height="40" margin-top="5" margin-bottom="5">
      <variable name="s" expression="suma"/>
      <band type="pageHeader" height="5"><field width="90" expression="'Strana ' + _page"/></band>
      <band type="detail" height="5"><field width="60" expression="popis"/><field x="60" width="30" expression="suma" format="amount"/></band>
      <band type="summary" height="5"><field width="90" expression="'Spolu ' + _suma(s)"/></band>
    </layout>)X", u"dlha.xml"_s);
    auto src = std::make_shared<RowsSource>(QStringList{u"popis"_s, u"suma"_s});
    for (int i = 0; i < 400; ++i)
        src->append({u"riadok %1"_s.arg(i), 1.0 + i});
    const Document whole = runLayout(l, *src);
    const int n = int(whole.pages.size());
    ASSERT_GT(n, 50);

    PagedDocument pages(l, src, {}, {});
    PreviewWindow w(pages, {});
    QLabel *pageLabel = nullptr;
    for (QLabel *lb : w.findChildren<QLabel *>())
        if (lb->text().startsWith(u"Strana"_s)) pageLabel = lb;
    ASSERT_TRUE(pageLabel);
    EXPECT_EQ(pageLabel->text(), u"Strana 1 z ?"_s);
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageLabel->text() == u"Strana 2 z %1"_s.arg(n); }, 10000)) << pageLabel->text().toStdString();
    QTest::keyClick(&w, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(pageLabel->text(), u"Strana %1 z %1"_s.arg(n));
    QTest::keyClick(&w, Qt::Key_PageUp);
    EXPECT_EQ(w.currentPage(), n - 2);

    // Saved as PDF from the window (the file dialog answered with a path).
    QTemporaryDir dir;
    const QString fromWindow = dir.filePath(u"z_nahladu.pdf"_s);
    bool answered = false;
    std::function<void()> poll = [&] {
        if (auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            answered = true;
            chooser->selectFile(fromWindow);
            static_cast<QDialog *>(chooser)->accept();
        } else {
            QTimer::singleShot(10, poll);
        }
    };
    QTimer::singleShot(0, poll);
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == u"Uložiť ako &PDF..."_s) b->click();
    ASSERT_TRUE(answered);
    PdfFileSink batch(dir.filePath(u"davka.pdf"_s));
    runLayout(l, *src, {}, {}, batch);
    ASSERT_TRUE(batch.written()) << batch.error().toStdString();
    // The same bytes but for the time of writing and the tags of the font subsets (the process
    // counts its subsets).
    const auto bytes = [](const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(f.readAll())
            .remove(QRegularExpression(u"/CreationDate \\(D:\\d+Z\\)"_s))
            .replace(QRegularExpression(u"/[A-Z]{6}\\+"_s), u"/"_s);
    };
    const QString a = bytes(fromWindow), b = bytes(dir.filePath(u"davka.pdf"_s));
    EXPECT_GT(a.size(), 1000);
    EXPECT_TRUE(a == b);
}
