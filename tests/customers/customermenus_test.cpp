/*
 * Reaches the customer windows as a user does, by menu command, and follows an edit through to the
 * sample model and its audit trail. runMenuCommand opens a window, child finds it by type, and the
 * test then fills its boxes and calls its add, edit, save or delete methods. Results are read back
 * with scalar, on the session's own connection, or counted with audited.
 */
#include "customers/frmanalysisgroup.h"
#include "customers/frmcustomer.h"
#include "customers/frmcustomerstatus.h"
#include "customers/frmcustviews.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "support/samplewindowfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

using namespace zerv;
using namespace zerv::test;

namespace {

struct CustomerMenusTest : SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        msgs.setDefaultAnswer(AnswerYes);
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return session().dbModel->scalar(sql, params);
    }
};

TEST_F(CustomerMenusTest, TheRegisterOpensOnceFromTheMenuAndKeepsTheAuditTrail)
{
    WindowRegistry::runMenuCommand("mnuCustomer");
    auto *w = child<frmCustomer>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtCustomer->text(), "Greenacre Garden Centres");
    WindowRegistry::runMenuCommand("mnuCustomer");
    EXPECT_EQ(WindowRegistry::openInstance("frmCustomer"), w);

    ASSERT_TRUE(w->addRecord());
    w->txtCustomer->setText("Westshire Schools");
    ASSERT_TRUE(w->saveRecord());
    ASSERT_TRUE(w->editRecord());
    w->txtCustomer->setText("Westshire County Schools");
    ASSERT_TRUE(w->saveRecord());
    ASSERT_TRUE(w->deleteShownRecord());
    EXPECT_EQ(audited("Add", "Westshire Schools"), 1);
    // A rename is logged under the new title, and so is the delete that follows.
    EXPECT_EQ(audited("Edit", "Westshire County Schools"), 1);
    EXPECT_EQ(audited("FlagDel", "Westshire County Schools"), 1);

    ASSERT_TRUE(w->addRecord());
    w->txtCustomer->setText("Half typed");
    w->button("cmdCancel")->click();
    // Cancelling is logged too, under a title that was never saved.
    EXPECT_EQ(audited("OpCancel", "Half typed"), 1);
}

TEST_F(CustomerMenusTest, ACustomerOfAStatusWordOpensItsAddressBlockFromThePopUp)
{
    WindowRegistry::runMenuCommand("mnuCustomerStatus");
    auto *lookup = child<frmCustomerStatus>();
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->txtStatus2->text(), "ACTIVE");
    ASSERT_GT(lookup->grdStatus->rows(), 0);
    EXPECT_EQ(lookup->grdStatus->cellText(0, 0), "Greenacre Garden Centres");
    // Stands in for the user's choice in the pop-up menu. It has to be set before the click that
    // raises the menu, and is cleared after it so that later menus are not answered by it.
    setPopupHandler([](QMenu *, QWidget *) { WindowRegistry::runMenuCommand("mnuCustAddress"); });
    emit lookup->grdStatus->gridClick(0, 0);
    setPopupHandler({});
    auto *address = child<frmCustShow>();
    ASSERT_TRUE(address);
    EXPECT_EQ(address->txtCustomer->text(), "Greenacre Garden Centres");
    EXPECT_EQ(address->txtAddress[0]->text(), "Greenacre House");
    ASSERT_TRUE(address->editView());
    // Boxes count from 0 and columns from 1, so box 4 is address_5.
    address->txtAddress[4]->setText("England");
    ASSERT_TRUE(address->saveView());
    EXPECT_EQ(scalar("SELECT address_5 FROM customer WHERE customer = 'Greenacre Garden Centres'"), "England");
    EXPECT_EQ(audited("Edit", "Greenacre Garden Centres"), 1);
}

TEST_F(CustomerMenusTest, AnEnablerGroupIsAddedFromThePerformanceIndicatorsMenu)
{
    WindowRegistry::runMenuCommand("mnuAnalysisGroup");
    auto *w = child<frmAnalysisGroup>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->addRecord());
    w->txtAnalysisGroup->setText("Leadership");
    w->cboAnalysisGroupType->setEditText("ENABLER");
    ASSERT_TRUE(w->saveRecord());
    // An ENABLER group brings five sub-groups, which name it as parent; the group's own row is not
    // among them.
    EXPECT_EQ(scalar("SELECT count(*) FROM analysisgroup WHERE analysisgroupparent = 'Leadership'").toInt(), 5);
    EXPECT_EQ(w->txtAnalysisKey->text(), "5");
}

} // namespace
