/*
 * Sets up the shared report options window for committees by filling a Setup with two boxes, their
 * columns and the title box, and passing it to the base constructor. The title offered is the kept
 * one, provided there are committees to report on.
 */
#include "committees/frmcommitteeprint.h"

#include "model/modelsession.h"

namespace zerv {

namespace {

ReportOptionsWindow::Setup committeeSetup()
{
    ReportOptionsWindow::Setup setup;
    setup.tag = QStringLiteral("frmCommitteePrint");
    setup.caption = QStringLiteral("Travonel Committee Report Utility");
    setup.reportTitle = QStringLiteral("Committee Report");
    setup.sizeTwips = QSize(5055, 3990);
    setup.boxes = {{QStringLiteral("chkHeader"), QStringLiteral("Committee Details "), QStringLiteral("Committee"),
                    QStringLiteral("Committee")},
                   {QStringLiteral("chkMembership"), QStringLiteral("Committee Membership List"),
                    QStringLiteral("Committee"), QStringLiteral("Committee Members")}};
    setup.columns = {{QStringLiteral("chkHeader")}, {QStringLiteral("chkMembership")}};
    setup.titleLabel = QStringLiteral("Committee Title");
    setup.titleBox = QStringLiteral("txtCommitteeTitle");
    // Looks at the committee table each time it is called, not once at construction.
    setup.hasRows = [] { return tableHoldsRows(session().rsCommittee); };
    return setup;
}

} // namespace

frmCommitteePrint::frmCommitteePrint(QWidget *parent)
    : ReportOptionsWindow(committeeSetup(), parent)
{
}

// The table is tested before the kept title, and an exception from either counts as no title, so
// the box starts empty.
QString frmCommitteePrint::titleToShow() const
{
    try {
        if (!tableHoldsRows(session().rsCommittee) || keptTitle() == QLatin1String("?"))
            return {};
    } catch (const std::exception &) {
        return {};
    }
    return keptTitle();
}

} // namespace zerv
