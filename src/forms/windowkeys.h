#pragma once

class QWidget;

namespace zerv {

// From the first call on, each window of the program but the main window owns its keys while the
// focus is inside it: Alt with the underlined letter of one of its shown, enabled buttons presses
// that button before any menu of the main window sees the key (Alt with a letter no button offers
// goes to the menus, and never types into a box); Tab and Shift+Tab move through its controls in
// reading order (taborder.h), from its first box when it opens and its load put the focus nowhere.
// A menu of the main window left without a choice (Escape, a click elsewhere) gives the keyboard
// back to the control of the front window that had it, never leaving it on the menu bar. When the
// focused control hides itself or is disabled, the focus goes to the first box the user types into
// now, not on down the chain, unless the window's own code puts it somewhere meanwhile.
// Covers every window however it was made or shown; later calls do nothing.
void ownWindowKeys();

// The first box of the window, in reading order, that the user types into now (shown, enabled,
// reached by Tab, not read-only); null if none. Whether the control is such a box.
QWidget *firstBoxToTypeInto(QWidget *window);
bool typesIntoNow(QWidget *control, QWidget *window);

// The window that owns a widget's keys: the window inside the child-window frame the widget is in
// (or is), else the widget's own window when it is one of the program's (not a main window, a
// pop-up or one of the toolkit's own dialogs); null otherwise.
QWidget *keyWindowOf(QWidget *widget);

} // namespace zerv
