/*
 * Shows one department's chart box (two colours, position and size) and writes back just the parts
 * the user changed. loadView lays out the window and calls ShowDeptColours, which reads the row
 * and keeps two snapshots: the stored row in m_shownRow and the box contents in m_shownBoxes.
 * writeView compares the boxes with the second snapshot, hands the first to the store with the
 * changes, and then renews both. Any code that sets a box must therefore take the box snapshot
 * again afterwards, or its own change would count as the user's.
 */
#include "organisation/frmdeptcolour.h"

#include "forms/colourchooser.h"
#include "forms/controls.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "organisation/departmentstore.h"
#include "platform/texttools.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

frmDeptColour::frmDeptColour(QWidget *parent)
    : RecordView(QStringLiteral("frmDeptColour"), parent,
                 Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setFixedBorder(this);
    // The boxes change at any time; only saving needs Edit.
    setReadOnlyOutsideEdit(false);
    txtDeptTitle = makeLineEdit(QStringLiteral("txtDeptTitle"));
    keepReadOnly(txtDeptTitle);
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
    grid->addWidget(PVNTop = makeNumberBox(QStringLiteral("PVNTop"), -100000, 100000), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Left")), 1, 2);
    grid->addWidget(PVNLeft = makeNumberBox(QStringLiteral("PVNLeft"), -100000, 100000), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Height")), 2, 0);
    grid->addWidget(PVNHeight = makeNumberBox(QStringLiteral("PVNHeight"), -100000, 100000), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Width")), 2, 2);
    grid->addWidget(PVWidth = makeNumberBox(QStringLiteral("PVWidth"), -100000, 100000), 2, 3);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Close"), this);
    auto *buttons = new QHBoxLayout;
    // The two buttons can share one place because showBrowseButtons hides Save and showEditButtons
    // hides Edit, so they are not shown together.
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtDeptTitle);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(cmdEdit, &QPushButton::clicked, this, [this] { editView(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveView(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { closeWindow(); });
    // A window of its own beside the main window, kept above it.
    if (!parent)
        keepAboveMainWindow(this);
}

void frmDeptColour::loadView()
{
    const QString title = recordKey();
    const QString line = QStringLiteral("\r\n");
    AttachBalloonTips({
        {cmdQuit, QStringLiteral("Left click to close down screen")},
        {cmdSave, QStringLiteral("Left click to save the current edit operation")},
        {cmdEdit, QStringLiteral("Use colour selector tools to change organisation") + line
                      + QStringLiteral("fore and back colours.  Modified colours will be shown ") + line
                      + QStringLiteral("in the organisation oad when you next redraw. ") + line + line},
    });
    // Settings, caption and status come before the measuring: adjustSize fits the window to its
    // contents, setFixedSize freezes that result, and centreWindow needs the final size. Fixing
    // the size earlier would freeze a window that no longer fits.
    ApplyScreenSettings(this);
    setWindowTitle(QStringLiteral("Org Chart Colour Selector") + title);
    SetTableStatus(QStringLiteral("Current Table: Departments "));
    adjustSize();
    setFixedSize(size());
    centreWindow(this);
    txtDeptTitle->setText(title);
    showBrowseButtons();
    ShowDeptColours();
}

void frmDeptColour::showBrowseButtons()
{
    cmdSave->hide();
    // Edit only while the model may be changed.
    cmdEdit->setVisible(session().isWritable());
}

void frmDeptColour::showEditButtons()
{
    cmdSave->show();
    cmdEdit->hide();
}

QList<QWidget *> frmDeptColour::boxes() const
{
    return {ccFore, ccBack, PVNTop, PVNLeft, PVNHeight, PVWidth};
}

// Fills the boxes from the department's row and then takes the snapshots. m_shownRow is emptied
// first, so when the department isn't found or the read fails, no row of an earlier read is left
// behind as the one shown.
void frmDeptColour::ShowDeptColours()
{
    try {
        m_shownRow.reset();
        m_rowId = DepartmentStore::findDepartment(recordKey());
        const std::optional<DepartmentRecord> department = DepartmentStore::readDepartment(m_rowId);
        if (!department)
            return;
        m_shownRow = department->fields;
        for (const auto &[chooser, column] : {std::pair{ccFore, "forecolour"}, std::pair{ccBack, "backcolour"}}) {
            const QVariant c = department->value(column);
            // A null, zero or negative value counts as no colour and leaves the chooser as it was;
            // a stored 255 is set, a stored 0 is not.
            if (c.isValid() && !c.isNull() && c.toLongLong() > 0)
                chooser->setColour(qint32(c.toLongLong()));
        }
        // The Top box takes intent_loc_x and the Left box intent_loc_y. writeView pairs them the
        // same way, so a change to one side needs the same change to the other, or a save would
        // swap the coordinates.
        PVNTop->setValue(department->value("intent_loc_x").toDouble());
        PVNLeft->setValue(department->value("intent_loc_y").toDouble());
        PVNHeight->setValue(department->value("intentheight").toDouble());
        PVWidth->setValue(department->value("intentwide").toDouble());
        // A save writes only the boxes the user changed.
        for (QWidget *box : boxes())
            m_shownBoxes.remember(box);
    } catch (const DbError &) {
        setDefaultMousePointer();
    }
}

// Gathers the changed boxes into a ChartBox, saves it and brings the window into line with what
// was stored. Returns false only when the save itself throws.
bool frmDeptColour::writeView()
{
    if (m_rowId) {
        ChartBox box;
        // Both tests are needed: a chooser without a colour has nothing to store, and an unchanged
        // one must not be written again.
        if (ccFore->hasColour() && m_shownBoxes.changed(ccFore))
            box.foreColour = ccFore->colour();
        if (ccBack->hasColour() && m_shownBoxes.changed(ccBack))
            box.backColour = ccBack->colour();
        // The window's Top box holds intent_loc_x and its Left box intent_loc_y, as it shows them.
        const auto typed = [this](NumberBox *number) {
            // An unchanged box gives nullopt, not its number. If only the height goes from 40 to
            // 60, intentHeight holds 60 while intentLocX, intentLocY and intentWide stay empty.
            return m_shownBoxes.changed(number) ? std::optional<double>(number->value()) : std::nullopt;
        };
        box.intentLocX = typed(PVNTop);
        box.intentLocY = typed(PVNLeft);
        box.intentHeight = typed(PVNHeight);
        box.intentWide = typed(PVWidth);
        // The row as it was read goes along with the changes, so the store has the state the user
        // was looking at when making them.
        box.shown = m_shownRow;
        std::optional<QPoint> moved;
        try {
            moved = DepartmentStore::saveChartBox(m_rowId, box, windowTitle());
        } catch (const DbError &e) {
            setDefaultMousePointer();
            ShowInfo(QStringLiteral("The colours could not be saved: ") + e.message(), this);
            // Leaving here skips the new snapshots, so the boxes still count as changed and a
            // second Save sends them again.
            return false;
        }
        // The place typed was another department's: the box went to the nearest free one, shown here.
        if (moved) {
            PVNTop->setValue(moved->x());
            PVNLeft->setValue(moved->y());
        }
        // The row as stored now is the one shown: a further save starts from it.
        try {
            // The save is already done at this point, so a failed read here is no failed save: the
            // earlier m_shownRow stays and the method still returns true.
            if (const auto stored = DepartmentStore::readDepartment(m_rowId))
                m_shownRow = stored->fields;
        } catch (const DbError &) {
        }
        // Taken after the moved position has been put in the boxes, so that the place chosen by
        // the store is not taken for typing at the next save.
        for (QWidget *b : boxes())
            m_shownBoxes.remember(b);
    }
    return true;
}

} // namespace zerv
