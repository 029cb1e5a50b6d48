#include "model/recordstate.h"

#include "model/modelsession.h"
#include "model/sessiondetail.h"
#include "platform/prompt.h"
#include "platform/texttools.h"

#include <QVariant>

namespace zerv {

bool isDeletedMark(const QVariant &recstate)
{
    return trimSpaces(recstate.toString()) == QLatin1String("D");
}

bool ResetRecordStates()
{
    static const QList<std::pair<const char *, const char *>> tables = {
        {"departments", "title"},
        {"process", "process_name"},
        {"process_resource", nullptr},
        {"process_relations", nullptr},
        {"process_customer", nullptr},
        {"process_kpi", nullptr},
        {"processsupplier", nullptr},
        {"resources", "description"},
        {"kpis", "name"},
        {"objectives", "objective_name"},
        {"stakeholder", "stakeholder_name"},
        {"customer", "customer"},
        {"committee", nullptr},
        {"member", nullptr},
        {"zerv", nullptr},
        {"tblorganisationstructure", nullptr},
        {"dept_objective", nullptr},
        {"dept_process", nullptr},
        {"dept_customer", nullptr},
        {"dept_resource", nullptr},
        {"kpi_link", nullptr},
        {"committeemember", nullptr},
        {"tblDocumentRegister", nullptr},
        {"tblPhotoAlbum", nullptr},
        {"analysisgroup", nullptr},
    };
    ModelSession &s = session();
    if (!s.dbModel || !s.isWritable())
        return false;
    try {
        Database::Transaction t(*s.dbModel);
        QList<RecordHandle *> walked;
        for (const auto &[table, index] : tables) {
            RecordHandle *rs = s.byTable(table);
            if (!rs)
                throw DbError(QString("No handle for \"%1\".").arg(table));
            if (rs->recordCount() == 0)
                continue;
            if (index)
                rs->setIndex(index);
            // Rows marked deleted stay marked: a reset is no undelete.
            s.dbModel->exec(
                QString("UPDATE \"%1\" SET recstate = '.' WHERE recstate IS NOT '.' AND recstate IS NOT 'D'").arg(table));
            walked.append(rs);
        }
        t.commit();
        for (RecordHandle *rs : walked)
            rs->moveFirst();
        return true;
    } catch (...) {
        return false;
    }
}

void ResetModelEditFlags()
{
    ModelSession &s = session();
    if (!s.isWritable() || !s.dbModel)
        return;
    if (!Prompt::current().ask("The Travonel", "Do you want to reset the model edit flags?"))
        return;
    Database::Transaction t(*s.dbModel);
    for (RecordHandle *rs : {&s.rsDepartments, &s.rsKPIs, &s.rsProcess, &s.rsResources, &s.rsObjectives}) {
        try {
            if (rs->recordCount() == 0)
                continue;
            rs->moveFirst();
            while (!rs->eof()) {
                try {
                    if (detail::trimmedEquals(rs->value("recstate"), "E")) {
                        rs->edit();
                        rs->setValue("recstate", "A");
                        rs->update();
                    }
                } catch (...) {
                    rs->cancelUpdate();
                }
                rs->moveNext();
            }
            rs->moveFirst();
        } catch (...) {
        }
    }
    t.commit();
}

} // namespace zerv
