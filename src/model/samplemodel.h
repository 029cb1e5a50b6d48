#pragma once

#include <QString>

namespace zerv {

// The name of the sample model under the program folder.
inline constexpr const char *kSampleModelFile = "sample/zerv_SampleandSons.mdb";

// Writes the sample model "Sample and Sons", a family firm making hardwood garden furniture, into a
// new model file at path: departments and their chart, people and committees, KPIs and score cards,
// objectives, processes with their models, resources and customers. Refuses an existing path.
// Throws DbError; a file it started is removed again.
void writeSampleModel(const QString &path);

} // namespace zerv
