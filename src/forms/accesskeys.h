#pragma once

#include <QEvent>
#include <QList>

class QAbstractButton;
class QWidget;

namespace zerv {

// The buttons of the window, shown and enabled, whose access key is Alt and that key.
QList<QAbstractButton *> accessKeyButtons(QWidget *window, int key);

// What Alt and a key does in the window: presses the one button that offers it; where two or more
// offer it, moves the focus on to the next of them (pressing none, as Space or Enter then does).
// False when no button of the window offers it.
bool useAccessKey(QWidget *window, int key);

// Presses a button as its access key does. The button is first sent an event of accessKeyPressType,
// not yet accepted: whoever accepts it takes the press, and the button does not act (a check that
// learns which button a key presses without running its command).
void pressByAccessKey(QAbstractButton *button);
QEvent::Type accessKeyPressType();

} // namespace zerv
