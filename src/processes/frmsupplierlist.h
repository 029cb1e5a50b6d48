#pragma once

#include <QWidget>

namespace zerv {

class EnhancedButton;
class Grid;

// The preferred suppliers: every department on the layer "Supplier" with its contact, telephone
// and e-mail, listed once when the window loads. A double click pops up the department menu for
// the supplier; a double click with the right button prints the list.
class frmSupplierList : public QWidget
{
    Q_OBJECT
public:
    explicit frmSupplierList(QWidget *parent = nullptr);
    void OnHelp(WId) {}

    Grid *grdSupplier = nullptr;
    EnhancedButton *cmdQuit = nullptr;

    void FillSupplierGrid();
    // The department menu for the supplier of the grid's row; false when it is not on file.
    bool departmentMenu(int row);

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_loaded = false;
};

} // namespace zerv
