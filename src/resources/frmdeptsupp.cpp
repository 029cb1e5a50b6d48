/*
 * Edits resource groups in a window of two tabs: one holds the title, description and raw material
 * mark, the other lists the resources that belong to the group. RecordWindow runs the record
 * commands on the shared rsResType handle, and the overrides here add what is special to groups.
 * Showing a record refreshes both tabs, but the member list is read just while its tab is in
 * front. Resources refer to their group by title, so a rename or a delete must also move the
 * members. The flag m_cancelling links a cancelled edit to the texts shown when no record is left.
 */
#include "resources/frmdeptsupp.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/showmessage.h"
#include "forms/spellingdialog.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"
#include "resources/resourcestore.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

frmDeptSupp::frmDeptSupp(QWidget *parent)
    : RecordWindow(session().rsResType, QStringLiteral("frmDeptSupp"), parent)
{
    setWindowTitle(QStringLiteral("Travonel, Resource  Group Definitions"));
    setFixedBorder(this);
    setTableStatus(QStringLiteral("Current Table: Resources "), QStringLiteral("Current Table: Resource Types "));
    setOpeningSize(this, 9105, 5505);
    setIndexName(QStringLiteral("res_type"));
    setLookupWindow(true);
    setFirstRecord(FirstRecord::FirstRow);

    txtResTypeResType = makeLineEdit(QStringLiteral("txtResTypeResType"));
    txtResTypeTypeDesc = makeMemo(QStringLiteral("txtResTypeTypeDesc"));
    chkIsRawMaterial = makeCheckBox(QStringLiteral("chkIsRawMaterial"),
                                    QStringLiteral("Treat this Resource Group as \"Raw Material\""));
    txtResTypeResTypeTabTwo = makeLineEdit(QStringLiteral("txtResTypeResTypeTabTwo"));
    // A copy of the title for the second tab; displayRecord fills it from the first tab's box, so
    // it follows the record and not the typing.
    keepReadOnly(txtResTypeResTypeTabTwo);
    grdResource = new Grid({QStringLiteral("Resource Name")});
    grdResource->setObjectName(QStringLiteral("grdResource"));

    tabfrmDeptSupp = new QTabWidget;
    tabfrmDeptSupp->setObjectName(QStringLiteral("tabfrmDeptSupp"));
    auto *definition = new QWidget;
    auto *form = new QFormLayout(definition);
    form->addRow(QStringLiteral("Resource Group"), txtResTypeResType);
    form->addRow(QStringLiteral("Description"), txtResTypeTypeDesc);
    form->addRow(chkIsRawMaterial);
    tabfrmDeptSupp->addTab(definition, QStringLiteral("Resource Group Definition "));
    auto *members = new QWidget;
    auto *list = new QFormLayout(members);
    list->addRow(QStringLiteral("Resource Group"), txtResTypeResTypeTabTwo);
    list->addRow(grdResource);
    tabfrmDeptSupp->addTab(members, QStringLiteral("Associated Resources"));

    // Typing stops at the key's 200 characters.
    bindField(txtResTypeResType, FieldBindingDef{"res_type", FieldRule::CutTrim, 200, "No Title!"}, QString());
    bindField(txtResTypeTypeDesc, FieldBindingDef{"type_desc", FieldRule::Trim, 0, "No Description!"},
              QStringLiteral("No Descriptive notes held"));
    bindCheck(chkIsRawMaterial, FieldBindingDef{"israwmaterial", FieldRule::YesNo}, CheckRule::AnyButFalse);

    // The record commands along the bottom, the navigation in a column on the right of the tabs.
    auto *layout = new QGridLayout(this);
    layout->addWidget(tabfrmDeptSupp, 0, 0);
    QList<QWidget *> column;
    for (EnhancedButton *b : createButtons({"cmdTop", "cmdNext", "cmdPrevious", "cmdBottom", "cmdLocate"}))
        column.append(b);
    layout->addWidget(makeButtonColumn(column, 360, 480), 0, 1);
    layout->addLayout(createButtonRow({"cmdAdd", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdQuit"},
                                      {{QStringLiteral("cmdQuit"), QStringLiteral("&Quit")}}),
                      1, 0, 1, 2);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);

    // Needed for eventFilter below to see the keys pressed in the title box.
    txtResTypeResType->installEventFilter(this);
    connect(tabfrmDeptSupp, &QTabWidget::currentChanged, this, [this] {
        runTrapped([this] {
            // The texts for an empty table are held back during an edit, because they would
            // overwrite what the user has typed for a first group.
            if (!hasShownRecord() && !isEditing() && handle().recordCount() <= 0)
                showEmptyTableTexts();
            fillMembers();
        });
    });
    // A double-click on a listed resource, or a right click on the list's rows (for the current
    // row), pops up the resource menu.
    connect(grdResource, &Grid::gridDoubleClick, this, [this](int row, int) { popupMember(row); });
    connect(grdResource, &Grid::gridRightClick, this, [this](int row, int) {
        if (row >= 0)
            popupMember(grdResource->currentRow());
    });
    // The editing state is asked for when the key is used, not fixed when the window is built.
    InstallSpellCheckKey(txtResTypeTypeDesc, [this] { return isEditing(); });
    connect(grdResource, &Grid::printRequest, this, [this](int, int) {
        if (grdResource->rows() > 0)
            grdResource->printWithDialog(trimSpaces(txtResTypeResType->text()), this);
    });
}

