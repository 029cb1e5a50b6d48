#pragma once

#include <QString>
#include <QVariant>

namespace zerv {

// The picture file that shows a KPI's current status, for the KPI window and for the pads and
// windows of other subsystems. The status is read from the KPI's row (the second argument is not
// used): "Upper", "Mean" or "Lower" picks the user's picture for that status (settings KPI/Upper
// ..., "No" when none is set) or, when the KPI uses its own images, the KPI's picture for it. Any
// other status, a KPI that is not in the model and every failure give the amber picture.
// Leaves rsKPIs where it stands when it already stands on the KPI, else on the KPI's row.
QString GetKPIStatusImage(const QString &kpiName, const QString &status = {});

// The same picture from the KPI row's currentstatus, usemyimages, upperscoreimage,
// averagescoreimage and lowerscoreimage, for callers that read many KPIs at once.
QString KpiStatusPicture(const QVariant &status, const QVariant &useMyImages, const QVariant &upperImage,
                         const QVariant &meanImage, const QVariant &lowerImage);

// The pictures that ship in the program folder.
QString kpiStatusFallbackPicture(); // images/amber.bmp
QString kpiSpacerPicture();         // images/shim.gif
QString kpiBlankPicture();          // ico/blank.gif

} // namespace zerv
