#pragma once

class QAbstractButton;
class QWidget;

namespace zerv {

// Gives a child window's buttons their access keys (Alt and the underlined letter) while the focus
// is inside the window: they win over the main window's menus. A hidden or disabled button takes
// none, and Alt with a letter never types into a box of the window. Call once the controls exist;
// controls added later are covered when they are created inside a covered widget's tree at the time.
void ownAccessKeys(QWidget *window);

// The button of the window, shown and enabled, whose access key is Alt and that key; null if none.
QAbstractButton *accessKeyButton(QWidget *window, int key);

} // namespace zerv
