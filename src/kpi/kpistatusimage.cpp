/*
 * Chooses the picture that stands for a KPI's status and falls back to the amber one where no
 * choice can be made. The lookup by name first puts the shared rsKPIs handle on the KPI's row,
 * then passes five of its fields to the function that decides.
 */
#include "kpi/kpistatusimage.h"

#include "kpi/kpistore.h"
#include "model/modelsession.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDir>

namespace zerv {

namespace {

QString programFile(const QString &relative)
{
    return QDir(trimSpaces(programFolder())).filePath(relative);
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

QString kpiStatusFallbackPicture()
{
    return programFile(QStringLiteral("images/amber.bmp"));
}

QString kpiSpacerPicture()
{
    return programFile(QStringLiteral("images/shim.gif"));
}

QString kpiBlankPicture()
{
    return programFile(QStringLiteral("ico/blank.gif"));
}

QString KpiStatusPicture(const QVariant &status, const QVariant &useMyImages, const QVariant &upperImage,
                         const QVariant &meanImage, const QVariant &lowerImage)
{
    struct Status
    {
        const char *word;
        // Refers to the caller's argument, so the table must not outlive the call.
        const QVariant &ownPicture;
    };
    const Status statuses[] = {{"Upper", upperImage}, {"Mean", meanImage}, {"Lower", lowerImage}};
    if (isNull(status))
        return kpiStatusFallbackPicture();
    for (const Status &s : statuses) {
        if (status.toString() != QLatin1String(s.word))
            continue;
        // Only a flag that is present and false leads to the user's pictures; a null flag counts
        // as the KPI's own images.
        if (!isNull(useMyImages) && !useMyImages.toBool())
            return trimSpaces(Settings::value(QStringLiteral("KPI"), QLatin1String(s.word), QStringLiteral("No")));
        return isNull(s.ownPicture) ? kpiStatusFallbackPicture() : trimSpaces(s.ownPicture.toString());
    }
    return kpiStatusFallbackPicture();
}

QString GetKPIStatusImage(const QString &kpiName, const QString &)
{
    try {
        RecordHandle &rs = session().rsKPIs;
        if (!session().isOpen() || !rs.isOpen())
            return kpiStatusFallbackPicture();
        // Spares the search when the handle already stands on the KPI, and so leaves its row and
        // index alone.
        const bool standsOnIt = rs.hasCurrentRow()
                                && trimSpaces(rs.text(QStringLiteral("Name"))) == trimSpaces(kpiName);
        // A successful find also moves rsKPIs to the row, which the reads below depend on; 0 means
        // no such KPI.
        if (!standsOnIt && KpiStore::findKpi(trimSpaces(kpiName)) == 0)
            return kpiStatusFallbackPicture();
        return KpiStatusPicture(rs.value(QStringLiteral("currentstatus")), rs.value(QStringLiteral("usemyimages")),
                                rs.value(QStringLiteral("upperscoreimage")),
                                rs.value(QStringLiteral("averagescoreimage")),
                                rs.value(QStringLiteral("lowerscoreimage")));
    } catch (const std::exception &) {
    }
    return kpiStatusFallbackPicture();
}

} // namespace zerv
