#include "model/modelhandles.h"

#include "model/schema.h"

namespace zerv {

void ModelHandles::openAll(Database *db, const SchemaDef &schema)
{
#define ZERV_OPEN_HANDLE(handle, tableName) handle = RecordHandle(db, schema.table(tableName));
    ZERV_MODEL_TABLES(ZERV_OPEN_HANDLE)
#undef ZERV_OPEN_HANDLE
    // A key names one record; where an older file holds a live and a deleted row of it, every
    // seek for the record finds the live one.
    for (RecordHandle *h : {&rsDepartments, &rsProcess, &rsKPIs, &rsResources, &rsObjectives, &rsCustomer, &rsCommittee,
                            &rsStakeholder, &rsISIT, &rsAnalysisGroup, &rsMember})
        h->preferRowsNotMarked("recstate", "D");
}

void ModelHandles::closeAll()
{
    for (RecordHandle *h : all())
        h->close();
}

QList<RecordHandle *> ModelHandles::all()
{
    QList<RecordHandle *> list;
#define ZERV_LIST_HANDLE(handle, tableName) list.append(&handle);
    ZERV_MODEL_TABLES(ZERV_LIST_HANDLE)
#undef ZERV_LIST_HANDLE
    return list;
}

RecordHandle *ModelHandles::byTable(const QString &name)
{
#define ZERV_FIND_TABLE(handle, tableName) \
    if (name.compare(tableName, Qt::CaseInsensitive) == 0) \
        return &handle;
    ZERV_MODEL_TABLES(ZERV_FIND_TABLE)
#undef ZERV_FIND_TABLE
    return nullptr;
}

RecordHandle *ModelHandles::byName(const QString &name)
{
#define ZERV_FIND_HANDLE(handle, tableName) \
    if (name == #handle) \
        return &handle;
    ZERV_MODEL_TABLES(ZERV_FIND_HANDLE)
#undef ZERV_FIND_HANDLE
    return nullptr;
}

} // namespace zerv
