#include "platform/printdialog.h"
#include "platform/textprinter.h"
#include "platform/titlebarhints.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace zerv;

namespace {

// The dialog's Print button.
QPushButton *printButton(QPrintDialog *dialog)
{
    for (auto *buttons : dialog->findChildren<QDialogButtonBox *>()) {
        if (auto *print = qobject_cast<QPushButton *>(buttons->button(QDialogButtonBox::Ok)))
            return print;
    }
    return nullptr;
}

} // namespace

// The real printer dialog: a file name typed into its box, then one click on Print, and the report
// is written there. The box lists no matching files, which took that click for themselves. A name
// that is a link to a file not there yet stays a link, and the report is written where it points.
TEST(PrintDialogTest, AFileNameTypedAndOneClickOnPrintWritesTheReport)
{
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to a file not there yet" : "a new file");
        test::TestFolder folder;
        const QString pdf = folder.filePath("report.pdf");
        const QString typed = link ? folder.filePath("link.pdf") : pdf;
        if (link) {
            ASSERT_EQ(::symlink("report.pdf", QFile::encodeName(typed).constData()), 0);
        }
        QFile(folder.filePath("report.pdf.old")).open(QIODevice::WriteOnly); // a name the typed one begins
        QWidget parent;
        parent.show();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto *box = dialog->findChild<QLineEdit *>("filename");
            ASSERT_TRUE(box);
            if (!box->isEnabled()) { // a real printer chosen: this computer prints to paper first
                dialog->reject();
                return;
            }
            seen = true;
            EXPECT_EQ(box->completer(), nullptr);
            box->selectAll();
            QTest::keyClicks(box, typed);
            QPushButton *print = printButton(dialog);
            ASSERT_TRUE(print);
            QTest::mouseClick(print, Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
        });
        const bool printed = TextPrinter("Report", "Text").printWithDialog(&parent);
        if (!seen)
            GTEST_SKIP() << "the dialog offers a printer before a file here";
        EXPECT_TRUE(printed);
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        if (link) {
            EXPECT_TRUE(QFileInfo(typed).isSymLink());
            EXPECT_EQ(QFileInfo(typed).symLinkTarget(), pdf);
        }
    }
}

// The printer dialog's title bar has the close button only, also under a window manager that
// draws every button unless asked.
TEST(PrintDialogTest, TheDialogOffersCloseOnly)
{
    QWidget parent;
    parent.show();
    Qt::WindowFlags flags;
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        flags = dialog->windowFlags();
        asked = asksTitleBarWithoutMinMax(dialog);
        dialog->reject();
    });
    QPrinter printer;
    EXPECT_FALSE(execPrintDialog(printer, &parent));
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags
                 & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(asked);
}

// The dialog's own question over a file that is there already is a plain dialog too: no minimise
// or maximise button.
TEST(PrintDialogTest, TheOverwriteQuestionOffersNoMinimiseOrMaximise)
{
    test::TestFolder folder;
    const QString pdf = folder.filePath("there.pdf");
    QFile(pdf).open(QIODevice::WriteOnly);
    QWidget parent;
    parent.show();
    bool seen = false;
    bool asked = false;
    Qt::WindowFlags flags;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *box = dialog->findChild<QLineEdit *>("filename");
        if (!box || !box->isEnabled()) {
            dialog->reject();
            return;
        }
        box->selectAll();
        QTest::keyClicks(box, pdf);
        QPushButton *print = printButton(dialog);
        ASSERT_TRUE(print);
        QTimer::singleShot(0, [&] {
            auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (question) {
                seen = true;
                flags = question->windowFlags();
                asked = asksTitleBarWithoutMinMax(question);
                question->done(QMessageBox::No);
            }
        });
        QTest::mouseClick(print, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    QPrinter printer;
    execPrintDialog(printer, &parent);
    if (!seen)
        GTEST_SKIP() << "the dialog offers a printer before a file here";
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(asked);
}
