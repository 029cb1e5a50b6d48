#include "forms/duration.h"

#include "model/modelsession.h"

#include <cmath>

namespace zerv {

int Duration::dayHours(const QString &kind)
{
    try {
        RecordHandle &rs = session().rsSysConf;
        if (!rs.isOpen() || rs.recordCount() == 0)
            return 24;
        rs.moveFirst();
        if (rs.eof())
            return 24;
        // The working day decides whether days are working days at all; "Transit" then takes its own length.
        const auto hoursOf = [&rs](const char *field) -> long long {
            const QVariant value = rs.value(QString::fromLatin1(field));
            bool ok = false;
            const double hours = value.toDouble(&ok);
            if (!value.isValid() || !ok || !std::isfinite(hours))
                return 0;
            return std::llround(std::nearbyint(hours));
        };
        const long long working = hoursOf("standardworkingdayhours");
        if (working <= 0)
            return 24;
        const long long hours = kind == "Transit" ? hoursOf("standardtransitdayhours") : working;
        return hours > 0 && hours < 100000 ? int(hours) : 24;
    } catch (const DbError &) {
        return 24;
    }
}

DurationParts Duration::split(long long seconds, int dayHours)
{
    if (dayHours <= 0)
        dayHours = 24;
    DurationParts p;
    const long long hoursTotal = seconds / 3600;
    p.days = hoursTotal / dayHours;
    p.hours = int(hoursTotal % dayHours);
    p.minutes = int((seconds / 60) % 60);
    p.seconds = int(seconds % 60);
    return p;
}

long long Duration::toSeconds(const DurationParts &p, int dayHours)
{
    if (dayHours <= 0)
        dayHours = 24;
    return ((p.days * dayHours + p.hours) * 60 + p.minutes) * 60 + p.seconds;
}

DurationParts Duration::fromMinutes(double minutes, const QString &kind)
{
    if (!std::isfinite(minutes))
        return {};
    return split(std::llround(minutes * 60.0), dayHours(kind));
}

double Duration::toMinutes(const DurationParts &parts, const QString &kind, double storedMinutes)
{
    if (std::isfinite(storedMinutes) && fromMinutes(storedMinutes, kind) == parts)
        return storedMinutes;
    return double(toSeconds(parts, dayHours(kind))) / 60.0;
}

} // namespace zerv
