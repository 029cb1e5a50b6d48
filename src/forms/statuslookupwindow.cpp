/*
 * Shows a status word with its description and, on a second tab, the names of the records that
 * bear it. RecordWindow drives it through the overridden methods: displaying a record refills the
 * grid from the bearers function given to the constructor, clearing one empties it, and starting
 * an add or edit shuts the grid's tab until the state is Browse again. A failed read of the
 * bearers costs only the grid, not the record on show. The texts for failed operations are put
 * together here and shown in plain message boxes.
 */
#include "forms/statuslookupwindow.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/screensettings.h"
#include "platform/grid.h"
#include "platform/texttools.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

StatusLookupWindow::StatusLookupWindow(RecordHandle &rs, const QString &formName, const QStringList &columns,
                                       int statusWidth, std::function<QStringList(const QString &)> bearers,
                                       QWidget *parent)
    : RecordWindow(rs, formName, parent)
    , m_bearers(std::move(bearers))
{
    setIndexName(QStringLiteral("status"));
    setAskToSaveOnLeave(false);
    setPositionPolicy(PositionPolicy::None);
    setFirstRecord(FirstRecord::FirstRow);

    txtStatus2 = makeLineEdit(QStringLiteral("txtStatus2"));
    txtDesc = makeMemo(QStringLiteral("txtDesc"));
    grdStatus = new Grid(columns);
    grdStatus->setObjectName(QStringLiteral("grdStatus"));
    bindField(txtStatus2, FieldBindingDef{QStringLiteral("Status"), FieldRule::CutTrim, statusWidth},
              QStringLiteral("?"));
    bindField(txtDesc, FieldBindingDef{QStringLiteral("Desc"), FieldRule::Trim}, QStringLiteral("?"));

    tabStatus = new QTabWidget;
    tabStatus->setObjectName(QStringLiteral("tabStatus"));
    auto *description = new QWidget;
    auto *form = new QVBoxLayout(description);
    auto *descriptionLabel = new QLabel(QStringLiteral("Description/Purpose"));
    descriptionLabel->setObjectName(QStringLiteral("Label2"));
    form->addWidget(descriptionLabel);
    form->addWidget(txtDesc);
    // The order counts: the other methods address the description as tab 0 and the grid as tab 1.
    tabStatus->addTab(description, QStringLiteral("Description"));
    tabStatus->addTab(grdStatus, QStringLiteral("Process Catalogue"));

    auto *statusLabel = new QLabel(QStringLiteral("Status"));
    statusLabel->setObjectName(QStringLiteral("Label1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(statusLabel);
    layout->addWidget(txtStatus2);
    layout->addWidget(tabStatus, 1);
    layout->addLayout(createButtonRow({"cmdTop", "cmdNext", "cmdPrevious", "cmdBottom", "cmdAdd", "cmdSave", "cmdEdit",
                                       "cmdCancel", "cmdDelete", "cmdQuit"}));
    button(QStringLiteral("cmdQuit"))->setText(QStringLiteral("&Quit"));

    // beginAdd and beginEdit shut the grid's tab. Opening it on the change of state covers each
    // way back to Browse, be it a save or a cancel.
    connect(this, &RecordWindow::stateChanged, this, [this](State state) {
        if (state == State::Browse)
            tabStatus->setTabEnabled(1, true);
    });
    connect(grdStatus, &Grid::printRequest, this, [this](int, int) {
        // Exceptions end here because Qt does not support throwing out of a slot; a print that
        // fails leaves the window as it was.
        try {
            grdStatus->printWithDialog(trimSpaces(txtStatus2->text()), this);
        } catch (const std::exception &) {
        }
    });
}

// The layout has to go first, or it would move the controls back at the next resize. Names without
// a control are skipped. The search reaches into the tab pages too, and a place counts from the
// control's own parent. Twips are cut to whole pixels: 1000 becomes 66.
void StatusLookupWindow::placeAsDesigned(const QList<std::pair<QString, QRect>> &places, int widthTwips, int heightTwips)
{
    // The widgets stay; only the layout that placed them goes.
    delete layout();
    for (const auto &[name, twips] : places) {
        if (auto *control = findChild<QWidget *>(name))
            control->setGeometry(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                                 twipsToPixels(twips.height()));
    }
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

// Tells an add from an edit by the window's present state, so it has to be asked before a failed
// save changes that state.
QString StatusLookupWindow::saveFailedMessage(const DbError &error) const
{
    // Another user's change or removal is no fault: it is said as it is, as every record window says it.
    if (error.kind() == DbError::Conflict || error.kind() == DbError::NoCurrentRow)
        return error.message();
    const QString text
        = state() == State::Add
              ? QStringLiteral(
                  "There was an error adding Process Status!  If fault persists please contact your Help Desk!")
              : QStringLiteral(
                  "There was an error saving edited data!  If fault persists please contact your Help Desk!");
    // Why, where the model says, below the window's own words.
    return error.message().isEmpty() ? text : text + QStringLiteral("\n\n") + error.message();
}

// The first part comes from the subclass through setDeleteFailedText; the model's reason, if there
// is one, follows after a blank line.
QString StatusLookupWindow::deleteFailedMessage(const DbError &error) const
{
    return error.message().isEmpty() ? m_deleteFailed : m_deleteFailed + QStringLiteral("\n\n") + error.message();
}

QString StatusLookupWindow::displayFailedMessage() const
{
    return QStringLiteral(
        "There was an error in function DisplayRecord!  If fault persists please contact your help Desk!");
}

QString StatusLookupWindow::cancelFailedMessage() const
{
    return QStringLiteral("There was an error cancelling operation!  If fault persists please contact your Help Desk!");
}

void StatusLookupWindow::showFailure(const QString &text)
{
    messageBox(QStringLiteral("DELMOR 32 Bit"), text, MessageButtons::Ok, MessageIcon::Warning, this);
}

bool StatusLookupWindow::confirmDelete()
{
    // A plain box as the look-ups' other messages, untranslated.
    return messageBox(QStringLiteral("DELMOR 32 Bit"), deletePrompt(), MessageButtons::YesNo, MessageIcon::Warning, this)
           == AnswerYes;
}

// Connects one handler to the chosen kind of click. It keeps its own copy of `open`, so the
// caller's function object need not outlive the call. Clicks during an edit, outside the rows (row
// below 0) or on a row without a name do nothing, and an exception from `open` stops here instead
// of passing through Qt's signal code.
void StatusLookupWindow::openRowsOn(bool doubleClick, const std::function<void(const QString &)> &open)
{
    const auto handler = [this, open](int row, int) {
        if (isEditing() || row < 0)
            return;
        try {
            // Column 0 holds the name as fillBearers wrote it.
            if (const QString name = grdStatus->cellText(row, 0); !name.isEmpty())
                open(name);
        } catch (const std::exception &) {
        }
    };
    if (doubleClick)
        connect(grdStatus, &Grid::gridDoubleClick, this, handler);
    else
        connect(grdStatus, &Grid::gridClick, this, handler);
}

void StatusLookupWindow::beforeLoad()
{
    // The subclass's hook runs first, so the description tab is in front whatever the hook did to
    // the tabs.
    prepareFirstShow();
    tabStatus->setCurrentIndex(0);
}

void StatusLookupWindow::displayRecord()
{
    // The base class must fill the fields first, since fillBearers reads the word from txtStatus2.
    RecordWindow::displayRecord();
    fillBearers();
}

void StatusLookupWindow::clearRecord()
{
    RecordWindow::clearRecord();
    // The grid is not a bound field, so it is emptied here; otherwise the last word's bearers
    // would stay beside blank fields.
    grdStatus->clearRows();
}

// Asks for the bearers of the word as it stands in the field, not as stored. The old rows go
// first, so a word without bearers leaves an empty grid and no current cell.
void StatusLookupWindow::fillBearers()
{
    grdStatus->clearRows();
    try {
        for (const QString &name : m_bearers(txtStatus2->text()))
            grdStatus->addRow({name, QString()});
        if (grdStatus->rows() > 0)
            grdStatus->setCurrentCell(0, 0);
    } catch (const std::exception &) {
        // Rows added before the failure are taken out again, so that a partial list is not taken
        // for the whole.
        grdStatus->clearRows();
        setDefaultMousePointer();
    }
}

void StatusLookupWindow::beginAdd()
{
    // Goes to the description before shutting the grid's tab, so that the tab being disabled is
    // not the one in front.
    tabStatus->setCurrentIndex(0);
    tabStatus->setTabEnabled(1, false);
    txtStatus2->setFocus();
}

void StatusLookupWindow::beginEdit()
{
    tabStatus->setCurrentIndex(0);
    tabStatus->setTabEnabled(1, false);
}

// The word is trimmed for the sentence: " Live " gives "Are you sure you want to delete Live
// data?".
QString StatusLookupWindow::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete ") + trimSpaces(txtStatus2->text())
           + QStringLiteral(" data?");
}

} // namespace zerv
