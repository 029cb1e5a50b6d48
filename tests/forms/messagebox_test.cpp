#include "forms/messageprompt.h"
#include "forms/messageseam.h"
#include "forms/windowframe.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace zerv;

// The real message box, as the user sees it: a plain dialog whose whole title shows.
TEST(MessageBoxes, PlainDialogsWithTheWholeTitle)
{
    struct Case
    {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        int answer;
        bool closeButton;
    };
    for (const Case &c : {Case{MessageButtons::Ok, QMessageBox::Ok, AnswerOk, true},
                          Case{MessageButtons::YesNo, QMessageBox::No, AnswerNo, false},
                          Case{MessageButtons::YesNoCancel, QMessageBox::Cancel, AnswerCancel, true}}) {
        Qt::WindowFlags flags;
        QString title;
        int width = 0;
        int needed = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            flags = box->windowFlags();
            title = box->windowTitle();
            width = box->width();
            needed = titleBarWidth(box);
            box->button(c.press)->click();
        });
        EXPECT_EQ(messageBox("General System Message", "Sorry this option not coded yet!", c.buttons,
                             MessageIcon::Information),
                  c.answer);
        EXPECT_EQ(title, "General System Message");
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.closeButton);
        EXPECT_GE(width, needed);
        EXPECT_GT(needed, 200);
    }
}

// Closing a question by the window manager's close button or by Escape is no answer: a box with
// Yes and No stays until one is chosen; where Cancel is offered, closing it is Cancel.
TEST(MessageBoxes, AClosedQuestionIsNeverNo)
{
    struct Case
    {
        const char *name;
        MessageButtons buttons;
        bool closeRequest; // else Escape
        bool stays;
        int answer; // after the close, or, once it stayed, Yes clicked or Return on the default
    };
    const Case cases[] = {
        {"Yes/No closed", MessageButtons::YesNo, true, true, AnswerYes},
        {"Yes/No Escape", MessageButtons::YesNo, false, true, AnswerYes},
        {"No by default closed", MessageButtons::YesNoDefaultNo, true, true, AnswerNo},
        {"No by default Escape", MessageButtons::YesNoDefaultNo, false, true, AnswerNo},
        {"Yes/No/Cancel closed", MessageButtons::YesNoCancel, true, false, AnswerCancel},
        {"Yes/No/Cancel Escape", MessageButtons::YesNoCancel, false, false, AnswerCancel},
        {"OK/Cancel closed", MessageButtons::OkCancel, true, false, AnswerCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_FALSE(box.isNull());
            if (c.closeRequest) {
                // As the window manager asks: through the platform window.
                box->windowHandle()->close();
            } else {
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box.data(), Qt::Key_Escape);
            }
            QCoreApplication::processEvents();
            stayed = box && box->isVisible();
            if (!stayed)
                return;
            // No by default: Return takes it; else the user clicks Yes.
            if (c.buttons == MessageButtons::YesNoDefaultNo)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                box->button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(messageBox("The Travonel", "Do you want to save amended data?", c.buttons, MessageIcon::Question),
                  c.answer);
        EXPECT_EQ(stayed, c.stays);
    }
}

// A right-to-left name set into a sentence reads whole in the box, its sign at its own end, the
// sentence around it in order; the data layer's questions and the windows' messages alike.
TEST(MessageBoxes, ARightToLeftNameSetIntoAMessageReadsWhole)
{
    test::ScriptedMessages boxes;
    MessagePrompt prompt;
    Prompt &before = Prompt::current();
    Prompt::install(&prompt);
    const QString name = QStringLiteral("خفض العيوب إلى أقل من ١٪");
    const QString question = QStringLiteral("Do you wish to add ") + name
                             + QStringLiteral(" to the process catalogue?");
    boxes.answer(AnswerYes);
    EXPECT_TRUE(Prompt::current().ask(QStringLiteral("Travonel"), question));
    messageBox(QStringLiteral("Travonel"),
               QStringLiteral("The objective ") + name + QStringLiteral(" (Efficient) was saved."));
    Prompt::install(&before);
    ASSERT_EQ(boxes.seen().size(), 2);
    for (const test::SeenMessage &seen : boxes.seen()) {
        SCOPED_TRACE(qPrintable(seen.text));
        EXPECT_TRUE(test::readsWholeRightToLeft(seen.text, name));
    }
    // A message of one script is left as it stands.
    messageBox(QStringLiteral("Travonel"), name);
    messageBox(QStringLiteral("Travonel"), QStringLiteral("Sales (Efficient)"));
    EXPECT_EQ(boxes.seen().at(2).text, name);
    EXPECT_EQ(boxes.seen().at(3).text, QStringLiteral("Sales (Efficient)"));
}
