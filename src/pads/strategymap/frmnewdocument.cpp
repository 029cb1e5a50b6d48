/*
 * Lets the user register a document by model name, file path, web address and synopsis. A double
 * click on the path box goes through eventFilter to the file chooser, which fills in the path.
 * Saving sends the boxes, with the session's parent process and the Windows user name, to
 * StrategyMapStore. Only when that raises no DbError does the typed name become the result of
 * documentModel() and the window close.
 */
#include "pads/strategymap/frmnewdocument.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/systemhelpers.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "pads/strategymap/strategymapstore.h"
#include "platform/dberror.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace zerv {

namespace {

// One chooser serves every window of the process. It is built on first use, and the returned
// reference lets setFileChooser replace it in place, so a replacement stays until the next one.
frmNewDocument::FileChooser &fileChooser()
{
    static frmNewDocument::FileChooser chooser = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(
            parent, QStringLiteral("Open file"), QString(),
            QStringLiteral("Local HTML Files (*.htm*);;PDF (*.pdf);;Microsoft Word (*.doc);;Excel Spreadsheet (*.xls);;"
                           "Microsoft Project (*.mpp);;Microsoft Visio (*.vsd);;AVI Video Files (*.avi);;"
                           "Microsoft Power Point (*.ppt)"));
    };
    return chooser;
}

} // namespace

frmNewDocument::frmNewDocument(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewDocument"));
    setWindowTitle(QStringLiteral("Document History"));
    setFixedBorder(this);
    txtDocumentModelName = makeLineEdit("txtDocumentModelName");
    txtUpdateWith = makeLineEdit("txtUpdateWith");
    txtWebPath = makeMemo("txtWebPath");
    txtSynopsis = makeMemo("txtSynopsis");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Document Model Name"), txtDocumentModelName);
    form->addRow(QStringLiteral("File Path"), txtUpdateWith);
    form->addRow(QStringLiteral("Web path (If appropriate)"), txtWebPath);
    form->addRow(QStringLiteral("Synopsis"), txtSynopsis);
    cmdAdd = makeButton("cmdAdd", "Save", this);
    cmdClose = makeButton("cmdClose", "&Close", this);
    cmdViewMovie = makeButton("cmdViewMovie", "", this);
    cmdViewMovie->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdViewMovie);
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    // The line edit receives its own double clicks, so the window needs a filter to see them.
    txtUpdateWith->installEventFilter(this);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { saveDocument(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdViewMovie, &QPushButton::clicked, this, &frmNewDocument::viewDemonstration);

    // The load.
    txtWebPath->setText(QStringLiteral("http://"));
    const QString crlf = QStringLiteral("\r\n");
    AttachBalloonTips(
        {{cmdAdd, "Click here save the new document to the library."},
         {cmdClose, "Click here to close this screen"},
         {txtUpdateWith, "Double left click here to select a document" + crlf + "to add to the repository." + crlf},
         {txtSynopsis, "Add a short descriptive synopsis here."},
         {txtDocumentModelName, "Add a document model name here."},
         {txtWebPath, "If appropriate, add document URL here."}});
    cmdAdd->setEnabled(true);
    cmdAdd->setVisible(true);
    txtDocumentModelName->setFocus();
}

bool frmNewDocument::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtUpdateWith && event->type() == QEvent::MouseButtonDblClick) {
        chooseFile();
        // True ends the event here; otherwise the line edit would go on to select the word under
        // the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmNewDocument::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void frmNewDocument::chooseFile()
{
    // An empty path means that nothing was chosen, and the box then keeps what it had. On Windows,
    // C:/docs/plan.pdf is shown with backslashes.
    const QString path = fileChooser()(this);
    if (!path.isEmpty())
        txtUpdateWith->setText(QDir::toNativeSeparators(path));
}

bool frmNewDocument::saveDocument()
{
    // Trimmed once, so that the name registered and the name handed back are the same: "  Plan "
    // gives "Plan" for both. The other boxes are passed on as typed.
    const QString name = trimSpaces(txtDocumentModelName->text());
    try {
        // The result only decides whether the message appears; a failure arrives as a DbError
        // instead.
        const bool added = StrategyMapStore::registerDocument(name, txtUpdateWith->text(), txtWebPath->text(),
                                                              txtSynopsis->text(), session().strParentProcess,
                                                              GetWindowsUserName());
        setDefaultMousePointer();
        if (added)
            messageBox(QStringLiteral("Travonel Document Librarian"),
                       QStringLiteral("Your new Document registry entry has been made"), MessageButtons::Ok,
                       MessageIcon::Information, this);
    } catch (const DbError &e) {
        // Nothing was registered: the window stays open and the pad's symbol keeps its text.
        setDefaultMousePointer();
        messageBox(kAppTitle, "The document could not be registered: " + e.message(), MessageButtons::Ok,
                   MessageIcon::Warning, this);
        return false;
    }
    // Set before accept(), because the caller reads it once the modal window is done. The error
    // path returns earlier and leaves the value untouched.
    strDocumentModel = name;
    accept();
    return true;
}

void frmNewDocument::viewDemonstration()
{
    // Any answer but Yes ends here, before the web page module is started.
    if (messageBox(kAppTitle,
                   QStringLiteral("To view the demonstration, the Travonel will need to connect to the internet.  Is "
                                  "this OK?"),
                   MessageButtons::YesNo, MessageIcon::Question, this)
        != AnswerYes)
        return;
    // The host comes from the settings, with a built-in default. The page path begins with the
    // same host, so a changed setting moves both.
    const QString host = Settings::value("Data", "DemoHost", "www.travonel.example");
    tryRunModule(ModuleId::WebPageLauncher, {{"Host", host}, {"PagePath", host + "/demos/docman/docmanager.htm"}},
                 "OpenPage", this);
}

} // namespace zerv
