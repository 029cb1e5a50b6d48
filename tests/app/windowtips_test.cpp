/*
 * Checks the tooltips of seven windows against a table of expected texts, first with the settings
 * as the fixture leaves them, then under three values that must keep those tips off. Each builder
 * function returns the control names and tips of one window, and allWindowTips joins them with the
 * form to open and, for one form, the record to show. Both tests walk that table alike: open
 * creates and shows a window, tipOf reads each tip back, and the window is closed before the next
 * entry. Texts are compared whole, so a builder must match its window down to the last blank and
 * line break.
 */
#include "forms/recordtarget.h"
#include "forms/windowregistry.h"
#include "platform/settings.h"
#include "support/samplewindowfixture.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// One expected tooltip. The tests look each entry up by itself, so the order of entries in a list
// has no effect on the result.
struct Tip
{
    // Matched against the widget's object name, letter case included. It is a bare pointer, so it
    // needs text that outlives the table; the builders pass string literals, which do.
    const char *control;
    // Line breaks are written as \n alone, because tipOf turns the window's \r\n into \n before
    // the comparison. It is a QString, not a pointer, since many texts are put together at run
    // time from shared pieces.
    QString text;
};

// One row of the table that both tests walk: the form goes to the registry, the record is handed
// over if there is one, and the tips are then checked on the open window.
struct WindowTips
{
    // Also a pointer to a literal. Compare it through QString, as == on two pointers would test
    // addresses and not letters.
    const char *form;
    QString record; // handed to the window before it shows; empty: none
    // A control that has no entry here is not looked at, so a new tip in a window is covered only
    // once it is added to the list.
    QList<Tip> tips;
};

// The lines, each followed by a line break.
QString eachLine(const QStringList &lines)
{
    // {"a", "", "b"} gives "a\n\nb\n": an empty string makes a blank line, and the last line is
    // ended too. An empty list still gives one "\n".
    return lines.join('\n') + '\n';
}

// The lines with a line break between them.
QString between(const QStringList &lines)
{
    // The last line stays open: {"a", "b"} gives "a\nb", so text appended to the result has to
    // bring its own line break. An empty list gives an empty string.
    return lines.join('\n');
}

