#pragma once

#include "forms/reportoptions.h"

namespace zerv {

// The customer report options: two sections to tick ("Customer Details", "Customer Process
// Links"); Print makes one report of the ticked sections, in that order, through the catalogue
// report. The window closes when another window becomes active.
class CustomerReportOptions : public ReportOptionsWindow
{
    Q_OBJECT
public:
    QLabel *Label3 = nullptr;
    QCheckBox *chkHeader = nullptr;
    QCheckBox *chkCustomerInterface = nullptr;

    // The ticked sections printed as one report; false when nothing was printed.
    bool report() { return print(); }

protected:
    explicit CustomerReportOptions(const Setup &setup, QWidget *parent);
};

// Every customer of the model (Reports › Catalogues › Customer Catalogue).
class frmCustomerCatalogue : public CustomerReportOptions
{
    Q_OBJECT
public:
    explicit frmCustomerCatalogue(QWidget *parent = nullptr);
};

// One customer, handed by the customer windows' Print buttons.
class frmCustomerPrint : public CustomerReportOptions
{
    Q_OBJECT
public:
    explicit frmCustomerPrint(QWidget *parent = nullptr);

    QLineEdit *txtCommitteeTitle = nullptr;

protected:
    QString titleToShow() const override;
};

// The catalogue report's "Customer" sections.
void RegisterCustomerReportSections();

} // namespace zerv
