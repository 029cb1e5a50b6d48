/*
 * Finds which buttons of a window answer to Alt and a key, then presses a single match or moves
 * the focus among several. Matches are worked out afresh at each call from text, visibility and
 * enabled state, so a changed caption needs no registration.
 */
#include "forms/accesskeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QWidget>

namespace zerv {

QList<QAbstractButton *> accessKeyButtons(QWidget *window, int key)
{
    QList<QAbstractButton *> out;
    if (!window || key == 0)
        return out;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (b->isVisibleTo(window) && b->isEnabled() && QKeySequence::mnemonic(b->text()) == wanted)
            out.append(b);
    }
    return out;
}

bool useAccessKey(QWidget *window, int key)
{
    const QList<QAbstractButton *> buttons = accessKeyButtons(window, key);
    if (buttons.isEmpty())
        return false;
    if (buttons.size() == 1) {
        pressByAccessKey(buttons.first());
        return true;
    }
    // With focus elsewhere indexOf gives -1, so the first button is chosen; from the last of
    // three, (2 + 1) % 3 wraps to 0.
    const qsizetype at = buttons.indexOf(QApplication::focusWidget());
    buttons.at((at + 1) % buttons.size())->setFocus(Qt::ShortcutFocusReason);
    return true;
}

QEvent::Type accessKeyPressType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void pressByAccessKey(QAbstractButton *button)
{
    QEvent press(accessKeyPressType());
    // A new QEvent starts out accepted, so without this the click would never happen.
    press.setAccepted(false);
    QCoreApplication::sendEvent(button, &press);
    if (!press.isAccepted())
        button->click();
}

} // namespace zerv
