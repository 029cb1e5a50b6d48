/*
 * Puts the save question between a close event and a window with unsaved typed work. The first
 * TypedWork built while the application exists installs one application-wide filter, which later
 * windows share. The filter asks through askBeforeClosing, and the answer decides whether the
 * event goes on to the window.
 */
#include "forms/typedwork.h"

#include "forms/formtext.h"
#include "forms/messageseam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace zerv {

namespace {

// Every close event of a window holding typed work passes here before the window hears it.
class CloseGuard : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !watched->isWidgetType())
            return false;
        auto *work = dynamic_cast<TypedWork *>(watched);
        if (!work || !work->holdsTypedWork())
            return false;
        // A second close while the question is open (Alt+F4 pressed again) waits for its answer.
        if (m_asking.contains(watched)) {
            // Returning true only stops the event; a close event starts out accepted, so without
            // ignore() the caller's close() would report success.
            event->ignore();
            return true;
        }
        m_asking.insert(watched);
        QPointer<QObject> alive(watched);
        const bool mayClose = askBeforeClosing(
            static_cast<QWidget *>(watched), [work] { return work->saveTypedWork(); },
            [work] { work->dropTypedWork(); });
        m_asking.remove(watched);
        if (mayClose || !alive)
            return false;
        event->ignore();
        return true;
    }

private:
    QSet<QObject *> m_asking;
};

} // namespace

bool askBeforeClosing(QWidget *window, const std::function<bool()> &save, const std::function<void()> &drop,
                      const QString &question)
{
    const QString text = question.isEmpty() ? QStringLiteral("Do you want to save amended data?") : question;
    switch (messageBox(kAppTitle, text, MessageButtons::YesNoCancel, MessageIcon::Question, window)) {
    case AnswerYes:
        // A refused or failed save counts as Cancel: the window stays open with its text.
        return save();
    case AnswerNo:
        drop();
        return true;
    default:
        return false;
    }
}

TypedWork::TypedWork()
{
    static CloseGuard *guard = nullptr;
    // Without an application yet, guard stays null and the next TypedWork built tries again.
    if (!guard && qApp) {
        guard = new CloseGuard;
        guard->setParent(qApp);
        qApp->installEventFilter(guard);
    }
}

} // namespace zerv