// The texts of several lines go through eachLine and so end in a line break, while the one-line
// tips are plain literals without one. The comparison sees that difference, so a tip can't be
// moved from one form to the other here alone.
QList<Tip> departmentTips()
{
    // e1 and e2 are always the last two items of a tip, after an empty string that sets them off
    // with a blank line. Both end in a blank, which stands before the line break and counts in the
    // comparison.
    const QString e1 = "Double left click to load a text expander. ";
    const QString e2 = "Shift F7 to spell check. ";
    // Half a sentence, finished on the next line by the item "SWOT is external. ". The
    // txtPolitical tip writes the line out instead, because there it follows a comma and starts in
    // lower case.
    const QString p = "It is recommended that PEST is an internal assessment while ";
    // The counterpart of p, finished on the next line by "PEST is internal. " and shared by the
    // four boxes from txtStrengths to txtThreats.
    const QString s = "It is recommended that SWOT is an external assessment while ";
    // Spelling, doubled blanks and trailing blanks are part of the expected text: changing one
    // here makes the first test fail unless the window's own text changes with it. As an example
    // of the layout, the three items of cmdEdit, the middle one empty, give two lines of text with
    // a blank line between them and a line break at the end.
    return {
        {"cmdQuit", "Left click to close down this screen"},
        {"cmdDelete", "Left click to delete the current department"},
        {"cmdSave", "Left click to save the current edit operation"},
        {"cmdCancel", "Left click to cancel the current edit operation"},
        {"cmdEdit", eachLine({"To edit the current department record left click here", "",
                              "You can add departments only through the Organisation Modelling pad."})},
        {"cmdTop", "Left click to move to the first department record"},
        {"cmdNext", "Left click to move to the next department record"},
        {"cmdPrevious", "Left click to move to the previous department record"},
        {"cmdBottom", "Left click to move to the last department record"},
        {"cmdLocate", "Left click to search the departments list"},
        {"cmdReport", "Left click to select report options"},
        {"cmdDocument", "Left click to load related document library"},
        {"cmdActual", "Left click to load related finance data (Add on must be installed)"},
        {"cmdDashboard", "Left click to load related scorecard data (Add on must be installed)"},
        {"cmdPrint2", "Left click to load objective list"},
        {"cmdImage", "Left click to load related process library"},
        {"cmdModel", "Left click to load department model (if created)"},
        {"cmdExpand", "Left click to view Key Personnel list"},
        {"cmdViewMovie", "Left click to view on line demo (Flash Player required)"},
        {"txtDeptTitle", "Current Department Title"},
        {"cboOrgLayer", "Organisation Element types"},
        {"txtDeptModelPath",
         eachLine({"If a separate model for the displayed Department has been created,",
                   "and the path to it is displayed here, the model button can be used ", "to display it. ", "",
                   "When editing, double left click to load a navigation window to find ",
                   "a model path to insert into this field. "})},
        {"txtfrmDeptShowMission",
         eachLine({"Record deparmental mission statement details here,",
                   "departmental missions should be drawn from the main ",
                   "organisation mission and should be supported by objectives. ", "", e1, e2})},
        {"txtDeptDesc", eachLine({"Record deparmental description details here,",
                                  "describe role and principle functions, relate to mission. ", "", e1, e2})},
        {"txtPolitical",
         eachLine({"Record deparmental political (small p) background here,",
                   "it is recommended that PEST is an internal assessment while ", "SWOT is external. ", "", e1, e2})},
        {"txtEnvironment", eachLine({"Record deparmental economic background here, relate to Finance screens. ", p,
                                     "SWOT is external. ", "", e1, e2})},
        {"txtSocialTwo", eachLine({"Record deparmental social background here, relate to Finance screens. ", p,
                                   "SWOT is external. ", "", e1, e2})},
        {"txtTechnologyTwo", eachLine({"Record deparmental technological background here. ",
                                       "If you have the IS/IT module fitted, relate this to modelled systems ", p,
                                       "SWOT is external. ", "", e1, e2})},
        {"txtStrengths", eachLine({"Record deparmental strengths here. ", s, "PEST is internal. ", "", e1, e2})},
        {"txtWeaknesses", eachLine({"Record deparmental weaknesses here. ", s, "PEST is internal. ", "", e1, e2})},
        {"txtOpportunities", eachLine({"Record deparmental opportunities here. ", s, "PEST is internal. ", "", e1, e2})},
        {"txtThreats", eachLine({"Record deparmental threats here. ", s, "PEST is internal. ", "", e1, e2})},
    };
}

