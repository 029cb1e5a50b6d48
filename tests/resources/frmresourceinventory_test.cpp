/*
 * Checks the stock and supplier window of a resource: how its supplier lists are filled, and how
 * missing figures are shown and saved. Each test prepares rows with SQL, opens the window on the
 * lathe and compares the boxes. The saving test also reads the columns back, because a default on
 * screen must not reach a column that was Null.
 */
#include "resourcefixture.h"

#include "forms/controls.h"
#include "resources/frmresourceinventory.h"

#include <QComboBox>
#include <QLineEdit>

using namespace zerv;
using namespace zerv::test;

namespace {

struct InventoryTest : ResourceFixture
{
    std::unique_ptr<frmResourceInventory> open(const QString &title)
    {
        auto w = std::make_unique<frmResourceInventory>();
        w->setKeys({title, "Records"});
        w->load();
        return w;
    }
};

TEST_F(InventoryTest, SuppliersIncludeDeletedOnesAndLeaveOutDots)
{
    // A deleted supplier stays on offer, while the "." row below must not appear in either list.
    add("departments", {{"dept_title", "Old Mill"}, {"layer_desc", "Supplier"}, {"recstate", "D"}});
    add("departments", {{"dept_title", "."}, {"layer_desc", "Supplier"}, {"recstate", "."}});
    auto w = open("Lathe");
    for (QComboBox *box : {w->cboSupplier, w->cboAlternateSupplier}) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, (QStringList{"Timber Co", "Old Mill"}));
    }
    // With no departments left, a newly opened window puts a message in the list's first place.
    db().exec("DELETE FROM departments");
    EXPECT_EQ(open("Lathe")->cboSupplier->itemText(0), "No Suppliers on file!");
}

TEST_F(InventoryTest, NullFiguresShowTheirDefaultsAndStayNullUntouched)
{
    db().exec("UPDATE resources SET supplier = 'Gone Ltd', reorderqty = 12, currentstocklevel = NULL, "
              "lgHeight = NULL WHERE res_desc = 'Lathe'");
    auto w = open("Lathe");
    EXPECT_EQ(w->cboSupplier->currentText(), "Gone Ltd"); // no longer a department: still shown
    EXPECT_EQ(w->cboAlternateSupplier->currentText(), "N/A");
    EXPECT_EQ(w->txtPartNo->text(), "No Catalogue No Held!");
    EXPECT_EQ(w->pvnCurrentStockLevel->value(), 1);
    EXPECT_EQ(w->pvnReorderQty->value(), 12);
    EXPECT_EQ(w->pvnHeight->value(), 0);

    ASSERT_TRUE(w->editView());
    w->txtBinLocationMajor->setText(".");
    w->cboAlternateSupplier->setCurrentText(".");
    w->pvnReorderLeadTime->setValue(3);
    ASSERT_TRUE(w->saveView());
    EXPECT_EQ(value(lathe, "supplier").toString(), "Gone Ltd");
    EXPECT_EQ(value(lathe, "binlocationmajor").toString(), "N/A");
    EXPECT_EQ(value(lathe, "alternatesupplier").toString(), "No Supplier!");
    EXPECT_EQ(value(lathe, "reorderweeks").toDouble(), 3);
    // Stock level was shown as 1 and height as 0, yet both stay Null because nobody changed them.
    // The minor bin location also stays Null although the major one was edited.
    for (const char *column : {"currentstocklevel", "lgHeight", "res_partno", "binlocationminor"})
        EXPECT_TRUE(value(lathe, column).isNull()) << column;
    EXPECT_EQ(value(lathe, "recstate").toString(), "E");
    EXPECT_EQ(audit(), QStringList{"Edit Lathe"});
}

} // namespace
