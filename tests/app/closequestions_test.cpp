// A window holding typed work not yet saved, closed in every way a user closes one: the close
// button of its title bar, Ctrl+F4, Alt+F4 (the window manager closes the main window), File >
// Exit, and as the program is asked to quit from outside (a quit signal), also while a long action
// runs. It asks first, as the record windows do: Cancel keeps it open with the text, No closes it
// without saving, Yes saves and closes.

#include "app/programentry.h"
#include "app/quitsignals.h"
#include "committees/frmcommitteeshow.h"
#include "customers/frmcustomer.h"
#include "forms/controls.h"
#include "forms/longaction.h"
#include "forms/menucommands.h"
#include "objectives/frmobjective.h"
#include "objectives/frmobjectivecsf.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <csignal>
#include <memory>

using namespace zerv;
using namespace zerv::test;

namespace {

enum class Kind { Csf, Customer, Remit };
enum class Closer { TitleBar, CtrlF4, AltF4, FileExit, QuitSignal, QuitSignalInWork };

struct Case
{
    Kind kind;
    Closer closer;
};

std::string nameOf(const ::testing::TestParamInfo<Case> &info)
{
    const char *kinds[] = {"CsfWindow", "CustomerWindow", "RemitView"};
    const char *closers[] = {"TitleBar", "CtrlF4", "AltF4", "FileExit", "QuitSignal", "QuitSignalInWork"};
    return std::string(kinds[int(info.param.kind)]) + "By" + closers[int(info.param.closer)];
}

const QString kQuestion = QStringLiteral("The Travonel: Do you want to save amended data?");
const QString kTyped = QStringLiteral(" and typed more");

struct CloseQuestions : SampleWindowFixture, ::testing::WithParamInterface<Case>
{
    // Opens the window as a user does, starts its edit and types into its text; the text's box.
    QWidget *openAndType(Kind kind)
    {
        switch (kind) {
        case Kind::Csf: {
            menus->action("mnuObjectives")->trigger();
            auto *objective = child<frmObjective>();
            objective->tabObjective->setCurrentIndex(frmObjective::CSFs);
            Grid *grid = objective->grdCSF;
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, grid->rowViewportPosition(0) + 4));
            auto *csf = child<frmObjectiveCSF>();
            if (!csf)
                return nullptr;
            QTest::mouseClick(csf->findChild<QAbstractButton *>("cmdEdit"), Qt::LeftButton);
            key = csf->heldTitle();
            read = "SELECT CSFdescription FROM objectivecsf WHERE CSFTitle = ?";
            typeInto(csf->txtCSFNotes);
            return csf;
        }
        case Kind::Customer: {
            menus->action("mnuCustomer")->trigger();
            auto *customer = child<frmCustomer>();
            QTest::mouseClick(customer->button("cmdEdit"), Qt::LeftButton);
            QTabBar *tabs = customer->TabProcess->tabBar();
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i) == QLatin1String("Customer Description"))
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            }
            key = trimSpaces(customer->txtCustomer->text());
            read = "SELECT Description FROM customer WHERE customer = ?";
            typeInto(customer->findChild<MemoBox *>("txtCustomerDesc"));
            return customer;
        }
        case Kind::Remit: {
            key = "Board of Directors";
            auto *remit = qobject_cast<frmCommitteeShow *>(openDetailWindow("frmCommitteeShow", {key, "Records"}));
            if (!remit)
                return nullptr;
            QTest::mouseClick(remit->findChild<QAbstractButton *>("cmdEdit"), Qt::LeftButton);
            read = "SELECT committee_remit FROM committee WHERE committee_title = ?";
            typeInto(remit->textBox());
            return remit;
        }
        }
        return nullptr;
    }
    void typeInto(QPlainTextEdit *box)
    {
        ASSERT_NE(box, nullptr);
        before = readStored();
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, kTyped);
        typed = box->toPlainText();
        ASSERT_TRUE(typed.endsWith(kTyped));
    }
    QString readStored()
    {
        Database other(modelPath, Database::OpenMode::ReadOnly);
        return other.scalar(read, {key}).toString();
    }
    // Closes the way the case says; whether the window is gone.
    void close(QWidget *w)
    {
        switch (GetParam().closer) {
        case Closer::TitleBar:
            // What its close button does.
            qobject_cast<QMdiSubWindow *>(w->parentWidget())->close();
            break;
        case Closer::CtrlF4:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F4,
                            Qt::ControlModifier);
            break;
        case Closer::AltF4:
            window->close(); // the window manager's close of the main window
            break;
        case Closer::FileExit:
            menus->action("mnuExit")->trigger();
            break;
        case Closer::QuitSignal:
            quit();
            break;
        case Closer::QuitSignalInWork: {
            // Inside the work (a save the signal came in) nothing asks and nothing closes; the
            // window asks once the work has ended.
            const int asked = int(msgs.seen().size());
            {
                LongAction work(QStringLiteral("Saving"), window.get());
                quit();
                EXPECT_EQ(msgs.seen().size(), asked);
                EXPECT_TRUE(w->isVisible());
                EXPECT_FALSE(window->exitRoutineRan());
            }
            QCoreApplication::processEvents();
            break;
        }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool closesTheProgram() const { return GetParam().closer >= Closer::AltF4; }
    // A quit signal as the program gets it, its events let through (a long action's ticks let
    // them through inside the work).
    void quit()
    {
        if (!quitSignals) {
            quitSignals = std::make_unique<QuitSignals>();
            endSessionWhenAsked(*qApp, *window, *quitSignals);
        }
        ::raise(SIGTERM);
        if (LongAction::current())
            LongAction::current()->showNow();
        else
            QCoreApplication::processEvents();
    }
    // The case's window opened behind the active main window, edited and typed into, and closed
    // with the answer given.
    QPointer<QWidget> typedAndClosed(int answer)
    {
        modelPath = session().modelFilePath();
        window->showAsLoaded();
        QApplication::setActiveWindow(window.get());
        QPointer<QWidget> w = openAndType(GetParam().kind);
        if (!w)
            return w;
        QApplication::setActiveWindow(window.get());
        msgs.clear();
        msgs.answer(answer);
        close(w);
        return w;
    }

    std::unique_ptr<QuitSignals> quitSignals;
    QString modelPath;
    QString key;
    QString read;
    QString before;
    QString typed;
};