// Lists are joined with between, not eachLine, and the shared tail is open as well, so no tip of
// this window ends in a line break.
QList<Tip> kpiTips()
{
    // Starts with two line breaks because between leaves its last line open: the first ends that
    // line and the second makes a blank one. The text boxes carry this tail; the buttons and grids
    // go without it.
    const QString tail = "\n\nWhen editing, you can press F7 to spell check.\n"
                         "Double left click to open the text expansion screen.";
    // Builds the tips of the five limit boxes, which differ only in the phrase that opens their
    // second line: expected("achievable mean") has "achievable mean for the current KPI
    // definition.  Enter " there, then "numeric values here." and the tail. Capturing tail by
    // reference holds because the lambda is not used outside this function.
    const auto expected = [&tail](const char *what) {
        // The phrase is made a QString before the rest of its line is added, because + can't join
        // two C strings.
        return between({"This text area if it contains data, shows the antcipated ",
                        QString(what) + " for the current KPI definition.  Enter ", "numeric values here."})
               + tail;
    };
    // Some list items end in a blank and some don't. between adds nothing but the line break, so
    // each item has to carry its own trailing blank where the window's text has one.
    return {
        {"cmdTop", "Left click to move to first KPI record"},
        {"cmdNext", "Left click to move to the next KPI record"},
        {"cmdPrevious", "Left click to move to previous KPI record"},
        {"cmdBottom", "Left click to move to last KPI record"},
        {"cmdAdd", "Left click create a new KPI record"},
        {"cmdEdit",
         between({"Left click to edit the KPI record", "Be aware, you can only edit data in the first three tabs."})},
        {"cmdSave", "Left click to save KPI amendments"},
        {"cmdCancel", "Left click to cancel current add or edit operation"},
        {"cmdLocate", "Left click to activate KPI search facility"},
        {"cmdReport", "Left click to load report generator"},
        {"cmdDocument", "Left click to link documents to current KPI record"},
        {"grdChildKPI", between({"This grid, if it contains data, shows KPI entries ",
                                 "for indicators that are the parent of the displayed ",
                                 "KPI as decided, or drawn through the KPI Information",
                                 "drawing pad.  Double left click on an entry to view", "the KPI Drop down menu"})},
        {"grdKPIParent", between({"This grid, if it contains data, shows KPI entries ",
                                  "for indicators that are children of the displayed ",
                                  "KPI as decided, or drawn through the KPI Information",
                                  "drawing pad.  Double left click on an entry to view", "the KPI Drop down menu"})},
        {"grdInformationDelivery",
         between({"This grid, if it contains data, shows KPI scorecard ",
                  "entries for those organisation elements that have included ",
                  "the current KPI record in their scorecard.", "drawing pad.  Double left click on an entry to view",
                  "the Department down menu"})},
        {"grdInformationCollection", between({"This grid, if it contains data, shows KPI process catalogue ",
                                              "entries for those process models that have included the ",
                                              "the current KPI definition and linked it to a process stage.",
                                              "Double left click on an entry to view the process drop down menu"})},
        {"grdObjective", between({"This grid, if it contains data, shows objective entries ",
                                  "for those business objectives that have been linked to the ",
                                  "the current KPI through linked processes.",
                                  "Double left click on an entry to view the objective definition screen"})},
        {"txtfrmIndBadnessCheck", between({"This text area if it contains data, shows notes made by users ",
                                           "to describe any risk associated with the current KPI definition "})
                                      + tail},
        {"txtfrmIndAim", between({"This text area if it contains data, shows notes made by users ",
                                  "to describe the main purpose of current KPI."})
                             + tail},
        {"txtIndFormula", between({"This text area if it contains data, shows notes made by users ",
                                   "to describe the primary method of calculation supporting the KPI.",
                                   "you should include data locations in your description."})
                              + tail},
        {"txtScoreInstructions", between({"This text area if it contains data, shows notes made by KPI owners ",
                                          "to provide guidance for on line users who need to record performance ",
                                          "results based on the current KPI definition displayed here."})
                                     + tail},
        {"txtfrmIndUpperTolerance", expected("upper level tolerance")},
        {"txtfrmIndLowerTolerance", expected("lower level tolerance")},
        {"txtfrmIndAverage", expected("achievable mean")},
        {"txtAnticipatedMaximum", expected("maximum recordable value")},
        {"txtAnticipatedMinimum", expected("minimum recordable value")},
    };
}

