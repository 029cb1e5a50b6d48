/*
 * Prices work by the minute: a resource's yearly costs are spread over its available minutes, and
 * that rate is turned into a task's single and total cost. A process's cycle cost is the sum of
 * such task totals over its resource rows. Lookups read the open session's database and write
 * nothing; an empty optional means no cost could be told, which differs from a cost of zero.
 */
#include "model/resourcecost.h"

#include "model/modelsession.h"
#include "model/recordstate.h"
#include "platform/database.h"
#include "platform/fieldvalue.h"
#include "platform/foundrow.h"
#include "platform/texttools.h"

#include <QVariant>

#include <cmath>

namespace zerv {

namespace {

double number(const QVariant &stored)
{
    return stored.isValid() && !stored.isNull() ? stored.toDouble() : 0.0;
}

} // namespace

// Ties go to the even neighbour under the default rounding mode: at two decimals 0.125 scales to
// 12.5 and gives 0.12, while 0.135 gives 0.14.
double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Clear the binary noise of the product first, so that 0.125 stays a half.
    const double scaled = std::round(value * scale * 1e6) / 1e6;
    return std::nearbyint(scaled) / scale;
}

std::optional<double> ResourceCost::perMinute(double maintenance, double capitation, double minutesPerYear)
{
    // Written as a negation so that NaN is refused along with zero and negative minutes.
    if (!(minutesPerYear > 0) || !std::isfinite(minutesPerYear))
        return std::nullopt;
    return (maintenance + capitation) / minutesPerYear;
}

std::optional<TaskCost> ResourceCost::ofTask(const QString &resource, double minutes, double count)
{
    if (!session().isOpen())
        return std::nullopt;
    const QList<QVariantList> rows
        = session().database().rows(QStringLiteral(
                                        "SELECT maintenance, usagecapitation, availabletime, recstate FROM resources "
                                        "WHERE res_desc = ? COLLATE NOCASE ORDER BY ")
                                        + foundrow::liveFirst() + QStringLiteral(" LIMIT 1"),
                                    {trimSpaces(resource)});
    // Only one row is fetched, so the ordering decides which of several matching rows has its mark
    // tested here.
    if (rows.isEmpty() || isDeletedMark(rows.first().at(3)))
        return std::nullopt;
    const QVariantList &r = rows.first();
    const std::optional<double> rate = perMinute(moneyFromStorage(r.at(0)), moneyFromStorage(r.at(1)), number(r.at(2)));
    if (!rate)
        return std::nullopt;
    return forMinutes(*rate, minutes, count);
}

TaskCost ResourceCost::forMinutes(double perMinute, double minutes, double count)
{
    // The total is the count times the single cost as shown, so that the two boxes agree.
    const double single = roundHalfEven(minutes * perMinute, 2);
    // At 0.0333 a minute, 10 minutes show as 0.33, and three of them as 0.99, not 1.00.
    return TaskCost{single, roundHalfEven(count * single, 2)};
}

std::optional<double> ResourceCost::cycleCost(const QString &topProcess)
{
    if (!session().isOpen())
        return std::nullopt;
    double total = 0;
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT res_desc, AllocatedTime, numberthisprocess FROM process_resource "
                       "WHERE trim(parent_process) = ? AND (recstate IS NULL OR trim(recstate) <> 'D') "
                       "ORDER BY _rowid_"),
        {trimSpaces(topProcess)});
    if (rows.isEmpty())
        return std::nullopt;
    for (const QVariantList &row : rows) {
        // A row without a resource or time is skipped, as is one ofTask cannot price, so the sum
        // may be partial or 0.
        if (row.at(0).isNull() || row.at(1).isNull())
            continue;
        if (const std::optional<TaskCost> cost = ofTask(row.at(0).toString(), number(row.at(1)), number(row.at(2))))
            total += cost->total;
    }
    return roundHalfEven(total, 2);
}

double ResourceCost::stockLineValue(double valueEach, double good)
{
    return valueEach > 0 ? valueEach * good : 0.0;
}

} // namespace zerv
