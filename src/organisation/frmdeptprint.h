#pragma once

#include "forms/reportoptions.h"

namespace zerv {

// The department report options: one section at a time about one department.
class frmDeptPrint : public ReportOptionsWindow
{
    Q_OBJECT
public:
    explicit frmDeptPrint(QWidget *parent = nullptr);
    // The department; shown in the title box at once.
    void setRecord(const QString &key, const QString &context = {}) override;

protected:
    void showEvent(QShowEvent *event) override;
};

// The organisation catalogue: the ticked sections over every department.
class frmDeptCatalogue : public ReportOptionsWindow
{
    Q_OBJECT
public:
    explicit frmDeptCatalogue(QWidget *parent = nullptr);
};

// The key personnel profiles of all staff.
class frmKeyPersonnelCatalogue : public ReportOptionsWindow
{
    Q_OBJECT
public:
    explicit frmKeyPersonnelCatalogue(QWidget *parent = nullptr);
    // Clears "Profile by Surname" only; the department profile keeps its tick.
    void reset() override;
};

} // namespace zerv
