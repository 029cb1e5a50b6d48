#include "maintenance/frmexportchanges.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "maintenance/maintainmodelrun.h"
#include "model/modelsession.h"
#include "platform/shell.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace zerv {

namespace {

QLabel *infoLabel(const char *name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

QCheckBox *option(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// A titled frame holding the option boxes.
QFrame *optionFrame(const char *frameName, const QList<QCheckBox *> &boxes, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(frameName);
    frame->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(frame);
    for (QCheckBox *box : boxes)
        layout->addWidget(box);
    layout->addStretch();
    return frame;
}

} // namespace

frmExportChanges::frmExportChanges(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("frmExportChanges");
    setFormTag(this, "frmExportChanges");
    setWindowTitle("Maintain Model");
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(palette);
    setAutoFillBackground(true);

    lblModel = infoLabel("lblModel", "Export and re flagging will be carried out on", this);
    lblRecentExport = infoLabel("lblRecentExport", "Most recent export file", this);
    lblAuditClear = infoLabel("lblAuditClear", "Date of Last Audit Clearance", this);

    Label1 = new QLabel(" Export Options", this);
    Label1->setObjectName("Label1");
    chkExportData = option("chkExportData", "Export data", this);
    chkIncludeHead = option("chkIncludeHead", "Include Organisation Head", this);
    Shape1 = optionFrame("Shape1", {chkExportData, chkIncludeHead}, this);

    Label2 = new QLabel(" Maintenance Options", this);
    Label2->setObjectName("Label2");
    chkDeleteRecords = option("chkDeleteRecords", "Finally delete marked records", this);
    chkRecalRecords = option("chkRecalRecords", "Recall Deleted Records", this);
    chkResetFlags = option("chkResetFlags", "Reset record state flags", this);
    chkAudit = option("chkAudit", "Empty Audit Trail", this);
    chkCompact = option("chkCompact", "Compact Model", this);
    Shape2 = optionFrame("Shape2", {chkDeleteRecords, chkRecalRecords, chkResetFlags, chkAudit, chkCompact},
                         this);

    cmdReset = makeButton("cmdReset", "&Reset", this);
    cmdAdd = makeButton("cmdAdd", "Commit", this);
    cmdQuit = makeButton("cmdQuit", "&Quit", this);

    auto *grid = new QGridLayout;
    grid->addWidget(lblModel, 0, 0);
    grid->addWidget(lblRecentExport, 0, 1);
    auto *exportColumn = new QVBoxLayout;
    exportColumn->setSpacing(0);
    exportColumn->addWidget(Label1);
    exportColumn->addWidget(Shape1);
    exportColumn->addWidget(lblAuditClear);
    exportColumn->addStretch();
    auto *maintenanceColumn = new QVBoxLayout;
    maintenanceColumn->setSpacing(0);
    maintenanceColumn->addWidget(Label2);
    maintenanceColumn->addWidget(Shape2);
    grid->addLayout(exportColumn, 1, 0);
    grid->addLayout(maintenanceColumn, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdReset);
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addStretch();
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setOpeningSize(this, 8445, 3615);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, &QWidget::close);
    lblModel->installEventFilter(this);
    for (QWidget *w : QList<QWidget *>{chkExportData, chkIncludeHead, chkDeleteRecords, chkRecalRecords, chkResetFlags,
                                       chkAudit, chkCompact, cmdReset, cmdAdd, cmdQuit})
        w->installEventFilter(this);

    Form_Load();
}

void frmExportChanges::Form_Load()
{
    RestoreFormPosition(this);
    ApplyScreenSettings(this);
    setWindowTitle(MaintainModelRun::caption());
    lblRecentExport->setText(MaintainModelRun::recentExportText());
    lblModel->setText(lblModel->text() + ": " + trimSpaces(session().strModelPath));
    lblAuditClear->setText(MaintainModelRun::auditClearedText());
    chkIncludeHead->setEnabled(true);
}

MaintainOptions frmExportChanges::options() const
{
    MaintainOptions o;
    o.exportData = chkExportData->isChecked();
    o.includeHead = chkIncludeHead->isChecked();
    o.recallRecords = chkRecalRecords->isChecked();
    o.deleteRecords = chkDeleteRecords->isChecked();
    o.resetFlags = chkResetFlags->isChecked();
    o.emptyAuditTrail = chkAudit->isChecked();
    o.compact = chkCompact->isChecked();
    return o;
}

void frmExportChanges::cmdAdd_Click()
{
    try {
        MaintainModelRun(this).run(options());
    } catch (const std::exception &) {
        // What the run's steps do not handle themselves ends the run quietly.
    }
    setDefaultMousePointer();
    // The labels follow the settings that an export or an emptying has just written.
    lblRecentExport->setText(MaintainModelRun::recentExportText());
    lblAuditClear->setText(MaintainModelRun::auditClearedText());
}

void frmExportChanges::cmdReset_Click()
{
    for (QCheckBox *box : {chkResetFlags, chkDeleteRecords, chkExportData, chkCompact, chkIncludeHead})
        box->setChecked(false);
}

void frmExportChanges::OnHelp()
{
    const QString help = QDir(trimSpaces(programFolder())).filePath("help/manfiles.chm");
    if (FileExists(help))
        Shell::openUrl(QUrl::fromLocalFile(help));
}

bool frmExportChanges::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblModel && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    if (watched != lblModel && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        OnHelp();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmExportChanges::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    close();
}

void frmExportChanges::closeEvent(QCloseEvent *event)
{
    SaveFormPosition(this);
    QWidget::closeEvent(event);
}

} // namespace zerv
