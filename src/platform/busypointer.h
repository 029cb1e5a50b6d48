#pragma once

namespace zerv {

// Shows the busy (hourglass) mouse pointer for its lifetime, where the program has a screen.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    bool m_active;
};

} // namespace zerv
