/*
 * Builds the two resource report choosers from one shared setup. An empty title box name gives the
 * catalogue, with allRecords set; a non-empty one gives the single-resource report with a title
 * field. The setup goes to the base window, and the constructor then looks the check boxes up by
 * name to fill the public pointers. After that the two subclasses differ in the subject words of
 * the sections and in the title they show.
 */
#include "resources/frmresourceprint.h"

#include "model/modelsession.h"
#include "platform/recordhandle.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace zerv {

namespace {

const QString kGroup = QStringLiteral("Resources");

// The sections in run order, with the catalogue's subject word for each.
const std::pair<const char *, const char *> kSections[] = {
    {"Resource Description", "no one"},
    {"Complex Resource Description", "No one"},
    {"Resource Task Descriptions", "no one"},
    {"Resource Monitoring Indicators Descriptions", "No one"},
};

bool resourcesHeld()
{
    return tableHoldsRows(session().rsResources);
}

ReportOptionsWindow::Setup resourceSetup(const QString &tag, const QString &titleBox, QSize sizeTwips)
{
    ReportOptionsWindow::Setup s;
    s.tag = tag;
    s.caption = QStringLiteral("Travonel Resource Report Utility");
    s.reportTitle = titleBox.isEmpty() ? QStringLiteral("Resource Catalogue") : QStringLiteral("Resource Report");
    const char *const names[][2] = {{"chkHeader", "Resource Profile (Simple)"},
                                    {"chkResourceProfileComplex", "Resource Profile (Complex)"},
                                    {"chkObjectives", "Resource Task List"},
                                    {"chkResourceIndicators", "Resource Performance Measures (Scorecard)"}};
    // Row i of names pairs with row i of kSections, so both tables must keep the same order and
    // length. Box 2, chkObjectives, thus carries the section "Resource Task Descriptions".
    for (int i = 0; i < 4; ++i)
        s.boxes.append({QString::fromLatin1(names[i][0]), QString::fromLatin1(names[i][1]), kGroup,
                        QString::fromLatin1(kSections[i].first)});
    if (!titleBox.isEmpty()) {
        s.titleLabel = QStringLiteral("Resource Title");
        s.titleLabelName = QStringLiteral("lblTitle");
        s.titleBox = titleBox;
    }
    s.allRecords = titleBox.isEmpty();
    s.hasRows = resourcesHeld;
    s.sizeTwips = sizeTwips;
    return s;
}

} // namespace

ResourceReportOptions::ResourceReportOptions(const QString &tag, const QString &titleBox, QSize sizeTwips,
                                             QWidget *parent)
    : ReportOptionsWindow(resourceSetup(tag, titleBox, sizeTwips), parent)
{
    // The lookup is by string, so these names must match the ones in resourceSetup.
    chkHeader = box(QStringLiteral("chkHeader"));
    chkResourceProfileComplex = box(QStringLiteral("chkResourceProfileComplex"));
    chkObjectives = box(QStringLiteral("chkObjectives"));
    chkResourceIndicators = box(QStringLiteral("chkResourceIndicators"));
    cmdReport->setText(QStringLiteral("Report"));
    cmdQuit->setText(QStringLiteral("Quit"));
}

void ResourceReportOptions::reset()
{
    chkHeader->setChecked(false);
    chkObjectives->setChecked(false);
}

frmResCatalogue::frmResCatalogue(QWidget *parent)
    : ResourceReportOptions(QStringLiteral("frmResCatalogue"), {}, QSize(5145, 2460), parent)
{
}

// The section is matched exactly, including case; one that is not in kSections gets an empty
// subject.
QString frmResCatalogue::sectionSubject(const ReportBox &box) const
{
    for (const auto &[section, subject] : kSections) {
        if (box.section == QLatin1String(section))
            return QString::fromLatin1(subject);
    }
    return {};
}

frmResourcePrint::frmResourcePrint(QWidget *parent)
    : ResourceReportOptions(QStringLiteral("frmResourcePrint"), QStringLiteral("txtDeptTitle1"), QSize(5235, 3600),
                            parent)
{
    lblTitle = titleLabel();
    txtDeptTitle1 = titleBox();
}

// Moves the cursor of the session's shared resource records. An exception gives an empty title, so
// the window still opens.
QString frmResourcePrint::titleToShow() const
{
    try {
        RecordHandle &rs = session().rsResources;
        if (!resourcesHeld() || keptTitle() == QLatin1String("?"))
            return {};
        // Seek compares against the current index, so the index on the description has to be set
        // first.
        rs.setIndex("description");
        rs.moveFirst();
        rs.seek(QStringLiteral("="), QVariant(keptTitle()));
        if (!rs.noMatch())
            return rs.value("res_desc").toString();
        // After a miss the shared records go back to the first row instead of staying where the
        // failed seek left them.
        rs.moveFirst();
        return QStringLiteral("No Resource Sent!");
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace zerv
