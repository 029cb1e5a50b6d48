#pragma once

#include "forms/formtext.h"

#include <QString>

class QWidget;

namespace zerv {

// Message styles of ShowMessage.
enum MessageStyle { StyleInformation = 0, StyleQuestion = 1 };

// Shows a modal message box with the prompt translated into the user's language variant
// (setting Registration/LanguageVariant, "0" = untranslated) through tblSystemLanguageExtension.
// Style 0: information box, returns 0. Style 1: Yes/No question, returns 6 (Yes) or 7 (No).
// Any other style shows nothing and returns 0. Never throws: with no model open the prompt is shown
// untranslated. The application key is trimmed; settings are always those of the program.
int ShowMessage(const QString &appKey, const QString &title, const QString &prompt, int style,
                QWidget *parent = nullptr);

// Adds the trimmed text as a new source row of tblSystemLanguageExtension when the setting
// Registration/UseLanguageExtension is "True" and no row holds it yet. Ignores every failure.
void AddSystemMessage(const QString &appKey, const QString &text);

// Shortcuts for the usual call: key "ZERV", title "The Travonel".
inline void ShowInfo(const QString &prompt, QWidget *parent = nullptr)
{
    ShowMessage(kAppKey, kAppTitle, prompt, StyleInformation, parent);
}
// True when the user answered Yes.
inline bool AskYesNo(const QString &prompt, QWidget *parent = nullptr)
{
    return ShowMessage(kAppKey, kAppTitle, prompt, StyleQuestion, parent) == 6;
}

} // namespace zerv
