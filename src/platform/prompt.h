#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zerv {

// How the data layer asks and tells the user without showing a window itself: the program
// installs a prompt that shows message boxes (tests answer them); with none installed every
// question is answered No and every message goes to the log.
class Prompt
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };
    // AsWritten shows the text as given; Translated through the user's language variant.
    enum class Text { AsWritten, Translated };

    virtual ~Prompt() = default;
    virtual Answer show(const QString &title, const QString &text, Buttons buttons, Icon icon, Text kind) = 0;

    void tell(const QString &title, const QString &text, Icon icon = Icon::Information);
    // True when the user answered Yes.
    bool ask(const QString &title, const QString &text, Icon icon = Icon::Question);
    Answer askYesNoCancel(const QString &title, const QString &text, Icon icon = Icon::Question);
    void tellTranslated(const QString &title, const QString &text);
    bool askTranslated(const QString &title, const QString &text);

    static Prompt &current();
    // Installs the program's prompt; nullptr goes back to the quiet one. Does not take ownership.
    static void install(Prompt *prompt);

    // Nothing is asked or told while a write transaction is open (Database::writeTransactionOpen):
    // the model would stay locked for every other copy as long as the box is open. Every box of the
    // program passes here first, with its kind (buttons), whether it asks, the answer of a plain
    // message, and how it is shown. Answers the box's answer where it is settled here; none where
    // the caller shows it now itself. Inside writeAskingFirst a question inside a transaction takes
    // the answer the user gave before it began, or ends the write to be asked first; a message
    // waits until the write is over; one the write showed before it ran again is not shown twice.
    // Elsewhere a question inside a write transaction is a fault of the program: it is reported
    // (the log, setRefusalHook) and refused with a DbError, never answered; a message is held until
    // the transaction has ended (showHeldMessages).
    static std::optional<int> whileWriting(const QString &title, const QString &text, int kind, bool question,
                                           int plainAnswer, const std::function<int()> &show);
    // Shows the messages held while a write transaction was open, once none is.
    static void showHeldMessages();
    // Hears every refusal (tests fail on one); none by default.
    static void setRefusalHook(void (*hook)(const QString &text));
};

// Runs a write that may ask or tell the user: its questions are asked with no transaction open,
// never inside one. A question its transaction meets that the user has not answered yet ends that
// run of the write (rolled back); it is asked, and the write runs again from the start, reading
// afresh what the answer relied on, with every answer given so far (an answer counts only where
// the same question comes up again). What the write tells inside its transactions is shown once it
// is over, whether it succeeded or failed. Inside another such write, or a transaction of the
// caller's, it just runs.
void writeAskingFirst(const std::function<void()> &write);

} // namespace zerv
