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

QString GetKPIStatusImage(const QString &kpiName, const QString &)
{
    struct Status
    {
        const char *word;
        const char *ownPicture;
    };
    static const Status statuses[] = {
        {"Upper", "upperscoreimage"}, {"Mean", "averagescoreimage"}, {"Lower", "lowerscoreimage"}};
    try {
        RecordHandle &rs = session().rsKPIs;
        if (!session().isOpen() || !rs.isOpen())
            return kpiStatusFallbackPicture();
        const bool standsOnIt = rs.hasCurrentRow() && trimSpaces(rs.text(QStringLiteral("Name"))) == trimSpaces(kpiName);
        if (!standsOnIt && KpiStore::findKpi(trimSpaces(kpiName)) == 0)
            return kpiStatusFallbackPicture();
        const QVariant status = rs.value(QStringLiteral("currentstatus"));
        if (isNull(status))
            return kpiStatusFallbackPicture();
        for (const Status &s : statuses) {
            if (status.toString() != QLatin1String(s.word))
                continue;
            const QVariant useMine = rs.value(QStringLiteral("usemyimages"));
            if (!isNull(useMine) && !useMine.toBool())
                return trimSpaces(Settings::value(QStringLiteral("KPI"), QLatin1String(s.word), QStringLiteral("No")));
            const QVariant own = rs.value(QLatin1String(s.ownPicture));
            return isNull(own) ? kpiStatusFallbackPicture() : trimSpaces(own.toString());
        }
    } catch (const std::exception &) {
    }
    return kpiStatusFallbackPicture();
}

} // namespace zerv
