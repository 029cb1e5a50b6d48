/*
 * Shows and edits the notes kept for one pair of names. The constructor builds the boxes and loads
 * once with no names; SetData then sets the pair and loads again. loadNotes keeps both the row it
 * read and a memory of the text it showed, and saveNotes hands the store that row together with
 * whether the text changed. m_editing divides the two states of the window: editNotes sets it,
 * setBrowse clears it, and a successful save returns to browsing and reads the row afresh.
 */
#include "pads/orgchart/frmdeptrelshow.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/modules.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/translation.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "pads/orgchart/orgchartstore.h"
#include "platform/database.h"
#include "platform/texttools.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Serves as display text and as a test: loadNotes puts it in the box and saveNotes compares the
// box with it, so both must use this one constant.
const QString kNoNotes = QStringLiteral("No notes on file");
const QString kStatus = QStringLiteral("Current Table: Internal Communications ");

} // namespace

frmDeptRelShow::frmDeptRelShow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDeptRelShow"));
    setWindowTitle(QStringLiteral("Travonel, Internal Comms Note Pad"));
    whenBroughtToFront(this, [] { SetTableStatus(kStatus); });

    txtSourceEntity = makeLineEdit(QStringLiteral("txtSourceEntity"));
    txtDestEntity = makeLineEdit(QStringLiteral("txtDestEntity"));
    // The pair is the window's own: the boxes show it and are not a key to type over.
    txtSourceEntity->setReadOnly(true);
    txtDestEntity->setReadOnly(true);
    QFont sourceFont = txtSourceEntity->font();
    sourceFont.setBold(true);
    sourceFont.setItalic(true);
    txtSourceEntity->setFont(sourceFont);
    txtSourceEntity->setStyleSheet(QStringLiteral("color: navy; background: white;"));
    txtDestEntity->setStyleSheet(QStringLiteral("color: green;"));
    txtNotes = makeMemo(QStringLiteral("txtNotes"));
    QFont notesFont = txtNotes->font();
    notesFont.setBold(true);
    txtNotes->setFont(notesFont);
    txtNotes->setStyleSheet(QStringLiteral("color: blue;"));
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The first lambda reads m_editing at the moment it is called, so the answer follows editNotes
    // and setBrowse after construction.
    InstallLongTextBox(
        txtNotes, [this] { return m_editing; }, [] { return QString(); });

    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdfrmPickQuit = makeButton(QStringLiteral("cmdfrmPickQuit"), QStringLiteral("&Quit"), this);

    auto *layout = new QVBoxLayout(this);
    for (const auto &[caption, box] : {std::pair<const char *, QWidget *>{"Source Entity", txtSourceEntity},
                                       {"Destination Entity", txtDestEntity},
                                       {"Description", txtNotes}}) {
        layout->addWidget(new QLabel(QString::fromLatin1(caption), this));
        // Stretch 1 goes to the notes box alone, so extra window height is given to the notes and
        // not to the two name boxes.
        layout->addWidget(box, box == txtNotes ? 1 : 0);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    // Edit and Save share one place in the row; setBrowse and editNotes each show one and hide the
    // other, so the two must be switched together.
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addStretch();
    buttons->addWidget(cmdfrmPickQuit);
    layout->addLayout(buttons);

    connect(cmdEdit, &QPushButton::clicked, this, &frmDeptRelShow::editNotes);
    connect(cmdSave, &QPushButton::clicked, this, &frmDeptRelShow::saveNotes);
    connect(cmdPrint, &QPushButton::clicked, this, &frmDeptRelShow::printNotes);
    connect(cmdfrmPickQuit, &QPushButton::clicked, this, &frmDeptRelShow::quit);

    // The load.
    ApplyScreenSettings(this);
    for (const char *caption : {"Parent Entity", "Child Entity", "Comments", "Communication Link Notes"})
        TranslateReportText(QStringLiteral("ZERV"), QString::fromLatin1(caption));
    setOpeningSize(this, 6480, 5070);
    SetTableStatus(kStatus);
    setBrowse();
    // No pair has been given yet, so this load works with two empty names and settles the window's
    // first state; SetData loads again with the real ones.
    loadNotes();
}

