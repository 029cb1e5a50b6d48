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
    closeOpenModel();
    CompactModel();
}

} // namespace zerv
