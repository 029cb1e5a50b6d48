/*
 * Converts between stored minutes and the days, hours, minutes and seconds shown for them, by way
 * of whole seconds. split and toSeconds both take the day's length through daySeconds, so they
 * undo each other only when given the same dayHours.
 */
#include "forms/duration.h"

#include "model/modelsession.h"

#include <cmath>

namespace zerv {

namespace {

// One day in whole seconds; a day that is not above 0 counts 24 hours.
long long daySeconds(double dayHours)
{
    const long long seconds = std::llround(dayHours * 3600.0);
    return seconds > 0 ? seconds : 24 * 3600;
}

} // namespace

double Duration::dayHours(const QString &kind)
{
    try {
        RecordHandle &rs = session().rsSysConf;
        if (!rs.isOpen() || rs.recordCount() == 0)
            return 24;
        // rs is the session's own handle, not a copy, so this leaves sysconf on its first row.
        rs.moveFirst();
        if (rs.eof())
            return 24;
        // The working day decides whether days are working days at all; "Transit" then takes its own length.
        const auto hoursOf = [&rs](const char *field) -> double {
            const QVariant value = rs.value(QString::fromLatin1(field));
            bool ok = false;
            const double hours = value.toDouble(&ok);
            if (!value.isValid() || !ok || !std::isfinite(hours))
                return 0;
            return hours;
        };
        // A day shorter than a second counts as none.
        const double working = hoursOf("standardworkingdayhours");
        if (working * 3600.0 < 0.5)
            return 24;
        const double hours = kind == "Transit" ? hoursOf("standardtransitdayhours") : working;
        // Half a second is the least that daySeconds rounds up to 1, so a length let through here
        // never meets its 24-hour fallback.
        return hours * 3600.0 >= 0.5 && hours < 100000 ? hours : 24;
    } catch (const DbError &) {
        return 24;
    }
}

DurationParts Duration::split(long long seconds, double dayHours)
{
    const long long day = daySeconds(dayHours);
    DurationParts p;
    // 100000 seconds in a 7.5-hour day (27000) give 3 days, and the remaining 19000 give 5:16:40.
    p.days = seconds / day;
    const long long rest = seconds % day;
    p.hours = int(rest / 3600);
    p.minutes = int((rest / 60) % 60);
    p.seconds = int(rest % 60);
    return p;
}

long long Duration::toSeconds(const DurationParts &p, double dayHours)
{
    return p.days * daySeconds(dayHours) + (p.hours * 60LL + p.minutes) * 60 + p.seconds;
}

DurationParts Duration::fromMinutes(double minutes, const QString &kind)
{
    if (!std::isfinite(minutes))
        return {};
    return split(std::llround(minutes * 60.0), dayHours(kind));
}

double Duration::toMinutes(const DurationParts &parts, const QString &kind, double storedMinutes)
{
    // A stored 90.004 shows as 1 hour 30 and comes back as 90.004, not 90; the NaN default skips
    // this.
    if (std::isfinite(storedMinutes) && fromMinutes(storedMinutes, kind) == parts)
        return storedMinutes;
    return double(toSeconds(parts, dayHours(kind))) / 60.0;
}

} // namespace zerv
