/*
 * Checks which resources are offered for an inventory grid and how its stock cells are read. The
 * pick list comes from the resources table and leaves out names the grid already holds; the
 * quantity checks need no model and work on cell text and grid rows alone.
 */
#include "processes/inventorypicklist.h"

#include "platform/grid.h"
#include "support/modelfixture.h"

namespace zerv::test {

namespace {

struct InventoryPickListTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        // Yes/no fields hold -1 and 0.
        resource(" Oak Boards ", -1, 0, "A");
        resource("Ash Boards", -1, 0, "D");          // marked deleted: still offered
        resource("Band Saw", -1, -1, "A");           // a fixed asset
        resource("Joiner", 0, 0, "A");               // not a raw material
        resource("beech boards", -1, 0, QVariant()); // no state: offered
    }
    void resource(const QString &name, const QVariant &raw, const QVariant &fixed, const QVariant &state)
    {
        add("resources", {{"res_desc", name}, {"israwmaterial", raw}, {"isfixedasset", fixed}, {"recstate", state}});
    }
};

} // namespace

TEST_F(InventoryPickListTest, OffersRawMaterialsNotFixedAssetsInNameOrderLeavingOutListedNames)
{
    // Listed names match without regard to case or outer blanks, so "  oak boards " removes " Oak
    // Boards ". An empty name or one that was not on offer, like "Band Saw", removes nothing.
    const struct
    {
        QStringList listed;
        QStringList offered;
    } cases[] = {
        {{}, {"Oak Boards", "Ash Boards", "beech boards"}}, // stored order: the leading blank first
        {{"  oak boards "}, {"Ash Boards", "beech boards"}},
        {{"Ash Boards", "", "Band Saw"}, {"Oak Boards", "beech boards"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InventoryPickList(c.listed), c.offered) << c.listed.join('|').toStdString();
}

TEST_F(InventoryPickListTest, FillingTheGridTwiceOffersEachNameOnce)
{
    Grid grid({"Res Desc", "Part No"});
    grid.addRow({"Oak Boards", "P1"});
    FillInventoryPickList(&grid);
    // The second fill must replace the choices of the column; adding to them would offer each name
    // twice.
    FillInventoryPickList(&grid);
    EXPECT_EQ(grid.columnEditor(0), Grid::Editor::Choice);
    EXPECT_EQ(grid.columnChoices(0), QStringList({"Ash Boards", "beech boards"}));
}

TEST(StockQuantity, WholeThirtyTwoBitNumbersWithEmptyAsZero)
{
    // "12.0" passes because its value is whole. 2147483648 is one above the largest int and is
    // refused, not wrapped. The smallest int is written as a difference because 2147483648 does
    // not fit an int literal.
    const struct
    {
        QString cell;
        std::optional<int> value;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"12", 12},
        {" -3 ", -3},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"12.0", 12},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"ten", std::nullopt},
        {"1,000", std::nullopt},
        {"1e99", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StockQuantity(c.cell), c.value) << c.cell.toStdString();
}

TEST(StockQuantity, TheFirstNamedRowWithABadCellIsNamed)
{
    Grid grid({"Res Desc", "Part No", "Good", "In Repair", "Scrap"});
    grid.addRow({"Oak", "", 1, "", 2});
    grid.addRow({"", "", "x", "", ""}); // no resource: not saved, not checked
    grid.addRow({"Ash", "", 1, "2.5", 0});
    // The result is a row index from 0, so 2 here becomes "row 3" in the message. Row 1 is passed
    // over in spite of its "x".
    EXPECT_EQ(FirstBadStockRow(&grid, 0, {2, 3, 4}), 2);
    EXPECT_EQ(BadStockMessage(&grid, 2, 0),
              "The stock quantities of row 3 (Ash) must be whole numbers!  Nothing has been saved.");
    // With 2.5 corrected no named row is bad, and -1 says so.
    grid.setCell(2, 3, 2);
    EXPECT_EQ(FirstBadStockRow(&grid, 0, {2, 3, 4}), -1);
}

} // namespace zerv::test
