#pragma once

#include <QString>

namespace zerv {

// The maker's support line as the fault messages quote it. The number lives here once; the
// sentences around it stay with the messages that own them.
namespace Support {

inline const QString kMaker = QStringLiteral("Halvern Software");
inline const QString kPhone = QStringLiteral("+44 (0)1632 960777");
inline const QString kLocalPhone = QStringLiteral("01632 960777");
// The same number as the drawing pads' messages write it, without the blank.
inline const QString kPhoneTight = QStringLiteral("+44(0)1632 960777");

// "Halvern Software on +44 (0)1632 960777"
inline QString onPhone()
{
    return kMaker + QStringLiteral(" on ") + kPhone;
}
// "Halvern Software on +44(0)1632 960777"
inline QString onPhoneTight()
{
    return kMaker + QStringLiteral(" on ") + kPhoneTight;
}
// "Halvern Software on 01632 960777"
inline QString onLocalPhone()
{
    return kMaker + QStringLiteral(" on ") + kLocalPhone;
}
// "Halvern Software (01632 960777)"
inline QString bracketed()
{
    return kMaker + QStringLiteral(" (") + kLocalPhone + QLatin1Char(')');
}

// The unexpected-error texts of the windows, in their three wordings.
inline QString contactFault()
{
    return QStringLiteral("There was an unexpected error, please contact ") + onPhone();
}
inline QString reportFault()
{
    return QStringLiteral("There has been an unexpected error.  Please report this fault to ") + onPhone();
}
inline QString reportThisFault()
{
    return QStringLiteral("There was an unexpected error, please report this to ") + onPhone();
}

} // namespace Support

} // namespace zerv
