#include "model/modelsession.h"

#include "model/schema.h"

namespace zerv {

ModelSession &ModelSession::instance()
{
    static ModelSession theSession;
    return theSession;
}

void ModelSession::openDatabase(const QString &path)
{
    closeDatabase();
    dbModel = std::make_unique<Database>(path, Database::OpenMode::ReadWrite);
    openAll(dbModel.get(), modelSchema());
}

void ModelSession::closeDatabase()
{
    closeAll();
    dbModel.reset();
}

} // namespace zerv
