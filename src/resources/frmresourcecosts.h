#pragma once

#include "resources/resourceview.h"

class QCheckBox;
class QComboBox;

namespace zerv {

class CurrencyBox;
class NumberBox;

// The costs window: a resource's yearly cost and value figures, its straight-line depreciation,
// type, quantity, the fixed-asset and raw-material flags and its availability in days and hours.
class frmResourceCosts : public ResourceRowView
{
    Q_OBJECT
public:
    explicit frmResourceCosts(QWidget *parent = nullptr);

    QLineEdit *txtResDofQ = nullptr;
    QComboBox *cmbResType = nullptr;
    CurrencyBox *curValueEach = nullptr;
    CurrencyBox *curCapitation = nullptr;
    CurrencyBox *curResidualValue = nullptr;
    CurrencyBox *curMaintenance = nullptr;
    CurrencyBox *curDepreciation = nullptr;
    NumberBox *pvnServiceLife = nullptr;
    NumberBox *pvnHoursPerDay = nullptr;
    NumberBox *pvnDaysPerYear = nullptr;
    QCheckBox *chkIsFixedAsset = nullptr;
    QCheckBox *chkIsRawMaterial = nullptr;

    // The straight-line depreciation of the boxes' figures into its box; empty when there is none
    // to work out.
    void ComputeDepreciation();

protected:
    void loadView() override;
    void fillLists() override;
    void showResource(const ResourceRecord &resource) override;
    DetailValues saveValues() override;
    bool writeView() override;

private:
    void setToolTips();
    Availability shownAvailability() const;

    bool m_availabilityHeld = false; // the shown row holds its days a week or hours a day
};

} // namespace zerv
