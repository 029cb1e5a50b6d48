#pragma once

#include "maintenance/exportsteps.h"
#include "platform/dberror.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zerv {

// A failed export: the copy it failed in (empty when it failed outside the copies), where that
// was in words and why.
class ExportError : public DbError
{
public:
    // Without a stage, where is "in " + copy, or "making the export file" without a copy.
    ExportError(const QString &copy, const QString &message, const QString &stage = {})
        : DbError(message)
        , m_copy(copy)
        , m_stage(stage)
    {
    }
    QString copy() const { return m_copy; }
    QString where() const
    {
        if (!m_copy.isEmpty())
            return QStringLiteral("in ") + m_copy;
        return m_stage.isEmpty() ? QStringLiteral("making the export file") : m_stage;
    }

private:
    QString m_copy;
    QString m_stage;
};

// The export of the open model's changes into a new model file: the changed records, every link
// (one per key), the whole audit trail and document register. Reads the open model, never writes
// it; leaves rsKPIs on "name" and rsDepartments on "title".
class ModelExport
{
public:
    // The folder "ExportBU" under the program folder.
    static QString exportFolder();
    // "zerv_" + prefix + day, month, year, hour and minute without leading zeros + ".mdb".
    static QString exportFileName(const QString &prefix, const QDateTime &when);
    // The document prefix of the employing department (setting Registration/EmployingDepartment,
    // "None" exactly for none) made safe for a file name; empty when there is none or it is ".".
    static QString documentPrefix();
    // Only letters, digits, "_" and "-" are kept, so a prefix never leads out of the folder.
    static QString safePrefix(const QString &prefix);
    // Removes what an export of this user killed part-way left in the folder (its private files
    // and their journals), as his notes name them, except a file that a running copy is still
    // writing or whose lock cannot be asked.
    static void removeLeftovers(const QString &folder = exportFolder());
    // The folder of the notes that name the exports' private files while they are written.
    static QString notesFolder();

    // Makes the export file: a new model file under a private name in the folder (created when
    // missing), filled by the steps in one transaction and closed, then given the name, or the
    // first free one of name_2, name_3 ... (never replacing a file). Returns its path. On any
    // failure no file is left behind and ExportError is thrown.
    static QString exportChanges(const QString &folder, const QString &fileName, bool includeHead,
                                 const QList<ExportStep> &steps = exportSteps());
    // The statements the export runs to copy the rows, as they would run now: first one ATTACH of
    // each file it reads, then one INSERT ... SELECT per step into tables of the model's schema.
    // For running the same work elsewhere (the sqlite3 shell); leaves the handles as the export does.
    static QStringList copyStatements(bool includeHead, const QList<ExportStep> &steps = exportSteps());
};

} // namespace zerv
