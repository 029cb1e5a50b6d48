#include "platform/pdftextlayer.h"
#include "support/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zerv;

// A glyph named by the form a font draws it with reads as what was typed.
TEST(PdfTextLayer, DrawnFormsReadAsTheirCharacters)
{
    const struct
    {
        char32_t c;
        QString reading;
    } cases[] = {
        {0x2F2F, QStringLiteral("工")},
        {0x2FBC, QStringLiteral("高")},
        {0x2EDD, QStringLiteral("食")},
        {0xFB01, QStringLiteral("fi")},
        {0xFEE3, QStringLiteral("م")},
        {0xFEFB, QStringLiteral("لا")},
        {0xFE70, QStringLiteral("\u064B")},
        // Read as they are: the letter itself, a full-width digit typed so, the micro sign.
        {0x5DE5, QString()},
        {0xFF11, QString()},
        {0x00B5, QString()},
        {0x2E80, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.c));
        EXPECT_EQ(readingOf(c.c), c.reading);
    }
}

// A file the mend cannot follow (not a PDF, or one cut short) is left as it is.
TEST(PdfTextLayer, AFileItCannotFollowIsLeftAsItIs)
{
    test::TestFolder folder;
    for (const QByteArray &content :
         {QByteArray("not a PDF at all"), QByteArray("%PDF-1.4\n1 0 obj\n<< /ToUnicode 9 0 R"), QByteArray()}) {
        const QString path = folder.filePath("file.pdf");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_TRUE(mendPdfTextLayer(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), content);
        file.close();
    }
}
