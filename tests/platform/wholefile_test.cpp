#include "platform/wholefile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zerv;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// A print that fails, writes nothing or is cut short (the printer does not say so) leaves the file that stood there as it was, and
// nothing beside it; while it runs the old file stands under the name.
TEST(WholeFileTest, AFailedOrEmptyPrintLeavesTheOldFileAsItWas)
{
    struct Case
    {
        const char *name;
        bool succeeds;
        QByteArray writes;
        const char *why;
    };
    for (const Case &c : {Case{"fails", false, "%PDF-1.4 half a report", ""},
                          Case{"writes nothing", true, "", "nothing was written to it"},
                          Case{"is cut short", true, "%PDF-1.4 half a report", "could not be written whole"}}) {
        test::TestFolder folder;
        const QString target = folder.filePath("report.pdf");
        write(target, "old report");
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        QString why;
        const bool printed = printWhole(printer, [&] {
            EXPECT_NE(printer.outputFileName(), target) << c.name;
            EXPECT_EQ(contentOf(target), "old report") << c.name;
            if (!c.writes.isEmpty())
                write(printer.outputFileName(), c.writes);
            return c.succeeds;
        }, &why);
        EXPECT_FALSE(printed) << c.name;
        EXPECT_TRUE(why.contains(c.why)) << c.name << ": " << why.toStdString();
        EXPECT_EQ(printer.outputFileName(), target) << c.name;
        EXPECT_EQ(contentOf(target), "old report") << c.name;
        EXPECT_EQ(filesIn(folder.path()), QStringList{"report.pdf"}) << c.name;
        EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{}) << c.name;
    }
}

// The chosen name may be a link: the link stays and the file it points to is replaced, keeping its
// permissions.
TEST(WholeFileTest, AWholeFileReplacesWhatALinkPointsToWithItsPermissions)
{
    test::TestFolder folder;
    const QString real = folder.filePath("real.pdf");
    const QString link = folder.filePath("link.pdf");
    write(real, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(real, link));

    WholeFile file(link);
    ASSERT_TRUE(file.isOpen()) << file.error().toStdString();
    write(file.privatePath(), "new");
    ASSERT_TRUE(file.commit()) << file.error().toStdString();

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(real), "new");
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(filesIn(folder.path()), (QStringList{"link.pdf", "real.pdf"}));
}

// The clean-up takes only its own private files: a note that names any other file goes alone.
TEST(WholeFileTest, TheCleanUpLeavesAFileOfAnotherName)
{
    test::TestFolder folder;
    const QString report = folder.filePath("report.pdf");
    write(report, "a report");
    ASSERT_TRUE(QDir().mkpath(WholeFile::notesFolder()));
    write(QDir(WholeFile::notesFolder()).filePath("1-1"), report.toUtf8());

    WholeFile::removeLeftovers();
    EXPECT_EQ(contentOf(report), "a report");
    EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
}