void frmDeptSupp::popupMember(int row)
{
    // A grid without a current row gives -1 and a row may lack a cell; in both cases no menu
    // appears.
    const QTableWidgetItem *cell = row >= 0 ? grdResource->item(row, 0) : nullptr;
    if (!cell)
        return;
    try {
        ShowResourcePopup(cell->text(), this);
    } catch (const std::exception &) {
    }
}

void frmDeptSupp::showEvent(QShowEvent *event)
{
    RecordWindow::showEvent(event);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The MDI parent is looked up at show time because a window under construction has not yet
    // been placed in its sub-window. The flag keeps the connection single: with a second one from
    // a later show, a single switch of windows could ask the save question twice. Without an MDI
    // parent the flag stays unset, so the next show tries again.
    if (m_watchingActivation || !sub || !sub->mdiArea())
        return;
    m_watchingActivation = true;
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *active) {
        // Qt also sends this signal with a null window when no sub-window is active, and that
        // doesn't count as moving to another window.
        if (active && active != sub)
            leftWhileEditing();
    });
}

void frmDeptSupp::leftWhileEditing()
{
    // The question box can itself set off activation signals while it is open; m_asking stops
    // those from opening a second one. Answering No leaves the edit open with its text untouched.
    if (!isEditing() || m_asking)
        return;
    m_asking = true;
    const bool yes = AskYesNo(QStringLiteral("Do you want to save amended data?"), this);
    m_asking = false;
    if (yes)
        runTrapped([this] { saveRecord(); });
}

void frmDeptSupp::displayRecord()
{
    // A record is on show again, so a cancelled edit needs no empty-table texts.
    m_cancelling = false;
    RecordWindow::displayRecord();
    const QVariant description = shownRecord().value("type_desc");
    // This handles a description stored as an empty string; a Null one is left to the field
    // binding. The replacement has to follow the base call, which fills the box.
    if (!description.isNull() && description.toString().isEmpty())
        txtResTypeTypeDesc->setText(QStringLiteral("No descriptive notes on record!"));
    // Noted after the text is set, so that the placeholder counts as the shown content and not as
    // something the user typed.
    fields().noteShown(txtResTypeTypeDesc);
    txtResTypeResTypeTabTwo->setText(txtResTypeResType->text());
    fillMembers();
}

void frmDeptSupp::clearRecord()
{
    RecordWindow::clearRecord();
    // Otherwise the resources of the group shown before would stay listed beside empty boxes.
    grdResource->clearRows();
}

void frmDeptSupp::editCancelled()
{
    // Remembered until either displayRecord or noRecordToShow runs; each of them resets it.
    m_cancelling = true;
}

