#pragma once

#include "forms/reportoptions.h"

namespace zerv {

// The resource report choosers: four sections to tick; Report makes one report of the ticked
// sections in their run order through the catalogue report. A chooser closes when another window
// becomes active.
class ResourceReportOptions : public ReportOptionsWindow
{
    Q_OBJECT
public:
    QCheckBox *chkHeader = nullptr;
    QCheckBox *chkResourceProfileComplex = nullptr;
    QCheckBox *chkObjectives = nullptr;
    QCheckBox *chkResourceIndicators = nullptr;

    // The ticked sections, in run order, printed as one report; false when nothing was printed.
    bool report() { return print(); }
    // Unticks the simple profile and the task list; the other two keep their state.
    void reset() override;

protected:
    ResourceReportOptions(const QString &tag, const QString &titleBox, QSize sizeTwips, QWidget *parent);
};

class frmResCatalogue : public ResourceReportOptions
{
    Q_OBJECT
public:
    explicit frmResCatalogue(QWidget *parent = nullptr);

protected:
    QString sectionSubject(const ReportBox &box) const override;
};

class frmResourcePrint : public ResourceReportOptions
{
    Q_OBJECT
public:
    explicit frmResourcePrint(QWidget *parent = nullptr);

    QLabel *lblTitle = nullptr;
    QLineEdit *txtDeptTitle1 = nullptr;

protected:
    QString titleToShow() const override;
};

} // namespace zerv
