/*
 * Offers raw materials for a stock grid and checks the quantities typed into it.
 * FillInventoryPickList gathers the names in a column and passes them to InventoryPickList, which
 * leaves them out of the choices. FirstBadStockRow runs each quantity cell of a named row through
 * StockQuantity, and BadStockMessage words the refusal for the row it found.
 */
#include "processes/inventorypicklist.h"

#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/texttools.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace zerv {

namespace {

// Serves for comparing only: " Steel " and "steel" share the key "steel", while the list shows the
// trimmed name in its own letter case.
QString nameKey(const QString &name)
{
    return trimSpaces(name).toCaseFolded();
}

} // namespace

QStringList InventoryPickList(const QStringList &listed)
{
    QStringList out;
    if (!session().isOpen())
        return out;
    QSet<QString> taken;
    for (const QString &name : listed)
        taken.insert(nameKey(name));
    // Yes/no fields hold -1 or 0; a Null is not a raw material and not a fixed asset.
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT res_desc FROM resources WHERE res_desc IS NOT NULL AND ifnull(israwmaterial, 0) <> 0 "
                       "AND ifnull(isfixedasset, 0) = 0 ORDER BY res_desc COLLATE NOCASE, _rowid_"));
    for (const QVariantList &row : rows) {
        const QString name = trimSpaces(row.at(0).toString());
        if (name.isEmpty() || taken.contains(nameKey(name)))
            continue;
        // The set also catches repeats among the resources themselves; the first in the sort order
        // is the one offered.
        taken.insert(nameKey(name));
        out.append(name);
    }
    return out;
}

void FillInventoryPickList(Grid *grid, int column)
{
    QStringList listed;
    for (int row = 0; row < grid->rows(); ++row)
        listed.append(grid->cellText(row, column));
    grid->setColumnEditor(column, Grid::Editor::Choice, InventoryPickList(listed));
}

std::optional<int> StockQuantity(const QString &cell)
{
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (!ok) {
        // "12.0" as a stored number may show with its fraction; any real fraction is refused.
        const double value = text.toDouble(&ok);
        // The size limit comes before the cast below, because a double too large for qlonglong
        // can't be converted in a defined way.
        if (!ok || !std::isfinite(value) || value != std::floor(value) || std::abs(value) > 1e12)
            return std::nullopt;
        // "12.0" fails as an integer, reads as 12 and comes back as "12". "3e9" comes back as
        // "3000000000" and is then refused by the 32-bit check. The second call gets plain digits,
        // so it goes no deeper.
        return StockQuantity(QString::number(qlonglong(value)));
    }
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(whole);
}

int FirstBadStockRow(const Grid *grid, int nameColumn, const QList<int> &quantityColumns)
{
    for (int row = 0; row < grid->rows(); ++row) {
        if (trimSpaces(grid->cellText(row, nameColumn)).isEmpty())
            continue;
        for (int column : quantityColumns) {
            // This tests whether there is a number at all, not its value, so 0 and an empty cell
            // pass.
            if (!StockQuantity(grid->cellText(row, column)))
                return row;
        }
    }
    return -1;
}

QString BadStockMessage(const Grid *grid, int row, int nameColumn)
{
    return QStringLiteral("The stock quantities of row %1 (%2) must be whole numbers!  Nothing has been saved.")
        .arg(row + 1)
        .arg(trimSpaces(grid->cellText(row, nameColumn)));
}

} // namespace zerv
