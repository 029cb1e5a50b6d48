#pragma once

#include <QSize>

#include <functional>

class QMdiSubWindow;
class QWidget;

namespace zerv {

// Closes the window a widget is: its MDI frame when it is a child window of the main window,
// else the widget itself. False when the close was refused.
bool closeChildWindow(QWidget *window);

// Makes a window of its own (a tool window such as the colours window) stay above the main window:
// it becomes a tool window owned by the main window, where there is one.
void keepAboveMainWindow(QWidget *window);

// Closes the window as soon as another child window of the main window becomes active (once per
// window; nothing for a window outside the main window). Its own dialogs do not close it.
void closeWhenDeactivated(QWidget *window);

// Runs activated each time the window comes to the front: a child window of the main window when
// the workspace activates its frame (a click on the frame or inside it, the closing of the window
// above it, the Window menu), a window of its own when it becomes the active window. A child window
// hears nothing when the main window comes back from a box or another program: it did not move.
// May be called at any time, also before the window is in its frame; once per window and hook.
void whenBroughtToFront(QWidget *window, const std::function<void()> &activated);

// Centres a child window (given itself or its frame) in the main window's client area, a window of
// its own on the screen, whoever owns it.
void centreWindow(QWidget *window);
// Centres a window of its own on the screen; a child window of the main window keeps its place.
void centreOnScreenUnlessChild(QWidget *window);

// The width a window needs to show its whole title in its title bar beside the frame's buttons.
int titleBarWidth(const QWidget *window);

// The size a window opens at, from its designed size in twips (title bar and borders included): a
// window of its own takes it at once; a child window's frame opens at least that big. A window
// states it once, where it sizes itself.
void setOpeningSize(QWidget *window, int widthTwips, int heightTwips);
// The opening size in pixels; invalid when the window states none.
QSize openingSize(const QWidget *window);
// A window with a fixed border: its child-window frame has a title bar with the close button only
// (no minimise or maximise button), so it is neither maximised nor minimised. A window states it
// once, in its constructor.
void setFixedBorder(QWidget *window);
bool hasFixedBorder(const QWidget *window);
// The frame of a window with a fixed border takes that border; other frames are left as they are.
void applyFixedBorder(QMdiSubWindow *frame);

// Where a child window's frame stands when it first shows, wherever its opener put it: centred in
// the main window's client area, at the place stored under its tag (RestoreFormPosition), or at the
// area's top left corner.
enum class OpeningPlace { AsPlaced, Centred, StoredPlace, TopLeft };
void setOpeningPlace(QWidget *window, OpeningPlace place);
// A child window's frame as it first shows, the window's load done: fitted (fitChildFrame) and
// placed as its window asks (setOpeningPlace).
void openChildFrame(QMdiSubWindow *frame);
// Sizes a child window's frame to what its window needs: the opening size (else the frame's size),
// at least what its controls need and its whole caption. A frame centred in the main window stays centred; a frame that
// grows past the area's edge moves back inside it where it fits.
void fitChildFrame(QMdiSubWindow *frame);

} // namespace zerv
