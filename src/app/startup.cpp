/*
 * Chooses the model path for the start-up from the command line, the stored setting or the sample,
 * and has the file writers clear their leftovers.
 */
#include "app/startup.h"

#include "maintenance/modelexport.h"
#include "model/modelsession.h"
#include "model/sessiondetail.h"
#include "platform/settings.h"
#include "platform/texttools.h"
#include "platform/wholefile.h"

namespace zerv {

StartupChoice chooseStartupPath(const QString &commandLine, const QString &storedDataPath, const QString &samplePath)
{
    StartupChoice choice;
    // A command line of blanks only counts as none.
    if (!trimSpaces(commandLine).isEmpty()) {
        // Another copy started with a department's own model: the remembered path stays as it is.
        choice.secondInstance = true;
        choice.dataPath = commandLine;
        return choice;
    }
    choice.dataPath = storedDataPath;
    if (trimSpaces(choice.dataPath) == kNoDefaultFileMarker) {
        choice.dataPath = samplePath;
        choice.rememberSample = true;
    }
    choice.prepare = true;
    // Taken before the marker replaces an empty path, so an empty setting is handed on as empty
    // while dataPath reads as the marker.
    choice.prepareWith = choice.dataPath;
    if (choice.dataPath.isEmpty())
        choice.dataPath = kNoDefaultFileMarker;
    return choice;
}

void removeWhatKilledWritesLeft()
{
    WholeFile::removeLeftovers();
    ModelExport::removeLeftovers();
    Settings::removeLeftovers();
}

} // namespace zerv
