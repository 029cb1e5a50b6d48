#include "forms/messageseam.h"
#include "forms/windowframe.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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
