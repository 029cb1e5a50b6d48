#pragma once

#include <QString>

class QWidget;

namespace zerv {

// Answers as the original message boxes returned them.
enum MessageAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

enum class MessageButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    YesNoDefaultNo, // Yes and No, No the default: a question whose Yes cannot be undone
};
enum class MessageIcon { None, Information, Warning, Critical, Question };

// Every message box of the program goes through this seam, so that tests can answer it.
class MessageSeam
{
public:
    virtual ~MessageSeam() = default;
    virtual int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                     MessageIcon icon)
        = 0;
    // A box that closes by itself after closeAfterMs milliseconds unless answered first (the timed
    // assistance notes). A seam that does not time its boxes shows it as an ordinary one.
    virtual int showTimed(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                          MessageIcon icon, int closeAfterMs)
    {
        (void) closeAfterMs;
        return show(parent, title, text, buttons, icon);
    }

    static MessageSeam &current();
    // Installs a seam (tests); nullptr restores the real message boxes. Does not take ownership.
    static void install(MessageSeam *seam);
};

// Shows a message box through the seam and returns the answer (AnswerOk, AnswerYes ...).
int messageBox(const QString &title, const QString &text, MessageButtons buttons = MessageButtons::Ok,
               MessageIcon icon = MessageIcon::Information, QWidget *parent = nullptr);

// How many boxes have been shown so far (a command can tell whether it said anything).
int messageBoxesShown();

// A box with an OK button that closes by itself after closeAfterMs milliseconds.
int timedMessageBox(const QString &title, const QString &text, int closeAfterMs,
                    MessageIcon icon = MessageIcon::Information, QWidget *parent = nullptr);

} // namespace zerv
