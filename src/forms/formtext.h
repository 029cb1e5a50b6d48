#pragma once

#include <QString>

namespace zerv {

// The application key and title every message of the program carries.
inline const QString kAppKey = QStringLiteral("ZERV");
inline const QString kAppTitle = QStringLiteral("The Travonel");

// The screen's mouse pointer: back to the default arrow (every override removed), or the hourglass.
void setDefaultMousePointer();
void setHourglassPointer();

} // namespace zerv