void frmDeptRelShow::SetData(const QString &sourceentity, const QString &destinationentity)
{
    // Null means "not given" and keeps the present name, while an empty but non-null string
    // replaces it. SetData("Sales ") sets the source to "Sales" and leaves the destination as it
    // was.
    if (!sourceentity.isNull())
        m_source = trimSpaces(sourceentity);
    if (!destinationentity.isNull())
        m_destination = trimSpaces(destinationentity);
    loadNotes();
}

void frmDeptRelShow::loadNotes()
{
    txtSourceEntity->setText(m_source);
    txtDestEntity->setText(m_destination);
    // The filler goes in before the read, so it stays when the pair has no row, when its Notes
    // value is null and when the read throws.
    txtNotes->setText(kNoNotes);
    // The former row and the remembered text are dropped before the read. Otherwise a read that
    // throws would leave the previous pair's row to be handed to the next save under the new
    // names.
    m_shownRow = RecordValues();
    m_shownBoxes.forget();
    try {
        m_shownRow = InformalLinkNotesStore::read(m_source, m_destination);
        const QVariant notes = m_shownRow.value(QStringLiteral("Notes"));
        if (notes.isValid() && !notes.isNull())
            txtNotes->setText(notes.toString());
    } catch (const DbError &) {
        setDefaultMousePointer();
    }
    // A save writes the notes only when the user changed them; a new pair takes them as typed.
    if (m_shownRow.rowId() > 0)
        m_shownBoxes.remember(txtNotes);
}

// Also what dropTypedWork runs: clearing m_editing is what makes holdsTypedWork answer false.
void frmDeptRelShow::setBrowse()
{
    m_editing = false;
    cmdSave->setVisible(false);
    cmdSave->setEnabled(false);
    cmdEdit->setVisible(true);
    // A read-only model is shown, not edited.
    cmdEdit->setEnabled(session().isWritable());
    txtNotes->setReadOnly(true);
}

void frmDeptRelShow::editNotes()
{
    // The Edit button is already disabled for a read-only model, but this method is public and can
    // be called without the button.
    if (!session().isWritable())
        return;
    m_editing = true;
    txtSourceEntity->setEnabled(false);
    txtDestEntity->setEnabled(false);
    cmdEdit->setVisible(false);
    cmdEdit->setEnabled(false);
    cmdSave->setVisible(true);
    cmdSave->setEnabled(true);
    txtNotes->setReadOnly(false);
}

// Returns true when not editing as well: nothing is written then, and the window is simply put in
// browse state.
bool frmDeptRelShow::saveNotes()
{
    // Remembered here because setBrowse clears m_editing before the reload further down asks about
    // it.
    const bool wasEditing = m_editing;
    if (m_editing) {
        try {
            // The filler shown for a pair without notes is not a note.
            const QString text = txtNotes->text();
            // Trimming is for the comparison alone. The text is stored as typed, blanks at its
            // ends included, and an emptied box gives an empty string, not a null value.
            const QVariant notes = trimSpaces(text) == kNoNotes ? QVariant() : QVariant(text);
            // Three cases reach the store: nullopt when the notes were not changed, a null value
            // when the box holds the filler, and otherwise the text. The row goes along as it was
            // when shown.
            InformalLinkNotesStore::save(m_source, m_destination, m_shownRow,
                                         m_shownBoxes.changed(txtNotes) ? std::optional<QVariant>(notes) : std::nullopt);
        } catch (const DbError &e) {
            setDefaultMousePointer();
            ShowInfo(QStringLiteral("The notes could not be saved: ") + e.message(), this);
            // Leaving before setBrowse keeps m_editing set and the typed text in the box, so the
            // user can try again and saveTypedWork reports the work as still unsaved.
            return false;
        }
    }
    txtSourceEntity->setEnabled(true);
    txtDestEntity->setEnabled(true);
    setBrowse();
    // The notes as stored now are the ones shown: a further save starts from them.
    if (wasEditing)
        loadNotes();
    return true;
}

void frmDeptRelShow::printNotes()
{
    try {
        if (session().database().scalar(QStringLiteral("SELECT count(*) FROM kpis")).toLongLong() < 1)
            return;
        CatalogueReport report;
        report.setModelPath(strDataPath());
        // The pair travels as one subject joined by a tilde: "Sales" and "Finance" give
        // "Sales~Finance".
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

void frmDeptRelShow::quit()
{
    SetTableStatus(QStringLiteral("Current Table: "));
    // Inside an MDI area the parent is the sub-window that frames this widget, so the frame is
    // what has to close; standing alone, the widget closes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

} // namespace zerv
