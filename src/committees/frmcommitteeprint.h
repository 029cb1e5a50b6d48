#pragma once

#include "forms/reportoptions.h"

namespace zerv {

// The committee report options: the committee's details and its membership list, printed for the
// title in the title box (which the user may change).
class frmCommitteePrint : public ReportOptionsWindow
{
    Q_OBJECT
public:
    explicit frmCommitteePrint(QWidget *parent = nullptr);

protected:
    // Empty for "?" and while the table holds no committees.
    QString titleToShow() const override;
};

} // namespace zerv
