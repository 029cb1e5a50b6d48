#include "platform/textprinter.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagrampalette.h"
#include "platform/grid.h"
#include "support/testsupport.h"

#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zerv;

TEST(TextPrinter, DocumentHoldsTheTitleThenEachSectionLineByLine)
{
    TextPrinter printer("Board Description", "First line\r\nSecond line");
    printer.addSection("Remit", "Oversees the budget");
    std::unique_ptr<QTextDocument> doc(printer.buildDocument());
    EXPECT_EQ(doc->toPlainText().trimmed(), "Board Description\nFirst line\nSecond line\n\nRemit\nOversees the budget");
    QTextCursor cursor(doc.get());
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold); // the title
}

TEST(TextPrinter, WritesAPdfFileOverSeveralPagesForALongText)
{
    test::TestFolder folder;
    QString longText;
    for (int i = 0; i < 400; ++i)
        longText += QString("Line %1 of a long description.\n").arg(i);
    const QString path = folder.filePath("text.pdf");
    ASSERT_TRUE(TextPrinter("Long text", longText).printToPdf(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);

    EXPECT_FALSE(TextPrinter("x", "y").printToPdf(folder.path())); // a folder is no file
    EXPECT_FALSE(TextPrinter("x", "y").printToPdf(QString()));
}

TEST(TextPrinter, AReportOfOneSectionIsTitledOnceAndEndsOnItsLastLine)
{
    TextPrinter printer;
    printer.setTitle("Main Objective");
    printer.addSection("Main Objective", "Objective Title: Grow\n\nStart Date\n\n\n");
    std::unique_ptr<QTextDocument> doc(printer.buildDocument());
    // No heading repeating the title, no blank lines left to spill onto a page of their own.
    EXPECT_EQ(doc->toPlainText(), "Main Objective\nObjective Title: Grow\n\nStart Date");
}

namespace {

// A word of a PDF page and where it stands, in points from the page's top left.
struct PlacedWord
{
    QString text;
    double x = 0;
    double y = 0;
};

// The words of each page of a PDF file (poppler's pdftotext -bbox).
QList<QList<PlacedWord>> placedWords(const QString &path)
{
    QProcess reader;
    reader.start("pdftotext", {"-bbox", path, "-"});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {};
    QList<QList<PlacedWord>> pages;
    static const QRegularExpression tag("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>");
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == "<page ")
            pages.append(QList<PlacedWord>());
        else if (!pages.isEmpty())
            pages.last().append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return pages;
}

// The page (from 0) whose lines include the line, -1 when none does.
int pageOf(const QStringList &pages, const QString &line)
{
    for (int p = 0; p < pages.size(); ++p) {
        for (const QString &l : pages.at(p).split('\n')) {
            if (l.trimmed() == line)
                return p;
        }
    }
    return -1;
}

QString fillerLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString("Filler line %1\n").arg(i);
    return text;
}

} // namespace

