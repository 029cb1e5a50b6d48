#pragma once

#include "forms/recordtarget.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace zerv {

// The customer report options: two sections to tick ("Customer Details", "Customer Process
// Links"); Print makes one report of the ticked sections, in that order, through the catalogue
// report. The window closes when another window becomes active.
class CustomerReportOptions : public QWidget
{
    Q_OBJECT
public:
    QLabel *Label3 = nullptr;
    QCheckBox *chkHeader = nullptr;
    QCheckBox *chkCustomerInterface = nullptr;
    QAbstractButton *cmdReset = nullptr;
    QAbstractButton *cmdReport = nullptr;
    QAbstractButton *cmdQuit = nullptr;

    // The ticked sections printed as one report; false when nothing was printed.
    bool report();
    void reset();

protected:
    CustomerReportOptions(const QString &tag, const QString &caption, const QString &heading, QWidget *parent);
    virtual QString subject() const = 0;
    virtual bool allCustomers() const = 0;
    virtual void loaded() {}
    void addBelowHeading(QWidget *widget);
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};

// Every customer of the model (Reports › Catalogues › Customer Catalogue).
class frmCustomerCatalogue : public CustomerReportOptions
{
    Q_OBJECT
public:
    explicit frmCustomerCatalogue(QWidget *parent = nullptr);

protected:
    QString subject() const override;
    bool allCustomers() const override { return true; }
};

// One customer, handed by the customer windows' Print buttons.
class frmCustomerPrint : public CustomerReportOptions, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmCustomerPrint(QWidget *parent = nullptr);
    void setRecord(const QString &customer, const QString &unused = {}) override;

    QLineEdit *txtCommitteeTitle = nullptr;

protected:
    QString subject() const override;
    bool allCustomers() const override { return false; }
    void loaded() override;

private:
    QString m_customer;
};

// The catalogue report's "Customer" sections.
void RegisterCustomerReportSections();

} // namespace zerv
