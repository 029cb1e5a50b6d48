/*
 * Builds the window that creates a new model file, and holds the help and name-length helpers that
 * the change-model window uses too. The user's entries go to ModelFileCommands::createNewModel in
 * one call, and the result decides what follows: success closes the window, anything else keeps it
 * open with the name, the title and the focus set as the result asks. Every change to the name
 * box, typed or made by the code, passes through txtTarget_Change, which keeps the "too long"
 * state between calls. The constructor wires the widgets first and runs Form_Load last.
 */
#include "app/frmnewmodel.h"

#include "app/commands.h"
#include "app/modelfiles.h"
#include "app/modelfolderpicker.h"
#include "forms/controls.h"
#include "forms/recordlinks.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>

namespace zerv {

namespace {

// The two limits work differently: this one is put on the organisation box itself through
// limitLength, while the model name limit below only leads to a warning and leaves the text as it
// is.
constexpr int kOrganisationNameLength = 200;
constexpr int kModelNameLength = 50;

} // namespace

void ShowModelFilesHelp(QWidget *)
{
    const QString help = QDir(programFolder()).filePath("help/manfiles.chm");
    if (FileExists(help))
        OpenWithDesktop(help);
}

// The caller must store the result and pass it back as wasTooLong, or the message would come with
// each further character. Going from 50 to 51 characters warns and returns true; the 52nd returns
// true silently; back at 50 it returns false, so the next crossing warns again. Spaces at either
// end are not counted: 50 letters and a trailing space are still within the limit.
bool WarnLongModelName(QLineEdit *box, bool wasTooLong, QWidget *window)
{
    const bool tooLong = characterCount(box->text().trimmed()) > kModelNameLength;
    if (tooLong && !wasTooLong) {
        ShowInfo("Model names can be a maximum of 50 characters!", window);
        box->setFocus();
    }
    return tooLong;
}

frmNewModel::frmNewModel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("frmNewModel");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ModelFileCommands::kNewModelCaption);
    setFixedBorder(this);
    setFormTag(this, "frmCreateNew");

    txtNewTitle = new QLineEdit(this);
    txtNewTitle->setObjectName("txtNewTitle");
    // The organisation becomes a department title, which holds 200 characters.
    limitLength(txtNewTitle, kOrganisationNameLength);
    chkLoadModel = new QCheckBox("Load model after generation", this);
    chkLoadModel->setObjectName("chkLoadModel");
    dirTarget = new ModelFolderPicker(this);
    dirTarget->setObjectName("dirTarget");
    txtTarget = new QLineEdit(this);
    txtTarget->setObjectName("txtTarget");
    cmdCreate = new QPushButton("&Create", this);
    cmdCreate->setObjectName("cmdCreate");
    cmdQuit = new QPushButton("&Quit", this);
    cmdQuit->setObjectName("cmdQuit");
    // The demonstration: a projector's picture, no caption.
    cmdViewMovie = new QPushButton(this);
    cmdViewMovie->setObjectName("cmdViewMovie");
    cmdViewMovie->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    cmdViewMovie->setAccessibleName("Demonstration");

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel("New Organisation Name", this), 0, 0, 1, 3);
    layout->addWidget(txtNewTitle, 1, 0, 1, 3);
    layout->addWidget(chkLoadModel, 2, 0, 1, 3);
    layout->addWidget(dirTarget, 3, 0, 1, 3);
    layout->addWidget(new QLabel("New Model Name", this), 4, 0, 1, 3);
    layout->addWidget(txtTarget, 5, 0, 1, 3);
    layout->addWidget(cmdViewMovie, 6, 0, Qt::AlignLeft);
    layout->addWidget(cmdCreate, 6, 1);
    layout->addWidget(cmdQuit, 6, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Choosing a file fills the name box through setText(), which emits textChanged and so runs
    // the length check as well.
    connect(dirTarget, &ModelFolderPicker::fileClicked, txtTarget, &QLineEdit::setText);
    connect(txtTarget, &QLineEdit::textChanged, this, [this] { txtTarget_Change(); });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdViewMovie, &QPushButton::clicked, this, [this] {
        RecordLinks::showDemonstration(
            this, "In order to view the demonstration, the Travonel must log on to the internet.  Is this OK",
            "/demos/newmodel/new%20model%20creation.htm");
    });
    // F1 is delivered to the child with the focus, not to the window, so the filter is put on the
    // children.
    for (QWidget *w :
         {static_cast<QWidget *>(txtNewTitle), static_cast<QWidget *>(txtTarget), static_cast<QWidget *>(chkLoadModel),
          static_cast<QWidget *>(dirTarget->dirTarget()), static_cast<QWidget *>(dirTarget->fileTarget()),
          static_cast<QWidget *>(cmdCreate), static_cast<QWidget *>(cmdQuit)})
        w->installEventFilter(this);

    // Form_Load sets values and tool tips on the widgets made above, so it must come after them.
    Form_Load();
}