TEST(TextPrinter, AHeadingIsNeverLeftAtTheFootOfAPageApartFromWhatFollowsIt)
{
    test::TestFolder folder;
    const QString path = folder.filePath("kept.pdf");
    // How many filler lines the first page holds under the title.
    ASSERT_TRUE(TextPrinter("Kept", fillerLines(200)).printToPdf(path));
    const int perPage = int(test::pdfPages(path).value(0).count("Filler line"));
    ASSERT_GT(perPage, 20);

    const auto heading = [](const char *line) { return TextPrinter::headingLine(line) + "\n"; };
    struct Case
    {
        const char *what;
        std::function<void(TextPrinter &, const QString &filler)> build;
        QStringList together; // the lines that share a page, however the fillers fall
    };
    const Case cases[] = {
        {"a section heading",
         [](TextPrinter &p, const QString &filler) {
             p.addSection("KPI Cross Perspective Links", filler);
             p.addSection("KPI Supported Objectives", "  None\n");
         },
         {"KPI Supported Objectives", "None"}},
        {"a record's title over its indented lines",
         [](TextPrinter &p, const QString &filler) {
             p.addSection("KPI Data Delivery", filler + "Debtor Days\n  None\n");
         },
         {"Debtor Days", "None"}},
        {"a label ending in a colon",
         [](TextPrinter &p, const QString &filler) {
             p.addSection("KPI Cross Perspective Links", filler + "  Parent KPIs:\n  Margin (Economic)\n");
         },
         {"Parent KPIs:", "Margin (Economic)"}},
        {"marked headings over a blank line and over a line indented no further",
         [&](TextPrinter &p, const QString &filler) {
             p.addSection("Objective Details", filler + "\n" + heading("Objective Title: Grow Garden Furniture Sales")
                                                   + "\n" + heading("Objective Description") + "More sales in spring\n"
                                                   + "and in summer\n\n" + heading("Start Date") + "1 April 2025\n");
         },
         {"Objective Title: Grow Garden Furniture Sales", "Objective Description", "More sales in spring"}},
        {"the last line of a run of labelled lines",
         [&](TextPrinter &p, const QString &filler) {
             p.addSection("SWOT Analysis", heading("Department: Accounts") + filler
                                               + "  Opportunites: Export\n  Threats:\n\n" + heading("Department: Sales")
                                               + "  Strengths: Staff\n");
         },
         {"Opportunites: Export", "Threats:"}},
        {"the last line of a record",
         [&](TextPrinter &p, const QString &filler) {
             p.addSection("KPI Description", heading("Debtor Days") + filler + "  End Date:\n  Current Status: Upper\n");
         },
         {"End Date:", "Current Status: Upper"}},
    };
    for (const Case &c : cases) {
        QSet<int> keptPages; // the fillers must take the lines across the foot of the first page
        for (int fill = perPage - 8; fill <= perPage + 1; ++fill) {
            TextPrinter printer;
            printer.setTitle("Kept");
            c.build(printer, fillerLines(fill));
            ASSERT_TRUE(printer.printToPdf(path)) << c.what;
            const QStringList pages = test::pdfPages(path);
            const int firstPage = pageOf(pages, c.together.first());
            ASSERT_GE(firstPage, 0) << c.what;
            for (const QString &line : c.together)
                EXPECT_EQ(pageOf(pages, line), firstPage)
                    << c.what << ": " << qPrintable(line) << " after " << fill << " lines";
            EXPECT_FALSE(pages.join('\n').contains(TextPrinter::HeadingMark)) << c.what;
            keptPages.insert(firstPage);
        }
        EXPECT_EQ(keptPages, QSet<int>({0, 1})) << c.what;
    }
}

// A paragraph that wraps never leaves its last line alone at the top of a page.
TEST(TextPrinter, AWrappedParagraphTakesALineWithItsLastOntoTheNextPage)
{
    test::TestFolder folder;
    const QString path = folder.filePath("widow.pdf");
    QString paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += QString("word%1 ").arg(i);
    ASSERT_TRUE(TextPrinter("Widows", fillerLines(200)).printToPdf(path));
    const int perPage = int(test::pdfPages(path).value(0).count("Filler line"));
    ASSERT_GT(perPage, 20);
    int split = 0; // prints in which the paragraph runs over two pages
    for (int fill = perPage - 5; fill <= perPage + 1; ++fill) {
        ASSERT_TRUE(TextPrinter("Widows", fillerLines(fill) + paragraph.trimmed() + "\n").printToPdf(path));
        const QStringList pages = test::pdfPages(path);
        int lastPage = -1;
        for (int p = 0; p < pages.size(); ++p) {
            if (pages.at(p).contains("word39"))
                lastPage = p;
        }
        ASSERT_GE(lastPage, 0);
        int linesThere = 0;
        for (const QString &line : pages.at(lastPage).split('\n'))
            linesThere += line.contains(QRegularExpression("\\bword\\d+\\b"));
        EXPECT_GE(linesThere, 2) << "after " << fill << " lines";
        split += !pages.at(lastPage).contains("word0 ");
    }
    EXPECT_GT(split, 0) << "the paragraph never ran over the foot of a page";
}

