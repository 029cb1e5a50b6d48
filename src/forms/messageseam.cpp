/*
 * Shows the program's message boxes through one replaceable seam. messageBox and timedMessageBox
 * wrap the display in a lambda and offer it to Prompt::whileWriting first; if that settles the
 * answer it is returned, otherwise the lambda runs at once. The lambda counts the box and asks the
 * current seam, which is the installed one or else BoxSeam. BoxSeam builds an AnsweredBox, runs it
 * modally and translates the button into a MessageAnswer.
 */
#include "forms/messageseam.h"

#include "forms/windowframe.h"
#include "platform/prompt.h"
#include "platform/textdirection.h"
#include "platform/titlebarhints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace zerv {

namespace {

// A question with Yes and No only is answered, never dismissed: the window manager's close
// button and Escape would otherwise count as No and lose what the question was about.
class AnsweredBox : public QMessageBox
{
public:
    AnsweredBox(QWidget *parent, bool mustAnswer)
        : QMessageBox(parent)
        , m_mustAnswer(mustAnswer)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // A close is refused only until a button has been clicked, so the close that follows a
        // real answer still goes through.
        if (m_mustAnswer && !clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // The key is accepted and goes no further; passed on to QMessageBox, it could close the
        // box.
        if (m_mustAnswer && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    bool m_mustAnswer;
};

// The real boxes. Both entries share run(), where a time of 0 means the box waits for the user.
class BoxSeam : public MessageSeam
{
public:
    int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
             MessageIcon icon) override
    {
        return run(parent, title, text, buttons, icon, 0);
    }
    int showTimed(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons, MessageIcon icon,
                  int closeAfterMs) override
    {
        return run(parent, title, text, buttons, icon, closeAfterMs);
    }

private:
    static int run(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons, MessageIcon icon,
                   int closeAfterMs)
    {
        // Both forms without Cancel must be answered. YesNoCancel is left out because closing it
        // has a meaning of its own, Cancel.
        const bool yesNo = buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoDefaultNo;
        AnsweredBox box(parent ? parent : QApplication::activeWindow(), yesNo);
        // A plain dialog: no minimise or maximise button; a close button only where Escape answers.
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // CustomizeWindowHint drops the default title bar buttons, so the close button has to be
        // asked for where it is wanted.
        if (!yesNo)
            flags |= Qt::WindowCloseButtonHint;
        box.setWindowFlags(flags);
        askTitleBarWithoutMinMax(&box, false);
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MessageIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        switch (buttons) {
        case MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MessageButtons::YesNoDefaultNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // Enter pressed without reading then answers No, so the action that cannot be undone
            // does not start by accident.
            box.setDefaultButton(QMessageBox::No);
            break;
        }
        // Wide enough for the whole title: the box sizes itself to its text only.
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
            grid->addItem(new QSpacerItem(titleBarWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        // The box is also the timer's context object: if the user answers first, the box is
        // destroyed and the timer goes with it, so the lambda never touches a dead reference. A
        // box that runs out reports Ok, which becomes AnswerOk below.
        if (closeAfterMs > 0)
            QTimer::singleShot(closeAfterMs, &box, [&box] { box.done(QMessageBox::Ok); });
        switch (box.exec()) {
        case QMessageBox::Yes:
            return AnswerYes;
        case QMessageBox::No:
            return AnswerNo;
        case QMessageBox::Cancel:
            return AnswerCancel;
        default:
            return AnswerOk;
        }
    }
};

// Returns a reference to the pointer itself, so that install() can assign through it and current()
// can read it.
MessageSeam *&installed()
{
    static MessageSeam *seam = nullptr;
    return seam;
}

} // namespace

MessageSeam &MessageSeam::current()
{
    static BoxSeam boxes;
    // Looked up afresh for each box, so an installed seam takes effect from the next box on. It is
    // not owned and must stay alive while installed.
    return installed() ? *installed() : boxes;
}

void MessageSeam::install(MessageSeam *seam)
{
    installed() = seam;
}

namespace {
// Raised inside the show lambdas, so a box counts when it is really put to the seam, not when it
// is asked for. MissingModuleWatch compares two readings of it.
int boxesShown = 0;
} // namespace

int messageBoxesShown()
{
    return boxesShown;
}

int messageBox(const QString &title, const QString &text, MessageButtons buttons, MessageIcon icon, QWidget *parent)
{
    // A name set into the message reads whole, whichever way it runs.
    const auto show = [=, parent = QPointer<QWidget>(parent), text = isolatedByDirection(text)] {
        ++boxesShown;
        return MessageSeam::current().show(parent, title, text, buttons, icon);
    };
    // The kinds of the message seam's boxes, apart from the prompt's.
    if (const std::optional<int> settled = Prompt::whileWriting(title, text, 100 + int(buttons),
                                                                buttons != MessageButtons::Ok, AnswerOk, show))
        return *settled;
    return show();
}

int timedMessageBox(const QString &title, const QString &text, int closeAfterMs, MessageIcon icon, QWidget *parent)
{
    const auto show = [=, parent = QPointer<QWidget>(parent), text = isolatedByDirection(text)] {
        ++boxesShown;
        return MessageSeam::current().showTimed(parent, title, text, MessageButtons::Ok, icon, closeAfterMs);
    };
    // The timed box has 200 as its kind, clear of the 100 to 104 used by messageBox. It has an OK
    // button only, so it is passed as no question.
    if (const std::optional<int> settled = Prompt::whileWriting(title, text, 200, false, AnswerOk, show))
        return *settled;
    return show();
}

} // namespace zerv
