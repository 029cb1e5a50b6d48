/*
 * Shows the names of one process's children in a grid and offers a menu or a printout from it.
 * SetData stores the parent's name, and the first show event runs load, which fills the tool tips,
 * the name box and the grid from that stored name, so the name has to be set before the window is
 * shown. Double-clicks on the grid arrive as signals: one path looks the child up again in the
 * session's process records before its menu opens, the other prints the list.
 */
#include "processes/frmchildprocess.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/processmeasurestore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

namespace {

// The text is placed inside HTML tags, so a "<" or "&" in it would be read as markup; the callers
// here pass fixed words.
QLabel *heading(const QString &name, const QString &text)
{
    auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(text));
    label->setObjectName(name);
    return label;
}

} // namespace

frmChildProcess::frmChildProcess(QWidget *parent)
    : QWidget(parent)
{
    setFixedBorder(this);
    setObjectName(QStringLiteral("frmChildProcess"));
    setFormTag(this, QStringLiteral("frmChildProcess"));
    setWindowTitle(QStringLiteral("Travonel, Child Processes"));
    txtProcessName = makeLineEdit(QStringLiteral("txtProcessName"));
    txtProcessName->setReadOnly(true);
    // Two columns, so each row added in load carries two cells: the child's name and an empty one.
    grdProcess = new Grid({QStringLiteral("Child Processes"), QString()}, {6000, 300});
    grdProcess->setObjectName(QStringLiteral("grdProcess"));
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Close"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("Label1"), QStringLiteral("Parent Process Name")));
    layout->addWidget(txtProcessName);
    layout->addWidget(heading(QStringLiteral("Label2"), QStringLiteral("Children")));
    layout->addWidget(grdProcess, 1);
    layout->addLayout(buttons);
    setOpeningSize(this, 6960, 5700);

    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    connect(grdProcess, &Grid::gridDoubleClick, this, [this](int row, int) { childDoubleClicked(row); });
    connect(grdProcess, &Grid::printRequest, this, [this](int row, int) {
        if (row == Grid::HeadingRow)
            return;
        // An exception must not leave a slot, as Qt does not carry it through signal delivery; it
        // ends here and the pointer is still reset below.
        try {
            grdProcess->printWithDialog(QStringLiteral("Process List"), this);
        } catch (const std::exception &) {
        }
        setDefaultMousePointer();
    });
}

// Only stores the trimmed name. Once the window has loaded, a new name reaches the grid only
// through another call of load().
void frmChildProcess::SetData(const QString &process, const QString &)
{
    m_process = trimSpaces(process);
}

void frmChildProcess::load()
{
    m_loaded = true;
    ApplyScreenSettings(this);
    setToolTips();
    txtProcessName->setText(m_process.isEmpty() ? QStringLiteral("No Process Passed!") : m_process);
    grdProcess->clearRows();
    if (m_process.isEmpty())
        return;
    try {
        for (const QString &child : ProcessMeasureStore::childProcesses(m_process))
            grdProcess->addRow({child, QString()});
    } catch (const std::exception &) {
        // A read that fails after some rows were added would leave a partial list that looks
        // complete, so those rows go too.
        grdProcess->clearRows();
        ShowInfo(Support::contactFault(), this);
    }
}

void frmChildProcess::showEvent(QShowEvent *event)
{
    // Show events come again whenever a hidden window is shown; the flag keeps the list from being
    // read each time.
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmChildProcess::setToolTips()
{
    if (!settingIsTrue(QStringLiteral("Data"), QStringLiteral("UseToolTips"), QStringLiteral("True")))
        return;
    cmdQuit->setToolTip(QStringLiteral("Left click to close down this screen"));
    grdProcess->setToolTip("This grid will be populated automatically as your model matures.\r\n"
                           "List items are drawn from the process map of "
                           + m_process
                           + "\r\n"
                             "when it has been decomposed using the process mapping pad. \r\n\r\n"
                             "YOU CANNOT ADD ITEMS MANUALLY TO ANY LIST SHOWN IN THIS SCREEN\r\n\r\n"
                             "Double left click on a child process title to display the process drop down menu\r\n\r\n"
                             "Double right click to send the list to a printer\r\n");
}

void frmChildProcess::childDoubleClicked(int row)
{
    // With three children, rows 0 to 2 pass; -1 and 3 are ignored.
    if (row < 0 || row >= grdProcess->rows())
        return;
    const QString text = grdProcess->cellText(row, 0);
    const QString name = trimSpaces(text);
    if (name.isEmpty() || name == QLatin1String("?"))
        return;
    try {
        // This is the session's own handle, not a copy, so the index and position set here remain
        // after the call.
        RecordHandle &rs = session().rsProcess;
        rs.setIndex("process_name");
        rs.seek("=", name);
        // The grid was filled at load, so the process may have gone since; the menu opens only for
        // a record that is found and still live. It gets the cell's text untrimmed, while the
        // search used the trimmed name.
        if (!rs.noMatch() && isLiveRow(rs))
            ShowProcessPopup(text, this);
    } catch (const std::exception &) {
        ShowInfo(QStringLiteral("There was an unexpected error retrieving child process data, if the fault persists "
                                "please contact ")
                     + Support::onPhone() + QLatin1Char('!'),
                 this);
    }
    setDefaultMousePointer();
}

} // namespace zerv
