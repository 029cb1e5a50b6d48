/*
 * Hands the window registry a name and a factory for each of three model-file windows, building
 * none itself.
 */
#include "app/modelfilewindows.h"

#include "app/frmchangemodel.h"
#include "app/frmnewmodel.h"
#include "app/frmsnapshot.h"
#include "forms/windowregistry.h"

namespace zerv {

void RegisterModelFileWindows()
{
    // Each call of the lambda makes a fresh window; nothing here keeps the pointer.
    WindowRegistry::registerWindow("frmNewModel", [] { return new frmNewModel; });
    WindowRegistry::registerWindow("frmChangeModel", [] { return new frmChangeModel; });
    WindowRegistry::registerWindow("frmSnapshot", [] { return new frmSnapshot; });
}

} // namespace zerv
