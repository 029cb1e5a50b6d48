/*
 * Builds a window that picks an existing model file and hands it to
 * ModelFileCommands::changeModel. A click on a file in the picker copies its name into txtTarget;
 * Load then reads the name from that box and the folder from the picker, so a typed name is taken
 * the same way as a clicked one. The command's result brings back a file name to show and a place
 * for the focus. The constructor creates and wires the widgets before it calls Form_Load, which
 * uses them.
 */
#include "app/frmchangemodel.h"

#include "app/commands.h"
#include "app/frmnewmodel.h"
#include "app/modelfiles.h"
#include "app/modelfolderpicker.h"
#include "forms/messageseam.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

namespace zerv {

frmChangeModel::frmChangeModel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("frmChangeModel");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ModelFileCommands::kChangeModelCaption);
    setFixedBorder(this);
    // The same tag as the new-model window: both keep one position.
    setFormTag(this, "frmCreateNew");

    lblInst = new QLabel(this);
    lblInst->setObjectName("lblInst");
    lblInst->setAlignment(Qt::AlignCenter);
    lblInst->setWordWrap(true);
    dirTarget = new ModelFolderPicker(this);
    dirTarget->setObjectName("dirTarget");
    txtTarget = new QLineEdit(this);
    txtTarget->setObjectName("txtTarget");
    cmdCreate = new QPushButton("&Load", this);
    cmdCreate->setObjectName("cmdCreate");
    cmdQuit = new QPushButton("Close", this);
    cmdQuit->setObjectName("cmdQuit");

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblInst, 0, 0, 1, 2);
    layout->addWidget(dirTarget, 1, 0, 1, 2);
    layout->addWidget(new QLabel("New Model Name", this), 2, 0, 1, 2);
    layout->addWidget(txtTarget, 3, 0, 1, 2);
    layout->addWidget(cmdCreate, 4, 0);
    layout->addWidget(cmdQuit, 4, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // setText() also emits textChanged, so a name taken from the list passes the same length check
    // as a typed one.
    connect(dirTarget, &ModelFolderPicker::fileClicked, txtTarget, &QLineEdit::setText);
    connect(txtTarget, &QLineEdit::textChanged, this,
            [this] { m_nameTooLong = WarnLongModelName(txtTarget, m_nameTooLong, this); });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, &QWidget::close);
    // Key presses go to the child that has the focus, so the window watches these children to
    // catch F1 wherever the user is.
    for (QWidget *w : {static_cast<QWidget *>(txtTarget), static_cast<QWidget *>(dirTarget->dirTarget()),
                       static_cast<QWidget *>(dirTarget->fileTarget()), static_cast<QWidget *>(cmdCreate),
                       static_cast<QWidget *>(cmdQuit)})
        w->installEventFilter(this);

    Form_Load();
    // The folder tree and the file list stand above the name box and come first: the window opens
    // in the tree, where the model is looked for.
    dirTarget->dirTarget()->setFocus(Qt::OtherFocusReason);
}

void frmChangeModel::Form_Load()
{
    RestoreFormPosition(this);
    ApplyScreenSettings(this);
    lblInst->clear();
    lblInst->setText("Use the drive, directory and file controls to find a new file.  Double click on a file "
                     "name, then click on Load when ready");
    // True ends the load here. With no modelpath stored the program folder is tried; the message
    // and the fallback below run only when setFolder returns false.
    if (dirTarget->setFolder(Settings::value("Data", "modelpath", programFolder()).trimmed()))
        return;
    messageBox("The Travonel",
               "There was an unexpected error connecting to the most recently used model directory.  "
               "Reverting to Sample folder!",
               MessageButtons::Ok, MessageIcon::Information, this);
    // Only this window falls back: the remembered folder (an unmounted share, say) stays remembered
    // until a model is loaded from another.
    dirTarget->setFolder(QDir(programFolder()).filePath("sample"));
}

void frmChangeModel::cmdCreate_Click()
{
    // The lambda lets the command close the other child windows. Passing this spares the window
    // whose code is still running, and whose widgets are used after the call.
    const ModelFileResult result = ModelFileCommands::changeModel(txtTarget->text(), dirTarget->folder(), this,
                                                                  [this] { return CloseChildWindows(this); });
    if (!result.fileName.isEmpty())
        txtTarget->setText(result.fileName);
    if (result.focus == ModelFileResult::FocusTarget)
        txtTarget->setFocus();
}

void frmChangeModel::OnHelp()
{
    ShowModelFilesHelp(this);
}

bool frmChangeModel::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the key here, so the child never sees F1; other events go on to the
    // base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        OnHelp();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmChangeModel::closeEvent(QCloseEvent *event)
{
    // The position is saved before the base class handles the close, while the window still
    // exists: WA_DeleteOnClose deletes it once the close is accepted.
    SaveFormPosition(this);
    QWidget::closeEvent(event);
}

} // namespace zerv
