#pragma once

#include <QString>

#include <optional>

namespace zerv {

// The money figures of resources, each worked out one way for every window that shows it: the
// cost of a resource's time (the tasking window, the resource's task list and the process cycle
// cost show the same figure for a task) and the value of a line of stock.

// Rounds to the decimals, a half to the even digit.
double roundHalfEven(double value, int decimals);

// The activity cost of a task: one resource's and all of them (0.01 each).
struct TaskCost
{
    double single = 0;
    double total = 0;
};

class ResourceCost
{
public:
    // What one minute of the resource costs: its yearly maintenance and capitation over the
    // minutes it is available a year, unrounded. None when it is available no minutes.
    static std::optional<double> perMinute(double maintenance, double capitation, double minutesPerYear);
    // The minutes' cost at that rate for one resource, rounded to 0.01, and count times that
    // rounded cost for count of them (3 x 0.41 is 1.23, whatever the unrounded cost gives).
    static TaskCost forMinutes(double perMinute, double minutes, double count);

    // The cost of the resource (by title, trimmed; letter case ignored; a live row first) for the
    // minutes, for one resource and for count of them, as forMinutes works them out. None when the
    // resource is not on file, is marked deleted, or has no cost per minute.
    static std::optional<TaskCost> ofTask(const QString &resource, double minutes, double count);

    // The cycle cost of a top process: the costs of its tasks (process_resource rows whose trimmed
    // parent_process is the name), rows marked deleted left out. A task whose cost cannot be
    // worked out (no allocated time, a resource without a cost) adds nothing. None when the
    // process has no task: a process that uses no resource keeps the cycle cost it holds.
    static std::optional<double> cycleCost(const QString &topProcess);

    // The value of a line of stock: the unit value times the good items (items in repair and
    // scrap are not counted); 0 when the unit value is not above 0.
    static double stockLineValue(double valueEach, double good);
};

} // namespace zerv
