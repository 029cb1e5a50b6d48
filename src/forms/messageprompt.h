#pragma once

#include "platform/prompt.h"

namespace zerv {

// The data layer's prompt as message boxes: through the one message seam, translated texts
// through ShowMessage.
class MessagePrompt : public Prompt
{
public:
    Answer show(const QString &title, const QString &text, Buttons buttons, Icon icon, Text kind) override;

    // Installs one program-wide instance.
    static void installForProgram();
};

} // namespace zerv
