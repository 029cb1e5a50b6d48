/*
 * Parses each built-in schema from the program's embedded resources on the first call for it and
 * keeps it for later calls; a failed load throws, caches nothing and is tried again at the next
 * call.
 */
#include "model/schema.h"

#include "platform/dberror.h"

#include <QFile>

// Kept outside the namespace because Q_INIT_RESOURCE declares a global function and would not link
// from inside one.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace zerv {

static SchemaDef loadSchema(const QString &resource)
{
    initSchemaResources();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QString("The schema %1 is missing from the program.").arg(resource));
    return parseSchema(QString::fromUtf8(file.readAll()));
}

const SchemaDef &modelSchema()
{
    static const SchemaDef schema = loadSchema(":/schema/model.schema");
    return schema;
}

const SchemaDef &financeSchema()
{
    static const SchemaDef schema = loadSchema(":/schema/finance.schema");
    return schema;
}

const SchemaDef &factsSchema()
{
    static const SchemaDef schema = loadSchema(":/schema/facts.schema");
    return schema;
}

const SchemaDef &reviewBankSchema()
{
    static const SchemaDef schema = loadSchema(":/schema/reviewbank.schema");
    return schema;
}

} // namespace zerv
