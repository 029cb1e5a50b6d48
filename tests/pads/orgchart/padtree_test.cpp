// The tree beside the pads: its one column is as wide as the widest name it shows, so that every
// name shows whole and the tree scrolls sideways, however many rows it holds.

#include "pads/padshared.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace zerv::test {

namespace {

// A pad tree that lets the test ask Qt's own measure of a row.
class Tree : public PadTree
{
public:
    // The width Qt's delegate gives the widest row shown: every row, with its indentation.
    int widestShownRow() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        int widest = 0;
        const std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int level) {
            const QModelIndex index = indexFromItem(item);
            // Top-level rows are level 0, and a decorated root adds one step for its own arrow.
            // With a decorated root, a child of a top-level row (level 1) is therefore indented by
            // 2 * indentation().
            const int indent = (level + (rootIsDecorated() ? 1 : 0)) * indentation();
            widest = qMax(widest, indent + itemDelegateForIndex(index)->sizeHint(option, index).width());
            // Rows below a closed parent take no part in the measure, however long their names
            // are.
            if (item->isExpanded()) {
                for (int i = 0; i < item->childCount(); ++i)
                    walk(item->child(i), level + 1);
            }
        };
        for (int i = 0; i < topLevelItemCount(); ++i)
            walk(topLevelItem(i), 0);
        return widest;
    }
};

int shownWidth(Tree &tree)
{
    // Events still waiting are run first, so a width that is set from the event loop is in place
    // before it is read.
    QCoreApplication::processEvents();
    return tree.header()->sectionSize(0);
}

} // namespace

TEST(PadTree, TheColumnHoldsTheWidestNameShown)
{
    struct Case
    {
        const char *what;
        std::function<void(Tree &)> fill;
    };
    const Case cases[] = {
        {"the widest of three thousand rows lies far below the screen",
         [](Tree &t) {
             for (int i = 0; i < 3000; ++i)
                 t.addTopLevelItem(new QTreeWidgetItem(QStringList{QString("Dept %1").arg(i)}));
             // The long name arrives by changing a row already in the tree, not by adding one. Row
             // 2900 is also far below what a tree 300 pixels high can show.
             t.topLevelItem(2900)->setText(0, "Legal & Compliance, Head Office \"Hub\" - O'Neil's Wharf");
         }},
        {"a name in other letters is the widest",
         [](Tree &t) {
             for (int i = 0; i < 50; ++i)
                 t.addTopLevelItem(new QTreeWidgetItem(QStringList{QString("Department Number %1").arg(i)}));
             t.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8("Τμήμα Εξωτερικών Υπηρεσιών ΩΩΩ")}));
         }},
        {"a child shown under its open parent counts with its indentation; one under a closed parent does not",
         [](Tree &t) {
             auto *open = new QTreeWidgetItem(QStringList{"Finance"});
             auto *closed = new QTreeWidgetItem(QStringList{"Sales"});
             t.addTopLevelItem(open);
             t.addTopLevelItem(closed);
             new QTreeWidgetItem(open, QStringList{"Accounts Payable and Receivable"});
             // This is the longest name of the case, so a measure that counted closed branches
             // would give a wider column than expected.
             new QTreeWidgetItem(closed, QStringList{"Sales and Marketing, Northern and Southern Regions, Abroad"});
             // An item can only be opened once it belongs to a tree, so this has to come after
             // addTopLevelItem.
             open->setExpanded(true);
         }},
    };
    for (const Case &c : cases) {
        Tree tree;
        tree.resize(200, 300);
        c.fill(tree);
        tree.show();
        EXPECT_EQ(shownWidth(tree), tree.widestShownRow()) << c.what;
    }
}

TEST(PadTree, TheColumnFollowsTheRowsShown)
{
    Tree tree;
    tree.resize(200, 300);
    for (int i = 0; i < 20; ++i)
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QString("Dept %1").arg(i)}));
    tree.show();
    const int narrow = shownWidth(tree);
    EXPECT_EQ(narrow, tree.widestShownRow());

    // The row goes in between others, so the rows from 7 on move down by one; row 3, used below,
    // keeps its place.
    tree.insertTopLevelItem(7, new QTreeWidgetItem(QStringList{"Research and Development, Laboratories"}));
    const int widened = shownWidth(tree);
    EXPECT_GT(widened, narrow);
    EXPECT_EQ(widened, tree.widestShownRow());

    new QTreeWidgetItem(tree.topLevelItem(3), QStringList{"Research and Development, Laboratories"});
    tree.topLevelItem(3)->setExpanded(true);
    // The child repeats the text of row 7, so its row differs from that one by a single
    // indentation and the expected width can be given exactly.
    EXPECT_EQ(shownWidth(tree), widened + tree.indentation()) << "the same name one level in";
    tree.topLevelItem(3)->setExpanded(false);
    // Row 7 still shows the long name at the top level, so closing row 3 goes back to its width
    // and not to the narrow one.
    EXPECT_EQ(shownWidth(tree), widened);

    // takeTopLevelItem hands the item to the caller, who must delete it. The long name is now left
    // only under the closed row 3, so the column has to shrink.
    delete tree.takeTopLevelItem(7);
    EXPECT_EQ(shownWidth(tree), tree.widestShownRow());
    EXPECT_LT(shownWidth(tree), widened);
}

// Return, Enter or Space on the current node report the left double click, with Shift the right.
TEST(PadTree, KeysOnTheCurrentNodeActAsDoubleClicks)
{
    PadTree tree;
    tree.resize(200, 200);
    tree.show();
    auto *head = new QTreeWidgetItem(QStringList{"Sample and Sons"});
    tree.addTopLevelItem(head);
    // The keys act on the current node, so one is set before any key is sent.
    tree.setCurrentItem(head);
    QStringList seen;
    QObject::connect(&tree, &PadTree::nodeDoubleClicked, &tree, [&seen](QTreeWidgetItem *node, Qt::MouseButton b) {
        seen << node->text(0) + (b == Qt::LeftButton ? " left" : " right");
    });
    // Qt has separate codes for Return and for the keypad's Enter, so both are sent.
    QTest::keyClick(&tree, Qt::Key_Return);
    QTest::keyClick(&tree, Qt::Key_Enter);
    QTest::keyClick(&tree, Qt::Key_Space);
    QTest::keyClick(&tree, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(seen, QStringList({"Sample and Sons left", "Sample and Sons left", "Sample and Sons left",
                                 "Sample and Sons right"}));
}

} // namespace zerv::test
