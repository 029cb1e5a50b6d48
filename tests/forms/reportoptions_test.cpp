#include "forms/reportoptions.h"
#include "forms/catalogreport.h"
#include "support/modelfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QTest>

#include <stdexcept>

using namespace zerv;
using namespace zerv::test;

namespace {

struct ReportOptionsTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        pdf = folder.filePath("report.pdf");
        CatalogueReportJob::setOutputFile(pdf);
        for (const QString section : {"One", "Two", "Three"})
            CatalogueReport::addWriter("Test", section, [this, section](const CatalogueRequest &r) {
                seen << section + ": " + r.subject + (r.allRecords ? " all" : " one");
                busy << busyPointer();
                if (failing == section)
                    throw std::runtime_error("no section");
                return QString("text\n");
            });
    }
    void TearDown() override
    {
        CatalogueReportJob::setPrinterDialog({});
        CatalogueReportJob::setOutputFile({});
        OpenModelFixture::TearDown();
    }
    ReportOptionsWindow::Setup setup(bool exclusive = false)
    {
        ReportOptionsWindow::Setup s;
        s.tag = "frmTestPrint";
        s.caption = "Travonel Test Report Utility";
        // Run order differs from the order on the window.
        s.boxes = {{"chkA", "First", "Test", "One"},
                   {"chkB", "Second", "Test", "Two"},
                   {"chkC", "Third", "Test", "Three"}};
        s.columns = {{"chkC", "chkA"}, {"chkB"}};
        s.titleLabel = "Title";
        s.titleBox = "txtTitle";
        s.exclusive = exclusive;
        s.hasRows = [this] { return rows; };
        return s;
    }

    static bool busyPointer()
    {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
    // The printer dialog answered by the test: noted in seen, printing to the PDF file when accepted.
    void answerDialog(bool accept)
    {
        CatalogueReportJob::setOutputFile({});
        CatalogueReportJob::setPrinterDialog([this, accept](QPrinter &printer, QWidget *) {
            seen << "dialog";
            busy << busyPointer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return accept;
        });
    }

    QString pdf;
    QStringList seen;
    QList<bool> busy;
    QString failing;
    bool rows = true;
};

} // namespace

TEST_F(ReportOptionsTest, PrintsTheTickedSectionsInRunOrderAsOneReport)
{
    ReportOptionsWindow w(setup());
    w.setRecord("  Sales ");
    w.show();
    EXPECT_EQ(w.titleBox()->text(), "Sales");
    EXPECT_FALSE(w.print()); // nothing ticked
    EXPECT_TRUE(seen.isEmpty());

    w.box("chkC")->setChecked(true);
    w.box("chkA")->setChecked(true);
    w.titleBox()->setText(" Sales North "); // the title as it stands is the subject
    EXPECT_TRUE(w.print());
    EXPECT_EQ(seen, QStringList({"One: Sales North one", "Three: Sales North one"}));
    EXPECT_TRUE(QFile::exists(pdf));

    // An empty subject table prints nothing and says nothing.
    seen.clear();
    rows = false;
    QFile::remove(pdf);
    EXPECT_FALSE(w.print());
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(msgs.seen().isEmpty());

    // Reset clears every box.
    w.box("chkB")->setChecked(true);
    w.cmdReset->click();
    for (QCheckBox *box : w.boxes())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
}

TEST_F(ReportOptionsTest, ASingleTickClearsTheOthers)
{
    ReportOptionsWindow w(setup(true));
    w.show();
    w.box("chkC")->click();
    w.box("chkA")->click();
    EXPECT_TRUE(w.box("chkA")->isChecked());
    EXPECT_FALSE(w.box("chkC")->isChecked());
    w.box("chkA")->click(); // the one ticked box cleared: none left
    for (QCheckBox *box : w.boxes())
        EXPECT_FALSE(box->isChecked());
    w.box("chkB")->click();
    w.cmdReport->click();
    EXPECT_EQ(seen, QStringList({"Two:  one"}));
}

TEST_F(ReportOptionsTest, ClosesWhenAnotherChildWindowBecomesActive)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QPointer<ReportOptionsWindow> w = new ReportOptionsWindow(setup());
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    auto *other = area.addSubWindow(new QWidget);
    other->show();
    sub->show();
    area.setActiveSubWindow(sub);
    // The window's own dialogs leave no child window active: it stays.
    emit area.subWindowActivated(nullptr);
    QApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    area.setActiveSubWindow(other);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// A report over every record asks where it goes before it builds anything, with the normal pointer;
// the sections are then built under the busy pointer, which is gone afterwards. A cancelled dialog
// builds nothing.
TEST_F(ReportOptionsTest, ACatalogueAsksForThePrinterBeforeItIsBuilt)
{
    ReportOptionsWindow::Setup s = setup();
    s.allRecords = true;
    ReportOptionsWindow w(s);
    w.show();
    w.box("chkA")->setChecked(true);
    w.box("chkC")->setChecked(true);
    answerDialog(true);
    EXPECT_TRUE(w.print());
    EXPECT_EQ(seen, QStringList({"dialog", "One:  all", "Three:  all"}));
    EXPECT_EQ(busy, QList<bool>({false, true, true}));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    seen.clear();
    busy.clear();
    QFile::remove(pdf);
    answerDialog(false);
    EXPECT_FALSE(w.print());
    EXPECT_EQ(seen, QStringList({"dialog"}));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A report on one record is built first (quickly), under the busy pointer, and the dialog follows
// only when there is something to print; a section that fails leaves the pointer as it was, the
// next section runs, and the user is told what was left out and why.
TEST_F(ReportOptionsTest, AReportOnOneRecordIsBuiltBusyThenAsksAndARaisingSectionRestoresThePointer)
{
    ReportOptionsWindow w(setup());
    w.setRecord("Sales");
    w.show();
    w.box("chkA")->setChecked(true);
    w.box("chkB")->setChecked(true);
    answerDialog(true);
    failing = "One";
    EXPECT_TRUE(w.print());
    EXPECT_EQ(seen, QStringList({"One: Sales one", "Two: Sales one", "dialog"}));
    EXPECT_EQ(busy, QList<bool>({true, true, false}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: The report was printed, but the section \"One\" could "
                                               "not be made.\nno section"}));

    // Every section failing: nothing to print, no dialog, the pointer restored, and the user told.
    seen.clear();
    busy.clear();
    msgs.clear();
    w.box("chkB")->setChecked(false);
    EXPECT_FALSE(w.print());
    EXPECT_EQ(seen, QStringList({"One: Sales one"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: The report was not printed: the section \"One\" could "
                                               "not be made.\nno section"}));
}

// A report that cannot be written (the chosen file lies in no folder) is not passed off as printed:
// the user is told why, and no file is left that could pass for the report.
TEST_F(ReportOptionsTest, AReportThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    ReportOptionsWindow w(setup());
    w.setRecord("Sales");
    w.show();
    w.box("chkA")->setChecked(true);
    pdf = folder.filePath("no such folder/report.pdf");
    answerDialog(true);
    QTest::mouseClick(w.cmdReport, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList({"One: Sales one", "dialog"}));
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.lastText(), "The report was not printed: the file \"" + QDir::toNativeSeparators(pdf)
                                   + "\" could not be written: No such file or directory.");
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
