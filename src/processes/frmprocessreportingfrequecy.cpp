/*
 * Maintains the reporting frequencies: a name, a repeat rate and period, and notes, with a second
 * tab listing the processes that use the frequency. RecordWindow drives browsing and editing and
 * calls the methods here to display, add, check, store and delete. The rate, period and notes are
 * bound fields, while the name is handled by displayRecord and storeRecord. The process tab is
 * closed during an edit, so its list belongs to the stored record and not to a name being typed.
 */
#include "processes/frmprocessreportingfrequecy.h"

#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/popupmenus.h"
#include "forms/recordlinks.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/processlookupstore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zerv {

namespace {

// Shown in the period box when no period is chosen; storeRecord must recognise the same text and
// not store it.
const QString kSelect = QStringLiteral("Select");

} // namespace

frmProcessReportingFrequecy::frmProcessReportingFrequecy(QWidget *parent)
    : RecordWindow(session().rsSeries, QStringLiteral("frmProcessReportingFrequecy"), parent)
{
    setWindowTitle(QStringLiteral("Process Reporting Frequency"));
    setFixedBorder(this);
    setTableStatus(QStringLiteral("Current Table: Operating Frequency "));
    setIndexName(QStringLiteral("series_name"));
    setRecordKind(QStringLiteral("frequency"));
    setFirstRecord(FirstRecord::FirstRow);

    txtSeries = makeLineEdit(QStringLiteral("txtSeries"), ProcessLookupStore::SeriesNameWidth);
    pvnRepeatRate = makeNumberBox(QStringLiteral("pvnRepeatRate"), 0, 59);
    cboPerPeriod = new QComboBox;
    cboPerPeriod->setObjectName(QStringLiteral("cboPerPeriod"));
    cboPerPeriod->setEditable(true);
    cboPerPeriod->setInsertPolicy(QComboBox::NoInsert);
    cboPerPeriod->addItems({"Hour", "Day", "Week", "Month", "Quarter", "Year"});
    txtSeriesNotes = makeMemo(QStringLiteral("txtSeriesNotes"));
    txtSeriesNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdProcess = new Grid({QStringLiteral("Associated Processes")}, {5000});
    grdProcess->setObjectName(QStringLiteral("grdProcess"));
    grdProcess->setToolTip(QStringLiteral("Child processes of selected process"));
    grdProcess->setPrintName(QStringLiteral("series process"));
    // The name is shown and saved by the window itself: a stored name longer than a typed one may
    // be stays as it is.
    bindField(pvnRepeatRate, FieldBindingDef{QStringLiteral("repeatrate"), FieldRule::Number});
    bindField(cboPerPeriod, FieldBindingDef{QStringLiteral("repeatperiod"), FieldRule::AsIs}, kSelect);
    bindField(txtSeriesNotes, FieldBindingDef{QStringLiteral("series_desc"), FieldRule::Trim}, QString());

    auto *notesPage = new QWidget;
    auto *form = new QGridLayout(notesPage);
    form->addWidget(new QLabel(QStringLiteral("No of Times Repeated")), 0, 0);
    form->addWidget(new QLabel(QStringLiteral("Every")), 0, 1);
    form->addWidget(pvnRepeatRate, 1, 0);
    form->addWidget(cboPerPeriod, 1, 1);
    form->addWidget(txtSeriesNotes, 2, 0, 1, 2);
    tabseries = new QTabWidget;
    tabseries->setObjectName(QStringLiteral("tabseries"));
    // The order counts: the rest of the class enables and disables the process list as tab 1.
    tabseries->addTab(notesPage, QStringLiteral("Frequency Notes"));
    tabseries->addTab(grdProcess, QStringLiteral("Process Catalogue"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtSeries);
    layout->addWidget(tabseries, 1);
    QHBoxLayout *buttons = createButtonRow({"cmdAdd", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdTop",
                                            "cmdNext", "cmdPrevious", "cmdBottom", "cmdLocate"});
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);
    buttons->addWidget(cmdDocument);
    buttons->addWidget(makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Close"), this));
    layout->addLayout(buttons);

    InstallLongTextBox(txtSeriesNotes, [this] { return state() == State::Edit; });
    connect(cmdDocument, &QAbstractButton::clicked, this, [this] { runTrapped([this] { documents(); }); });
    // The process tab opens only in browse state with a record shown. The state is read from the
    // signal's argument, and the record is asked for at that moment.
    connect(this, &RecordWindow::stateChanged, this,
            [this](State now) { tabseries->setTabEnabled(1, now == State::Browse && hasShownRecord()); });
    connect(grdProcess, &Grid::gridDoubleClick, this, [this](int row, int column) {
        runTrapped([&] {
            // Clicks outside the rows, on another column or on a blank cell pass through without a
            // popup.
            const QString process = grdProcess->cellText(row, column);
            if (row >= 0 && column == 0 && !process.isEmpty())
                ShowProcessPopup(process, this);
            setDefaultMousePointer();
        });
    });
    connect(grdProcess, &Grid::printRequest, this, [this](int, int) {
        try {
            grdProcess->printWithDialog(trimSpaces(txtSeries->text()), this);
        } catch (const std::exception &) {
        }
    });
}

void frmProcessReportingFrequecy::beforeLoad()
{
    tabseries->setCurrentIndex(0);
}

void frmProcessReportingFrequecy::afterLoad()
{
    if (!hasShownRecord())
        noRecordToShow(); // the load's browse buttons are not those of an empty table
}

QString frmProcessReportingFrequecy::shownName() const
{
    // Taken from the stored record and not from the box, so the process list, delete prompt and
    // documents keep to the saved name while another is being typed.
    return trimSpaces(shownRecord().value(QStringLiteral("series_name")).toString());
}

void frmProcessReportingFrequecy::displayRecord()
{
    // Set to zero before the base class fills the bound boxes, so the rate of the former record
    // cannot linger where none is put in.
    pvnRepeatRate->setValue(0);
    RecordWindow::displayRecord();
    const QVariant name = shownRecord().value(QStringLiteral("series_name"));
    if (name.isValid() && !name.isNull()) {
        // The length limit follows the longer of the typed width and the stored name. Were the
        // typed width 20, a stored name of 26 characters would raise it to 26 and one of 8 would
        // leave it at 20.
        const QString shown = trimSpaces(name.toString());
        // A longer name stored by another window shows whole.
        limitLength(txtSeries, std::max<int>(ProcessLookupStore::SeriesNameWidth, int(characterCount(shown))));
        // Must follow the new limit, because a line edit cuts text that exceeds its maximum
        // length. A Null name skips this block and leaves the box as it was.
        txtSeries->setText(shown);
    }
    tabseries->setTabEnabled(1, !isEditing());
    FillProcessGrid();
}

void frmProcessReportingFrequecy::FillProcessGrid()
{
    // Cleared before the read, so a failure shows an empty list and not the processes of another
    // frequency.
    grdProcess->clearRows();
    try {
        for (const QString &process : ProcessLookupStore::seriesProcesses(shownName()))
            grdProcess->addRow({process});
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void frmProcessReportingFrequecy::clearRecord()
{
    txtSeries->setText(QStringLiteral("."));
    txtSeriesNotes->setText(QStringLiteral("."));
    grdProcess->clearRows();
}

void frmProcessReportingFrequecy::noRecordToShow()
{
    // With no record there is nothing to edit, move to or document, so these buttons are hidden.
    // Each is tested first, because a name may have no button.
    for (const char *name : {"cmdDelete", "cmdEdit", "cmdSave", "cmdCancel", "cmdTop", "cmdNext", "cmdPrevious",
                             "cmdBottom", "cmdDocument", "cmdLocate"}) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            b->setVisible(false);
    }
    // Add only where the model may be changed.
    if (QAbstractButton *add = button(QStringLiteral("cmdAdd"))) {
        add->setVisible(editAllowed());
        add->setEnabled(editAllowed());
    }
    tabseries->setTabEnabled(1, false);
}

void frmProcessReportingFrequecy::beginAdd()
{
    // The repeat rate and period keep the values shown before.
    limitLength(txtSeries, ProcessLookupStore::SeriesNameWidth);
    // A placeholder for the user to type over. The limit above it is set back to the typed width,
    // since displayRecord may have raised it for a long stored name.
    txtSeries->setText(QStringLiteral("?"));
    txtSeriesNotes->setText(QStringLiteral("?"));
    tabseries->setTabEnabled(1, false);
    txtSeries->setFocus();
}

void frmProcessReportingFrequecy::beginEdit()
{
    // The length limit is left alone here, unlike in beginAdd, so a longer stored name can be
    // edited without being cut.
    tabseries->setTabEnabled(1, false);
    txtSeries->setFocus();
}

void frmProcessReportingFrequecy::editCancelled()
{
    // The tab was closed when the edit began. It opens again only if there is a record whose
    // processes can be listed.
    tabseries->setTabEnabled(1, hasShownRecord());
}

bool frmProcessReportingFrequecy::validateRecord(bool adding)
{
    // An empty refusal means the name may be stored. An add passes 0, having no row yet; an edit
    // passes the row being changed.
    const QString refusal = ProcessLookupStore::seriesRefusal(adding ? 0 : shownRowId(), txtSeries->text());
    if (refusal.isEmpty())
        return true;
    // The refusal is shown to the user and false stops the store.
    setDefaultMousePointer();
    messageBox(kAppTitle, refusal, MessageButtons::Ok, MessageIcon::Information, this);
    return false;
}

qint64 frmProcessReportingFrequecy::storeRecord(bool adding)
{
    SeriesEdit edit;
    edit.name = txtSeries->text();
    // The "?" an add starts with is no note; "Select" is no period.
    const QString notes = trimSpaces(txtSeriesNotes->text());
    // Left unset for blank notes and for the placeholder, so neither is passed on as a note.
    if (!notes.isEmpty() && notes != QLatin1String("?"))
        edit.notes = notes;
    edit.rate = pvnRepeatRate->value();
    const QString period = cboPerPeriod->currentText();
    // Trimming serves the test alone, and a chosen period is passed as it stands. With Week in the
    // box, Week is sent; with Select or a blank box, an edit sends the period already on file and
    // an add sends none.
    if (trimSpaces(period) != kSelect && !trimSpaces(period).isEmpty())
        edit.period = period;
    else if (!adding)
        edit.period = shownRecord().value(QStringLiteral("repeatperiod"));
    if (adding)
        return ProcessLookupStore::addSeries(edit);
    // The record as shown goes with the changes. The row id stays the same through an edit, so it
    // is returned here, while an add returns the id from the store.
    ProcessLookupStore::saveSeries(shownRowId(), edit, shownRecord());
    return shownRowId();
}

void frmProcessReportingFrequecy::removeRecord()
{
    // The series shown is the one deleted, whatever the shared handle stands on.
    ProcessLookupStore::deleteSeries(shownRowId());
}

bool frmProcessReportingFrequecy::confirmDelete()
{
    // Asked with the stop sign: a series goes from every process that runs at it.
    return messageBox(kAppTitle, deletePrompt(), MessageButtons::YesNo, MessageIcon::Critical, this) == AnswerYes;
}

QString frmProcessReportingFrequecy::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete ") + shownName() + QStringLiteral(" from this model");
}

void frmProcessReportingFrequecy::locateRecord()
{
    // An empty answer means nothing was picked, and the window keeps the record it shows.
    if (pickRecordToLocate(QStringLiteral("series"), txtSeries->text(), 2).isEmpty())
        return;
    // The record comes first and the buttons after it, so they are set for the record now shown.
    showCurrentRecord();
    setBrowseButtons();
}

void frmProcessReportingFrequecy::documents()
{
    const QString name = shownName();
    // Documents are opened by the stored name, so the button does nothing during an edit, without
    // a record, or when the name is blank or still the placeholder.
    if (isEditing() || !hasShownRecord() || name.isEmpty() || name == QLatin1String("?"))
        return;
    RecordLinks::openDocuments(name, QStringLiteral("series"), Support::contactFault(), StyleInformation, this);
}

} // namespace zerv
