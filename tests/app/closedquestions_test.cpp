// A question that the user closes without choosing, or answers Cancel, stops the command that asked:
// nothing typed is lost to it and nothing goes on behind it.

#include "app/frmnewmodel.h"
#include "forms/messageseam.h"
#include "processes/frmprocess.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace zerv::test {

namespace {

using ClosedQuestionsTest = SampleWindowFixture;

// Process Descriptions, Edit, Notes typed, then File > Exit: the real box asks whether to save.
// Its close button, and then Escape, stop the exit there: the window stays with the typing kept
// and the model open. The Yes chosen at the next File > Exit saves it and the exit goes on.
TEST_F(ClosedQuestionsTest, ExitAsksUntilTheUserChoosesAndKeepsTheTypedNotes)
{
    menus->action("mnuProcessDesc")->trigger();
    QPointer<frmProcess> w = child<frmProcess>();
    ASSERT_FALSE(w.isNull());
    const QString process = w->txtProcessNames.first()->text();
    QTest::mouseClick(w->findChild<QAbstractButton *>("cmdEdit"), Qt::LeftButton);
    ASSERT_TRUE(w->isEditing());
    w->txtNotes->setFocus();
    w->txtNotes->selectAll();
    QTest::keyClicks(w->txtNotes, "Typed before the exit");
    const QString path = session().modelFilePath();

    MessageSeam::install(nullptr); // the real message boxes
    const std::function<void(QMessageBox *)> answers[] = {
        [](QMessageBox *box) { box->windowHandle()->close(); },
        [](QMessageBox *box) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
        },
        [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); },
    };
    for (const auto &answer : answers) {
        QString asked;
        whenABoxShows([&](QMessageBox *box) {
            asked = box->text();
            answer(box);
        });
        menus->action("mnuExit")->trigger();
        EXPECT_EQ(asked, "Do you want to save amended data?");
        if (!session().isOpen())
            break;
        EXPECT_FALSE(w.isNull()) << "closing the question keeps the window";
        EXPECT_EQ(w ? w->txtNotes->toPlainText() : QString(), "Typed before the exit");
    }
    MessageSeam::install(&msgs);

    EXPECT_FALSE(session().isOpen()) << "the exit goes on once answered";
    Database db(path, Database::OpenMode::ReadOnly);
    EXPECT_EQ(db.scalar("SELECT Notes FROM process WHERE process_name = ?", {process}).toString(),
              "Typed before the exit");
}

// File > New closes the child windows first: Cancel on a pad's question keeps the pad and opens
// no Create a New Model; No lets the command go on.
TEST_F(ClosedQuestionsTest, FileNewStopsWhenAPadsQuestionIsCancelled)
{
    menus->action("mnuHeirarchy")->trigger();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow *pad = area->subWindowList().first();
    QCoreApplication::processEvents();
    pad->widget()->findChild<QAbstractButton *>("cmdAddText")->click();

    msgs.answer(AnswerCancel);
    menus->action("mnuCreateModel")->trigger();
    EXPECT_EQ(msgs.lastText(), "Do you want to save the changes to the chart?");
    EXPECT_EQ(area->subWindowList(), QList<QMdiSubWindow *>{pad});
    EXPECT_EQ(child<frmNewModel>(), nullptr);

    msgs.answer(AnswerNo);
    menus->action("mnuCreateModel")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(area->subWindowList().contains(pad));
    EXPECT_NE(child<frmNewModel>(), nullptr);
}

} // namespace

} // namespace zerv::test
