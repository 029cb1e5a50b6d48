#include "app/exitapplication.h"

#include "model/modelsession.h"
#include "model/sessiondetail.h"
#include "model/tidyup.h"
#include "platform/settings.h"
#include "platform/texttools.h"

namespace zerv {

void ExitApplication()
{
    try {
        const QString tidy = Settings::value("Data", "Tidy Up", "False");
        if (trimSpaces(tidy).toUpper() == "TRUE")
            TidyUpModel(tidy);
    } catch (...) {
    }
    // Asked of the open model: an exit with nothing to reclaim opens the file no second time. The
    // compaction asks again, of the file as it stands under its lock.
    bool mayReclaim = true;
    try {
        if (session().isOpen() && session().dbModel)
            mayReclaim = spaceToReclaim(*session().dbModel);
    } catch (...) {
    }
    closeOpenModel();
    if (mayReclaim)
        CompactModel(CompactWhen::SpaceToReclaim);
}

} // namespace zerv