// Here the line breaks stand inside the literals and no list is joined. Neighbouring literals are
// merged with nothing between them, so one that ends without \n runs straight on into the next.
// Some tips end in a line break and some don't, txtObjectiveName and cmdEdit for example, and both
// endings are checked.
QList<Tip> objectiveTips()
{
    // Shared by the four text boxes, each of which puts two line breaks before it. It ends its own
    // last line, so the three texts that go on after it start with one more \n to leave a blank
    // line.
    const QString spell = "During add and edit phases, you can use the F7 key to spell check  \ncontent  \n\n"
                          "If you want to see the text in a bigger screen, double left click \n"
                          "anywhere in the text area. \n";
    // Neighbouring literals are merged before + is applied, so in an entry such as txtTarget spell
    // goes in once, between the first literal and the whole block of literals that follows it.
    return {
        {"grdDept", "This grid is for observational use only.  It is a listing of those \n"
                    "organisation elements that have been directly allocated this \n"
                    "objective in its objective list.  Objectives are allocated to \n"
                    "the departments using either the Departments screen, or the \n"
                    "organisation modelling pad.  You can double right click on any \n"
                    "department listed in this grid to view related child screen \nmenu options."},
        {"cmdTop", "Left click to move to first objective record"},
        {"cmdNext", "Left click to move to the next objective record"},
        {"cmdPrevious", "Left click to move to previous objective record"},
        {"cmdBottom", "Left click to move to last objective record"},
        {"cmdAdd", "Left click create a new objective record"},
        {"cmdEdit", "Left click to edit the current ojective record\n"
                    "Be aware, you can only edit data in the first three tabs."},
        {"cmdSave", "Left click to move to save objective amendments"},
        {"cmdCancel", "Left click to cancel current add or edit operation"},
        {"cmdLocate", "Left click to activate objective search facility"},
        {"cmdPrint", "Left click to load report generator"},
        {"cmdDocument", "Left click to link documents to current objective record"},
        {"txtObjectiveName", "Objective names or titles should be no more than 70 characters.  Only \n"
                             "the first 70 characters will be saved in any event. Make \n"
                             "objective titles short and to the point and as an order.  Try \n"
                             "to include some form of (typically time based) constraint.\n"},
        {"grdProcess", "This grid is for observational use only.  It is a listing of those \n"
                       "processes that have been directly allocated to the \n"
                       "objective using the process screen or process modelling pad. \n"
                       "You can left click on any process title listed in this grid \n"
                       "to view related child screen menu options. \n\n"},
        {"grdKPI", "This grid is for observational use only.  It is a listing of those \n"
                   "KPIs that have been indirectly allocated to the \n"
                   "objective by means of the Scorecard design pad. \n"
                   "You can left click on any KPI title listed in this grid \n"
                   "to view related child screen menu options. \n\n"},
        {"cmdDelete", "Left click here to delete the current objective record. \n"
                      "From the model.  Please note that records are only \n"
                      "marked for deletion and must be finally deleted using \n"
                      "model administration facilities operated by a model \nmanager "},
        {"txtObjectiveDesc", "Use this screen element to record a detailed objective description. \n\n" + spell},
        {"txtActionPlan", "Use this screen element to record an objective action plan. \n\n" + spell
                              + "\nDuring the Save process, you will be asked if you want an \n"
                                "action plan generated for you. A generated plan will comprise \n"
                                "of resource descriptions process descriptions and KPI data \n"
                                "drawn from linked process maps."},
        {"txtTarget", "Use this screen element to record an objective Target. \n\n" + spell
                          + "\nUse this field to describe the conditions by which the objective \n"
                            "can be determined to have been accomplished.  Be aware that objective \n"
                            "are not the same as Key Performance Indicators, targets describe a \n"
                            "desireable end state, kpis are used to monitor progress towards. \n"
                            "the desired end state.\n"},
        {"txtCSF", "Use this screen element to record an objective Critical Success Factors in text form. \n\n" + spell
                       + "\nUse this field to describe external and internal influences \n"
                         "that may impact on the organisations ability to reach the desired \n"
                         "target or end state. \n"},
        {"grdCSF", "This grid gives you the means to link individual significant CSFs to an objective.\n\n"
                   "To add a CSF double left click on any empty space in the grid in either display add\n"
                   "or edit mode\n\nTo display a CSF double left click on any CSF title\n\n"
                   "To print the grid list, double right click anywhere on the CSF grid \n"},
    };
}

