#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace zerv {

class LongActionWindow;

// Work the user waits for (a save, an export, a print, a compaction), held on the stack around it:
//
//   LongAction action(QStringLiteral("Exporting the changes"), this);
//   ... the work; it may call action.progress(done, total) now and then ...
//
// Once the work has run about half a second, a modal window shows its progress and keeps painting:
// the work's ticks (its progress() calls and those the database makes while a statement runs, see
// platform/progresstick.h) let the events through now and then. Input made meanwhile is taken
// there and dropped, so that nothing is replayed on another window when the work ends; the window
// cannot be closed before then. Nothing else the user does runs inside the work, so the model is
// left as the work's transaction leaves it. An action started inside another shows in the outer
// one's window.
class LongAction
{
public:
    explicit LongAction(const QString &text, QWidget *parent = nullptr);
    ~LongAction();
    LongAction(const LongAction &) = delete;
    LongAction &operator=(const LongAction &) = delete;

    // How far the work got; a total of 0 or less shows a moving bar. A text given replaces the
    // window's.
    void progress(qint64 done, qint64 total, const QString &text = {});
    // Lets the window paint when it is due; cheap otherwise.
    void tick();
    // Shows the window now and lets it paint before the work goes on, with what a dialog just
    // closed over: for work the user started from a dialog, which would otherwise stand frozen on
    // the screen until the window's time came.
    void showNow();

    // The action running now, or nullptr.
    static LongAction *current();
    // Runs `then` once no action runs: at once when none does, otherwise from the event loop after
    // the outermost one has ended, never inside the work (a quit asked meanwhile leaves the model as
    // the work's transaction leaves it). Dropped if `context` goes first.
    static void afterWork(QObject *context, std::function<void()> then);
    // How long the work runs before the window shows (tests shorten it).
    static void setShowAfterMs(int ms);
    static int showAfterMs();
    // Called with the window when it shows (tests watch it).
    static void setWindowObserver(std::function<void(QWidget *window)> observer);
    // The clock the work is timed by, in milliseconds (tests give one of their own; none: the
    // system's).
    static void setClock(std::function<qint64()> clock);

private:
    void showWindow();
    void letEventsThrough();
    qint64 elapsedMs() const;

    QString m_text;
    QPointer<QWidget> m_parent;
    LongAction *m_outer = nullptr;
    std::function<void()> m_previousTick;
    qint64 m_startedMs = 0;
    qint64 m_nextTickMs = 0;
    qint64 m_done = 0;
    qint64 m_total = 0;
    LongActionWindow *m_window = nullptr;
    bool m_screen = false; // a program with windows, not a console run
};

} // namespace zerv
