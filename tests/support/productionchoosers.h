#pragma once

#include "pads/processmodel/frmprocessmodel.h"

#include <QScopeGuard>
#include <QString>

namespace zerv::test {

// The process pad's Dept button picks Production and its right-click picks "Make and Deliver Garden
// Furniture", as a user would on the sample model.
inline void chooseProductionsModel()
{
    frmProcessModel::setDepartmentChooser([](QWidget *) { return QString("Production"); });
    frmProcessModel::setProcessChooser(
        [](const QString &, const QString &, bool, QWidget *) { return QString("Make and Deliver Garden Furniture"); });
}

// Back to the pad's own dialogs.
inline void clearProcessChoosers()
{
    frmProcessModel::setDepartmentChooser({});
    frmProcessModel::setProcessChooser({});
}

// Production's model chosen until the guard goes.
[[nodiscard]] inline auto productionsModelChosen()
{
    chooseProductionsModel();
    return qScopeGuard(&clearProcessChoosers);
}

} // namespace zerv::test
