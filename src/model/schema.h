#pragma once

#include "platform/tabledef.h"

namespace zerv {

// The program's own schemas: the model file and its side databases.
const SchemaDef &modelSchema();
const SchemaDef &financeSchema();
const SchemaDef &factsSchema();
const SchemaDef &reviewBankSchema();

} // namespace zerv