TEST(TextPrinter, AWrappedLineKeepsItsIndent)
{
    test::TestFolder folder;
    const QString path = folder.filePath("indent.pdf");
    QString twoBlanks = "  ", fourBlanks = "    ";
    for (int i = 0; i < 60; ++i) {
        twoBlanks += QString("two%1 ").arg(i);
        fourBlanks += QString("four%1 ").arg(i);
    }
    ASSERT_TRUE(TextPrinter("Indents", "Margin\n" + twoBlanks + "act on it.\n" + fourBlanks + "marked 1 to 10.\n")
                    .printToPdf(path));
    const QList<QList<PlacedWord>> pages = placedWords(path);
    ASSERT_FALSE(pages.isEmpty());
    double margin = -1;
    QMap<QString, QMap<double, double>> lineStarts; // paragraph: line's y, its first word's x
    for (const PlacedWord &w : pages.first()) {
        if (w.text == "Margin")
            margin = w.x;
        for (const QString &kind : {QString("two"), QString("four")}) {
            if (w.text.startsWith(kind) && w.text.at(kind.size()).isDigit()) {
                QMap<double, double> &starts = lineStarts[kind];
                starts[w.y] = starts.contains(w.y) ? std::min(starts[w.y], w.x) : w.x;
            }
        }
    }
    ASSERT_GT(margin, 0);
    double twoIndent = 0;
    for (const QString &kind : {QString("two"), QString("four")}) {
        const QList<double> xs = lineStarts.value(kind).values();
        ASSERT_GE(xs.size(), 3) << qPrintable(kind) << ": the line did not wrap";
        EXPECT_GT(xs.first(), margin + 1) << qPrintable(kind);
        for (double x : xs)
            EXPECT_NEAR(x, xs.first(), 0.5) << qPrintable(kind) << ": a wrapped line left its indent";
        if (kind == "two")
            twoIndent = xs.first();
        else
            EXPECT_GT(xs.first(), twoIndent + 1);
    }
}

TEST(TextPrinter, AReportThatCannotBeWrittenSaysWhyAndLeavesNoFile)
{
    test::TestFolder folder;
    const QString path = folder.filePath("no such folder/report.pdf");
    QString why;
    EXPECT_FALSE(TextPrinter("Report", "Text").printToPdf(path, &why));
    EXPECT_TRUE(why.contains("could not be written")) << qPrintable(why);
    EXPECT_FALSE(QFile::exists(path));
}

// A line the report prints again and again is laid out once: each time it keeps its own indent.
TEST(TextPrinter, ARepeatedLineKeepsTheIndentOfEachPlaceItStands)
{
    test::TestFolder folder;
    const QString path = folder.filePath("repeated.pdf");
    QString text;
    for (int i = 0; i < 3; ++i)
        text += "Margin\n  None\n    None\nNone\n";
    ASSERT_TRUE(TextPrinter("Repeated", text).printToPdf(path));
    const QList<QList<PlacedWord>> pages = placedWords(path);
    ASSERT_FALSE(pages.isEmpty());
    QList<double> xs; // of each "None", in print order
    for (const PlacedWord &w : pages.first()) {
        if (w.text == "None")
            xs << w.x;
    }
    ASSERT_EQ(xs.size(), 9);
    for (int i = 0; i < 9; i += 3) {
        EXPECT_GT(xs.at(i), xs.at(i + 2) + 1);
        EXPECT_GT(xs.at(i + 1), xs.at(i) + 1);
        EXPECT_NEAR(xs.at(i), xs.at(0), 0.01);
        EXPECT_NEAR(xs.at(i + 1), xs.at(1), 0.01);
        EXPECT_NEAR(xs.at(i + 2), xs.at(2), 0.01);
    }
}

