#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;
class QWidget;

namespace zerv {

// The tools the customer windows share: documents, mail, web address, the report options and the
// long-text boxes. Each acts on the customer its window shows; none writes to the model.
namespace CustomerTools {

// The model holds at least one customer row (any record state).
bool customersHeld();
// A key the tools act on: not Null, not empty after trimming, not "?".
bool isUsableKey(const QVariant &key);

void openDocuments(const QVariant &title, QWidget *parent);
// A new mail to the address; Null, "?" and "." send nothing.
void mail(const QVariant &address, QWidget *parent);
// Opens the web address (http added when it has no scheme); Null, blank and "?" open nothing.
void openWeb(const QVariant &address);
// The customer report options for the key.
void openReportOptions(const QString &key);
// Double-click opens the text editor (editable while isEditing), F7 checks the spelling while editing.
void installLongText(QWidget *box, std::function<bool()> isEditing, std::function<QString()> title);

// The status box cboCustomerStatus: typed words stop at the status width.
QComboBox *makeStatusBox();
// Fills a status box with the status words and its text as the status list leaves it.
void fillStatusBox(QComboBox *box);

} // namespace CustomerTools

} // namespace zerv
