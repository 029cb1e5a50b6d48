/*
 * Describes three report option windows as data and hands them to one shared base class. A setup
 * function fills a ReportOptionsWindow::Setup with tick boxes, their layout, captions and
 * callbacks, and the matching constructor passes it on. Box names are plain strings that tie the
 * parts together: the column lists and reset() refer to boxes by the names given in the box list.
 * The callbacks read the session's tables when they are called, not when the window is built. The
 * department window adds two steps of its own: it refills the title box when the record changes,
 * and offers the report texts for translation when first shown.
 */
#include "organisation/frmdeptprint.h"

#include "forms/formtext.h"
#include "forms/translation.h"
#include "model/modelsession.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QLineEdit>

namespace zerv {

namespace {

// The one setup here that is exclusive and has a title box; it sets neither allRecords nor
// subject, because the report is about the department given through setRecord.
ReportOptionsWindow::Setup deptPrintSetup()
{
    ReportOptionsWindow::Setup s;
    s.tag = QStringLiteral("frmDeptPrint");
    s.caption = QStringLiteral("Travonel Department Report Utility");
    s.reportTitle = QStringLiteral("Department Report");
    // The first string is the box's name, which the column lists repeat, and the second is what
    // the user reads. Go by the caption when changing a box: chkResources stands for the owned
    // processes here, but for the PEST analysis in the organisation catalogue.
    s.boxes = {{"chkHeader", "Description and Mission", "Organisation", "Header"},
               {"chkObjectives", "Objective Catalogue", "Organisation", "Objective"},
               {"chkPEST", "PEST Analysis", "PEST", "PEST"},
               {"chkProcesses", "Process Catalogue (Operated)", "Organisation", "ProcessOP"},
               {"chkResources", "Process Catlogue (Owned)", "Organisation", "Process"},
               {"chkIndicators", "Indicators", "Organisation", "Indicator"},
               {"chkSWOT", "SWOT Analysis", "SWOT", "SWOT"}};
    // The seven boxes are split four and three, and each name from the list above appears once. A
    // box added above needs a place here too.
    s.columns = {{"chkHeader", "chkObjectives", "chkPEST", "chkSWOT"},
                 {"chkResources", "chkProcesses", "chkIndicators"}};
    s.titleLabel = QStringLiteral("Department Title");
    s.titleBox = QStringLiteral("txtDeptTitle1");
    s.exclusive = true;
    // The lambda captures nothing and asks the session afresh, so rows added after the window was
    // built are counted.
    s.hasRows = [] { return tableHoldsRows(session().rsDepartments); };
    s.sizeTwips = QSize(5130, 3600);
    return s;
}

// Reuses box names of the department report with other captions and sections, so a name found in
// one setup says nothing about the other.
ReportOptionsWindow::Setup catalogueSetup()
{
    ReportOptionsWindow::Setup s;
    s.tag = QStringLiteral("frmDeptCatalogue");
    s.caption = QStringLiteral("Travonel Organisation Catalogue");
    s.reportTitle = QStringLiteral("Organisation Catalogue");
    s.boxes = {{"chkHeader", "Description and Mission", "Organisation", "Header"},
               {"chkObjectives", "Planned Objectives", "Objective", "Objective"},
               {"chkProcesses", "Processes", "Organisation", "Process"},
               {"chkResources", "PEST Analysis", "PEST", "PEST"},
               {"chkIndicators", "Indicators", "Organisation", "Indicator"},
               {"chkSWOT", "SWOT Analysis", "SWOT", "SWOT"}};
    s.columns = {{"chkHeader", "chkObjectives", "chkSWOT"}, {"chkResources", "chkProcesses", "chkIndicators"}};
    s.allRecords = true;
    s.hasRows = [] { return tableHoldsRows(session().rsDepartments); };
    // The catalogue covers every department: the row the departments handle stands on (if any)
    // only names it.
    s.subject = [] {
        RecordHandle &rs = session().rsDepartments;
        // isOpen() is tested first, so a closed handle is not asked for a row or a text. With no
        // current row the subject is an empty string.
        return rs.isOpen() && rs.hasCurrentRow() ? trimSpaces(rs.text("dept_title")) : QString();
    };
    s.sizeTwips = QSize(5310, 2565);
    return s;
}

// Gives no column lists, unlike the two setups above, and looks for rows in the member table
// instead of the departments.
ReportOptionsWindow::Setup keyPersonnelSetup()
{
    ReportOptionsWindow::Setup s;
    s.tag = QStringLiteral("frmKeyPersonnelCatalogue");
    s.caption = QStringLiteral("Travonel Key Personnel Report Utility");
    s.reportTitle = QStringLiteral("Key Personnel Catalogue");
    // reset() in frmKeyPersonnelCatalogue looks up chkHeader by this name, so a rename must be
    // made in both places.
    s.boxes = {{"chkHeader", "Profile by Surname", "Profile", "Personnel Record"},
               {"chkDeptPerson", "Profile by Surname in Department", "Profile", "Dept Person Record"}};
    s.allRecords = true;
    s.hasRows = [] { return tableHoldsRows(session().rsMember); };
    s.subject = [] { return QStringLiteral("no one"); };
    s.sizeTwips = QSize(5040, 3750);
    return s;
}

// The report texts of the department reports, offered for translation when the window loads.
const char *const kReportTexts[] = {"Department",
                                    "Parent Department (if applicable)",
                                    "Contact",
                                    "Telephone",
                                    "FAX",
                                    "E Mail",
                                    "Mission Statement",
                                    "Vision",
                                    "Budget",
                                    "Supporting Notes",
                                    "Political Assessment",
                                    "Economic Assessment",
                                    "Social Assessment",
                                    "Technological Assessment",
                                    "Objective Action Plan",
                                    "Objective CSFs",
                                    "ObjectiveTitle",
                                    "Description",
                                    "Objective Status",
                                    "Objective Targets",
                                    "Indicator Title",
                                    "Values",
                                    "Lower Limit",
                                    "Measurement Technqiue",
                                    "Perspective",
                                    "Reporting Period",
                                    "KPI sponsor",
                                    "Unit of Measure",
                                    "Upper Limit",
                                    "Target Value",
                                    "Method of Validation",
                                    "Series",
                                    "Expressed As",
                                    "Formula",
                                    "Indicator Purpose",
                                    "Cost of Doing",
                                    "Cost of not Doing",
                                    "Decomposed",
                                    "Parent process (if applicable)",
                                    "Process Controls",
                                    "Process Name",
                                    "Process Inputs",
                                    "Process Drivers",
                                    "Process Description",
                                    "Process Outputs",
                                    "Process Start",
                                    "Available Hours",
                                    "Available Days",
                                    "Capitation Rate",
                                    "Depreciation",
                                    "DofQ",
                                    "Resource Description",
                                    "Resource Title",
                                    "Resource Type",
                                    "Value (Ea)",
                                    "Strengths",
                                    "Weaknesses",
                                    "Opportunites",
                                    "Threats",
                                    "Department Situation Appraisal"};

} // namespace

frmDeptPrint::frmDeptPrint(QWidget *parent)
    : ReportOptionsWindow(deptPrintSetup(), parent)
{
}

// The base must take the new key first, because keptTitle() is read straight afterwards to fill
// the title box.
void frmDeptPrint::setRecord(const QString &key, const QString &context)
{
    ReportOptionsWindow::setRecord(key, context);
    titleBox()->setText(keptTitle());
}

void frmDeptPrint::showEvent(QShowEvent *event)
{
    // Adding or dropping a report text stops the build until this count is changed too, so an
    // entry cannot get lost unnoticed.
    static_assert(std::size(kReportTexts) == 60);
    // Qt sends a show event each time the window appears, so a dynamic property on the window
    // marks the work as done. An unset property reads as false, which lets the first show through;
    // a newly made window offers the texts again.
    if (!property("textsOffered").toBool()) {
        setProperty("textsOffered", true);
        for (const char *text : kReportTexts)
            TranslateReportText(kAppKey, QString::fromLatin1(text));
    }
    ReportOptionsWindow::showEvent(event);
}

// Adds no behaviour of its own; what differs from the other windows lies in catalogueSetup().
frmDeptCatalogue::frmDeptCatalogue(QWidget *parent)
    : ReportOptionsWindow(catalogueSetup(), parent)
{
}

frmKeyPersonnelCatalogue::frmKeyPersonnelCatalogue(QWidget *parent)
    : ReportOptionsWindow(keyPersonnelSetup(), parent)
{
}

// The base version is not called, so the tick of chkDeptPerson survives.
void frmKeyPersonnelCatalogue::reset()
{
    box(QStringLiteral("chkHeader"))->setChecked(false);
}

} // namespace zerv
