// The palette: built-in looks for every class the pads name, our file format, the shipped files
// and the fallback when a file is missing or broken.

#include "diagramtesthelpers.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zerv;

namespace {

// Checks how a DiagramPalette gets its looks: from the built-in classes, from a JSON file laid
// over them, or from the built-in ones again when loading fails. Two name lists drive the coverage
// test, while the others write small palette files into a temporary folder, load them and compare
// single styles or the whole palette through toJson. The last tests go through a DiagramControl,
// where loading must also reach symbols and links already drawn.
const QStringList PadSymbolClasses = {"Org Head",
                                      "Generic Rectangle",
                                      "Internal Dept",
                                      "Supplier",
                                      "Generic Circle",
                                      "Stakeholder",
                                      "Container",
                                      "isitsystem",
                                      "Text Class",
                                      "Top Process",
                                      "Process",
                                      "ownedprocess",
                                      "KPI Economic",
                                      "KPI Effective",
                                      "KPI Efficient",
                                      "KPI Evolve",
                                      "Spare1",
                                      "Spare2",
                                      "dashboard",
                                      "Resource",
                                      "Customer",
                                      "storeage",
                                      "process_or",
                                      "document",
                                      "laneowner",
                                      "lanestart",
                                      "laneend",
                                      "Start Process",
                                      "Generic RoundRect",
                                      "Parent Dept",
                                      "Objective"};

// Link classes are looked up separately from symbol classes, so they have their own list. Each
// entry must be spelled exactly as the palette has it.
const QStringList PadLinkClasses = {"Generic Relation",
                                    "Internal Rel",
                                    "Red Line",
                                    "Internal Comms",
                                    "isitlink",
                                    "moneyout",
                                    "moneyin",
                                    "swimlane",
                                    "Used By",
                                    "Pref Relationship",
                                    "Red Relationship",
                                    "Yellow Relationship",
                                    "Green Relationship",
                                    "Blue Relationship",
                                    "purple",
                                    "doubleline",
                                    "doublelinered",
                                    "doublelinegreen",
                                    "doublelineblue",
                                    "doublelineyellow"};

// The file is closed when the helper returns, so the content is complete on disk before the
// palette reads it. A failed ASSERT leaves only this helper, and the calling test runs on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(DiagramPaletteTest, BuiltInPaletteKnowsEveryClassThePadsName)
{
    const DiagramPalette palette;
    // EXPECT and not ASSERT, so one run names every class that is absent.
    for (const QString &name : PadSymbolClasses)
        EXPECT_TRUE(palette.hasSymbolClass(name)) << qPrintable(name);
    for (const QString &name : PadLinkClasses)
        EXPECT_TRUE(palette.hasLinkClass(name)) << qPrintable(name);
    // Differs from the known "Org Head" only in case.
    EXPECT_FALSE(palette.hasSymbolClass("org head")) << "class names are case-sensitive";
    EXPECT_EQ(palette.linkStyle("doublelinered")->style, LinkLineStyle::Double);
    EXPECT_EQ(palette.linkStyle("swimlane")->arrows, LinkArrows::None);
    // An unknown class still draws, with the fallback look.
    EXPECT_EQ(palette.symbolStyle("Nothing Like It")->shape, SymbolShape::Rectangle);
}

TEST(DiagramPaletteTest, ShippedPaletteFilesLoadAndCoverTheBuiltInClasses)
{
    for (const char *name : {DiagramPalette::MainFileName, DiagramPalette::MapFileName}) {
        // Reads the real files from the program folder, so this test depends on them being in
        // place beside the program.
        const QString path = QDir(zerv::test::programFolder()).filePath(name);
        DiagramPalette palette;
        QString error;
        // Stops at a file that does not load and prints the palette's own message, as the checks
        // below need the loaded content.
        ASSERT_TRUE(palette.load(path, &error)) << qPrintable(error);
        EXPECT_EQ(palette.sourcePath(), path);
        for (const QString &cls : DiagramPalette::builtInSymbolClasses())
            EXPECT_TRUE(palette.toJson()["symbols"].toObject().contains(cls)) << name << " " << qPrintable(cls);
        for (const QString &cls : DiagramPalette::builtInLinkClasses())
            EXPECT_TRUE(palette.toJson()["links"].toObject().contains(cls)) << name << " " << qPrintable(cls);
    }
}

TEST(DiagramPaletteTest, FileClassesLieOverTheBuiltInOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("custom.palette.json");
    // Supplier gives only a fill and a width, Warehouse is a class the file adds, and the link
    // entry changes style and arrows of a built-in class.
    writeFile(path, R"({"format": "travonel-diagram-palette", "version": 1,
        "symbols": {"Supplier": {"fill": "#ff0000", "width": 200},
                    "Warehouse": {"shape": "cylinder", "fontSize": 12, "bold": true}},
        "links": {"Generic Relation": {"style": "dashed", "arrows": "both"}}})");
    DiagramPalette palette;
    QString error;
    ASSERT_TRUE(palette.load(path, &error)) << qPrintable(error);
    const DiagramPalette builtIn;
    const auto supplier = palette.symbolStyle("Supplier");
    EXPECT_EQ(supplier->fill, QColor("#ff0000"));
    // The width of 200 comes from the file and the height from the built-in style, so sizes are
    // merged side by side and not replaced as a whole.
    EXPECT_EQ(supplier->size, QSize(200, builtIn.symbolStyle("Supplier")->size.height()));
    EXPECT_EQ(supplier->shape, SymbolShape::Hexagon) << "what the file leaves out stays built in";
    EXPECT_EQ(palette.symbolStyle("Warehouse")->shape, SymbolShape::Cylinder);
    // The file gives font sizes in points and the style holds pixels at 96 per inch: 12 * 96 / 72
    // = 16.
    EXPECT_EQ(palette.symbolStyle("Warehouse")->font.pixelSize(), 16);
    EXPECT_TRUE(palette.symbolStyle("Warehouse")->font.bold());
    EXPECT_EQ(palette.linkStyle("Generic Relation")->arrows, LinkArrows::Both);
    // A class the file does not mention keeps its built-in look.
    EXPECT_EQ(palette.linkStyle("Red Line")->line, builtIn.linkStyle("Red Line")->line);

