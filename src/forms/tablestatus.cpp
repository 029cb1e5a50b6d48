/*
 * Hands the text to the session's view, and drops it when there is none.
 */
#include "forms/tablestatus.h"

#include "model/modelsession.h"

namespace zerv {

void SetTableStatus(const QString &text)
{
    if (SessionView *view = session().view)
        view->setTableStatusText(text);
}

} // namespace zerv