// What is printed reads in the PDF as it was typed, in every script: no letter pair comes out as
// a ligature, so a search for "Pflege" finds "OP-Pflege"; no kanji as the radical its font draws
// alike (工 as ⼯), so a search for 工程内不良率 finds it; Arabic as its letters, joined on the page.
// Each printer of the program, one case each.
TEST(TextPrinter, PrintedTextSearchesAsItReads)
{
    test::TestFolder folder;
    // A font that draws "fl", "ff" and "ffi" as ligatures when the text is shaped.
    const QFont before = QGuiApplication::font();
    QGuiApplication::setFont(QFont("DejaVu Sans", 10));
    const QStringList words = {"OP-Pflege", "Effective", "Efficient", "office", "first", "waffle",     "工程内不良率",
                               "売上高",    "自動車",    "見る",      "月次",   "一般",  "مصنع النخيل"};
    const struct
    {
        const char *what;
        std::function<bool(const QString &path)> print;
    } cases[] = {
        {"a report", [&](const QString &path) { return TextPrinter("Catalogue", words.join('\n')).printToPdf(path); }},
        {"a grid",
         [&](const QString &path) {
             Grid grid({"Process"}, {300});
             for (const QString &w : words)
                 grid.addRow({w});
             Grid::setOutputFile(path);
             const bool printed = grid.printWithDialog("Catalogue");
             Grid::setOutputFile({});
             return printed;
         }},
        {"a chart",
         [&](const QString &path) {
             DiagramControl chart;
             chart.resize(800, 600);
             for (int i = 0; i < words.size(); ++i) {
                 DiagramSymbolDef def;
                 // Plain and bold symbols alike.
                 def.className = i % 2 ? QStringLiteral("Generic Rectangle") : QStringLiteral("Parent Dept");
                 def.text = def.userName = words.at(i);
                 def.userId = i + 1;
                 def.left = 20 + (i % 3) * 260;
                 def.top = 20 + (i / 3) * 110;
                 def.width = 240;
                 def.height = 90;
                 chart.addSymbol(def);
             }
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(path);
             return chart.print(printer) == DiagramPrintOk;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.filePath(QString(c.what).replace(' ', '_') + ".pdf");
        ASSERT_TRUE(c.print(path));
        // The file's own text, none of it read back through compatibility forms.
        const QString text = test::pdfTextAsHeld(path);
        ASSERT_FALSE(text.isEmpty());
        for (const QString &w : words)
            EXPECT_TRUE(text.contains(w)) << qPrintable(w) << " in " << qPrintable(text);
        for (const char32_t c : text.toUcs4()) {
            EXPECT_FALSE(c >= 0xFB00 && c <= 0xFB06) << "ligature U+" << std::hex << int(c);
            EXPECT_FALSE(c >= 0x2E80 && c <= 0x2FDF) << "radical U+" << std::hex << int(c);
            EXPECT_FALSE(c >= 0xFB50 && c <= 0xFEFE) << "presentation form U+" << std::hex << int(c);
        }
    }
    QGuiApplication::setFont(before);
}

// The diagrams' font, bold or not, lays out each letter as its own glyph and Arabic right to left
// with its letters joined, as the printed chart shows it.
TEST(TextPrinter, TheDiagramFontShapesEveryScriptWithoutLigatures)
{
    const QString arabic = QStringLiteral("مصنع النخيل");
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "plain");
        const QFont font = DiagramPalette::makeFont(QStringLiteral("DejaVu Sans"), 10, bold, false);
        const auto glyphsOf = [&](const QString &text) {
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            return layout.glyphRuns();
        };
        qsizetype latin = 0;
        for (const QGlyphRun &run : glyphsOf(QStringLiteral("office")))
            latin += run.glyphIndexes().size();
        EXPECT_EQ(latin, 6);
        // The first letter typed stands at the right; joined, its glyph is not its lone form's.
        QTextLayout layout(arabic, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        EXPECT_GT(line.cursorToX(1), line.cursorToX(4));
        const QList<QGlyphRun> runs = glyphsOf(arabic);
        ASSERT_FALSE(runs.isEmpty());
        const QRawFont raw = runs.first().rawFont();
        const QList<quint32> lone = raw.glyphIndexesForString(arabic.left(1));
        QList<quint32> drawn;
        for (const QGlyphRun &run : runs)
            drawn += run.glyphIndexes();
        ASSERT_FALSE(lone.isEmpty());
        EXPECT_FALSE(drawn.contains(lone.first())) << "the first letter drawn alone";
    }
}

// A right-to-left name in a printed line of Latin words reads whole: the catalogue's
// "name (Efficient)" keeps its brackets round the Latin word, at the right of the name; a line of
// the name alone prints as it stands.
TEST(TextPrinter, ARightToLeftNameInAPrintedLineReadsWhole)
{
    test::TestFolder folder;
    const QString name = QStringLiteral("خفض العيوب إلى أقل من ١٪");
    TextPrinter report("Objectives", name + QStringLiteral(" (Efficient)\n") + name);
    report.setKeepPrintedLines(true);
    ASSERT_TRUE(report.printToPdf(folder.filePath("objectives.pdf")));
    QStringList lines;
    for (const TextPrinter::PrintedLine &line : report.printedLines())
        lines.append(line.text);
    ASSERT_GE(lines.size(), 3) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(test::readsWholeRightToLeft(lines.at(1), name)) << qPrintable(lines.at(1));
    EXPECT_EQ(lines.at(2), name);
}