// Two shared endings are used, tail for seven text boxes and inventory for the two stock grids.
// They start with different numbers of line breaks, so one can't simply take the place of the
// other.
QList<Tip> processTips()
{
    // Starts with a line break although every text put before it already ends in one: the two
    // together make the blank line. In txtNotes, "process \n" followed by "\nA spell checker"
    // leaves one empty line between the sentences.
    const QString tail = "\nA spell checker is available in edit mode by pressing F7. \n\n"
                         "You can expand the text, full screen, by double left \nclicking in the text area. \n";
    // Starts with two line breaks where tail has one, since both grid texts stop in mid-line,
    // after "operation." and after "use."; the result is again one blank line. It also ends with
    // two, so these tips close with an empty line that the comparison includes.
    const QString inventory = "\n\nDouble left click to view the process drop down menu.\n"
                              "Double right click to print the grid contents\n\n"
                              "Double left click on field titles to reorder\n\n";
    // The control names are not uniform in letter case, pvnPrintOrder beside PVNDays for instance,
    // and the lookup tells the cases apart, so they have to stay as they are.
    return {
        {"cmdTop", "Left click to move to first process record"},
        {"cmdNext", "Left click to move to the next process record"},
        {"cmdPrevious", "Left click to move to previous process record"},
        {"cmdBottom", "Left click to move to last process record"},
        {"cmdAdd", "Left click create a new process record"},
        {"cmdEdit", "Left click to edit the current process record\n"
                    "Be aware, you can only edit data in the first three tabs."},
        {"cmdSave", "Left click to save process amendments"},
        {"cmdCancel", "Left click to cancel current add or edit operation"},
        {"cmdLocate", "Left click to activate process search facility"},
        {"cmdReport", "Left click to load report generator"},
        {"cmdDocument", "Left click to link documents to current process record"},
        {"txtLocation", "Use this box to describe the location where the process is carried out."},
        {"txtCatalogueID", "Use this box to describe the Process catalogue ID. "},
        {"dtAuditDate", "Use drop down to later the process Audit and Review date. "},
        {"pvnPrintOrder", "Use this screen element position this process step in the \n"
                          "related parent process, or departmental process and procedures \nmanual. \n\n"
                          "Left click the up and down arrows to increment/decrement. \n\n"
                          "The lower the number, the nearer to the front of the manual this \n"
                          "process will be displayed. \n"},
        {"grdResource", "This grid is used for observational purposes, it list all \n"
                        "resource definitions that have been linked to the current \n"
                        "process using the process modelling pad. \n\n"
                        "Double left or right click to view the related resource \n"
                        "drop down menu which will give you the means to drill down \n"
                        "to the detailed resource definition. \n"},
        {"grdDefects", "This grid is used for observational purposes, it list all \n"
                       "Defect definitions that have been linked to the current \nprocess. \n\n"
                       "Double left or right click to view the related Defect Details. \n\nscreen\n"},
        {"txtCostOfNotDoing", "Use this text box to describe the impact on the organisation \n"
                              "if this process IS NOT completed satisfactorily. A negative \n"
                              "impact statement if you like. \n"
                                  + tail},
        {"txtCostOfDoing", "Use this text box to describe the impact on the organisation \n"
                           "if this process IS completed satisfactorily. A positive \n"
                           "impact statement if you like. \n"
                               + tail},
        {"txtControls", "Use this text box to describe any internal or external \n"
                        "controls (government legislation for example) \n"
                        "that this process needs to comply with. \n"
                            + tail},
        {"txtDrivers", "Use this text box to describe any internal or external \n"
                       "drivers (smooth delivery of goods to customers for example) \n"
                       "that this process contributes to. \n"
                           + tail},
        {"txtInputs", "Use this text box to describe any internal or external \n"
                      "inputs (paper authorisatio, or resources for example) \n"
                      "that this process requires in order to be completed. \n"
                          + tail},
        {"txtOutputs", "Use this text box to describe any deliverables \n"
                       "(goods, services, part completed products for example) \n"
                       "produced as a result of completing this process. \n"
                           + tail},
        {"txtNotes", "Use this text box to describe the general purpose and aim \nof the current process \n" + tail},
        {"txtProcessName1", "Use this text box to enter short process title. \n \n\n"
                            "The first field on each tabe will display the short title \n\n"
                            "the short title will also be listed other parts of the TN that display process lists. \n"},
        {"PVNDays", "This counter displays the number of days\nallocated to this process.  Not editable here!\n"},
        {"PVNHours", "This counter displays the number of hours\nallocated to this process. Not editable here!\n"},
        {"PVNMinutes", "This counter displays the number of minutes\nallocated to this process. Not editable here!\n"},
        {"grdInventory", "This grid displays the details of processes that \n"
                         "have been modelled or decomposed that have stock \n"
                         "items being used during execution or operation."
                             + inventory},
        {"grdInventoryStore", "This grid displays the details of processes that \n"
                              "have been modelled or decomposed that have stock \n"
                              "items held in store ready for use."
                                  + inventory},
    };
}

// Goes with the one form in allWindowTips that is opened for a named record. None of the texts
// contains that record's title, so choosing another record there needs no change here.
QList<Tip> processDescriptionTips()
{
    return {
        {"cmdSave", "Click here to save amended data."},
        {"cmdQuit", "Click here to close this screen."},
        {"txtProcessName", "Process catalogue name."},
        {"txtProcessDesc", "Process description. \nDouble click to show expanded screen."},
        {"PVCCycleCost", "Calaculated cycle cost (if you have ABC module)."},
        {"txtMapPath", "URL for one line process map (if you have site Vorrel)."},
        {"txtContextMapPath", "URL for one line process context map (if you have site Vorrel)."},
    };
}

// The line breaks of the navigation tips fall in different places: after "first" and "next" in two
// of them, but after "to" in those for the previous and the last record. They are matched
// character by character, so the four can't be made alike here alone.
QList<Tip> processStatusTips()
{
    return {
        {"cmdTop", "Left click to move to first\nProcess Status record"},
        {"cmdNext", "Left click to move to next\nProcess Status record"},
        {"cmdPrevious", "Left click to move to\nprevious Process Status record"},
        {"cmdBottom", "Left click to move to\nlast Process Status record"},
        {"cmdQuit", "Left click to close this screen"},
        {"cmdAdd", "Left click to switch this screen to add a new record mode"},
        {"cmdEdit", "Left click to edit displayed record"},
        {"cmdDelete", "Left click to delete displayed record"},
        {"cmdSave", "Left click to save new or amended data."},
        {"cmdCancel", "Left click to cancel current Edit or Add operation"},
        {"txtStatus2", "Process Status title, no more than 20 characters"},
        {"txtDesc", "Process Status description.\nF7 to spel check in add or edit mode\n"
                    "double left click to show expanded text"},
    };
}