void frmNewModel::Form_Load()
{
    chkLoadModel->setChecked(true);
    RestoreFormPosition(this);
    ApplyScreenSettings(this);
    SetToolTips();
    // A remembered folder that has gone leaves the lists where they are.
    dirTarget->setFolder(Settings::value("Data", "modelpath", programFolder()).trimmed());
}

void frmNewModel::SetToolTips()
{
    // The setting is compared exactly and with case: "True", also the default when nothing is
    // stored, gives the tips, and any other text leaves the widgets without them.
    if (Settings::value("Data", "UseToolTips", "True") != "True")
        return;
    txtNewTitle->setToolTip("In this text field, enter the name of the organisation \n"
                            "your model is to be used to describe.  The text entered \n"
                            "here will appear as the ORGANISATION HEAD in the \n"
                            "organisation modelling pad and Departments screen.");
    txtTarget->setToolTip("In this text field, enter the name of the file \n"
                          "your model is to use. If you do not do so, a prefix \n"
                          "of <_zerv> will be added to the file name. If you have checked \n"
                          "the Load Model box your model will be automatically loaded.");
    chkLoadModel->setToolTip("Put a check mark here to automatically load your \n"
                             "new model into the Travonel when it has been created. ");
    cmdCreate->setToolTip("Left click to build your model");
    cmdQuit->setToolTip("Left click to close down screen");
    cmdViewMovie->setToolTip("Left click to here to view an on line demonstration.");
}

void frmNewModel::txtTarget_Change()
{
    m_nameTooLong = WarnLongModelName(txtTarget, m_nameTooLong, this);
}

void frmNewModel::cmdCreate_Click()
{
    // The command gets two callbacks: one closes the other child windows but spares this one, the
    // other writes a name into the box while the command is still running. This window must
    // outlive the call, since both callbacks and the lines below use its widgets.
    const ModelFileResult result = ModelFileCommands::createNewModel(
        txtNewTitle->text(), txtTarget->text(), dirTarget->folder(), chkLoadModel->isChecked(), this,
        [this] { return CloseChildWindows(this); }, [this](const QString &name) { txtTarget->setText(name); });
    // The model is made: the window's work is done.
    if (result.status == ModelFileResult::Done) {
        // WA_DeleteOnClose makes this close the end of the window, so the code returns at once and
        // leaves the widgets alone.
        close();
        return;
    }
    // An empty name in the result means there is none to show; the user's own text then stays for
    // another try.
    if (!result.fileName.isEmpty())
        txtTarget->setText(result.fileName);
    if (result.clearTitle)
        txtNewTitle->clear();
    if (result.focus == ModelFileResult::FocusTitle)
        txtNewTitle->setFocus();
    else if (result.focus == ModelFileResult::FocusTarget)
        txtTarget->setFocus();
    // Reached only when the window stays open, so the picker shows the folder as it stands after
    // the attempt.
    dirTarget->refresh();
}

void frmNewModel::OnHelp()
{
    ShowModelFilesHelp(this);
}

bool frmNewModel::eventFilter(QObject *watched, QEvent *event)
{
    // F1 is consumed here, so an edit box or list does not handle it too; every other event takes
    // the normal way.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        OnHelp();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmNewModel::closeEvent(QCloseEvent *event)
{
    // Saved on the way out, whether the window was closed by Quit, by its frame or after a model
    // was made.
    SaveFormPosition(this);
    QWidget::closeEvent(event);
}

} // namespace zerv
