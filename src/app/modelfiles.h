#pragma once

#include "model/modelidentity.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace zerv {

class Database;

// Model files: naming, creating a new model file, taking snapshots and restoring one into the
// open model. Nothing here replaces or deletes an existing file.
class ModelFiles
{
public:
    static constexpr const char *kHeadMarker = "ORGANISATIONAL HEAD";
    static constexpr const char *kSnapshotPrefix = "zerv_snapshot_dated_";
    static constexpr const char *kRollBackPrefix = "zerv_rollback_snapshot_dated_";
    static constexpr const char *kModelFilePattern = "zerv_*.mdb";

    // "zerv_" is put in front of the trimmed name unless it starts with it, ".mdb" added unless it
    // ends with it (both exact case).
    static QString completeModelFileName(const QString &typedName);
    // The file in the folder (one separator, also at the root).
    static QString modelFilePath(const QString &folder, const QString &fileName);
    // False for a name that could lead out of its folder: a path separator or "..".
    static bool staysInFolder(const QString &name);
    // False for a name a new file may not have: one that could lead out of its folder, holds a
    // control or invisible format character (a line break, a tab, a text direction mark) or
    // begins with "-", which a command given the name reads as an option.
    static bool isPlainFileName(const QString &name);

    // The model files of a folder ("zerv_*.mdb", letter case ignored), sorted by name.
    static QStringList modelFiles(const QString &folder);

    // Builds a new model file with every table, the six perspectives and the organisation head as the
    // only department.
    // The file appears under its name only when complete; an existing file is never touched.
    // Throws DbError.
    static void createModelFile(const QString &path, const QString &organisation);
    // Empties the departments table and writes the head row (trimmed name cut to 200 characters).
    static void writeOrganisationHead(Database &db, const QString &organisation);

    // The remembered model folder (setting Data/modelpath); with none remembered, the folder of the
    // open model; empty when there is neither.
    static QString modelFolder();
    // The folder "snapshots" under the model folder; empty when there is none.
    static QString snapshotFolder();
    // prefix + day + month + year + "_taken_at_" + hour + minute + ".mdb", no leading zeros.
    static QString snapshotName(const QString &prefix, const QDateTime &when);
    // The name itself when no file of that name exists in the folder, else the first free one of
    // name_2, name_3 ... (before the extension).
    static QString freeFileName(const QString &folder, const QString &name);

    // Copies the open model, as it stands under one read transaction, into a new file of the folder
    // (created when missing) named from the prefix and the moment: the file's bytes, or through the
    // backup API where the model keeps a write-ahead log. Returns the new file's path. The file appears
    // under its name only when whole (a killed snapshot leaves a private file that the next start
    // removes) and never replaces another. Throws DbError.
    static QString takeSnapshot(Database &model, const QString &folder, const QString &prefix,
                                const QDateTime &when = QDateTime::currentDateTime());
    // Replaces the contents of the open model by the snapshot's through the backup API, in one
    // step: on failure the model is left as it was. The current-users list is live state, not
    // model content, and is kept, and so is the model's identity. Throws DbError.
    static void restoreSnapshot(Database &model, const QString &snapshotPath);
    // Throws DbError unless the file is an undamaged model file: kind Busy when another copy holds
    // it too long to tell, else NotADatabase naming the file.
    static void checkModelFile(const QString &path);

    // What a snapshot holds, told before it replaces a model: its organisation (the head
    // department), when it was taken (the file's last change: the snapshot is written once) and
    // which model it was taken of (not known for a snapshot that does not say).
    struct SnapshotFacts
    {
        std::optional<QString> organisation;
        QDateTime taken;
        ModelIdentity takenOf;
    };
    static SnapshotFacts snapshotFacts(const QString &path);

    // The users, other than this user on this computer, whom the model's current-users list shows
    // logged on ("name on machine").
    static QStringList otherUsersLoggedOn(Database &model);
};

// What a model-file command leaves for its window to do.
struct ModelFileResult
{
    enum Status {
        Ignored, // nothing to do (a placeholder name, an empty roll-back name, the user said No)
        Refused, // the input was refused with a message; nothing changed
        Failed,  // the work failed with a message; the model open before is still open
        Done,
    };
    enum Focus { NoFocus, FocusTitle, FocusTarget };

    Status status = Ignored;
    Focus focus = NoFocus;
    bool clearTitle = false;
    QString fileName; // the completed model file name for the name box
    QString path;     // the file made or opened
};

// The commands of the new-model, change-model and snapshot windows. Every message goes through the
// message seam; a failure never closes the model that is open.
class ModelFileCommands
{
public:
    static constexpr const char *kNewModelCaption = "Create a New Model";
    static constexpr const char *kChangeModelCaption = "Change Current Model";
    static constexpr const char *kSnapshotCaption = "Model Snapshot";

    // Create: the new model file in the folder, its head row, the "Create New Model" audit row in
    // the model open now; then, with loadModel, the old model is closed and the new one opened.
    // With loadModel, closeOtherWindows runs once the input is accepted, before anything is made;
    // false stops the command.
    static ModelFileResult createNewModel(const QString &organisation, const QString &modelName, const QString &folder,
                                          bool loadModel, QWidget *parent = nullptr,
                                          const std::function<bool()> &closeOtherWindows = {},
                                          const std::function<void(const QString &)> &nameCompleted = {});
    // Load: remembers the file and its folder, brings the file up to date, closes the open model
    // and opens the chosen one. closeOtherWindows runs once the file is accepted, before the open
    // model closes; false stops the command.
    static ModelFileResult changeModel(const QString &modelName, const QString &folder, QWidget *parent = nullptr,
                                       const std::function<bool()> &closeOtherWindows = {});
    // Takes a snapshot of the open model into the snapshot folder under a free name.
    static ModelFileResult takeSnapshot(QWidget *parent = nullptr);
    // Rolls the open model back to the snapshot of that name in the snapshot folder, after the
    // user's Yes (asked again when the snapshot holds another organisation) and only while no
    // other copy of the program holds the model open; unless skipSafetyCopy, a snapshot of the
    // model is taken first. closeOtherWindows runs after the Yes; false stops the roll back.
    static ModelFileResult rollBack(const QString &snapshotName, bool skipSafetyCopy,
                                    const std::function<bool()> &closeOtherWindows = {}, QWidget *parent = nullptr);
};

} // namespace zerv
