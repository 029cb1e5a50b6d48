#pragma once

#include "forms/fieldbinding.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace zerv {

// One stock line of a process as the impact window lists it.
struct StockLine
{
    QString resource; // res_desc of the resource's row
    QVariant partNo;  // res_partno
    qint64 good = 0;
    qint64 inRepair = 0;
    qint64 scrap = 0;
    qint64 lineTotal = 0; // good + in repair + scrap
    double lineValue = 0; // the line's value (ResourceCost::stockLineValue)
    RecordValues row;     // the stock row as read
};

// A stock line as the impact window saves it.
struct StockEntry
{
    QString resource;
    int good = 0;
    int inRepair = 0;
    int scrap = 0;
    std::optional<RecordValues> shown = std::nullopt; // the stock row the list showed for the line
};

// The stock a process holds (tblProcessInventory, one row per process and resource) and the impact
// texts of its row. Every save runs in one transaction and throws DbError leaving the model as it was.
class ProcessInventoryStore
{
public:
    // The process's own stock in the table's order; a line whose resource is gone or marked "D"
    // is left out (and stays in the table).
    static QList<StockLine> stock(const QString &process);
    // Writes the fields into the process row (recstate "E", an "Edit" audit row), then each entry:
    // the row of the pair (process, resource) edited, or added when there is none, with the
    // process's parent copied. Entries without a resource are skipped. A process row another user
    // changed since it was shown is refused, and so is an entry's stock row changed, removed or
    // added since the list showed it (its shown row); of a shown row only the quantities that
    // differ from the ones listed are written.
    static void saveImpact(qint64 rowId, const QList<QPair<QString, QVariant>> &fields,
                           const QList<StockEntry> &entries, const QString &caption,
                           const std::optional<RecordValues> &shown = std::nullopt);
    // Adds the process under the name (recstate "A", an "Add" audit row), then its entries.
    static qint64 addImpact(const QString &name, const QList<QPair<QString, QVariant>> &fields,
                            const QList<StockEntry> &entries, const QString &caption);
    // Whether the pair is stored; removes it.
    static bool hasStock(const QString &process, const QString &resource);
    static void deleteStock(const QString &process, const QString &resource);
};

} // namespace zerv
