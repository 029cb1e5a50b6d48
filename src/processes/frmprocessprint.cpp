/*
 * Sets up the process report options by filling a ReportOptionsWindow::Setup and handing it to the
 * base class, which does the rest of the work. The constructor afterwards only renames the report
 * button.
 */
#include "processes/frmprocessprint.h"

#include "model/modelsession.h"
#include "platform/settings.h"

#include <QAbstractButton>

namespace zerv {

namespace {

// A free function, because the setup must be complete before the base class constructor runs, when
// no member of the window can be used yet.
ReportOptionsWindow::Setup processPrintSetup()
{
    const QString group = QStringLiteral("Main Process Simple");
    ReportOptionsWindow::Setup setup;
    setup.tag = QStringLiteral("frmProcessPrint");
    // The caption comes from the settings, with the given text as the fallback.
    setup.caption = Settings::value("Quality", "Initiative", QStringLiteral("ISO 9000 Process Catalogue"));
    setup.reportTitle = QStringLiteral("Process Report");
    setup.boxes = {
        {QStringLiteral("chkProcessSimple"), QStringLiteral("Process Report (Simple)"), group,
         QStringLiteral("Process Catalogue Entry")},
        {QStringLiteral("chkProcessComplex"), QStringLiteral("Process Report, (Complex)"), group,
         QStringLiteral("Complex Process Catalogue Entry")},
        {QStringLiteral("chkProcessResource"), QStringLiteral("Process Resources"), group,
         QStringLiteral("Process Resource Report")},
        {QStringLiteral("chkKPIDelivery"), QStringLiteral("Information Collection (KPI's )"), group,
         QStringLiteral("Process Data Collection Report")},
        {QStringLiteral("chkProcessCustomer"), QStringLiteral("Process Customer Terms"), group,
         QStringLiteral("Process Customer Report")},
        {QStringLiteral("chkProcessSupplier"), QStringLiteral("Process Supplier Terms"), group,
         QStringLiteral("Process Supplier Report")},
    };
    setup.titleLabel = QStringLiteral("Process Title");
    setup.titleBox = QStringLiteral("txtProcess");
    // Kept as a callable, so the process table is tested when the base class asks and not when the
    // window is built.
    setup.hasRows = [] { return tableHoldsRows(session().rsProcess); };
    // Sizes are in twips, 1440 to the inch: 4890 by 3885 is about 3.4 by 2.7 inches, or 326 by 259
    // pixels at 15 twips a pixel.
    setup.sizeTwips = QSize(4890, 3885);
    return setup;
}

} // namespace

frmProcessPrint::frmProcessPrint(QWidget *parent)
    : ReportOptionsWindow(processPrintSetup(), parent)
{
    // The button is made by the base class, so its object name can be changed only after that
    // constructor has run.
    cmdReport->setObjectName(QStringLiteral("cmdPrint"));
}

} // namespace zerv
