#pragma once

#include "resources/resourceview.h"

class QComboBox;

namespace zerv {

class MemoBox;

// The description window: a resource's description notes, quantity, rate, type and its catalogue,
// supplier and batch numbers.
class frmResourceShow : public ResourceRowView
{
    Q_OBJECT
public:
    explicit frmResourceShow(QWidget *parent = nullptr);

    MemoBox *txtResNotes = nullptr;
    QLineEdit *txtDofQ = nullptr;
    QLineEdit *txtResRate = nullptr;
    QComboBox *cboResType = nullptr;
    QLineEdit *txtPartNo = nullptr;
    QLineEdit *txtSupplierNo = nullptr;
    QLineEdit *txtLotNo = nullptr;

protected:
    void fillLists() override;
};

} // namespace zerv
