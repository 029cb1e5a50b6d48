#pragma once

class QApplication;

namespace zerv {

// The program entry: the splash window, the main window's load and show, then the event loop.
// Whatever ends the run (the window closed, Exit, the desktop session ending, a quit signal),
// the exit routine runs once before the program ends.
int runProgram(QApplication &app);

} // namespace zerv
