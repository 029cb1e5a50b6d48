#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zerv {

class Grid;

// The resources a process may keep in stock: raw materials that are not fixed assets, in name
// order, each name trimmed and once; the names already listed (compared trimmed, letter case
// ignored) are left out. Resources marked "D" are offered too.
QStringList InventoryPickList(const QStringList &listed);

// Rebuilds the choices of the grid's resource column from the pick list of the names the column
// holds now, so that each raw material not yet in the grid is offered once.
void FillInventoryPickList(Grid *grid, int column = 0);

// A stock quantity as typed into a grid cell: a whole 32-bit number, empty (or blank) counting as 0;
// none for text, a fraction or a number out of range.
std::optional<int> StockQuantity(const QString &cell);

// The first row with a resource name in nameColumn whose quantity cells are not all whole numbers;
// -1 when every such row is fine. Rows without a name are not saved and so not checked.
int FirstBadStockRow(const Grid *grid, int nameColumn, const QList<int> &quantityColumns);

// What Save says about that row before it writes nothing: the row (counted from 1) and its resource.
QString BadStockMessage(const Grid *grid, int row, int nameColumn);

} // namespace zerv
