#pragma once

#include "platform/lockwait.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace zerv {

// The window an open waits behind while another copy of the program holds the model alone, or
// another program keeps it busy. It says why (the caller's text), asks for the lock now and then
// (the event loop runs between, so it keeps painting) and closes by itself as soon as the lock is
// had. Open Read-Only, where it is offered, opens the model without changes; Cancel, Escape and the
// title bar's close button open nothing.
class frmLockWait : public QDialog
{
public:
    frmLockWait(const QString &title, const QString &text, std::function<bool()> tryLock, bool readOnlyOffered,
                QWidget *parent = nullptr);

    LockWait::Outcome outcome() const { return m_outcome; }

    QLabel *lblWhy = nullptr;
    QPushButton *cmdReadOnly = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void reject() override;

private:
    void poll();

    std::function<bool()> m_tryLock;
    QTimer *m_poll = nullptr;
    LockWait::Outcome m_outcome = LockWait::Outcome::Cancelled;
};

// The program's wait: frmLockWait, modal, until it closes.
class WindowLockWait : public LockWait
{
public:
    Outcome wait(const QString &title, const QString &text, const std::function<bool()> &tryLock,
                 bool readOnlyOffered) override;

    // Installs one program-wide instance.
    static void installForProgram();
    static WindowLockWait &instance();
    // Called with the window once it shows (tests drive it).
    static void setWindowObserver(std::function<void(frmLockWait *window)> observer);
};

} // namespace zerv
