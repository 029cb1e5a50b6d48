#include "platform/printdialog.h"

#include "platform/titlebarhints.h"

#include <QLineEdit>
#include <QPrintDialog>

namespace zerv {

bool execPrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QObject::tr("Print"));
    dialog.setWindowFlags(closeOnlyWindowFlags(Qt::Dialog));
    askTitleBarWithoutMinMax(&dialog, true);
    for (QLineEdit *box : dialog.findChildren<QLineEdit *>())
        box->setCompleter(nullptr);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zerv
