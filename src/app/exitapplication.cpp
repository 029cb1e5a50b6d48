#include "app/exitapplication.h"

#include "model/audittrail.h"
#include "model/modelsession.h"
#include "model/sessiondetail.h"
#include "model/tidyup.h"
#include "platform/settings.h"
#include "platform/texttools.h"

namespace zerv {

void ExitApplication()
{
    ModelSession &s = session();
    try {
        const QString tidy = Settings::value("Data", "Tidy Up", "False");
        if (trimSpaces(tidy).toUpper() == "TRUE")
            TidyUpModel(tidy);
    } catch (...) {
    }
    WriteAuditTrail("Travonel", "Logged off", s.strModelPath, "Logged off");
    CloseModel();
    s.boolModelOpen = 0;
    CompactModel();
}

} // namespace zerv
