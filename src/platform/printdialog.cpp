#include "platform/printdialog.h"

#include "platform/titlebarhints.h"
#include "platform/wholefile.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>

namespace zerv {

namespace {

// The dialog tries a file name it is given by making the file and taking the name away again: for
// a link to a file not there yet, that leaves an empty file where the link points and takes the
// link away. Such a link is given as the file it points to before the dialog tries it, so that the
// link stays and the report is written where it points. A link that is not followed (another user's
// in a shared folder) stays as typed: the print then says why it is not written there.
void keepLinks(QPrintDialog &dialog)
{
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!box)
        return;
    for (auto *buttons : dialog.findChildren<QDialogButtonBox *>()) {
        QPushButton *print = buttons->button(QDialogButtonBox::Ok);
        if (!print)
            continue;
        // Pressed comes before the click that has the name tried, by mouse and by key alike.
        QObject::connect(print, &QPushButton::pressed, box, [box] {
            const QFileInfo typed(box->text());
            if (box->isEnabled() && typed.isSymLink() && !typed.exists()) {
                if (const QString file = linkedFile(box->text()); !file.isEmpty())
                    box->setText(file);
            }
        });
    }
}

} // namespace

bool execPrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QObject::tr("Print"));
    dialog.setWindowFlags(closeOnlyWindowFlags(Qt::Dialog));
    askTitleBarWithoutMinMax(&dialog, true);
    for (QLineEdit *box : dialog.findChildren<QLineEdit *>())
        box->setCompleter(nullptr);
    keepLinks(dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zerv
