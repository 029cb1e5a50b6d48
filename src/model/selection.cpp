/*
 * Creates the shared selection on first use and returns a reference to it.
 */
#include "model/selection.h"

namespace zerv {

Selection &selection()
{
    static Selection current;
    return current;
}

} // namespace zerv
