#pragma once

#include <functional>

namespace zerv {

// Long work says now and then that it is still going (the database does so while a statement runs),
// so that the window showing its progress can paint. The program installs the handler while such
// a window stands; with none installed a tick does nothing.
class ProgressTick
{
public:
    static void tick()
    {
        if (handler())
            handler()();
    }
    // Answers the handler it replaces, to be put back when the new one goes.
    static std::function<void()> install(std::function<void()> handler);

private:
    static std::function<void()> &handler();
};

} // namespace zerv
