#include "platform/printdialog.h"

#include "platform/titlebarhints.h"
#include "platform/wholefile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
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

// The dialog's own questions ("... already exists. Do you want to overwrite it?") are plain
// dialogs too: no minimise or maximise button. Each is set so as it is made ready to show.
class OwnQuestions : public QObject
{
public:
    explicit OwnQuestions(QDialog *dialog)
        : QObject(dialog)
        , m_dialog(dialog)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            auto *box = qobject_cast<QMessageBox *>(watched);
            if (box && box->parentWidget() && box->parentWidget()->window() == m_dialog
                && !asksTitleBarWithoutMinMax(box)) {
                box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
                askTitleBarWithoutMinMax(box, false);
            }
        }
        return false;
    }

private:
    QDialog *m_dialog;
};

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
    new OwnQuestions(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zerv
