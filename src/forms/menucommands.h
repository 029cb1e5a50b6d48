#pragma once

#include "forms/messageseam.h"
#include "forms/modules.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace zerv {

class DiagramControl;
class RecordHandle;

// Small pieces the menu commands of the subsystems share.

// True when the handle is open and stands on a row whose record state is set and is not "D".
bool isLiveRow(const RecordHandle &handle);

// The setting, trimmed, is exactly "True".
bool settingIsTrue(const QString &section, const QString &key, const QString &defaultValue);

// The personnel check of the appraisal, key personnel and personnel catalogue commands:
// Data/EditPlan is "True", or else Data/SeePersonnel is "True".
bool personnelAllowed();
// The personnel right tested immediately before a command acts: true when the user holds it;
// otherwise, when tell, "You do not have permission to view personnel records!" (title "The
// Travonel", information icon) with the mouse pointer reset.
bool personnelRightOrTell(bool tell = true);
// The key personnel module on one member, sought by memberid: forename, surname and the data path
// (Data/datapath) handed over, then the record shown. False when the member is not on file. A module
// that is not installed says so (true); throws ModuleError when it fails, DbError when the table
// cannot be read.
bool showPersonnelRecord(const QString &memberId, QWidget *window = nullptr);

// The "open detail window" pattern: a new instance of the window, handed its record (the key and
// what the opener says besides it; no arguments: nothing handed; a KeysTarget takes them all), then shown. nullptr when the
// window is not coded yet (the registry has said so). Throws when the window cannot be created or
// takes no record.
QWidget *openDetailWindow(const QString &formName, const QStringList &arguments);
// The same window shown modally, above the main window: returns when it has closed.
void openDetailWindowModal(const QString &formName, const QStringList &arguments);

// Resets the mouse pointer, then shows the message box (OK button).
void tellUser(const QString &title, const QString &text, MessageIcon icon);

// How a command's module call ended.
enum class ModuleRun {
    Ran,
    NotInstalled, // the user has been told so
    Failed,       // installed but failed: the command's own error path follows
};
// The one path of every command that creates a module's object: runs it; a module that is not
// installed tells the user so ("The process report module is not installed."), whatever the
// command does on a failure; a failure resets the mouse pointer and is left to the command.
ModuleRun runModuleCommand(ModuleId id, const ModuleProperties &properties, const QString &method,
                           QWidget *window = nullptr);
// The same for a command whose failure ends quietly: true when the module ran.
bool tryRunModule(ModuleId id, const ModuleProperties &properties, const QString &method, QWidget *window = nullptr);

// Wires the item to the "open window" pattern for the form, with a box titled "Travonel" of its
// own when the window fails to load.
void setMenuWindowOrTell(const QString &itemName, const QString &formName, const QString &faultText, MessageIcon icon);

// The main window's active child window; nullptr when there is none.
QWidget *activeChildWindow();

// The diagram control of that name on a window; nullptr when the window has none.
DiagramControl *diagramOf(QWidget *window, const QString &controlName);

} // namespace zerv
