#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zerv {

// Before a window holding what the user typed, not yet saved, closes, however that comes (its
// Close button, the title bar's close button, Ctrl+F4, Alt+F4, File > Exit, a close by the
// program): asks the question (by default "Do you want to save amended data?"). Yes saves and the
// window closes once the save succeeds; No drops what was typed; Cancel, or closing the question,
// keeps the window open with the text. True when the window may close.
bool askBeforeClosing(QWidget *window, const std::function<bool()> &save, const std::function<void()> &drop,
                      const QString &question = {});

// A child window that holds typed text of its own (not a record window or record view, which ask
// themselves) says what its work is; every close of it asks askBeforeClosing first.
class TypedWork
{
public:
    TypedWork();
    virtual ~TypedWork() = default;

    // Whether the window holds typed work not saved (it is adding or editing).
    virtual bool holdsTypedWork() const = 0;
    // Saves it; false when the window stays (the save was refused or failed, and said why).
    virtual bool saveTypedWork() = 0;
    // Drops it: the window leaves its add or edit state.
    virtual void dropTypedWork() = 0;
};

} // namespace zerv
