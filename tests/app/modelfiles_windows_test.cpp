/*
 * Drives the windows for creating, changing and snapshotting models as a user would, by filling
 * boxes and clicking buttons, then looks at the files on disk, the open session and the messages
 * shown. The fixture leaves Alpha open with Beta beside it, so a test can tell whether the open
 * model was switched or left alone. Messages go to msgs, which records them and gives the prepared
 * answers, so no test waits for a person; each answer has to be set before the click that asks for
 * it.
 */
#include "app/frmchangemodel.h"
#include "app/frmnewmodel.h"
#include "app/frmsnapshot.h"
#include "app/modelfiles.h"
#include "app/modelfolderpicker.h"
#include "app/registrations.h"
#include "forms/controls.h"
#include "forms/windowregistry.h"

#include "model/modelsession.h"
#include "modelfiles_fixture.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace zerv;

namespace {

QStringList listed(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Emits the list's signal itself instead of sending a mouse event, so it works on a window that is
// not shown. A failed ASSERT returns from this helper only, and the calling test goes on.
void clickItem(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    emit list->itemClicked(items.first());
}

using ModelFileWindowsTest = test::TwoModelsTest;

} // namespace

TEST_F(ModelFileWindowsTest, NewModelWindowCreatesInTheChosenFolder)
{
    // The window may delete itself once its work is done; QPointer then turns null where a plain
    // pointer would dangle.
    QPointer<frmNewModel> w = new frmNewModel;
    EXPECT_TRUE(w->chkLoadModel->isChecked());
    EXPECT_EQ(w->dirTarget->folder(), folder.path());
    EXPECT_EQ(listed(w->dirTarget->fileTarget()), (QStringList{"zerv_Alpha.mdb", "zerv_Beta.mdb"}));

    // The name warning comes once as the name passes 50 characters, and the name stays.
    w->txtTarget->setText(QString(50, 'a'));
    w->txtTarget->setText(QString(51, 'a'));
    w->txtTarget->setText(QString(52, 'a'));
    // Fifty letters pass, the 51st brings the message and the 52nd adds none.
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.lastText(), "Model names can be a maximum of 50 characters!");
    EXPECT_EQ(w->txtTarget->text(), QString(52, 'a'));

    w->txtNewTitle->setText("Gamma Org");
    w->txtTarget->setText("Gamma");
    // With loading switched off the new model is only created, so Alpha has to be the open model
    // still.
    w->chkLoadModel->setChecked(false);
    // A title too long for a department cannot be typed.
    EXPECT_EQ(lengthLimit(w->txtNewTitle), 200);
    w->show();
    QTest::mouseClick(w->cmdCreate, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("zerv_Gamma.mdb")));
    EXPECT_EQ(session().modelFilePath(), modelA);
    // Its work done, the window closes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// A name refused leaves the window open with what the user typed, to put it right.
TEST_F(ModelFileWindowsTest, NewModelWindowStaysOpenWhenNothingIsCreated)
{
    QPointer<frmNewModel> w = new frmNewModel;
    w->show();
    w->txtNewTitle->setText("Alpha Org");
    // Completed to zerv_Alpha.mdb, the name of a file the fixture has already made.
    w->txtTarget->setText("Alpha");
    w->chkLoadModel->setChecked(false);
    QTest::mouseClick(w->cmdCreate, Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), "Entered file name already exists!");
    // Stops the test if the window is gone, as the lines below use it.
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtNewTitle->text(), "Alpha Org");
    w->close();
}

// The create command completes the model name in its box before it goes on, so the box shows
// "zerv_Sakura.mdb" as the model is made; the demonstration asks before it goes on line.
TEST_F(ModelFileWindowsTest, NewModelWindowCompletesTheNameAndOffersItsDemonstration)
{
    QPointer<frmNewModel> w = new frmNewModel;
    w->show();
    // What the name box shows while each message is up.
    struct Watching : MessageSeam
    {
        // Each message is passed on to msgs, so its answers and records work as before.
        test::ScriptedMessages *next = nullptr;
        QPointer<frmNewModel> window;
        QStringList boxTexts;
        int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                 MessageIcon icon) override
        {
            // One entry for each message, so the last entry belongs to msgs.lastText(). A window
            // already gone gives an empty text.
            boxTexts.append(window ? window->txtTarget->text() : QString());
            return next->show(parent, title, text, buttons, icon);
        }
    } watching;
    watching.next = &msgs;
    watching.window = w;
    MessageSeam::install(&watching);
    w->txtNewTitle->setText("Sakura Ltd");
    w->txtTarget->setText("Sakura");
    w->chkLoadModel->setChecked(false);
    QTest::mouseClick(w->cmdCreate, Qt::LeftButton);
    // Puts msgs back before watching, a local, goes out of scope; otherwise a later message would
    // reach a dead object.
    MessageSeam::install(&msgs);
    ASSERT_TRUE(QFileInfo::exists(folder.filePath("zerv_Sakura.mdb")));
    ASSERT_FALSE(msgs.seen().isEmpty());
    EXPECT_TRUE(msgs.lastText().startsWith("Congratulations")) << qPrintable(msgs.lastText());
    EXPECT_EQ(watching.boxTexts.last(), "zerv_Sakura.mdb");

    QPointer<frmNewModel> again = new frmNewModel;
    again->show();
    EXPECT_FALSE(again->cmdViewMovie->icon().isNull());
    EXPECT_TRUE(again->cmdViewMovie->text().isEmpty());
    test::OpenedUrls opened;
    // Drops the messages of the creation above, so that the count below is of the question alone.
    msgs.clear();
    // No has to leave the list of opened addresses empty; the same click after Yes adds exactly
    // one.
    msgs.answer(AnswerNo);
    QTest::mouseClick(again->cmdViewMovie, Qt::LeftButton);
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.lastText(),
              "In order to view the demonstration, the Travonel must log on to the internet.  Is this OK");
    EXPECT_EQ(msgs.seen().last().buttons, MessageButtons::YesNo);
    EXPECT_EQ(msgs.seen().last().icon, MessageIcon::Question);
    EXPECT_TRUE(opened.urls.isEmpty());
    msgs.answer(AnswerYes);
    QTest::mouseClick(again->cmdViewMovie, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    // Fully encoded, blanks stay as %20, which the expected ending relies on.
    EXPECT_TRUE(opened.urls.first().toString(QUrl::FullyEncoded).endsWith("/demos/newmodel/new%20model%20creation.htm"))
        << qPrintable(opened.urls.first().toString());
    again->close();
}

