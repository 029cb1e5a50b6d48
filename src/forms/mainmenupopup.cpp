/*
 * Keeps one process-wide handler for popping up menus; popupMainMenu passes its arguments to the
 * handler that setMainMenuPopup stored, or does nothing.
 */
#include "forms/mainmenupopup.h"

namespace zerv {

namespace {

std::function<void(const QString &, QWidget *)> &installed()
{
    static std::function<void(const QString &, QWidget *)> popup;
    return popup;
}

} // namespace

void popupMainMenu(const QString &menuName, QWidget *window)
{
    if (installed())
        installed()(menuName, window);
}

void setMainMenuPopup(std::function<void(const QString &, QWidget *)> popup)
{
    installed() = std::move(popup);
}

} // namespace zerv
