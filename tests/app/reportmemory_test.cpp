// What a finished print gives back, as a user prints from the menus.

#include "forms/catalogreport.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

using namespace zerv;
using namespace zerv::test;

namespace {

int cachedBytes()
{
    int used = 0;
    int highest = 0;
    sqlite3_db_status(session().dbModel->sql().getHandle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
}

} // namespace

// The catalogue reads the model through its connection; once printed, the pages it read are not
// kept in that connection's cache.
TEST_F(SampleWindowFixture, APrintedCatalogueLeavesNoPagesCached)
{
    const QString pdf = folder.filePath("catalogue.pdf");
    CatalogueReportJob::setOutputFile(pdf);
    menus->action("mnuOrganisationCatalogue")->trigger();
    QWidget *w = area->activeSubWindow()->widget();
    for (QCheckBox *box : w->findChildren<QCheckBox *>())
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    const int before = cachedBytes();
    QTest::mouseClick(w->findChild<QAbstractButton *>("cmdReport"), Qt::LeftButton);
    CatalogueReportJob::setOutputFile({});
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_LT(cachedBytes(), before / 2);
}
