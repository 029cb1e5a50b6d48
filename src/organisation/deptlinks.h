#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace zerv {

// The department windows' own link buttons (the shared ones are RecordLinks): a second copy of the
// program on the department's own model, and the maker's department modules. None writes to the
// model. A module that is not installed takes the error path the button has for it.
namespace DeptLinks {

// The department's own model in a second copy of the program. Null or empty: "There is no model
// file for the selected Department!"; "?": nothing; a file that is not there is announced.
void viewDepartmentModel(const QVariant &path, QWidget *parent);
// A model path as stored (trimmed, not empty): made local (a network form too), then started in a
// second copy; a file that cannot be found here is announced.
void startDepartmentModel(const QString &path, QWidget *parent);

// Finance (budget), soft measures (dashboard) and process reports for the department.
void openBudget(const QString &title, QWidget *parent);
void openDashboard(const QVariant &title, QWidget *parent);
void openReports(const QVariant &title, QWidget *parent);

// The report options window for the department (handed the text given).
void openReportOptions(const QString &title, const QString &errorText, int errorStyle, QWidget *parent);

} // namespace DeptLinks

} // namespace zerv
