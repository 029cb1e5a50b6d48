#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace zerv {

// The buttons of the department windows that take a department out of the window: to the
// maker's optional modules, to the mail program, to the web, to a second copy of the program on
// the department's own model, and to the department relation windows. None writes to the model.
// A module that is not installed takes the error path the button has for it.
namespace DeptLinks {

// The maker's web host, handed to the web page launcher.
inline const QString kWebHost = QStringLiteral("www.halvernsoftware.co.uk");

// A value that names nothing: Null, empty after trimming or "?".
bool isAbsent(const QVariant &value);

// The document library for the department (title trimmed); nothing for an absent title.
// errorStyle is the ShowMessage style of the error text.
void openDocuments(const QVariant &title, const QString &recordKind, const QString &errorText, int errorStyle,
                   QWidget *parent);
// The image library for the department.
void openImages(const QVariant &title, QWidget *parent);

// A new mail to the address. recordWindow: an absent address (Null, "?" or ".") is announced;
// the views do nothing then. An empty address still composes a mail.
void composeMail(const QVariant &address, bool recordWindow, const QString &errorText, int errorStyle,
                 QWidget *parent);

// The record window's web buttons: asks to connect first, then the web page launcher with the
// address; without the launcher the address opens in the browser when fallBackToBrowser.
void launchWebPage(const QVariant &address, bool fallBackToBrowser, QWidget *parent);
// The demonstration page.
void showDemonstration(QWidget *parent);

// The views' web buttons: a Null or empty address is announced with its text, "?" opens nothing.
void openWebAddress(const QVariant &address, const QString &nullText, const QString &emptyText, QWidget *parent);

// The department's own model in a second copy of the program. Null or empty: "There is no model
// file for the selected Department!"; "?": nothing; a file that is not there is announced.
void viewDepartmentModel(const QVariant &path, QWidget *parent);

// Finance (budget), soft measures (dashboard) and process reports for the department.
void openBudget(const QString &title, QWidget *parent);
void openDashboard(const QVariant &title);
void openReports(const QVariant &title);

// A department relation window ("frmDeptKeyPeopleShow", "frmDeptProcess", "frmDeptObjShow" ...)
// for the department: a new instance, SetData(title, title), shown. Nothing for a Null title.
void openRelationWindow(const QString &formName, const QVariant &title);
// The report options window for the department (SetData with the text given).
void openReportOptions(const QString &title, const QString &errorText, int errorStyle, QWidget *parent);

} // namespace DeptLinks

} // namespace zerv
