/*
 * Shows and edits one link between two entities: its notes, status and transit time on one tab and
 * its stock in transit on the other. loadView puts in defaults, then showRecord and
 * fillInTransitGrid read the link and its stock, and the same pair runs again after a save and
 * when the window becomes active. While reading, they note what was shown in m_shown, m_shownTime,
 * m_notesShown and m_statusShown. writeView compares the controls with these notes, so they must
 * be renewed whenever the controls are filled. Deleting a stored stock row writes at once, apart
 * from Save.
 */
#include "processes/frmprocessrelshow.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/money.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/translation.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "processes/processlookupstore.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace zerv {

namespace {

const QString kStatusPanel = QStringLiteral("Current Table: Process Relations ");
const QString kNoNotes = QStringLiteral("No notes on file");

QString number(double value)
{
    // Up to 15 significant digits in the user's locale, without trailing zeros: 3.0 gives 3 and
    // 12.50 gives 12.5 in an English locale. It also hides binary rounding, so 0.1 + 0.2 gives
    // 0.3.
    return QLocale().toString(value, 'g', 15);
}

} // namespace

frmProcessRelShow::frmProcessRelShow(QWidget *parent)
    : RecordView(QStringLiteral("frmProcessRelShow"), parent)
{
    setFixedBorder(this);
    setWindowTitle(QStringLiteral("Travonel, Process Stock In Transit"));
    txtSourceEntity = makeLineEdit(QStringLiteral("txtSourceEntity"));
    txtDestEntity = makeLineEdit(QStringLiteral("txtDestEntity"));
    // The link is the window's own: the boxes show its names and are no key to type over.
    keepReadOnly(txtSourceEntity);
    keepReadOnly(txtDestEntity);
    txtNotes = makeMemo(QStringLiteral("txtNotes"));
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cboTimeStatus = new QComboBox;
    cboTimeStatus->setObjectName(QStringLiteral("cboTimeStatus"));
    cboTimeStatus->setEditable(true);
    cboTimeStatus->setInsertPolicy(QComboBox::NoInsert);
    PVNDays = makeNumberBox(QStringLiteral("PVNDays"), 0, 366);
    PVNHours = makeNumberBox(QStringLiteral("PVNHours"), 0, 24);
    PVNMinutes = makeNumberBox(QStringLiteral("PVNMinutes"), 0, 60);
    grdIntransit = new Grid({QStringLiteral("Res Desc"), QStringLiteral("Part No"), QStringLiteral("Good"),
                             QStringLiteral("In Repair"), QStringLiteral("Scrap"), QStringLiteral("Line Total"),
                             QStringLiteral("Line Value")},
                            {2000, 1000, 700, 800, 700, 900, 1100});
    grdIntransit->setObjectName(QStringLiteral("grdIntransit"));
    // These are the three quantities a user types: good, in repair and scrap. The resource column
    // gets its pick list in fillResourceList; the part number and line totals get no editor here.
    for (int column : {2, 3, 4})
        grdIntransit->setColumnEditor(column, Grid::Editor::Text);
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Close"), this);

    auto *notesPage = new QWidget;
    auto *form = new QGridLayout(notesPage);
    form->addWidget(new QLabel(QStringLiteral("Source Entity")), 0, 0);
    form->addWidget(new QLabel(QStringLiteral("Destination Entity")), 0, 1);
    form->addWidget(txtSourceEntity, 1, 0);
    form->addWidget(txtDestEntity, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Description")), 2, 0, 1, 2);
    form->addWidget(txtNotes, 3, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Status")), 4, 0);
    form->addWidget(new QLabel(QStringLiteral("Transit Time")), 4, 1);
    form->addWidget(cboTimeStatus, 5, 0);
    auto *transit = new QHBoxLayout;
    for (const auto &[label, box] :
         {std::pair{"Days", PVNDays}, std::pair{"Hours", PVNHours}, std::pair{"Mins", PVNMinutes}}) {
        transit->addWidget(new QLabel(QString::fromLatin1(label)));
        transit->addWidget(box);
    }
    form->addLayout(transit, 5, 1);
    auto *stockPage = new QWidget;
    (new QVBoxLayout(stockPage))->addWidget(grdIntransit);
    tabtransit = new QTabWidget;
    tabtransit->setObjectName(QStringLiteral("tabtransit"));
    tabtransit->addTab(notesPage, QStringLiteral("Relationship Notes"));
    tabtransit->addTab(stockPage, QStringLiteral("In Transit Stock"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addStretch(1);
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabtransit);
    layout->addLayout(buttons);
    setOpeningSize(this, 6825, 6405);

    InstallLongTextBox(
        txtNotes, [this] { return isEditing(); }, [] { return QString(); });
    // Mouse events reach the viewport and not the grid, and eventFilter needs the double clicks
    // below the last row.
    grdIntransit->viewport()->installEventFilter(this);
    // The grid's print request serves here to remove a stock row; the link itself is printed with
    // the Print button.
    connect(grdIntransit, &Grid::printRequest, this, [this](int row, int) { deleteStockRow(row); });
    connect(cmdEdit, &QAbstractButton::clicked, this, [this] { editView(); });
    connect(cmdSave, &QAbstractButton::clicked, this, [this] { saveView(); });
    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { printLink(); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] {
        // The status panel is emptied of the table name before the window closes.
        SetTableStatus(QStringLiteral("Current Table: "));
        closeWindow();
    });
}

void frmProcessRelShow::loadView()
{
    try {
        cboTimeStatus->clear();
        cboTimeStatus->addItems(ProcessLookupStore::linkStatuses());
        for (const char *text : {"Parent Entity", "Child Entity", "Comments", "Communication Link Notes"})
            TranslateReportText(kAppKey, QString::fromLatin1(text));
    } catch (const std::exception &) {
    }
    tabtransit->setCurrentIndex(0);
    grdIntransit->clearRows();
    SetTableStatus(kStatusPanel);
    centreWindow(this);
    // The defaults go in before showRecord, because that method leaves the boxes alone when the
    // link is not on file.
    txtSourceEntity->setText(sourceEntity());
    txtDestEntity->setText(destEntity());
    txtNotes->setText(kNoNotes);
    cboTimeStatus->setCurrentText(QString());
    // Marks the default notes as shown text, so saving them untouched does not store the
    // placeholder.
    m_notesShown = kNoNotes;
    m_statusShown.clear();
    // Forgets the link and stock of an earlier load, so a failed read cannot leave the save
    // comparing with another link.
    m_shown = {};
    showBrowseButtons();
    showRecord();
    fillInTransitGrid();
}

void frmProcessRelShow::showRecord()
{
    try {
        const std::optional<ProcessLinkNotes> link = ProcessLookupStore::readLink(sourceEntity(), destEntity());
        m_shown.link = link;
        // Dropped before the early return, so a missing link does not keep the transit times of an
        // earlier one as its basis.
        m_shownTime.forget();
        if (!link)
            return; // the boxes keep what they show
        const auto text = [](const QVariant &v, const QString &empty) {
            return v.isNull() || v.toString().isEmpty() ? empty : v.toString();
        };
        txtNotes->setText(text(link->notes, QStringLiteral("Nothing on File")));
        // Holds the placeholder when the stored notes are Null or empty, and stays empty when
        // there are real notes. The text is read back from the box, so writeView compares like
        // with like.
        m_notesShown = link->notes.isNull() || link->notes.toString().isEmpty() ? txtNotes->text() : QString();
        cboTimeStatus->setCurrentText(text(link->status, QStringLiteral("NA")));
        // A Null status shows as NA and NA is kept here, so an untouched box sends no status. For
        // a stored status this stays empty, and writeView then sends the box's text whether or not
        // it changed.
        m_statusShown = link->status.isNull() || link->status.toString().isEmpty() ? cboTimeStatus->currentText()
                                                                                   : QString();
        // An empty field converts to 0, so a link without a transit time shows zeros.
        PVNDays->setValue(link->days.toDouble());
        PVNHours->setValue(link->hours.toDouble());
        PVNMinutes->setValue(link->minutes.toDouble());
        // Remembered after the values are set, so that loading does not count as a change by the
        // user.
        for (QWidget *box : std::initializer_list<QWidget *>{PVNDays, PVNHours, PVNMinutes})
            m_shownTime.remember(box);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void frmProcessRelShow::fillInTransitGrid()
{
    grdIntransit->clearRows();
    try {
        // The lines as read are kept beside the grid, because the save is given them as the state
        // the user started from.
        m_shown.stock = ProcessLookupStore::transitLines(sourceEntity(), destEntity());
        for (const TransitLine &line : m_shown.stock)
            grdIntransit->addRow({line.resource, line.partNo, number(line.good), number(line.inRepair),
                                  number(line.scrap), number(line.lineTotal), moneyText(line.lineValue)});
        // Has to follow the rows, since the pick list is asked for with the resources now in the
        // grid.
        fillResourceList();
        if (grdIntransit->rows() > 0)
            grdIntransit->setCurrentCell(0, 0);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void frmProcessRelShow::fillResourceList()
{
    // Column 0 of the current rows is passed to the store, which bases the choices on it. The list
    // must be asked for again when stored rows come or go.
    QStringList held;
    for (int row = 0; row < grdIntransit->rows(); ++row)
        held << grdIntransit->cellText(row, 0);
    grdIntransit->setColumnEditor(0, Grid::Editor::Choice, ProcessLookupStore::transitResourceChoices(held));
}

void frmProcessRelShow::addStockRow()
{
    if (!isEditing())
        return;
    // The new row is blank and lives in the grid alone until Save; the cursor moves to its
    // resource cell, ready for a choice.
    grdIntransit->addRow({});
    grdIntransit->setCurrentCell(grdIntransit->rows() - 1, 0);
}

void frmProcessRelShow::deleteStockRow(int row)
{
    // The request can come from outside the rows, so the index is checked before a cell is read.
    if (row < 0 || row >= grdIntransit->rows())
        return;
    const QString resource = grdIntransit->cellText(row, 0);
    try {
        // Whether the row is on file is asked of the store and not of m_shown. Names are compared
        // trimmed and without case, so " Pallet" in the grid matches "pallet" on file.
        bool stored = false;
        for (const TransitLine &line : ProcessLookupStore::transitLines(sourceEntity(), destEntity()))
            stored = stored || trimSpaces(line.resource).compare(trimSpaces(resource), Qt::CaseInsensitive) == 0;
        if (!stored) {
            // Not on file yet: the row only leaves the grid.
            grdIntransit->removeRow(row);
            return;
        }
        // A stored line may be deleted only where the model can be written, and this is tested
        // before the question is asked.
        if (!session().isWritable())
            return;
        if (messageBox(kAppTitle, QStringLiteral("Are you sure you want to delete this record?"), MessageButtons::YesNo,
                       MessageIcon::Critical, this)
            != AnswerYes)
            return;
        // The store comes first: if the delete throws, both m_shown and the grid still hold the
        // line. Left in m_shown, a deleted line would still count as part of the state the save
        // starts from.
        ProcessLookupStore::deleteTransitLine(sourceEntity(), destEntity(), resource);
        // The line is gone from what the save compares with too.
        m_shown.stock.removeIf([&](const TransitLine &line) {
            return trimSpaces(line.resource).compare(trimSpaces(resource), Qt::CaseInsensitive) == 0;
        });
        grdIntransit->removeRow(row);
        // One resource fewer is held now, so the choices are asked for again.
        fillResourceList();
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

bool frmProcessRelShow::writeView()
{
    LinkSave save;
    const QString notes = txtNotes->text();
    // Notes are sent unless they are still the placeholder. With "Nothing on File" shown and
    // untouched, save.notes stays unset and the stored Null survives; any other text is sent.
    if (m_notesShown.isEmpty() || notes != m_notesShown)
        save.notes = notes;
    const QString status = cboTimeStatus->currentText();
    // Same rule as for the notes: an untouched NA is left out, while a status that was on file is
    // always sent.
    if (m_statusShown.isEmpty() || status != m_statusShown)
        save.status = status;
    // The boxes hold doubles, so they are rounded to the nearest whole number, halves away from
    // zero: 2.5 days become 3. Days are kept in a wider integer than hours and minutes.
    save.transit = {std::llround(PVNDays->value()), int(std::lround(PVNHours->value())),
                    int(std::lround(PVNMinutes->value())), 0};
    save.parentProcess = session().strParentProcess;
    save.shown = m_shown;
    // One changed box is enough to mark the transit time as changed as a whole.
    save.transitChanged = m_shownTime.changed(PVNDays) || m_shownTime.changed(PVNHours)
                          || m_shownTime.changed(PVNMinutes);
    // Only what the user can enter is passed on, as text: the resource and the three quantities.
    // Part number, line total and value are left out, and blank rows are not filtered here.
    for (int row = 0; row < grdIntransit->rows(); ++row)
        save.stock.append({grdIntransit->cellText(row, 0), grdIntransit->cellText(row, 2),
                           grdIntransit->cellText(row, 3), grdIntransit->cellText(row, 4)});
    try {
        ProcessLookupStore::saveLink(sourceEntity(), destEntity(), save);
    } catch (const DbError &e) {
        // A database error is shown and reported as a failed save, with the typed values still in
        // the controls. Other exceptions are not caught here.
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
        return false;
    }
    return true;
}

void frmProcessRelShow::afterSave()
{
    // Reading back also renews the shown state, so a second edit compares with what this save
    // stored.
    showRecord();
    fillInTransitGrid();
}

// Coming back to the window shows the stored link again, but never over an edit in progress.
void frmProcessRelShow::activated()
{
    // The status panel is set before the edit test, so it names this window's table during an edit
    // too.
    SetTableStatus(kStatusPanel);
    if (isEditing())
        return;
    showRecord();
    fillInTransitGrid();
}

void frmProcessRelShow::showBrowseButtons()
{
    // Edit and Save share one place in the button row, so one has to be hidden when the other
    // shows. Without write access both are hidden.
    cmdSave->setEnabled(false);
    cmdSave->setVisible(false);
    cmdEdit->setVisible(session().isWritable());
    cmdEdit->setEnabled(session().isWritable());
    grdIntransit->setEditing(false);
}

void frmProcessRelShow::showEditButtons()
{
    cmdEdit->setEnabled(false);
    cmdEdit->setVisible(false);
    cmdSave->setEnabled(true);
    cmdSave->setVisible(true);
    // Opens the grid cells together with the Save button; showBrowseButtons closes them again.
    grdIntransit->setEditing(true);
}

void frmProcessRelShow::printLink()
{
    try {
        // Nothing is printed while the kpis table is empty.
        if (session().database().scalar(QStringLiteral("SELECT count(*) FROM kpis")).toLongLong() < 1)
            return;
        CatalogueReport report;
        report.setModelPath(session().strModelPath);
        // The subject joins both ends of the link with a tilde, so Stores and Workshop give
        // Stores~Workshop. Each name is trimmed first, so that padding does not become part of it.
        report.setSubject(trimSpaces(txtSourceEntity->text()) + QLatin1Char('~') + trimSpaces(txtDestEntity->text()));
        report.setReportGroup(QStringLiteral("Organisation Structure"));
        report.setSectionTitle(QStringLiteral("Organisation Relationship"));
        report.setScope(false);
        report.setReportTitle(QStringLiteral("Communication Link Notes"));
        report.run();
    } catch (const std::exception &e) {
        tellReportNotPrinted(e);
    }
    setDefaultMousePointer();
}

bool frmProcessRelShow::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the casts, which are valid only for a mouse event. The click
    // must also be a left one, during an edit, with no cell under the mouse.
    if (watched == grdIntransit->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isEditing()
        && !grdIntransit->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid()) {
        // Below the last row: a new row (a cell's own double click edits it).
        addStockRow();
        return true;
    }
    return RecordView::eventFilter(watched, event);
}

} // namespace zerv