    // Saved and read back, it is the same palette.
    const QString copy = dir.filePath("copy.palette.json");
    ASSERT_TRUE(palette.save(copy));
    DiagramPalette reread;
    ASSERT_TRUE(reread.load(copy));
    // Comparing through JSON covers the merged content in one step, without a list of styles to
    // keep up to date here.
    EXPECT_EQ(reread.toJson(), palette.toJson());
}

TEST(DiagramPaletteTest, MissingOrBrokenFileFallsBackToTheBuiltInPalette)
{
    QTemporaryDir dir;
    // Each entry fails for a different reason: no JSON, a foreign format name, an unreadable
    // colour, an unknown shape, a negative width and a version that is not accepted.
    const QByteArray broken[] = {
        "not json at all",
        R"({"format": "something else", "symbols": {}})",
        R"({"format": "travonel-diagram-palette", "symbols": {"Supplier": {"fill": "reddish"}}})",
        R"({"format": "travonel-diagram-palette", "symbols": {"Supplier": {"shape": "star"}}})",
        R"({"format": "travonel-diagram-palette", "links": {"Red Line": {"width": -3}}})",
        R"({"format": "travonel-diagram-palette", "version": 99})",
    };
    const DiagramPalette builtIn;
    int n = 0;
    for (const QByteArray &content : broken) {
        // Every content gets its own file, broken0.json to broken5.json.
        const QString path = dir.filePath(QString("broken%1.json").arg(n++));
        writeFile(path, content);
        DiagramPalette palette;
        // Without this change the palette would equal the built-in one from the start, and the
        // comparison below could not show that a failed load resets it.
        palette.setSymbolStyle("Supplier", SymbolStyle()); // a previous look must not survive
        QString error;
        EXPECT_FALSE(palette.load(path, &error)) << content.constData();
        EXPECT_FALSE(error.isEmpty());
        // Equality with a fresh palette also rules out a half-applied file, where entries read
        // before the bad one stay in force.
        EXPECT_EQ(palette.toJson(), builtIn.toJson()) << content.constData();
    }

    DiagramControl control;
    DiagramSymbolDef def;
    def.className = "Supplier";
    DiagramSymbol *symbol = control.addSymbol(def);
    QString error;
    EXPECT_FALSE(control.loadPalette(dir.filePath("no such file.json"), &error));
    // The message has to name the file, so that a user can tell which one was not found.
    EXPECT_TRUE(error.contains("no such file.json"));
    // The symbol was drawn before the failed load and still shows the built-in hexagon.
    EXPECT_EQ(symbol->style().shape, SymbolShape::Hexagon);
}

TEST(DiagramPaletteTest, LoadingAPaletteRestylesWhatIsDrawn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.json");
    writeFile(path, R"({"format": "travonel-diagram-palette",
        "symbols": {"Process": {"shape": "diamond"}}, "links": {"Used By": {"width": 4}}})");
    DiagramControl control;
    // The boxes and the link are made before the palette is loaded, so their new look can only
    // come from restyling existing items.
    zerv::test::addBox(control, "P", 1, 0, 0, "", "Process");
    zerv::test::addBox(control, "Q", 2, 300, 0, "", "Process");
    DiagramLink *link = zerv::test::addLinkByName(control, "P", "Q", "Used By");
    // The error text is optional and left out here.
    ASSERT_TRUE(control.loadPalette(path));
    EXPECT_EQ(control.firstSymbol()->style().shape, SymbolShape::Diamond);
    // The link pointer from before the load is still valid, so loading changes the link in place
    // and does not rebuild it.
    EXPECT_EQ(link->style().width, 4);
}

} // namespace
