/*
 * Shows the data layer's prompts as message boxes and maps the answers back to Prompt::Answer.
 * Translated texts with an OK or a Yes/No choice go to ShowMessage, the others to messageBox.
 */
#include "forms/messageprompt.h"

#include "forms/messageseam.h"
#include "forms/showmessage.h"

namespace zerv {

Prompt::Answer MessagePrompt::show(const QString &title, const QString &text, Buttons buttons, Icon icon, Text kind)
{
    // YesNoCancel stays with messageBox even for a translated text, as the branch below tells only
    // two answers apart.
    if (kind == Text::Translated && buttons != Buttons::YesNoCancel) {
        const bool question = buttons == Buttons::YesNo;
        // The style follows the buttons here, so the icon the caller asked for plays no part on
        // this path.
        const int answer = ShowMessage(kAppKey, title, text, question ? StyleQuestion : StyleInformation);
        // 6 is the value of AnswerYes; whatever else comes back from a question counts as No.
        return question ? (answer == 6 ? Answer::Yes : Answer::No) : Answer::Ok;
    }
    MessageIcon boxIcon = MessageIcon::Information;
    switch (icon) {
    case Icon::None:
        boxIcon = MessageIcon::None;
        break;
    case Icon::Information:
        boxIcon = MessageIcon::Information;
        break;
    case Icon::Warning:
        boxIcon = MessageIcon::Warning;
        break;
    case Icon::Critical:
        boxIcon = MessageIcon::Critical;
        break;
    case Icon::Question:
        boxIcon = MessageIcon::Question;
        break;
    }
    MessageButtons boxButtons = MessageButtons::Ok;
    switch (buttons) {
    case Buttons::Ok:
        boxButtons = MessageButtons::Ok;
        break;
    case Buttons::YesNo:
        boxButtons = MessageButtons::YesNo;
        break;
    case Buttons::YesNoCancel:
        boxButtons = MessageButtons::YesNoCancel;
        break;
    }
    switch (messageBox(title, text, boxButtons, boxIcon)) {
    case AnswerYes:
        return Answer::Yes;
    case AnswerNo:
        return Answer::No;
    case AnswerCancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

void MessagePrompt::installForProgram()
{
    // The instance is static because Prompt::install is given its address, which must stay valid
    // after this function returns.
    static MessagePrompt prompt;
    Prompt::install(&prompt);
}

} // namespace zerv
