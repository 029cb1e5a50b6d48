#include "model/modelsession.h"

#include "model/audittrail.h"
#include "model/currentusers.h"
#include "model/modelfactory.h"
#include "model/schema.h"
#include "model/seeding.h"
#include "model/sessiondetail.h"
#include "model/tidyup.h"
#include "platform/networkpath.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDir>

namespace zerv {


namespace {

constexpr char kHeadMarker[] = "ORGANISATIONAL HEAD";
// How long an open waits while another copy compacts the file.
constexpr int kWaitForCompactionMs = 15000;

void rememberModelPath(const QString &path)
{
    Settings::setValue("Data", "datapath", trimSpaces(path));
}

void choosePathOfCurrentModel()
{
    ModelSession &s = session();
    const QString trimmed = trimSpaces(s.strModelPath);
    if (trimmed == kNoDefaultFileMarker || trimmed.isEmpty()) {
        s.strModelPath = sampleModelPath();
        rememberModelPath(s.strModelPath);
    }
}

// Older model files call the objective description "desc"; the objective window reads "descriptionn".
void renameObjectiveDescription(Database &db)
{
    const QStringList columns = db.columns("objectives");
    const bool hasOld = columns.contains("desc", Qt::CaseInsensitive);
    const bool hasNew = columns.contains("descriptionn", Qt::CaseInsensitive);
    if (!hasOld)
        return;
    if (!hasNew) {
        db.exec("ALTER TABLE objectives RENAME COLUMN \"desc\" TO descriptionn");
        return;
    }
    // An upgrade added the new field beside the old one: carry the texts over, never lose them.
    db.exec("UPDATE objectives SET descriptionn = \"desc\" WHERE (descriptionn IS NULL OR descriptionn = '') "
            "AND \"desc\" IS NOT NULL");
}

// Steps common to both openers once the tables are open; each failure ends its own step only.
void tidyAndCompleteModel()
{
    try {
        TidyUpModel("True");
    } catch (...) {
    }
    try {
        AddSparePerspectives();
    } catch (...) {
    }
}

void logOn()
{
    try {
        LogOnCurrentUser();
    } catch (...) {
    }
}

void failedCurrentModel()
{
    ModelSession &s = session();
    if (s.view)
        s.view->restoreCursor();
    HideModelMenus();
    if (s.view)
        s.view->showLoadError();
    s.boolModelOpen = 0;
}

// Caption and status panel from the head department; false when the model has none.
bool showHeadDepartment()
{
    ModelSession &s = session();
    const std::optional<QString> head = headDepartmentTitle();
    if (head && s.view) {
        s.view->setMainCaption("Travonel for " + *head);
        s.view->setModelStatusText("Current Organisation Model: " + trimSpaces(s.strModelPath) + " ");
    }
    return head.has_value();
}

} // namespace

ModelSession &ModelSession::instance()
{
    static ModelSession theSession;
    return theSession;
}

bool ModelSession::isWritable() const
{
    return m_editAllowed && !(dbModel && dbModel->isReadOnly());
}

void ModelSession::requireWritable() const
{
    if (!isWritable())
        throw DbError(QStringLiteral("The model is read-only: nothing can be changed."), DbError::ReadOnly);
}

void ModelSession::openDatabase(const QString &path)
{
    closeDatabase();
    dbModel = std::make_unique<Database>(path, Database::OpenMode::ReadWrite);
    // Announce this copy before reading; a compaction running elsewhere finishes first.
    m_fileLock.acquire(path, ModelFileLock::Mode::Shared, kWaitForCompactionMs);
    openAll(dbModel.get(), modelSchema());
}

void ModelSession::closeDatabase()
{
    closeAll();
    dbModel.reset();
    m_fileLock.release();
}

QString sampleModelPath()
{
    return QDir(trimSpaces(programFolder())).filePath("sample/zerv_SampleandSons.mdb");
}

std::optional<QString> headDepartmentTitle()
{
    RecordHandle &rs = session().rsDepartments;
    if (rs.recordCount() == 0)
        return std::nullopt;
    std::optional<QString> title;
    rs.setIndex("parent");
    rs.moveFirst();
    while (!rs.eof()) {
        if (detail::trimmedEquals(rs.value("Parent"), kHeadMarker)) {
            title = trimSpaces(rs.text("dept_title"));
            break;
        }
        rs.moveNext();
    }
    rs.setIndex("title");
    rs.moveFirst();
    return title;
}

void SetMainCaption()
{
    ModelSession &s = session();
    try {
        showHeadDepartment();
    } catch (...) {
        if (s.view)
            s.view->setMainCaption("The Travonel");
    }
}

void ShowModelMenus()
{
    if (SessionView *v = session().view)
        v->showModelMenus();
}

void HideModelMenus()
{
    if (SessionView *v = session().view)
        v->hideModelMenus();
}

void OpenModel(const QString &path)
{
    ModelSession &s = session();
    closeOpenModel();
    s.boolModelOpen = 0;

    bool chosen = true;
    try {
        s.strModelPath = trimSpaces(path).isEmpty() ? QString(kNoDefaultFileMarker) : path;
        if (trimSpaces(s.strModelPath) == kNoDefaultFileMarker) {
            s.strModelPath = sampleModelPath();
            rememberModelPath(s.strModelPath);
        }
    } catch (...) {
        chosen = false;
    }
    if (chosen) {
        try {
            s.strModelPath = GetUNCPath(s.strModelPath);
        } catch (...) {
        }
        try {
            s.openDatabase(localModelPath(trimSpaces(s.strModelPath)));
        } catch (...) {
            chosen = false;
        }
    }
    if (!chosen) {
        // The chosen file cannot be opened: the sample model takes its place.
        if (s.view)
            s.view->restoreCursor();
        s.strModelPath = sampleModelPath();
        rememberModelPath(s.strModelPath);
        OpenCurrentModel();
        s.boolModelOpen = 0;
        return;
    }

    tidyAndCompleteModel();
    ShowModelMenus();
    logOn();
    s.boolModelOpen = -1;
}

void OpenCurrentModel()
{
    ModelSession &s = session();
    closeOpenModel();
    try {
        choosePathOfCurrentModel();
        s.strModelPath = GetUNCPath(s.strModelPath);
    } catch (...) {
    }
    const QString file = localModelPath(trimSpaces(s.strModelPath));
    try {
        // Field renames go before the handles read the table layout.
        Database db(file, Database::OpenMode::ReadWrite);
        renameObjectiveDescription(db);
    } catch (...) {
    }
    try {
        s.openDatabase(file);
    } catch (...) {
        failedCurrentModel();
        return;
    }

    tidyAndCompleteModel();
    logOn();

    try {
        showHeadDepartment();
        SeedEmptyTables();
        s.rsInternalComms = RecordHandle(s.dbModel.get(), modelSchema().table("internalcomms"));
        if (!s.rsInternalComms.isOpen())
            throw DbError("The model has no table \"internalcomms\".", DbError::NotOpen);
        s.boolModelOpen = -1;
        rememberModelPath(s.strModelPath);
        ShowModelMenus();
    } catch (...) {
        failedCurrentModel();
    }
}

void closeOpenModel()
{
    ModelSession &s = session();
    if (s.isOpen()) {
        WriteAuditTrail("Travonel", "Logged off", s.strModelPath, "Logged off");
        CloseModel();
    }
    s.boolModelOpen = 0;
}

void CloseModel()
{
    ModelSession &s = session();
    try {
        LogOffCurrentUser();
    } catch (...) {
    }
    s.closeDatabase();
}

CompactResult compactModelFile(const QString &path)
{
    if (!FileExists(path))
        return CompactResult::NoFile;
    ModelFileLock lock;
    if (!lock.acquire(path, ModelFileLock::Mode::Exclusive))
        return CompactResult::InUse;
    try {
        // In place: the file is rewritten inside one transaction and never removed.
        Database db(path, Database::OpenMode::ReadWrite);
        db.exec("VACUUM");
    } catch (...) {
        return CompactResult::Failed;
    }
    return CompactResult::Compacted;
}

CompactResult CompactModel()
{
    const QString path = trimSpaces(session().strModelPath);
    if (path.isEmpty() || path == kNoDefaultFileMarker)
        return CompactResult::NoFile;
    try {
        return compactModelFile(localModelPath(path));
    } catch (...) {
        return CompactResult::Failed;
    }
}

void PrepareModelFile(const QString &path)
{
    try {
        const QString file = localModelPath(trimSpaces(path));
        if (!FileExists(file))
            return;
        {
            Database db(file, Database::OpenMode::ReadWrite);
            renameObjectiveDescription(db);
        }
        ModelFactory::upgradeModel(file);
    } catch (...) {
    }
    if (SessionView *v = session().view)
        v->restoreCursor();
}

} // namespace zerv
