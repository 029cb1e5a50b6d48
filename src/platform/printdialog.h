#pragma once

class QPrinter;
class QWidget;

namespace zerv {

// Shows the printer dialog for the printer over parent; true when the user chose Print. The file
// name box offers no list of matching files: a click on Print while that list showed only closed
// the list, and the print the user asked for never came.
bool execPrintDialog(QPrinter &printer, QWidget *parent);

} // namespace zerv
