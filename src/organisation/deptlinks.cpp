/*
 * Opens what a department window links to: its own model in a second copy of the program, the
 * separate modules for budget, dashboard and process reports, and the report options window. The
 * model path is screened for blanks and "?", made local and checked for existence before anything
 * starts. The module calls differ in how a failure is told: the budget shows its own message, the
 * others leave it to tryRunModule.
 */
#include "organisation/deptlinks.h"

#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/recordlinks.h"
#include "forms/recordtarget.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "forms/windowregistry.h"
#include "platform/networkpath.h"
#include "platform/secondcopy.h"
#include "platform/texttools.h"

#include <QWidget>

namespace zerv::DeptLinks {

using RecordLinks::dataPath;
using RecordLinks::modelFolder;

void viewDepartmentModel(const QVariant &path, QWidget *parent)
{
    const QString trimmed = trimSpaces(path.toString());
    if (!path.isValid() || path.isNull() || trimmed.isEmpty()) {
        ShowInfo(QStringLiteral("There is no model file for the selected Department!"), parent);
        return;
    }
    if (trimmed == QLatin1String("?"))
        return;
    // Only a trimmed, non-empty path gets this far, which is what startDepartmentModel expects.
    startDepartmentModel(trimmed, parent);
}

void startDepartmentModel(const QString &path, QWidget *parent)
{
    // The existence check and the start both use the local form, while the message quotes the path
    // as it was stored, so the user can recognise it.
    const QString local = localModelPath(path);
    if (!FileExists(local)) {
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("The model file ") + path + QStringLiteral(" cannot be found!"), parent);
        return;
    }
    StartSecondCopy(local);
    setDefaultMousePointer();
}

void openBudget(const QString &title, QWidget *parent)
{
    // Only the Failed result brings up the message; any other result ends here silently.
    if (runModuleCommand(ModuleId::Finance,
                         {{"ModelFolder", modelFolder()}, {"DataPath", dataPath()}, {"DepartmentTitle", title}},
                         "ShowDepartmentBudget", parent)
        == ModuleRun::Failed) {
        messageBox(QStringLiteral("Travonel"),
                   QStringLiteral("You do not have the finance module properly installed,  Please contact Halvern "
                                  "Software for advice"),
                   MessageButtons::Ok, MessageIcon::Critical, parent);
    }
}

void openDashboard(const QVariant &title, QWidget *parent)
{
    tryRunModule(ModuleId::SoftMeasures,
                 {{"DataPath", dataPath()}, {"ModelFolder", modelFolder()}, {"DepartmentTitle", title.toString()}},
                 "ShowDashboard", parent);
}

void openReports(const QVariant &title, QWidget *parent)
{
    tryRunModule(ModuleId::ProcessReport, {{"DataPath", dataPath()}, {"ProcessName", title.toString()}}, "PrintSetUp",
                 parent);
}

void openReportOptions(const QString &title, const QString &errorText, int errorStyle, QWidget *parent)
{
    // Declared outside the try so that the handler can delete a window that was made but could not
    // be filled or shown. If newWindow itself threw, this is still null and the delete does
    // nothing.
    QWidget *window = nullptr;
    try {
        window = WindowRegistry::newWindow(QStringLiteral("frmDeptPrint"));
        if (window) {
            handRecord(window, title);
            WindowRegistry::showWindow(window);
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        delete window;
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, errorText, errorStyle, parent);
    }
}

} // namespace zerv::DeptLinks
