#pragma once

#include "forms/recordtarget.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QAbstractButton;

namespace zerv {

// The KPI report options: seven sections to tick; Print makes one report of the ticked sections
// in their run order through the catalogue report. The window closes when another window
// becomes active.
class KpiReportOptions : public QWidget
{
    Q_OBJECT
public:
    QLabel *Label2 = nullptr;
    QCheckBox *chkKPICatalogue = nullptr;
    QCheckBox *chkKPIScorecard = nullptr;
    QCheckBox *chkMonitoredResources = nullptr;
    QCheckBox *chkKPIDelivery = nullptr;
    QCheckBox *chkXP = nullptr;
    QCheckBox *chkKPIObjectives = nullptr;
    QCheckBox *chkKPIDataSpec = nullptr;
    QAbstractButton *cmdPrint = nullptr;
    QAbstractButton *cmdQuit = nullptr;

    // The ticked sections, in run order, printed as one report; false when nothing was printed.
    bool print();
    // The title the printed report bears.
    virtual QString reportTitle() const = 0;

protected:
    KpiReportOptions(const QString &tag, const QString &heading, QWidget *parent);
    // The subject and scope handed to the catalogue report.
    virtual QString subject() const = 0;
    virtual bool allKpis() const = 0;
    virtual void loaded() {}
    void addBelowHeading(QWidget *widget);
    void showEvent(QShowEvent *event) override;

private:
    QList<std::pair<QCheckBox *, QString>> runOrder() const;
    bool m_loaded = false;
};

class frmKPICatalogue : public KpiReportOptions
{
    Q_OBJECT
public:
    explicit frmKPICatalogue(QWidget *parent = nullptr);
    QString reportTitle() const override { return QStringLiteral("Performance Indicator Catalogue"); }

protected:
    QString subject() const override { return QStringLiteral("Catalogue"); }
    bool allKpis() const override { return true; }
};

class frmKPIPrint : public KpiReportOptions, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmKPIPrint(QWidget *parent = nullptr);
    // The KPI to report on; the department is not used.
    void setRecord(const QString &kpi, const QString &department = {}) override;
    // "Performance Indicator Report: " and the KPI named in the box.
    QString reportTitle() const override;

    QLineEdit *txtKPI = nullptr;

protected:
    QString subject() const override;
    bool allKpis() const override { return false; }
    void loaded() override;

private:
    QString m_kpi;
};

} // namespace zerv
