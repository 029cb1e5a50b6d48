// The keyboard stays with the window the user works in, on the sample model in the real main
// window: after a menu of the main window is left, and after the focused button hides itself.
#include "forms/menucommands.h"
#include "forms/windowkeys.h"
#include "support/keyboardfixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace zerv;
using namespace zerv::test;

namespace {

struct KeyboardFocus : KeyboardFixture
{
    // A key as the user presses it: the main window's keyboard hands it to the focus.
    void press(int key, Qt::KeyboardModifiers mods = Qt::AltModifier)
    {
        QTest::keyClick(window->windowHandle(), Qt::Key(key), mods);
        QCoreApplication::processEvents();
    }

    static QString focusName()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("nothing");
    }
};

// Department Record and Committee Record: Alt+K opens Key Documents, Escape or a click on a
// read-only box leaves it, and Alt+P then presses Previous (not the Processes menu), Alt+N Next.
TEST_F(KeyboardFocus, LeavingAMenuGivesTheWindowItsAccessKeysBack)
{
    struct Case
    {
        const char *item;
        const char *titleBox;
    };
    const Case windows[] = {{"mnuDeptDesc", "txtDeptTitle"}, {"mnuCommittees", "txtCommitteeTitle"}};
    const char *leaves[] = {"Escape", "a click on the read-only title box"};
    for (const Case &c : windows) {
        for (const char *leave : leaves) {
            SCOPED_TRACE(std::string(c.item) + ", " + leave);
            QWidget *record = openFromMenu(c.item);
            ASSERT_NE(record, nullptr);
            auto *title = record->findChild<QLineEdit *>(c.titleBox);
            ASSERT_NE(title, nullptr);
            const QString first = title->text();
            press(Qt::Key_N);
            const QString second = title->text();
            ASSERT_NE(second, first) << "Alt+N moves on";

            press(Qt::Key_K);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->objectName(), "mnuKeyDocuments");
            if (QLatin1String(leave) == QLatin1String("Escape"))
                QTest::keyClick(menu, Qt::Key_Escape);
            else
                QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                                  title->mapTo(window.get(), title->rect().center()));
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(keyWindowOf(QApplication::focusWidget()), record) << "focus on " << qPrintable(focusName());

            press(Qt::Key_P);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+P opened a menu";
            EXPECT_EQ(title->text(), first) << "Alt+P presses Previous";
            press(Qt::Key_N);
            EXPECT_EQ(title->text(), second);
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            area->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Space on Add Defect's Add and Alt+E on the Indicator Support Tables' Edit: the button hides
// itself and the focus goes to the first box to type into, so the next Space types a blank there
// and closes nothing.
TEST_F(KeyboardFocus, AButtonThatHidesItselfHandsTheFocusToTheFirstBox)
{
    struct Case
    {
        const char *window;
        std::function<QWidget *()> open;
        const char *button;
        std::function<void(QWidget *button)> pressIt;
        const char *box;
    };
    const Case cases[] = {
        {"Add Defect",
         // as the process window's defect list opens it
         [] { return openDetailWindow("frmAddDefect", {"Make and Deliver Garden Furniture"}); }, "cmdAdd",
         [](QWidget *button) { QTest::keyClick(button, Qt::Key_Space); }, "txtDefectTitle"},
        {"Indicator Support Tables", [this] { return openFromMenu("mnuIndSupp"); }, "cmdEdit",
         [this](QWidget *) { press(Qt::Key_E); }, "txtQuadrantName"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<QWidget> opened = c.open();
        ASSERT_FALSE(opened.isNull());
        QCoreApplication::processEvents();
        auto *button = opened->findChild<QPushButton *>(c.button);
        ASSERT_TRUE(button && button->isVisible());
        button->setFocus();
        c.pressIt(button);
        QCoreApplication::processEvents();
        EXPECT_TRUE(button->isHidden());
        EXPECT_EQ(focusName(), c.box);
        QWidget *box = QApplication::focusWidget();
        press(Qt::Key_Space, Qt::NoModifier);
        if (opened.isNull() || !opened->isVisible()) {
            ADD_FAILURE() << "Space closed the window";
            continue;
        }
        if (auto *line = qobject_cast<QLineEdit *>(box)) {
            EXPECT_TRUE(line->text().endsWith(' ')) << "the blank went into " << c.box;
        }
        EXPECT_EQ(msgs.titledTexts(), QStringList());
        // Closed without saving the blank typed.
        msgs.answer(AnswerNo);
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        msgs.clear();
    }
}

} // namespace
