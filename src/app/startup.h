#pragma once

#include <QString>

namespace zerv {

// Which model the main window opens at start-up, and how it shows itself.
struct StartupChoice
{
    bool secondInstance = false; // a model path on the command line: a normal-sized window
    QString dataPath;            // the main window's strDataPath; "No Default File" opens nothing
    bool prepare = false;        // hand prepareWith to PrepareModelFile first
    QString prepareWith;
    bool rememberSample = false; // the sample model becomes the remembered path
};

// commandLine is what follows the program's name; storedDataPath the setting Data/datapath.
StartupChoice chooseStartupPath(const QString &commandLine, const QString &storedDataPath, const QString &samplePath);

// Removes what a print or an export killed part-way left behind (their private files only), except
// what a running copy of the program is still writing.
void removeWhatKilledWritesLeft();

} // namespace zerv
