#pragma once

#include "forms/recordtarget.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace zerv {

// The resource report choosers: four sections to tick; Report makes one report of the ticked
// sections in their run order through the catalogue report. A chooser closes when another window
// becomes active.
class ResourceReportOptions : public QWidget
{
    Q_OBJECT
public:
    QCheckBox *chkHeader = nullptr;
    QCheckBox *chkResourceProfileComplex = nullptr;
    QCheckBox *chkObjectives = nullptr;
    QCheckBox *chkResourceIndicators = nullptr;
    QAbstractButton *cmdReset = nullptr;
    QAbstractButton *cmdReport = nullptr;
    QAbstractButton *cmdQuit = nullptr;

    // The ticked sections, in run order, printed as one report; false when nothing was printed.
    bool report();
    // Unticks the simple profile and the task list; the other two keep their state.
    void reset();

protected:
    ResourceReportOptions(const QString &tag, QWidget *parent);
    // The subject handed to the catalogue report for a section.
    virtual QString subject(int section) const = 0;
    virtual bool allResources() const = 0;
    virtual void loaded() {}
    void addAboveBoxes(QWidget *widget);
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};

class frmResCatalogue : public ResourceReportOptions, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmResCatalogue(QWidget *parent = nullptr);
    // Kept, but the catalogue covers every resource.
    void setRecord(const QString &text, const QString &unused = {}) override;

protected:
    QString subject(int section) const override;
    bool allResources() const override { return true; }

private:
    QString m_text;
};

class frmResourcePrint : public ResourceReportOptions, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmResourcePrint(QWidget *parent = nullptr);
    void setRecord(const QString &resource, const QString &unused = {}) override;

    QLabel *lblTitle = nullptr;
    QLineEdit *txtDeptTitle1 = nullptr;

protected:
    QString subject(int section) const override;
    bool allResources() const override { return false; }
    void loaded() override;

private:
    QString m_resource;
};

} // namespace zerv
