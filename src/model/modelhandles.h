#pragma once

#include "model/modelhandles_list.h"
#include "platform/recordhandle.h"

namespace zerv {

class Database;
struct SchemaDef;

// The shared record handles, one per model table, named as the windows know them.
struct ModelHandles
{
#define ZERV_DECLARE_HANDLE(handle, table) RecordHandle handle;
    ZERV_MODEL_TABLES(ZERV_DECLARE_HANDLE)
#undef ZERV_DECLARE_HANDLE

    // Opens every table in the model's order; a table missing from the file leaves its handle unusable.
    void openAll(Database *db, const SchemaDef &schema);
    void closeAll();

    RecordHandle *byTable(const QString &table);
    RecordHandle *byName(const QString &handleName);
    QList<RecordHandle *> all();
};

} // namespace zerv
