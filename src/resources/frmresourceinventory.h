#pragma once

#include "resources/resourceview.h"

class QComboBox;

namespace zerv {

class NumberBox;

// The inventory window: a resource's suppliers, catalogue, supplier and batch numbers, bin
// locations, stock and re-order figures and its dimensions.
class frmResourceInventory : public ResourceRowView
{
    Q_OBJECT
public:
    explicit frmResourceInventory(QWidget *parent = nullptr);

    QLineEdit *txtPartNo = nullptr;
    QLineEdit *txtSupplierNo = nullptr;
    QLineEdit *txtLotNo = nullptr;
    QLineEdit *txtBinLocationMajor = nullptr;
    QLineEdit *txtBinLocationMinor = nullptr;
    QComboBox *cboSupplier = nullptr;
    QComboBox *cboAlternateSupplier = nullptr;
    NumberBox *pvnCurrentStockLevel = nullptr;
    NumberBox *pvnReorderQty = nullptr;
    NumberBox *pvnReorderLeadTime = nullptr;
    NumberBox *pvnHeight = nullptr;
    NumberBox *pvnWidth = nullptr;
    NumberBox *pvnLength = nullptr;

protected:
    void fillLists() override;
};

} // namespace zerv
