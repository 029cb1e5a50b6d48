#pragma once

#include "forms/reportoptions.h"

namespace zerv {

// The process report options: six catalogue sections of one process, printed in order as one
// report behind one printer dialog.
class frmProcessPrint : public ReportOptionsWindow
{
    Q_OBJECT
public:
    explicit frmProcessPrint(QWidget *parent = nullptr);
    void OnHelp(WId) {}
};

} // namespace zerv