// Cancel keeps the window, the edit and the text, and the program; Yes saves the text and closes
// (the program too, where it was closing).
TEST_P(CloseQuestions, CancelKeepsTheTypedTextAndYesSavesIt)
{
    QPointer<QWidget> w = typedAndClosed(AnswerCancel);
    ASSERT_TRUE(w) << "Cancel keeps the window";
    EXPECT_EQ(msgs.titledTexts(), QStringList{kQuestion});
    EXPECT_EQ(msgs.seen().value(0).buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(w->findChild<QPlainTextEdit *>() != nullptr);
    EXPECT_FALSE(window->exitRoutineRan());
    EXPECT_TRUE(session().isOpen());
    EXPECT_EQ(readStored(), before);
    bool textKept = false;
    for (QPlainTextEdit *box : w->findChildren<QPlainTextEdit *>())
        textKept = textKept || box->toPlainText() == typed;
    EXPECT_TRUE(textKept);

    msgs.clear();
    msgs.answer(AnswerYes);
    close(w);
    EXPECT_FALSE(w) << "Yes saves and closes";
    EXPECT_EQ(msgs.titledTexts().value(0), kQuestion);
    EXPECT_EQ(readStored(), typed);
    EXPECT_EQ(window->exitRoutineRan(), closesTheProgram());
}

// No closes the window without saving what was typed.
TEST_P(CloseQuestions, NoDropsTheTypedText)
{
    const QPointer<QWidget> w = typedAndClosed(AnswerNo);
    ASSERT_FALSE(typed.isEmpty()) << "the window opened and was typed into";
    EXPECT_FALSE(w);
    EXPECT_EQ(msgs.titledTexts().value(0), kQuestion);
    EXPECT_EQ(readStored(), before);
    EXPECT_EQ(window->exitRoutineRan(), closesTheProgram());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, CloseQuestions,
                         ::testing::Values(Case{Kind::Csf, Closer::TitleBar}, Case{Kind::Csf, Closer::CtrlF4},
                                           Case{Kind::Csf, Closer::AltF4}, Case{Kind::Csf, Closer::FileExit},
                                           Case{Kind::Customer, Closer::TitleBar}, Case{Kind::Customer, Closer::CtrlF4},
                                           Case{Kind::Customer, Closer::AltF4}, Case{Kind::Customer, Closer::FileExit},
                                           Case{Kind::Remit, Closer::TitleBar}, Case{Kind::Remit, Closer::CtrlF4},
                                           Case{Kind::Remit, Closer::AltF4}, Case{Kind::Remit, Closer::FileExit},
                                           Case{Kind::Csf, Closer::QuitSignal},
                                           Case{Kind::Customer, Closer::QuitSignalInWork},
                                           Case{Kind::Remit, Closer::QuitSignalInWork}),
                         nameOf);

} // namespace
