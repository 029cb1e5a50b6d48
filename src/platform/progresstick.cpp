/*
 * Keeps the one handler that ticks call; installing an empty one silences them.
 */
#include "platform/progresstick.h"

namespace zerv {

std::function<void()> &ProgressTick::handler()
{
    // Built on first use, so static initialisation order does not matter.
    static std::function<void()> current;
    return current;
}

std::function<void()> ProgressTick::install(std::function<void()> handler)
{
    std::function<void()> previous = std::move(ProgressTick::handler());
    ProgressTick::handler() = std::move(handler);
    return previous;
}

} // namespace zerv
