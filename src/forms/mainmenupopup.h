#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zerv {

// Pops up one of the main window's menus ("mnuKPIS", "mnuEntity" ...) over a window at the mouse and
// returns when it has closed and the chosen command has run. The caller sets the selection the
// menu works on first. The main window installs how menus pop up; without it nothing shows.
void popupMainMenu(const QString &menuName, QWidget *window);
void setMainMenuPopup(std::function<void(const QString &menuName, QWidget *window)> popup);

} // namespace zerv
