#pragma once

#include <QString>

namespace zerv {

// Durations are stored as minutes and shown as days, hours and minutes, a day being the model's
// working day (sysconf.standardworkingdayhours, or standardtransitdayhours for the kind "Transit").
// Every window that shows or saves a duration goes through this helper, so that a record opened and
// saved unchanged keeps its stored value.
struct DurationParts
{
    long long days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool operator==(const DurationParts &) const = default;
};

class Duration
{
public:
    // The hours of one day for the kind, read from the first row of sysconf: the working (or, for
    // "Transit", the transit) day length as stored, so that a 7.5-hour day is 7 hours 30 minutes
    // both when a time is shown and when it is saved; 24 when the model holds none, or none above 0.
    static double dayHours(const QString &kind = QStringLiteral("Standard"));

    // Splits seconds into days of dayHours hours (24 when dayHours is not above 0); what is left
    // of a day is given in hours, minutes and seconds.
    static DurationParts split(long long seconds, double dayHours);
    static long long toSeconds(const DurationParts &parts, double dayHours);

    // Stored minutes as days, hours, minutes (and the seconds of a fractional minute).
    static DurationParts fromMinutes(double minutes, const QString &kind = QStringLiteral("Standard"));
    // Days, hours and minutes back to stored minutes. When the parts are those that storedMinutes
    // shows, storedMinutes comes back unchanged (a fraction the boxes cannot show is kept).
    static double toMinutes(const DurationParts &parts, const QString &kind = QStringLiteral("Standard"),
                            double storedMinutes = qQNaN());
};

} // namespace zerv
