// Zoom steps, scroll origins, grid lines, printing to a PDF file, the picture for the clipboard,
// and a small demonstration chart built as the pads build theirs.

#include "diagramtesthelpers.h"

#include <QFile>
#include <QPrinter>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// Checks what the control shows and puts out by measuring the result: view coordinates after
// zooming and scrolling, dark pixels in grabbed or rendered images, and the first bytes of printed
// files. Most tests fill a control from makeControl, act on it and compare with a reading taken
// before or with bounds worked out from the boxes' places. Printing goes to PDF files in a
// temporary folder, so no printer is needed. The ink count and the file start read here serve
// several of the tests.
int inkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The line is read as 32-bit pixels, so the image passed in must have a 32-bit format.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // White has grey value 255. The limit of 250 leaves out white and near-white
            // background, so a line has to be darker than that to count.
            if (qGray(line[x]) < 250)
                ++count;
        }
    }
    return count;
}

// A file that cannot be opened gives an empty array, which fails the comparison with the PDF mark
// without a separate check.
QByteArray fileStart(const QString &path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// The second argument does not multiply the step: asking for 5 moves the level by one.
TEST(DiagramOutputTest, ZoomMovesOneBoundedStepPerCall)
{
    auto control = makeControl();
    addBox(*control, "A", 1, 0, 0);
    control->zoom(DiagramZoomIn, 5);
    EXPECT_EQ(control->zoomLevel(), 1);
    EXPECT_DOUBLE_EQ(control->zoomFactor(), DiagramControl::ZoomStepFactor);
    // m11 is the horizontal scale of the view, so this shows that the new level has reached the
    // screen and not just the counter.
    EXPECT_DOUBLE_EQ(control->view()->transform().m11(), DiagramControl::ZoomStepFactor);
    // From level 1 these two calls go through 0 to -1, with and without the second argument.
    control->zoom(DiagramZoomOut, 5);
    control->zoom(DiagramZoomOut);
    EXPECT_EQ(control->zoomLevel(), -1);
    control->zoom(DiagramZoomRequestIn); // event codes are not zoom directions
    EXPECT_EQ(control->zoomLevel(), -1);
    for (int i = 0; i < 100; ++i)
        control->zoomOut();
    EXPECT_EQ(control->zoomLevel(), DiagramControl::MinZoomLevel);
    // Starts at the lowest level, so the whole range must fit in 100 steps for this loop to reach
    // the top.
    for (int i = 0; i < 100; ++i)
        control->zoomIn();
    EXPECT_EQ(control->zoomLevel(), DiagramControl::MaxZoomLevel);
}

// An origin is the scene point at the view's top left corner. It must read back exactly as set,
// although the scroll bars move in whole pixels.
TEST(DiagramOutputTest, ScrollOriginsReadBackWhatWasSetAndFollowTheView)
{
    auto control = makeControl();
    for (int i = 0; i < 30; ++i)
        addBox(*control, QString::number(i), i + 1, i * 100, i * 60);
    control->redraw();

    struct Case
    {
        int zoomLevel;
        int x;
        int y;
    };
    // The boxes start at 0, 0 and the last one stands at 2900, 1740. The cases take points before,
    // inside and near the far end of that area, at several zoom levels.
    const Case cases[] = {{0, 0, 0},       {0, 1, 1},     {0, -99, -99},  {0, 500, 300},
                          {0, 3000, 1700}, {3, 777, 123}, {-4, -250, 40}, {2, 2900, 1800}};
    for (const Case &c : cases) {
        control->setZoomLevel(c.zoomLevel);
        control->setHorizontalOrigin(c.x);
        control->setVerticalOrigin(c.y);
        EXPECT_EQ(control->horizontalOrigin(), c.x) << "zoom " << c.zoomLevel;
        EXPECT_EQ(control->verticalOrigin(), c.y) << "zoom " << c.zoomLevel;
        const QPointF seen = control->view()->mapToScene(QPoint(0, 0));
        // One screen pixel covers 1 / zoomFactor scene units, so the view may miss the origin by
        // that much. At a factor of 0.5 that would be 2 units.
        EXPECT_NEAR(seen.x(), c.x, 1.0 / control->zoomFactor() + 0.01);
        EXPECT_NEAR(seen.y(), c.y, 1.0 / control->zoomFactor() + 0.01);
    }

    // Back to level 0, where one scroll bar step is one scene unit, which the sum further down
    // relies on.
    control->setZoomLevel(0);
    control->setVerticalOrigin(100000);
    EXPECT_EQ(control->verticalOrigin(), 32767) << "origins are 16-bit";

    // Scrolled by the user, the origin follows the view.
    control->setVerticalOrigin(200);
    // Moves the bar directly, past the setter. A remembered 200 must then give way to the view's
    // real place: 200 + 50 = 250.
    control->view()->verticalScrollBar()->setValue(control->view()->verticalScrollBar()->value() + 50);
    EXPECT_EQ(control->verticalOrigin(), 250);
}

TEST(DiagramOutputTest, BringIntoViewScrollsTheSymbolOntoTheScreen)
{
    auto control = makeControl();
    addBox(*control, "Near", 1, 0, 0);
    DiagramSymbol *far = addBox(*control, "Far", 2, 5000, 3000);
    control->setHorizontalOrigin(0);
    control->setVerticalOrigin(0);
    const QRect viewport = control->view()->viewport()->rect();
    // Makes sure the symbol starts off the screen, otherwise the check after bringIntoView would
    // pass without any scrolling.
    EXPECT_FALSE(viewport.contains(control->view()->mapFromScene(QRectF(far->bounds()).center())));
    far->bringIntoView();
    // Only the centre has to be visible, so a symbol partly cut off would still pass.
    EXPECT_TRUE(viewport.contains(control->view()->mapFromScene(QRectF(far->bounds()).center())));
}

TEST(DiagramOutputTest, GridLinesAreDisplayOptionFourAndShowOnTheScreenOnly)
{
    auto control = makeControl(QSize(400, 300));
    control->setDisplayOption(3, 0);
    // Other options are stored and read back but must not switch the grid on.
    control->setDisplayOption(7, 1);
    control->setIndexedDisplayOption(700, 1, 0);
    EXPECT_EQ(control->displayOption(7), 1);
    EXPECT_FALSE(control->gridLines());
    // Baseline for the empty view. The box is added only after the second reading, so the grid is
    // the only difference between the two.
    const int plain = inkPixels(control->view()->viewport()->grab().toImage());

    control->setDisplayOption(DiagramGridLinesOption, 1);
    EXPECT_TRUE(control->gridLines());
    EXPECT_EQ(control->displayOption(DiagramGridLinesOption), 1);
    const QImage grid = control->view()->viewport()->grab().toImage();
    EXPECT_GT(inkPixels(grid), plain + 1000);

    addBox(*control, "A", 1, 0, 0);
    // Taken while the grid is on, then compared with the same picture after it is switched off.
    const int pictureInk = inkPixels(control->picture());
    control->setGridLines(false);
    EXPECT_EQ(inkPixels(control->picture()), pictureInk) << "pictures never carry the grid";
}

TEST(DiagramOutputTest, PictureShowsTheWholeDrawingWithoutSelectionMarks)
{
    auto control = makeControl(QSize(300, 200));
    DiagramSymbol *a = addBox(*control, "Alpha", 1, -200, -100);
    addBox(*control, "Omega", 2, 1500, 900);
    addLinkByName(*control, "Alpha", "Omega");
    const QImage image = control->picture();
    // The drawing runs from -200 to the right edge of Omega at 1500 + 120, so at least 1820 wide,
    // and in the same way 1060 high. An image that began at 0, 0 would be too small.
    EXPECT_GE(image.width(), 1500 + 120 + 200);
    EXPECT_GE(image.height(), 900 + 60 + 100);
    EXPECT_GT(inkPixels(image), 2000);
    a->setSelected(true);
    // Compares the whole image, so a single pixel of a selection mark would fail it.
    EXPECT_EQ(control->picture(), image);

    DiagramControl empty;
    // A chart with nothing on it still has to give a usable image.
    EXPECT_FALSE(empty.picture().isNull());
}

TEST(DiagramOutputTest, PrintWritesThePdfAndReportsFailureWithANumber)
{
    QTemporaryDir dir;
    auto control = makeControl();
    // Eight columns 200 apart and five rows 120 apart make a drawing clearly wider than high,
    // which the orientation check below depends on.
    for (int i = 0; i < 40; ++i)
        addBox(*control, QString("Dept %1").arg(i), i + 1, (i % 8) * 200, (i / 8) * 120);
    // Joins the boxes as a binary tree: box i hangs under (i - 1) / 2, so 1 and 2 under 0, and 3
    // and 4 under 1.
    for (int i = 1; i < 40; ++i)
        addLinkByName(*control, QString("Dept %1").arg((i - 1) / 2), QString("Dept %1").arg(i));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("chart.pdf"));
    EXPECT_EQ(control->print(printer), DiagramPrintOk);
    EXPECT_EQ(fileStart(dir.filePath("chart.pdf"), 5), QByteArray("%PDF-"));
    EXPECT_GT(QFileInfo(dir.filePath("chart.pdf")).size(), 2000);
    // print sets the orientation on the printer passed in, so the caller's object is changed by
    // the call.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape) << "a wide drawing prints across";

    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the file cannot be opened, and the failure comes back as a
    // result code.
    nowhere.setOutputFileName(dir.filePath("no such folder/chart.pdf"));
    EXPECT_EQ(control->print(nowhere), DiagramPrintCannotStart);

    DiagramControl empty;
    QPrinter blank(QPrinter::HighResolution);
    blank.setOutputFormat(QPrinter::PdfFormat);
    blank.setOutputFileName(dir.filePath("blank.pdf"));
    EXPECT_EQ(empty.print(blank), DiagramPrintOk);
}

