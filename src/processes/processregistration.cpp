/*
 * Wires the process windows, menu items and pop-up items into the window registry, and holds the
 * handlers those items run. RegisterProcessCommands is the one entry point; the helpers above it
 * run later, when the user picks an item. Process pop-up handlers share the session's rsProcess
 * cursor, which must already stand on the clicked row, and many pass the chosen name on through
 * selection().strSelectedProcess. A typical handler checks that the row is live, reads the name,
 * then opens a detail window or runs a module command. The link pop-up works from the selected
 * link or a fixed style word instead.
 */
#include "processes/processregistration.h"

#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/frmchildprocess.h"
#include "processes/frmdefectentry.h"
#include "processes/frmprocess.h"
#include "processes/frmprocessaudit.h"
#include "processes/frmprocessdef.h"
#include "processes/frmprocessdefectlist.h"
#include "processes/frmprocessdesc.h"
#include "processes/frmprocessinput.h"
#include "processes/frmprocesskeydates.h"
#include "processes/frmprocessreview.h"
#include "processes/processlinkstyle.h"

#include <QDir>
#include <QWidget>

namespace zerv {

namespace {

using R = WindowRegistry;
using Kind = WindowRegistry::MenuKind;

// Built once, when the program's static objects are set up, so the support text in it is whatever
// Support::bracketed() gave at that moment.
const QString kLoadFault = "There was an error loading Process data!  If fault persists please contact "
                           + Support::bracketed() + "!";

// Hands out a reference to the session's own cursor, not a copy: a seek or move made through it
// also moves the row for everyone else who uses rsProcess.
RecordHandle &processes()
{
    return session().rsProcess;
}

// The process pop-up acts on the row ShowProcessPopup left rsProcess on; without a live row there
// it ends without a word.
bool onLiveProcess()
{
    return isLiveRow(processes());
}

// The name goes out just as text() gives it. Handlers that need it without outer blanks, such as
// processModel, trim it themselves.
QString rowName()
{
    return processes().text("process_name");
}

// A missing or Null field counts as not decomposed, so such a process gets the modelling question
// in modelledOrWanted and is turned away by analyse.
bool decomposed()
{
    const QVariant value = processes().value("decomposed");
    return value.isValid() && !value.isNull() && value.toBool();
}

// A process window for the current row. copyName: strSelectedProcess takes the row's name first;
// arguments are built from the name handed on.
void processWindow(const QString &item, const QString &form, bool copyName,
                   const std::function<QStringList(const QString &)> &arguments, const QString &fault, MessageIcon icon)
{
    // The handler captures by value because it runs long after this call has returned; references
    // to the parameters would dangle by then.
    R::setMenuCommand(item, Kind::Window,
                      [=] {
                          try {
                              if (!onLiveProcess())
                                  return;
                              QString name = rowName();
                              // With copyName false the shared selection keeps its earlier value,
                              // and only the window's arguments carry the clicked name.
                              if (copyName)
                                  selection().strSelectedProcess = name;
                              openDetailWindow(form, arguments(name));
                              setDefaultMousePointer();
                          } catch (const std::exception &) {
                              tellUser("Travonel", fault, icon);
                          }
                      },
                      {form});
}

// Arguments for windows that take a second word after the process name; the list order is what the
// window receives.
QStringList withRecords(const QString &name)
{
    return {name, QStringLiteral("Records")};
}

QStringList alone(const QString &name)
{
    return {name};
}

// Has its own handler instead of using processWindow because the module check must come between
// the live-row test and the window.
void processAudit()
{
    try {
        if (!onLiveProcess())
            return;
        // The answer is kept in a variable so that the pointer is back to normal before either the
        // message or the window appears.
        const bool present = ModulePresent(ModuleId::ProcessAudit);
        setDefaultMousePointer();
        if (!present) {
            tellUser(kAppTitle,
                     "You do not have the Travonel process Audit library installed, please call Halvern Software on "
                     "+44 1632 960777 for details!",
                     MessageIcon::Information);
            return;
        }
        // Set only once the module is known to be present, so a refused command leaves the earlier
        // selection alone.
        selection().strSelectedProcess = rowName();
        openDetailWindow("frmProcessAudit", withRecords(selection().strSelectedProcess));
    } catch (const std::exception &) {
        tellUser("Travonel", kLoadFault, MessageIcon::Critical);
    }
}

// The clicked row only decides whether the command goes ahead. The name handed to the window is
// strSelectedProcess as it stands, so that must have been set before this runs.
void childProcesses()
{
    // Read outside the try block so that the catch block can still name the process in its
    // message.
    const QString name = selection().strSelectedProcess;
    try {
        if (!onLiveProcess())
            return;
        openDetailWindow("frmChildProcess", withRecords(name));
        setDefaultMousePointer();
    } catch (const std::exception &) {
        tellUser("Travonel",
                 "There was an error collating data for " + trimSpaces(name) + "! Please call " + Support::onPhone(),
                 MessageIcon::Warning);
    }
}

// Process Model and Parent Process Model ask before they draw a process that has no model yet.
bool modelledOrWanted()
{
    return decomposed() || AskYesNo("This process has not been modelled, do you want to model it now?");
}

void processModel()
{
    try {
        // The live-row test has to come first: modelledOrWanted reads a field of the current row
        // and may put a question to the user.
        if (!onLiveProcess() || !modelledOrWanted())
            return;
        selection().strSelectedProcess = trimSpaces(rowName());
        // The model is opened for the user's current department, whereas parentProcessModel takes
        // the department from the parent's row.
        openDetailWindow("frmProcessModel", {session().strCurrentDept, selection().strSelectedProcess});
    } catch (const std::exception &) {
    }
}

// The parent's model as the parent's own department drew it; rsProcess goes back to the
// right-clicked process afterwards.
void parentProcessModel()
{
    RecordHandle &rs = processes();
    try {
        if (!onLiveProcess() || !modelledOrWanted())
            return;
        selection().strSelectedProcess = trimSpaces(rowName());
        // Taken before the seek below moves the shared cursor; afterwards the clicked row could no
        // longer be identified from rs.
        const qint64 clicked = rs.rowId();
        const QString parent = trimSpaces(rs.text("parent_process"));
        // The index must be process_name before the seek, since the parent is looked up by name. A
        // stored parent of " Sales " is sought as "Sales".
        rs.setIndex("process_name");
        rs.moveFirst();
        rs.seek("=", parent);
        // When the parent is not found or its row is not live, no window opens, but control still
        // reaches the lines that put the cursor back.
        if (!rs.noMatch() && isLiveRow(rs)) {
            // Both fields are read before the window opens, and a Null in either one means there
            // is nothing to open.
            const QVariant department = rs.value("dept_title");
            const QVariant name = rs.value("process_name");
            if (!department.isNull() && !name.isNull())
                openDetailWindow("frmProcessModel", {department.toString(), name.toString()});
        }
        // Back on the right-clicked row itself, also when its name has blanks a seek would miss.
        rs.setIndex("process_name");
        rs.goToRow(clicked);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void analyse()
{
    if (!onLiveProcess())
        return;
    const QString name = rowName();
    if (!decomposed()) {
        tellUser(kAppTitle,
                 "This process has not been decomposed.  It cannot be analysed until it has.  Analyse the parent "
                 "instead!",
                 MessageIcon::Information);
        return;
    }
    // The module gets its input as named parameters, with the name read from the row before the
    // decomposed check.
    tryRunModule(ModuleId::Stores, {{"DataPath", RefreshDataPath()}, {"ProcessName", name}}, "AnalyseProcess");
    setDefaultMousePointer();
}

void processImages()
{
    if (!onLiveProcess())
        return;
    setDefaultMousePointer();
    // Only a Failed result brings up the message; other results end here without one. Path and
    // name are both trimmed before they are passed.
    if (runModuleCommand(ModuleId::ImageLibrary,
                         {{"DataPath", trimSpaces(RefreshDataPath())}, {"SubjectName", trimSpaces(rowName())}},
                         "ShowImages")
        == ModuleRun::Failed)
        tellUser("Travonel",
                 "There was an error loading frmPhotoAlbum data!  If fault persists please contact "
                     + Support::bracketed() + "!",
                 MessageIcon::Critical);
}

// Depends on strLinkSource and strLinkDest having been set beforehand. It does not look at
// rsProcess, so there is no live-row test.
void linkNotes()
{
    try {
        const Selection &sel = selection();
        openDetailWindow("frmProcessRelShow", {sel.strLinkSource, sel.strLinkDest});
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

} // namespace

// The window names are keys: a menu item finds its form by the same string. The factories are
// lambdas, so no window is constructed until the registry calls one.
void RegisterProcessCommands()
{
    R::registerWindow("frmProcess", [] { return new frmProcess; });
    R::registerWindow("frmProcessReview", [] { return new frmProcessReview; });
    R::registerWindow("frmProcessReviewList", [] { return new frmProcessReviewList; });
    R::registerWindow("frmProcessDesc", [] { return new frmProcessDesc; });
    R::registerWindow("frmProcessInput", [] { return new frmProcessInput; });
    R::registerWindow("frmChildProcess", [] { return new frmChildProcess; });
    R::registerWindow("frmProcessDefectList", [] { return new frmProcessDefectList; });
    R::registerWindow("frmProcessFMEA", [] { return new frmProcessFMEA; });
    R::registerWindow("frmAddDefect", [] { return new frmAddDefect; });
    R::registerWindow("frmEditDefect", [] { return new frmEditDefect; });
    R::registerWindow("frmProcessKeyDates", [] { return new frmProcessKeyDates; });
    R::registerWindow("frmProcessDef", [] { return new frmProcessDef; });
    R::registerWindow("frmProcessAudit", [] { return new frmProcessAudit; });
    R::setMenuWindow("mnuProcessTypes", "frmProcessDesc");

    // Processes menu
    R::setMenuCommand("mnuProcessPad", Kind::Window,
                      [] {
                          try {
                              // Opens the window without a process or department, so no row needs
                              // to be current; a null result simply shows nothing.
                              if (QWidget *pad = R::newWindow("frmProcessModel"))
                                  R::showWindow(pad);
                          } catch (const std::exception &) {
                          }
                          // Placed after the catch so that the pointer is reset whether or not
                          // opening the window threw.
                          setDefaultMousePointer();
                      },
                      {"frmProcessModel"});
    R::setMenuWindow("mnuProcessDesc", "frmProcess");
    R::setMenuWindow("mnuProcessReviewForecast", "frmProcessReview");
    R::setMenuCommand("mnuWorkBreakDown", Kind::Module, [] {
        tryRunModule(ModuleId::ActivityCosting, {{"DataPath", RefreshDataPath()}}, "ShowWorkBreakdown");
    });
    // The window name is a look-up key, so its spelling must stay the same in both places here.
    R::setMenuCommand("mnuProcessSeries", Kind::Window,
                      [] {
                          if (QWidget *window = R::newWindow("frmProcessReportingFrequecy"))
                              R::showWindow(window);
                      },
                      {"frmProcessReportingFrequecy"});

    // Reports menu
    R::setMenuWindow("mnuPreferredSupplier", "frmSupplierList");
    R::setMenuWindow("mnuOrphanProcesses", "frmProcessOrphan");
    // Opens the same window as mnuProcessReviewForecast on the Processes menu.
    R::setMenuWindow("mnuProcessReview", "frmProcessReview");

    // Process pop-up
    processWindow("mnuProcessDefPop", "frmProcessShow", false, withRecords,
                  "There was an error loading Process Description Screen!  If fault persists contact "
                      + Support::bracketed() + "!",
                  MessageIcon::Warning);
    // Unlike the item above, this one passes copyName as true, so strSelectedProcess holds the
    // clicked name before the window opens.
    processWindow("mnuProcessDescPop", "frmProcessDef", true, withRecords, kLoadFault, MessageIcon::Warning);
    processWindow("mnuProcessInputs", "frmProcessInput", true, withRecords, kLoadFault, MessageIcon::Critical);
    processWindow("mnuProcessObjective", "frmProcessObjective", true, alone, kLoadFault, MessageIcon::Warning);
    R::setMenuCommand("mnuProcessAudit", Kind::Window, processAudit, {"frmProcessAudit"});
    processWindow("mnuKeyDates", "frmProcessKeyDates", true, withRecords,
                  "There was an error aloding Process data!  If fault persists please contact " + Support::bracketed()
                      + "!",
                  MessageIcon::Critical);
    R::setMenuCommand("mnuChildProcess", Kind::Window, childProcesses, {"frmChildProcess"});
    // Works from the session's strParentProcess instead of the clicked row, hence no live-row
    // test.
    R::setMenuCommand("mnuProcessABC", Kind::Module, [] {
        tryRunModule(ModuleId::ActivityCosting,
                     {{"DataPath", RefreshDataPath()}, {"ProcessName", session().strParentProcess}},
                     "ShowActivityCosting");
    });
    R::setMenuCommand("mnuProcessModel", Kind::Window, processModel, {"frmProcessModel"});
    R::setMenuCommand("mnuParentProcessModel", Kind::Window, parentProcessModel, {"frmProcessModel"});
    processWindow("mnuProcessDefectOpportunities", "frmProcessDefectList", true, alone, kLoadFault,
                  MessageIcon::Warning);
    R::setMenuCommand("mnuProcessAnalyse", Kind::Module, analyse);
    // As in childProcesses, the row is only a gate; the name sent to the module is
    // strSelectedProcess.
    R::setMenuCommand("mnuProcessReports", Kind::Module, [] {
        if (!onLiveProcess())
            return;
        tryRunModule(ModuleId::ProcessReport,
                     {{"DataPath", RefreshDataPath()}, {"ProcessName", selection().strSelectedProcess}},
                     "ShowProcessReports");
        setDefaultMousePointer();
    });
    R::setMenuCommand("mnuProcessImage", Kind::Module, processImages);

    // Process link pop-up
    R::setMenuCommand("mnuProcessLinkNotes", Kind::Window, linkNotes, {"frmProcessRelShow"});
    // Pairs each menu item with the word passed unchanged to SetProcessLinkStyle, letter case
    // included. For example, mnuProcessDoubleRed sends "doublere", while mnuProcessLinkPurple2 and
    // mnuProcessLinkPurple both send "purple".
    const QList<QPair<const char *, const char *>> strands = {
        {"mnuPreFerredLink", "Pref"},
        {"mnuProcessLinkRedStrand", "Red"},
        {"mnuProcessLinkYellowStrand", "Yellow"},
        {"mnuProcessLinkGreenStrand", "Green"},
        {"mnuProcessLinkPurple2", "purple"},
        {"mnuProcessLinkBlueStrand", "Blue"},
        {"mnuProcessLinkPurple", "purple"},
        {"mnuProcessLinkStandard", "standard"},
        {"mnuprocessdoublearrow", "doubleline"},
        {"mnuProcessDoubleRed", "doublere"},
        {"mnuProcessDoubleYellow", "doubleye"},
        {"mnuProcessDoubleGreen", "doublegr"},
        {"mnuProcessDoubleBlue", "doublebl"},
    };
    for (const auto &[item, word] : strands) {
        // A fresh string on each pass, copied into the lambda, gives each command its own word
        // that outlives both the loop and the list.
        const QString style = QString::fromLatin1(word);
        R::setMenuCommand(item, Kind::Command, [style] { SetProcessLinkStyle(style); });
    }
}

} // namespace zerv
