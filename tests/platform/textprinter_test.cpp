#include "platform/textprinter.h"
#include "support/testsupport.h"

#include <QFile>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using namespace zerv;

TEST(TextPrinter, DocumentHoldsTheTitleThenEachSectionLineByLine)
{
    TextPrinter printer("Board Description", "First line\r\nSecond line");
    printer.addSection("Remit", "Oversees the budget");
    std::unique_ptr<QTextDocument> doc(printer.buildDocument());
    EXPECT_EQ(doc->toPlainText().trimmed(),
              "Board Description\nFirst line\nSecond line\n\nRemit\nOversees the budget");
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