// A small organisation chart drawn the way the pads draw theirs, then printed.
TEST(DiagramOutputTest, DemonstrationChartPrintsToPdf)
{
    QTemporaryDir dir;
    auto control = makeControl(QSize(1000, 700));
    control->setDisplayOption(DiagramGridLinesOption, 0);
    qint32 id = 0;
    // Uses the text as user string too and numbers the symbols from 1 in the order of the calls. A
    // width and height of -1 mean that the caller names no size.
    auto symbol = [&](const QString &cls, const QString &text, int left, int top, int width = -1, int height = -1) {
        DiagramSymbolDef def{cls, text, text, ++id, left, top, width, height};
        return control->addSymbol(def);
    };
    symbol("Org Head", "Managing Director", 420, 120);
    symbol("Generic Rectangle", "Finance and Administration", 160, 280);
    symbol("Generic Rectangle", "Operations", 420, 280);
    symbol("Generic Rectangle", "Sales and Marketing", 680, 280);
    symbol("Internal Dept", "Payroll", 160, 400);
    symbol("Supplier", "Logistics Partner", 420, 420);
    symbol("Generic Circle", "Customer Care", 720, 420);
    symbol("Stakeholder", "Shareholders", 60, 120);
    symbol("Container", "Board", 820, 120);
    DiagramSymbol *milestone = symbol("Process", "Quarter Close", 160, 540, 120, 80);
    milestone->setTextOrientation(0);
    milestone->setFrame(4);
    milestone->setTextColor(255);
    symbol("process_or", "Go?", 360, 540);
    symbol("document", "Procedures", 480, 540);
    // Class names are matched exactly, so the spelling has to agree with the palette's or the
    // symbol gets the fallback look.
    symbol("storeage", "Archive", 600, 540);
    symbol("Text Class", "Figures as of the last quarter", 720, 560, 200, 40);

    // Title and key: ids from the title-and-key range, drawn like the others.
    DiagramSymbolDef title{"Text Class", "Travonel, Organisation Chart for Managing Director",
                           "",           DiagramTitleKeyUserId + 1,
                           80,           40,
                           700,          40};
    control->addSymbol(title);
    // Title and key take their ids directly and leave the counter alone, so the links carry on
    // right after the 14 numbered symbols.
    DiagramSymbolDef keyHead{"Org Head", "Org Head", "", DiagramTitleKeyUserId, 80, 800, 80, 40};
    control->addSymbol(keyHead);

    int running = 0;
    // The ends carry the link's running number, not a user id, and are found by text. The first
    // link gets running number 1, the user string "Managing Director 1" and id 15.
    auto link = [&](const QString &cls, const QString &from, const QString &to, const QString &text = QString()) {
        ++running;
        DiagramLinkDef def;
        def.className = cls;
        def.text = text;
        def.userName = from + " " + QString::number(running);
        def.userId = ++id;
        def.source = {from, running};
        def.destination = {to, running};
        return control->addLink(def);
    };
    EXPECT_NE(link("Generic Relation", "Managing Director", "Finance and Administration"), nullptr);
    link("Generic Relation", "Managing Director", "Operations");
    link("Generic Relation", "Managing Director", "Sales and Marketing");
    link("Internal Rel", "Payroll", "Finance and Administration");
    link("Red Line", "Logistics Partner", "Operations");
    link("Generic Relation", "Customer Care", "Sales and Marketing");
    link("Red Line", "Shareholders", "Managing Director");
    link("Generic Relation", "Board", "Managing Director");
    link("Internal Comms", "Operations", "Sales and Marketing", "weekly");
    link("moneyout", "Finance and Administration", "Operations");
    // Runs against the link before it between the same two symbols, and both are kept.
    link("moneyin", "Operations", "Finance and Administration");
    link("doublelinered", "Quarter Close", "Go?");
    link("Pref Relationship", "Go?", "Procedures");
    link("Used By", "Procedures", "Archive");
    // Most results above are not looked at one by one. A misspelt end would return null and show
    // here as a count below 14.
    EXPECT_EQ(control->linkCount(), 14);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("organisation.pdf"));
    ASSERT_EQ(control->print(printer), DiagramPrintOk);
    EXPECT_EQ(fileStart(dir.filePath("organisation.pdf"), 5), QByteArray("%PDF-"));
    const QImage picture = control->picture();
    EXPECT_TRUE(picture.save(dir.filePath("organisation.png")));
    EXPECT_GT(inkPixels(picture), 20000);
}

} // namespace