TEST_F(ModelFileWindowsTest, ChangeModelWindowLoadsThePickedFile)
{
    auto *w = new frmChangeModel;
    // The picked name lands in txtTarget with its ending, and cmdCreate here loads that file
    // rather than making one.
    clickItem(w->dirTarget->fileTarget(), "zerv_Beta.mdb");
    EXPECT_EQ(w->txtTarget->text(), "zerv_Beta.mdb");
    QTest::mouseClick(w->cmdCreate, Qt::LeftButton);
    EXPECT_EQ(session().modelFilePath(), folder.filePath("zerv_Beta.mdb"));
    w->close();

    // A remembered folder that has gone (an unmounted share) falls back to the sample folder for
    // the window only: the setting still names the remembered folder.
    msgs.clear();
    // No folder of this name was made, so the window finds the remembered one missing when it is
    // built.
    Settings::setValue("Data", "modelpath", folder.filePath("gone"));
    auto *again = new frmChangeModel;
    EXPECT_EQ(msgs.lastText(), "There was an unexpected error connecting to the most recently used model directory.  "
                               "Reverting to Sample folder!");
    EXPECT_EQ(again->dirTarget->folder(), QDir(test::programFolder()).filePath("sample"));
    EXPECT_EQ(Settings::value("Data", "modelpath"), folder.filePath("gone"));
    again->close();
}

TEST_F(ModelFileWindowsTest, SnapshotWindowTakesAndRollsBack)
{
    QMdiArea area;
    auto *w = new frmSnapshot;
    // Kept to tell the snapshot window from the others when those are removed below.
    QMdiSubWindow *own = area.addSubWindow(w);
    EXPECT_TRUE(w->lblSnapshotPath->text().endsWith(QDir(folder.path()).filePath("snapshots")));
    EXPECT_EQ(w->filPath->count(), 0);

    QTest::mouseClick(w->btnSnapshot, Qt::LeftButton);
    ASSERT_EQ(w->filPath->count(), 1);
    // The name carries the time of the click, so it is read from the list rather than written out
    // here.
    const QString name = w->filPath->item(0)->text();
    // Makes the open model differ from the snapshot, so that a roll back, or its absence, can be
    // seen in the title.
    session().dbModel->exec("UPDATE departments SET dept_title = 'After'");

    // Another child window that keeps its work stops the roll back.
    area.addSubWindow(new test::StubbornWindow);
    clickItem(w->filPath, name);
    EXPECT_EQ(w->txtFilename->text(), name);
    // Any question is answered Yes, so what stops the roll back is the other window and not a
    // refused confirmation.
    msgs.setDefaultAnswer(AnswerYes);
    QTest::mouseClick(w->btnRollBack, Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), "Please close the other windows before rolling back.");
    EXPECT_EQ(session().dbModel->scalar("SELECT dept_title FROM departments").toString(), "After");

    // Deleted, not closed, since a StubbornWindow ignores the close event. subWindowList() returns
    // a list of its own, so deleting inside the loop does not disturb it.
    for (QMdiSubWindow *sub : area.subWindowList())
        if (sub != own)
            delete sub;
    // Nothing is picked again: the stopped attempt has to leave the chosen snapshot in place.
    QTest::mouseClick(w->btnRollBack, Qt::LeftButton);
    EXPECT_EQ(session().dbModel->scalar("SELECT dept_title FROM departments").toString(), "Alpha Org");
    // The safety copy is listed beside the snapshot.
    EXPECT_EQ(w->filPath->count(), 2);
}

TEST_F(ModelFileWindowsTest, FileAndToolsMenuItemsOpenTheWindows)
{
    // The registry is reached through static calls and outlives a test, so it is emptied before
    // registering and again at the end.
    WindowRegistry::reset();
    RegisterSubsystemWindows();
    WindowRegistry::runMenuCommand("mnuCreateModel");
    WindowRegistry::runMenuCommand("mnuChangeModel");
    // Asked for twice on purpose: each command opens another snapshot window, hence the count of
    // two below.
    WindowRegistry::runMenuCommand("mnuSnapshot");
    WindowRegistry::runMenuCommand("mnuSnapshot");
    EXPECT_NE(qobject_cast<frmNewModel *>(WindowRegistry::openInstance("frmNewModel")), nullptr);
    EXPECT_NE(qobject_cast<frmChangeModel *>(WindowRegistry::openInstance("frmChangeModel")), nullptr);
    int snapshots = 0;
    // No QMdiArea is used here, so the windows are top-level ones. Hidden ones are not counted.
    for (QWidget *w : QApplication::topLevelWidgets())
        snapshots += qobject_cast<frmSnapshot *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(snapshots, 2);
    EXPECT_TRUE(msgs.seen().isEmpty());
    // The list is a copy, so closing windows while walking it is allowed.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmSnapshot *>(w))
            w->close();
    WindowRegistry::reset();
}
