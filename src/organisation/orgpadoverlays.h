#pragma once

#include <QString>

namespace zerv {

// The overlays the department pop-up draws on the organisation pad from the selected department:
// its informal links and its money flows. The pad implements them.
class OrgPadOverlays
{
public:
    virtual ~OrgPadOverlays() = default;
    virtual void DeleteInformal() = 0;
    virtual void DrawInternalCommsLinks(const QString &title) = 0;
    virtual void DeleteMoney() = 0;
    virtual void DrawMoneyFlowLinks(const QString &title) = 0;
};

} // namespace zerv
