/*
 * Lays out a resource's catalogue, supplier, stock and size boxes and binds each one to a column
 * of the resource row. Since no box here needs a derived value, the class overrides only the
 * filling of its supplier lists and leaves showing and saving to ResourceRowView. A new box has to
 * be made, placed in the layout table and bound in the column table.
 */
#include "resources/frmresourceinventory.h"

#include "forms/controls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace zerv {

frmResourceInventory::frmResourceInventory(QWidget *parent)
    : ResourceRowView(DetailWindow::Inventory, QStringLiteral("frmResourceInventory"),
                      QStringLiteral("Travonel, Resource Catalogue Information"), QSize(6480, 6780),
                      QStringLiteral("&Quit"), QStringLiteral("process"), QString(), parent)
{
    txtPartNo = makeLineEdit(QStringLiteral("txtPartNo"));
    txtSupplierNo = makeLineEdit(QStringLiteral("txtSupplierNo"));
    txtLotNo = makeLineEdit(QStringLiteral("txtLotNo"));
    txtBinLocationMajor = makeLineEdit(QStringLiteral("txtBinLocationMajor"));
    txtBinLocationMinor = makeLineEdit(QStringLiteral("txtBinLocationMinor"));
    const auto combo = [](const char *name) {
        auto *box = new QComboBox;
        box->setObjectName(QString::fromLatin1(name));
        // Editable, so a supplier that is not among the listed titles can still be typed in.
        box->setEditable(true);
        sizeByWidestRows(box);
        return box;
    };
    cboSupplier = combo("cboSupplier");
    cboAlternateSupplier = combo("cboAlternateSupplier");
    // The shared range runs from -1e9 to 1e9 with two decimals. The stock, quantity and lead time
    // boxes have negatives turned off afterwards, while height, width and length keep the full
    // range.
    const auto number = [](const char *name) { return makeNumberBox(QString::fromLatin1(name), -1e9, 1e9, 2); };
    pvnCurrentStockLevel = number("pvnCurrentStockLevel");
    pvnReorderQty = number("pvnReorderQty");
    pvnReorderLeadTime = number("pvnReorderLeadTime");
    pvnHeight = number("pvnHeight");
    pvnWidth = number("pvnWidth");
    pvnLength = number("pvnLength");
    // Quantities held and weeks of lead time: never below none.
    for (NumberBox *box : {pvnCurrentStockLevel, pvnReorderQty, pvnReorderLeadTime})
        box->setAcceptsNegative(false);

    auto *body = new QWidget;
    auto *layout = new QGridLayout(body);
    // Pointers are copied into this table, so it has to come after the boxes are made. Its order
    // sets the order of the rows on screen.
    const std::pair<const char *, QWidget *> boxes[] = {
        {"Catalogue No", txtPartNo},
        {"Supplier No", txtSupplierNo},
        {"Lot No", txtLotNo},
        {"Bin Loc Major", txtBinLocationMajor},
        {"Bin Loc (Minor)", txtBinLocationMinor},
        {"Supplier ", cboSupplier},
        {"Alternate Supplier", cboAlternateSupplier},
        {"Current Stock Level", pvnCurrentStockLevel},
        {"Re Order Qty", pvnReorderQty},
        {"Re Order Lead Time (weeks)", pvnReorderLeadTime},
        {"Height", pvnHeight},
        {"Width", pvnWidth},
        {"Length", pvnLength},
    };
    int row = 0;
    for (const auto &[label, box] : boxes) {
        layout->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        layout->addWidget(box, row++, 1);
    }
    buildFrame(body);

    // A box missing from this table would still appear and accept typing, but would have no column
    // bound to it here.
    const std::pair<QWidget *, const char *> columns[] = {
        {txtPartNo, "res_partno"},
        {txtSupplierNo, "res_supplierno"},
        {txtLotNo, "res_lotno"},
        {txtBinLocationMajor, "binlocationmajor"},
        {txtBinLocationMinor, "binlocationminor"},
        {cboSupplier, "supplier"},
        {cboAlternateSupplier, "alternatesupplier"},
        {pvnCurrentStockLevel, "currentstocklevel"},
        {pvnReorderQty, "reorderqty"},
        {pvnReorderLeadTime, "reorderweeks"},
        {pvnHeight, "lgHeight"},
        {pvnWidth, "lgWidth"},
        {pvnLength, "lglength"},
    };
    for (const auto &[box, column] : columns)
        bindColumn(box, QString::fromLatin1(column));
}

// Both boxes are filled from one read of the titles, so they offer the same choices. Clearing
// first keeps a repeated call from listing each supplier twice. The index of -1 undoes Qt's
// selection of the first row, which would otherwise look like a supplier chosen for the resource.
void frmResourceInventory::fillLists()
{
    const QStringList suppliers = ResourceDetailStore::supplierTitles();
    for (QComboBox *box : {cboSupplier, cboAlternateSupplier}) {
        box->clear();
        box->addItems(suppliers);
        box->setCurrentIndex(-1);
    }
}

} // namespace zerv
