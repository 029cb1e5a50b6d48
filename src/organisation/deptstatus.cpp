/*
 * Puts a text in status panel 3 while the session's view is the main window.
 */
#include "organisation/deptstatus.h"

#include "app/frmzervmdi.h"
#include "model/modelsession.h"

namespace zerv {

void SetTableStatus(const QString &text)
{
    if (auto *main = dynamic_cast<frmZervMDI *>(session().view))
        main->setStatusPanelText(3, text);
}

} // namespace zerv
