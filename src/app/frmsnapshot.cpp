/*
 * Offers two pages, one that copies the open model into its snapshot folder and one that rolls the
 * model back to a chosen copy. The file work is done by ModelFileCommands; this window supplies
 * the file name, the check box and a way to close the other windows. The list of snapshots is
 * never updated piecemeal: refreshFiles reads the folder again on load, on a click on the tab bar
 * and after either command. Form_Load makes sure the folder is there before it is first listed.
 */
#include "app/frmsnapshot.h"

#include "app/commands.h"
#include "app/modelfiles.h"
#include "forms/controls.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

frmSnapshot::frmSnapshot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("frmSnapshot");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ModelFileCommands::kSnapshotCaption);
    setFixedBorder(this);

    lblModelPath = new QLabel(this);
    lblModelPath->setObjectName("lblModelPath");
    lblModelFolder = new QLabel(this);
    lblModelFolder->setObjectName("lblModelFolder");
    lblSnapshotPath = new QLabel(this);
    lblSnapshotPath->setObjectName("lblSnapshotPath");
    tabSnapshot = new QTabWidget(this);
    tabSnapshot->setObjectName("tabSnapshot");

    auto *takePage = new QWidget(tabSnapshot);
    lbltab1notes = new QLabel(takePage);
    lbltab1notes->setObjectName("lbltab1notes");
    btnSnapshot = new QPushButton("Take Snapshot", takePage);
    btnSnapshot->setObjectName("btnSnapshot");
    auto *takeLayout = new QVBoxLayout(takePage);
    takeLayout->addWidget(lbltab1notes);
    takeLayout->addWidget(btnSnapshot, 0, Qt::AlignHCenter);
    tabSnapshot->addTab(takePage, "Take Snapshot");

    auto *rollPage = new QWidget(tabSnapshot);
    filPath = new QListWidget(rollPage);
    filPath->setObjectName("filPath");
    txtFilename = new QLineEdit(rollPage);
    txtFilename->setObjectName("txtFilename");
    chkSnapFirst = new QCheckBox("Do Not Take Snapshot Before Roll Back", rollPage);
    chkSnapFirst->setObjectName("chkSnapFirst");
    btnRollBack = new QPushButton("Roll Back", rollPage);
    btnRollBack->setObjectName("btnRollBack");
    auto *rollLayout = new QVBoxLayout(rollPage);
    rollLayout->addWidget(filPath);
    rollLayout->addWidget(txtFilename);
    rollLayout->addWidget(chkSnapFirst);
    rollLayout->addWidget(btnRollBack, 0, Qt::AlignHCenter);
    tabSnapshot->addTab(rollPage, "Roll Back");

    cmdQuit = new QPushButton("Close", this);
    cmdQuit->setObjectName("cmdQuit");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblModelPath);
    layout->addWidget(lblModelFolder);
    layout->addWidget(lblSnapshotPath);
    layout->addWidget(tabSnapshot);
    layout->addWidget(cmdQuit, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // tabBarClicked comes with every mouse click on the bar, even on the page already shown, so a
    // click on "Roll Back" also rereads the folder. A change of page by keyboard does not send it.
    connect(tabSnapshot, &QTabWidget::tabBarClicked, this, [this] { refreshFiles(); });
    // The click only copies the name. Roll back reads txtFilename and not the selected row, so a
    // name typed there counts just as much, and a later edit overrides the click.
    connect(filPath, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { txtFilename->setText(item->text()); });
    takeRowsByKeys(filPath, RowTaking::Click);
    connect(btnSnapshot, &QPushButton::clicked, this, [this] { btnSnapshot_Click(); });
    connect(btnRollBack, &QPushButton::clicked, this, [this] { btnRollBack_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, &QWidget::close);

    Form_Load();
}

void frmSnapshot::Form_Load()
{
    SetToolTips();
    lbltab1notes->setText("Left click on the Snapshot button to make a copy of your model\n\n"
                          "You snapshot will be saved in the snapshots directory of your current model.\n\n"
                          "Before taking a snapshot please close down any open windows (except this one).\n\n"
                          "You MUST have read write permissions on your model folder.\n\n");
    tabSnapshot->setCurrentIndex(0);
    // An empty folder name means there is no place for snapshots, and nothing is created.
    // Otherwise mkdir() makes the last level only, so the folder above it has to exist already.
    const QString folder = ModelFiles::snapshotFolder();
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkdir(folder);
    // The model that a snapshot copies and a roll back replaces is the open one.
    ModelSession &s = session();
    // The stored datapath is only a stand-by for when no model is open. If the settings name one
    // file while another is open, the label shows the open one.
    const QString model = s.isOpen() ? s.strModelPath.trimmed()
                                     : Settings::value("Data", "datapath", "No Default File");
    lblModelPath->setText("Currrent Model: " + model);
    const QString modelFolder = ModelFiles::modelFolder();
    lblModelFolder->setText("Currrent Model Folder: "
                            + (modelFolder.isEmpty() ? QString("No Default File") : modelFolder));
    lblSnapshotPath->setText("Current Snapshot Path: " + folder.trimmed());
    // Comes last because the folder may have been created just above.
    refreshFiles();
}

void frmSnapshot::SetToolTips()
{
    // Only the exact text "True", the default when nothing is stored, turns the tips on.
    if (Settings::value("Data", "UseToolTips", "True") != "True")
        return;
    cmdQuit->setToolTip("Left click to close down screen");
    btnSnapshot->setToolTip("To take a snapshot left click here.\n\n"
                            "Your snapshot will be saved in the snapshot folder of the current model directory.\n\n"
                            "To take a snapshot, you MUST have read and write permissions of the model folder.");
    filPath->setToolTip(
        "Select the file you want to use for roll back by left clicking on the mdodel you want to use \n"
        "then click on Roll Back.\n\n"
        "To roll back, you MUST have read and write permissions of the model folder.");
    btnRollBack->setToolTip("Select the file you want to use for roll back by left clicking on the mdodel you want "
                            "to use \nthen click on this button.\n\n"
                            "To roll back, you MUST have read and write permissions of the model folder.\n\n"
                            "The model you select will be automatically loaded into the TN.\n\n"
                            "Before rolling back, please make sure you close all open windows.\n\n");
}

void frmSnapshot::refreshFiles()
{
    // Clearing first keeps names from being listed twice. The selection goes with the rows, but
    // txtFilename keeps its text, so a name chosen before the refresh can still be rolled back to.
    filPath->clear();
    filPath->addItems(ModelFiles::modelFiles(ModelFiles::snapshotFolder()));
}

void frmSnapshot::btnSnapshot_Click()
{
    ModelFileCommands::takeSnapshot(this);
    // Runs whatever came of the command, so a new copy appears in the list without reopening the
    // window.
    refreshFiles();
}

void frmSnapshot::btnRollBack_Click()
{
    // The check box is worded in the negative and passed on unchanged: true means roll back
    // without taking a snapshot first. CloseChildWindows(this) leaves this window open, which the
    // refresh after the call depends on.
    ModelFileCommands::rollBack(
        txtFilename->text(), chkSnapFirst->isChecked(), [this] { return CloseChildWindows(this); }, this);
    // The list is read again here too, since a roll back can itself add a snapshot when the box is
    // not checked.
    refreshFiles();
}

} // namespace zerv
