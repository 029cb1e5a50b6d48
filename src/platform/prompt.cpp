#include "platform/prompt.h"

#include <QDebug>

namespace zerv {

namespace {

class QuietPrompt : public Prompt
{
public:
    Answer show(const QString &title, const QString &text, Buttons buttons, Icon, Text) override
    {
        qWarning().noquote() << title << ":" << text;
        return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
};

Prompt *&installed()
{
    static Prompt *prompt = nullptr;
    return prompt;
}

} // namespace

void Prompt::tell(const QString &title, const QString &text, Icon icon)
{
    show(title, text, Buttons::Ok, icon, Text::AsWritten);
}

bool Prompt::ask(const QString &title, const QString &text, Icon icon)
{
    return show(title, text, Buttons::YesNo, icon, Text::AsWritten) == Answer::Yes;
}

Prompt::Answer Prompt::askYesNoCancel(const QString &title, const QString &text, Icon icon)
{
    return show(title, text, Buttons::YesNoCancel, icon, Text::AsWritten);
}

void Prompt::tellTranslated(const QString &title, const QString &text)
{
    show(title, text, Buttons::Ok, Icon::Information, Text::Translated);
}

bool Prompt::askTranslated(const QString &title, const QString &text)
{
    return show(title, text, Buttons::YesNo, Icon::Question, Text::Translated) == Answer::Yes;
}

Prompt &Prompt::current()
{
    static QuietPrompt quiet;
    return installed() ? *installed() : quiet;
}

void Prompt::install(Prompt *prompt)
{
    installed() = prompt;
}

} // namespace zerv
