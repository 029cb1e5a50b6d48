#pragma once

#include <QString>

class QWidget;

namespace zerv {

// Answers as the original message boxes returned them.
enum MessageAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Critical, Question };

// Every message box of the program goes through this seam, so that tests can answer it.
class MessageSeam
{
public:
    virtual ~MessageSeam() = default;
    virtual int show(QWidget *parent, const QString &title, const QString &text,
                     MessageButtons buttons, MessageIcon icon) = 0;

    static MessageSeam &current();
    // Installs a seam (tests); nullptr restores the real message boxes. Does not take ownership.
    static void install(MessageSeam *seam);
};

// Shows a message box through the seam and returns the answer (AnswerOk, AnswerYes ...).
int messageBox(const QString &title, const QString &text,
               MessageButtons buttons = MessageButtons::Ok,
               MessageIcon icon = MessageIcon::Information, QWidget *parent = nullptr);

} // namespace zerv