// Selecting a symbol marks it round its outline: its face and the text on it show as before,
// also a text that fills the box ("Kōgyō Tōkai" in a narrow one), at any zoom.
TEST(DiagramOutputTest, TheSelectionLeavesTheSymbolsFaceAsItWas)
{
    for (const int zoom : {0, -3, 2}) {
        SCOPED_TRACE(zoom);
        auto control = makeControl();
        DiagramSymbol *s = addBox(*control, QStringLiteral("Kōgyō Tōkai"), 1, 100, 100, QString(),
                                  QStringLiteral("Generic Rectangle"), 70, 40);
        control->zoom(zoom > 0 ? DiagramZoomIn : DiagramZoomOut, qAbs(zoom));
        QCoreApplication::processEvents();
        QGraphicsView *view = control->view();
        // Leaves out the rim where the selection mark is drawn: one scene unit on each side, then
        // two more screen pixels after mapping. At scale 1 the 70 by 40 box leaves about 64 by 34.
        const QRect face
            = view->mapFromScene(QRectF(s->bounds()).adjusted(1, 1, -1, -1)).boundingRect().adjusted(2, 2, -2, -2);
        // An empty rectangle would leave nothing to compare and make the check below meaningless.
        ASSERT_FALSE(face.isEmpty());
        const QImage before = view->viewport()->grab(face).toImage();
        s->setSelected(true);
        // Lets the repaint caused by the selection happen before the second grab.
        QCoreApplication::processEvents();
        const QImage after = view->viewport()->grab(face).toImage();
        EXPECT_EQ(before, after);
    }
}