void frmDeptSupp::noRecordToShow()
{
    // The flag is still set here when a cancelled edit leaves no record to return to, for example
    // a first group begun in an empty table and then given up. Without a cancel the boxes are left
    // alone.
    if (m_cancelling)
        showEmptyTableTexts();
    m_cancelling = false;
}

void frmDeptSupp::showEmptyTableTexts()
{
    chkIsRawMaterial->setChecked(false);
    txtResTypeResType->setText(QStringLiteral("No resource types on record"));
    txtResTypeTypeDesc->setText(QStringLiteral("No descriptive notes on record"));
}

void frmDeptSupp::fillMembers()
{
    // Cleared before the test, so the grid is also emptied when the first tab is in front or no
    // record is shown. Tab index 1 is "Associated Resources", so changing the order of the tabs
    // means changing this number.
    grdResource->clearRows();
    if (tabfrmDeptSupp->currentIndex() != 1 || !hasShownRecord())
        return;
    // The stored title is used, not the box, so members are still found while a new title is being
    // typed.
    for (const QString &resource : ResourceStore::groupMembers(shownRecord().value("res_type").toString()))
        grdResource->addRow({resource});
}

bool frmDeptSupp::validateRecord(bool adding)
{
    const QString title = trimSpaces(txtResTypeResType->text());
    // An edit passes its own row so that a group keeping its title isn't taken for a duplicate; an
    // add has no row yet and passes 0. An empty title skips the test.
    if (!title.isEmpty() && ResourceStore::groupTitleHeld(adding ? 0 : shownRowId(), title)) {
        ShowInfo(QStringLiteral("A record already exists!"), this);
        return false;
    }
    return true;
}

void frmDeptSupp::afterWrite(bool adding, qint64)
{
    if (adding)
        return;
    // A renamed group takes its resources with it, in the save's transaction.
    const QString oldTitle = trimSpaces(shownRecord().value("res_type").toString());
    const QString newTitle = trimSpaces(txtResTypeResType->text());
    // The comparison ignores outer spaces but not letter case: "Bolts " to "Bolts" moves nothing,
    // "Bolts" to "bolts" moves the members. A cleared title moves them to "No Title!", which must
    // stay the same text as in the binding of res_type.
    if (oldTitle != newTitle)
        ResourceStore::moveGroupMembers(oldTitle, newTitle.isEmpty() ? QStringLiteral("No Title!") : newTitle);
}

QString frmDeptSupp::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete ") + trimSpaces(txtResTypeResType->text()) + '?';
}

void frmDeptSupp::removeRecord()
{
    // The group's resources are left in no group; the group row goes.
    ResourceStore::moveGroupMembers(shownRecord().value("res_type").toString(), QStringLiteral("."));
    // The handle is shared and may stand on another row by now. deleteCurrent removes whichever
    // row it stands on, so the group is sought again first.
    if (!seekShownRecord())
        throw DbError(QStringLiteral("The group is no longer in the model."), DbError::NoCurrentRow);
    handle().deleteCurrent();
}

bool frmDeptSupp::eventFilter(QObject *watched, QEvent *event)
{
    // A full title: every key but Delete says so and makes room for one character.
    if (watched == txtResTypeResType && event->type() == QEvent::KeyPress && isEditing()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QString title = trimSpaces(txtResTypeResType->text());
        // F1 passes without the message as well. With 200 characters held, typing a letter shows
        // the message and cuts the title to 199; the same key press then goes on to the base
        // class, and the letter brings the title back to 200. Outer spaces are not counted.
        if (key != Qt::Key_Delete && key != Qt::Key_F1 && characterCount(title) >= 200) {
            ShowInfo(QStringLiteral("resource Group titles can be a maximum of 200 characters!"), this);
            txtResTypeResType->setText(cutTo(title, 199));
            txtResTypeResType->setFocus();
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

void frmDeptSupp::locateRecord()
{
    // An empty result means nothing was picked, and the record on show stays.
    if (!pickRecordToLocate(QStringLiteral("res_type"), txtResTypeResType->text()).isEmpty())
        showCurrentRecord();
}

} // namespace zerv
