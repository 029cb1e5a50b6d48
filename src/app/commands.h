#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zerv {

// Opens a file with the desktop's application for its type. False when nothing could open it.
bool OpenWithDesktop(const QString &path);
// Replaces how files are opened (tests); an empty function restores the desktop.
void setDesktopOpener(std::function<bool(const QString &path)> opener);

// Wires the File, Tools, Help and Key Documents items of the main window.
void RegisterMainCommands();

// Closes every child window of the main window (of the area that holds except), but the one that
// holds except. False when a window would not close (its unsaved work kept).
bool CloseChildWindows(QWidget *except = nullptr);

// Opens the document allocated to a numbered Key Documents item (settings KeyDocuments/key, the
// unset text as default): a word-processor file with the desktop's word processor, any other
// through the PDF viewer module; an unallocated or missing document offers the key-document page
// of the system configuration.
void OpenKeyDocument(const QString &key, const QString &unsetText);

} // namespace zerv
