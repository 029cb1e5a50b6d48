/*
 * Shows the preferred suppliers in a read-once grid and links each row to the department menu. The
 * first show event restores the position, applies the screen settings and fills the grid from
 * ProcessLookupStore. A double click on a row goes to departmentMenu, which finds the department
 * by its title, makes it the session's current department and pops up the menu.
 */
#include "processes/frmsupplierlist.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"
#include "processes/processlookupstore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zerv {

frmSupplierList::frmSupplierList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSupplierList"));
    setFormTag(this, QStringLiteral("frmSupplierList"));
    setWindowTitle(QStringLiteral("Travonel Preferred Supplier List"));
    setFixedBorder(this);
    // The widths stand in the same order as the headings, one for each column.
    grdSupplier = new Grid({QStringLiteral("Supplier Name"), QStringLiteral("Contact Name"), QStringLiteral("Tel No"),
                            QStringLiteral("E Mail")},
                           {2500, 1800, 1500, 2200});
    grdSupplier->setObjectName(QStringLiteral("grdSupplier"));
    grdSupplier->setPrintName(QStringLiteral("Supp List"));
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdSupplier, 1);
    layout->addLayout(buttons);
    setOpeningSize(this, 8500, 5000);

    connect(grdSupplier, &Grid::gridDoubleClick, this, [this](int row, int) { departmentMenu(row); });
    // An error while printing ends here, so it can't escape from the signal handler; the window
    // stays as it was.
    connect(grdSupplier, &Grid::printRequest, this, [this](int, int) {
        try {
            grdSupplier->printWithDialog(QStringLiteral("Preferred Supplier List"), this);
        } catch (const std::exception &) {
        }
    });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] {
        // The position is saved while the window is still open, before it is closed.
        SaveFormPosition(this);
        closeChildWindow(this);
    });
}

void frmSupplierList::showEvent(QShowEvent *event)
{
    // A window gets a show event each time it is shown again. The flag keeps later ones from
    // moving the window or reading the list a second time.
    if (!m_loaded) {
        m_loaded = true;
        RestoreFormPosition(this);
        ApplyScreenSettings(this);
        grdSupplier->clearRows();
        FillSupplierGrid();
    }
    QWidget::showEvent(event);
}

void frmSupplierList::FillSupplierGrid()
{
    // Rows are only added here, so a caller who wants a fresh list must clear the grid first, as
    // showEvent does. An error while reading is not reported.
    try {
        for (const SupplierRow &s : ProcessLookupStore::suppliers())
            grdSupplier->addRow({s.title, s.contact, s.telephone, s.email});
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

// The department menu acts on the department's row: rows marked "D" included, which the
// department pop-up routine would refuse.
bool frmSupplierList::departmentMenu(int row)
{
    // Valid rows run from 0 to rows() - 1: with three rows, 3 and -1 are both refused.
    if (row < 0 || row >= grdSupplier->rows())
        return false;
    try {
        RecordHandle &rs = session().rsDepartments;
        if (!rs.isOpen() || rs.recordCount() == 0)
            return false;
        const QString title = grdSupplier->cellText(row, 0);
        // The index is chosen before the seek, since the seek compares the title with the key of
        // the current index.
        rs.setIndex(QStringLiteral("title"));
        rs.moveFirst();
        rs.seek(QStringLiteral("="), title);
        if (rs.noMatch())
            return false;
        // Set only once the seek has matched, so a supplier that is not on file leaves the current
        // department unchanged. It comes before the menu, which is opened for that department.
        session().strCurrentDept = title;
        PopupMainMenu(QStringLiteral("mnuEntity"), this);
        return true;
    } catch (const std::exception &) {
        setDefaultMousePointer();
        messageBox(QStringLiteral("DELMOR 32 Bit"), QStringLiteral("There was an error building screen!"),
                   MessageButtons::Ok, MessageIcon::Warning, this);
        return false;
    }
}

void frmSupplierList::mouseDoubleClickEvent(QMouseEvent *)
{
    closeChildWindow(this);
}

} // namespace zerv