// Nearly every tip is one line; only idoOrg and pvtOrg hold longer notes, built with eachLine,
// where the empty strings are the blank lines between paragraphs.
QList<Tip> orgPadTips()
{
    // In the pvtOrg list there is no comma after the literal that ends in "then click ", so it
    // forms one item, and one line, with the literal below it; a comma there would add a line
    // break. The last item is an empty string, so that text ends in "etc.\n\n".
    return {
        {"idoOrg", eachLine({"To highlight an item, move the system cursor over a symbol and left click ", "",
                             "To add a new symbol, highlight, then left click on one of",
                             "the add symbol buttons on the right hand side of the drawing area.", "",
                             "To rename an item, highlight then double left click.", "",
                             "To view symbol menu options, highlight, then right click."})},
        {"cmdQuit", "Left click to close down screen"},
        {"cmdPrint", "Left click to print diagram"},
        {"cmdClear", "Left click to clear drawing area."},
        {"cmdDraw", "Left click to draw organisation structure."},
        {"cmdSave", "Left click to save diagram."},
        {"cmdClip", "Left click to use screen capture utility."},
        {"cmdZoomIn", "Left click to Zoom In."},
        {"cmdZoomOut", "Left click to Zoom Out."},
        {"cmdViewMovie", "Left click to view on line demo."},
        {"BtnEnh1", "Left click to toggle sub department symbols."},
        {"cmdShowStakeholders", "Left click to toggle stakeholder symbols."},
        {"cmdShowInternalComms", "Left click to toggle informal/internal communication links."},
        {"cmdShowCommittee", "Left click to toggle committee symbols."},
        {"cmdShowPurpose", "Left click to toggle purpose symbols."},
        {"cndShowSuppliers", "Left click to toggle Supplier symbols."},
        {"cmdShowText", "Left click to toggle text symbols."},
        {"cmdAddInt", "Left click to insert new Dept below highlighted symbol."},
        {"cmdAddExt", "Left click to insert new Supplier below highlighted symbol."},
        {"cmdAddLat", "Left click to insert new Sub Dept below highlighted symbol."},
        {"cmdStakeholder", "Left click to insert new Stakeholder below highlighted symbol."},
        {"cmdPurpose", "Left click to insert new Purpose below highlighted symbol."},
        {"cmdCommittee", "Left click to insert new Committee below highlighted symbol."},
        {"cmdAddText", "Left click to insert new text box below highlighted symbol."},
        {"cmdAddHeirarchy", "Left click to toggle standard links."},
        {"cmdAddInformal", "Left click to toggle informal links."},
        {"cmdISIT", "Left click to add an IS/IT System symbol."},
        {"pvtOrg", eachLine({"Tree View Notes", "",
                             "To Open a tree view branch or node, double left click on a node text entry, then click "
                             "on the + symbol ",
                             "", "To focus the drawing pad on a department, double right click on a tree node.",
                             "The selected item will then be highlightd and you can then right click ",
                             "to Zoom In, access drop down menu items etc.", ""})},
    };
}

// Builds the table anew at each call, so the tests share no state through it. A row added here is
// covered by both tests at once, with the tips on and with them off.
QList<WindowTips> allWindowTips()
{
    // {} leaves the record empty, which open takes to mean that there is nothing to hand over;
    // only frmProcessShow names one.
    return {
        {"frmDept", {}, departmentTips()},
        {"frmInd", {}, kpiTips()},
        {"frmObjective", {}, objectiveTips()},
        {"frmProcess", {}, processTips()},
        {"frmProcessShow", "Take Customer Order", processDescriptionTips()},
        {"frmProcessStatus2", {}, processStatusTips()},
        {"frmZervOrg", {}, orgPadTips()},
    };
}

