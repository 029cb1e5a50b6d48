#include "app/commands.h"
#include "app/modelfilewindows.h"
#include "app/windowregistry.h"

namespace zerv {

void RegisterSubsystemWindows()
{
    RegisterMainCommands();
    // Each subsystem registers its windows and wires its menu items here, one call per subsystem.
    RegisterModelFileWindows();
}

} // namespace zerv
