#include "organisation/frmdeptcolour.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "model/modelsession.h"
#include "organisation/departmentstore.h"
#include "organisation/deptfields.h"
#include "forms/tablestatus.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace zerv {

namespace {

NumberBox *number(const QString &name)
{
    auto *box = new NumberBox(-100000, 100000, 0);
    box->setObjectName(name);
    return box;
}

} // namespace

frmDeptColour::frmDeptColour(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    txtDeptTitle = new QLineEdit;
    txtDeptTitle->setObjectName(QStringLiteral("txtDeptTitle"));
    txtDeptTitle->setReadOnly(true);
    ccFore = new ColourChooser;
    ccFore->setObjectName(QStringLiteral("ccFore"));
    ccBack = new ColourChooser;
    ccBack->setObjectName(QStringLiteral("ccBack"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Fore Colour")), 0, 0);
    grid->addWidget(ccFore, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Back Colour")), 0, 2);
    grid->addWidget(ccBack, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Top")), 1, 0);
    grid->addWidget(PVNTop = number(QStringLiteral("PVNTop")), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Left")), 1, 2);
    grid->addWidget(PVNLeft = number(QStringLiteral("PVNLeft")), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Height")), 2, 0);
    grid->addWidget(PVNHeight = number(QStringLiteral("PVNHeight")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Width")), 2, 2);
    grid->addWidget(PVWidth = number(QStringLiteral("PVWidth")), 2, 3);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Close"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdEdit);
    buttons->addWidget(cmdSave);
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtDeptTitle);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(cmdEdit, &QPushButton::clicked, this, [this] { editColours(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveColours(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { close(); });
}

void frmDeptColour::SetData(const QString &dept_name)
{
    m_title = trimSpaces(dept_name);
}

void frmDeptColour::load()
{
    m_loaded = true;
    const QString line = QStringLiteral("\r\n");
    AttachBalloonTips({
        {cmdQuit, QStringLiteral("Left click to close down screen")},
        {cmdSave, QStringLiteral("Left click to save the current edit operation")},
        {cmdEdit, QStringLiteral("Use colour selector tools to change organisation") + line
                      + QStringLiteral("fore and back colours.  Modified colours will be shown ") + line
                      + QStringLiteral("in the organisation oad when you next redraw. ") + line + line},
    });
    ApplyScreenSettings(this);
    setWindowTitle(QStringLiteral("Org Chart Colour Selector") + m_title);
    SetTableStatus(QStringLiteral("Current Table: Departments "));
    adjustSize();
    setFixedSize(size());
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    txtDeptTitle->setText(m_title);
    offerEdit();
    ShowDeptColours();
}

void frmDeptColour::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmDeptColour::offerEdit()
{
    m_editing = false;
    cmdSave->hide();
    // Edit only while the model may be changed.
    cmdEdit->setVisible(session().isWritable());
}

void frmDeptColour::ShowDeptColours()
{
    try {
        m_rowId = DepartmentStore::findDepartment(m_title);
        if (!m_rowId)
            return;
        const RecordHandle &rs = session().rsDepartments;
        for (const auto &[chooser, column] : {std::pair{ccFore, "forecolour"}, std::pair{ccBack, "backcolour"}}) {
            const QVariant c = rs.value(column);
            if (c.isValid() && !c.isNull() && c.toLongLong() > 0)
                chooser->setColour(qint32(c.toLongLong()));
        }
        PVNTop->setValue(rs.value("intent_loc_x").toDouble());
        PVNLeft->setValue(rs.value("intent_loc_y").toDouble());
        PVNHeight->setValue(rs.value("intentheight").toDouble());
        PVWidth->setValue(rs.value("intentwide").toDouble());
    } catch (const DbError &) {
        setDefaultMousePointer();
    }
}

bool frmDeptColour::editColours()
{
    if (!session().isWritable())
        return false;
    m_editing = true;
    cmdSave->show();
    cmdEdit->hide();
    return true;
}

bool frmDeptColour::saveColours()
{
    if (!m_editing)
        return false;
    if (m_rowId) {
        ChartBox box;
        if (ccFore->hasColour())
            box.foreColour = ccFore->colour();
        if (ccBack->hasColour())
            box.backColour = ccBack->colour();
        box.top = PVNTop->value();
        box.left = PVNLeft->value();
        box.height = PVNHeight->value();
        box.width = PVWidth->value();
        try {
            DepartmentStore::saveChartBox(m_rowId, box, windowTitle());
        } catch (const DbError &e) {
            setDefaultMousePointer();
            ShowInfo(QStringLiteral("The colours could not be saved: ") + e.message(), this);
            return false;
        }
    }
    offerEdit();
    return true;
}

} // namespace zerv
