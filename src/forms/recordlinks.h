#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace zerv {

// The link buttons of the record windows that take a record out of the window: to the document and
// image libraries, to the mail program, to the web and to a relation window. None writes to the
// model. A module that is not installed takes the error path the button has for it.
namespace RecordLinks {

// The data folder and the model folder as the optional modules are given them.
QString dataPath();
QString modelFolder();

// A value that names nothing: Null, empty after trimming or "?".
bool isAbsent(const QVariant &value);

// The document library for the record (title trimmed); nothing for an absent title. A library
// that is not installed says so; any other failure shows the error text (errorStyle: its ShowMessage
// style).
void openDocuments(const QVariant &title, const QString &recordKind, const QString &errorText, int errorStyle,
                   QWidget *parent);
// The image library for the record.
void openImages(const QVariant &title, QWidget *parent);

// A new mail to the address, with no subject or text. An absent address (Null, "?" or ".") shows
// absentText in a plain box, or nothing when it is empty; an empty address still composes a mail.
void composeMail(const QVariant &address, const QString &absentText, const QString &errorText, int errorStyle,
                 QWidget *parent);

// The record window's web buttons: asks to connect first, then the web page launcher with the
// address; without the launcher the address opens in the browser when fallBackToBrowser.
void launchWebPage(const QVariant &address, bool fallBackToBrowser, QWidget *parent);
// The demonstration page.
void showDemonstration(QWidget *parent);
// A demonstration of its own: question asked first (Yes and No), then the page at pagePath on
// the maker's web host.
void showDemonstration(QWidget *parent, const QString &question, const QString &pagePath);

// The views' web buttons: a Null or empty address is announced with its text, "?" opens nothing.
void openWebAddress(const QVariant &address, const QString &nullText, const QString &emptyText, QWidget *parent);

// A relation window ("frmDeptKeyPeopleShow", "frmDeptProcess" ...) for the record: a new
// instance, handed the title as key and context, shown. Nothing for a Null title.
void openRelationWindow(const QString &formName, const QVariant &title);

} // namespace RecordLinks

} // namespace zerv
