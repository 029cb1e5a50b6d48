#pragma once

#include <QString>

class QWidget;

namespace zerv {

// The three modes of a window's command buttons, set in one call by the buttons' role names
// (cmdAdd, cmdEdit, cmdSave ..., matched exactly). Only EnhancedButton and CommandButton3D are
// touched, and only their Enabled and Visible states. A window that wants one button otherwise sets
// it after the call.
enum class ButtonMode { Edit, Browse, LookupBrowse };

void SetEditMode(QWidget *window);
void SetBrowseMode(QWidget *window);
void SetLookupBrowseMode(QWidget *window);
void setButtonMode(QWidget *window, ButtonMode mode);

// What a mode does to one button name. changesEnabled is false where the mode leaves Enabled as it was.
struct ButtonState
{
    bool enabled = false;
    bool visible = false;
    bool changesEnabled = true;
    bool operator==(const ButtonState &) const = default;
};
// editAllowed: whether the model may be changed (the session's isWritable()).
ButtonState buttonState(const QString &name, ButtonMode mode, bool editAllowed);

} // namespace zerv
