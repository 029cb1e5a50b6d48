#pragma once

#include <QString>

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
};

} // namespace zerv