// Adds to the sample fixture the two steps that both tests repeat, opening a window as its table
// row says and reading the tip of one control. It keeps no data of its own.
struct WindowTipsTest : SampleWindowFixture
{
    // Creates the window, hands it its record if the row names one, and then shows it. The pointer
    // comes back just as the registry gave it, so a test has to assert it before calling tipOf,
    // which uses it at once.
    QWidget *open(const WindowTips &window)
    {
        QWidget *w = WindowRegistry::newWindow(window.form);
        // The record is skipped in two cases: when no window was created, and when the row's
        // record is empty, as it is for frmDept.
        if (w && !window.record.isEmpty())
            handRecord(w, window.record);
        WindowRegistry::showWindow(w);
        return w;
    }
    // The tip as shown, its line breaks as one character each.
    static QString tipOf(QWidget *w, const char *control)
    {
        // findChild looks only among descendants, so the window's own name is compared first, for
        // an entry that names the window itself. Otherwise the search goes down through all nested
        // widgets and gives null if none bears the name.
        auto *c = w->objectName() == control ? w : w->findChild<QWidget *>(control);
        // toolTip returns a copy, so replace leaves the widget's own tip alone; "a\r\nb" is
        // compared as "a\nb". A missing control gives a marker that equals no listed text. The
        // first test then fails and shows the marker, while EXPECT_NE in the second is satisfied
        // by it, so it is the first test that proves the controls exist.
        return c ? c->toolTip().replace("\r\n", "\n") : QStringLiteral("(no control)");
    }
};

// Sets nothing itself: it relies on the UseToolTips value in force once the fixture is set up,
// which has to be one that turns the tips on.
TEST_F(WindowTipsTest, EveryNamedControlCarriesItsTipWhileTipsAreOn)
{
    // The list returned by the call lives until the loop ends, so the references to its rows and
    // their tips stay valid throughout.
    for (const WindowTips &window : allWindowTips()) {
        QWidget *w = open(window);
        // ASSERT leaves the test at the first window that can't be created, because the lines
        // below use the pointer; the message names the form.
        ASSERT_TRUE(w) << window.form;
        // EXPECT carries on after a mismatch, so one run reports every wrong tip of the window,
        // each with its form and control.
        for (const Tip &tip : window.tips)
            EXPECT_EQ(tipOf(w, tip.control), tip.text) << window.form << " " << tip.control;
        w->close();
    }
}

// Runs the whole table once for each of three values, which makes 21 windows, and expects none of
// the listed tips in them. The opposite check on the KPI window's fixed tips shows that only the
// tips governed by the setting go away.
TEST_F(WindowTipsTest, NoBalloonUnlessTheSettingIsExactlyTrue)
{
    // The KPI window's four scoring buttons keep their own tips whatever the setting says.
    const QList<Tip> fixedKpiTips = {
        {"cmdIntRes", "Click here to see Travonel internal KPI results"},
        {"cmdInternalScore", "Click here to record Travonel internal KPI scores"},
        {"cmdExtResults", "Click here to see external KPI result links"},
        {"cmdExternalScore", "Click here to see external KPI scoring links"},
    };
    // The values differ from "True" in letter case, in the word itself and by one trailing blank.
    // Code that ignored case or trimmed the value would turn the tips on for the first or the
    // last, and the test would fail.
    for (const QString &setting : {QString("true"), QString("False"), QString("True ")}) {
        // Written before any window of this pass is created, so each one is built and shown under
        // the value being tested.
        Settings::setValue("Data", "UseToolTips", setting);
        for (const WindowTips &window : allWindowTips()) {
            QWidget *w = open(window);
            ASSERT_TRUE(w) << window.form;
            // Passes on any text other than the listed one, an empty tip included. The setting is
            // streamed into the message because the same form and control come up in all three
            // passes.
            for (const Tip &tip : window.tips)
                EXPECT_NE(tipOf(w, tip.control), tip.text)
                    << qPrintable(setting) << " " << window.form << " " << tip.control;
            // The form is wrapped in a QString so that == compares its letters; on the bare
            // pointer it would compare two addresses.
            if (QString(window.form) == "frmInd") {
                // Read from the same open window as the tips that must be absent, so both results
                // hold under one and the same value of the setting.
                for (const Tip &tip : fixedKpiTips)
                    EXPECT_EQ(tipOf(w, tip.control), tip.text) << tip.control;
            }
            // The same forms are opened again in the next pass, so each window is closed as soon
            // as its tips have been read.
            w->close();
        }
    }
}

} // namespace
