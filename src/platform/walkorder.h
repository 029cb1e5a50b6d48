#pragma once

#include <QString>

namespace zerv {

class RecordHandle;

// The ORDER BY terms of the order a record handle walks its rows in: its current index's fields
// (text without regard to letter case), then the order the rows were added.
QString walkOrder(const RecordHandle &handle);

} // namespace zerv
