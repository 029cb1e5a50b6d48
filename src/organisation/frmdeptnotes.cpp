/*
 * Shows and saves the notes kept on a link: department to process in one window, a process's swim
 * lane and its owner in the other. readText fetches the link by the two keys the window was opened
 * with, fills the boxes and leaves the row, the box and the placeholder text in m_shown. writeText
 * turns the box into a value for DeptRelationsStore, sends it with the remembered row, then reads
 * again so that the next save starts from what is now stored.
 */
#include "organisation/frmdeptnotes.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/translation.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "organisation/deptrelationsstore.h"
#include "platform/texttools.h"

#include <QLineEdit>

namespace zerv {

namespace {

// What a save hands the store: nothing for a box left as it showed a link's notes; else the box as
// the field stores it, a placeholder left untouched standing for no text.
std::optional<QVariant> notesToSave(const MemoBox *box, const ShownLinkNotes &shown)
{
    // An empty optional and an optional holding a null QVariant are different answers: the first
    // says the user changed nothing, the second that the notes have no text. Without a link the
    // row id is not above 0, so even an untouched box goes on to the tests below.
    if (shown.row.rowId() > 0 && !shown.box.changed(box))
        return std::nullopt;
    // With no link found, an untouched "No notes on file" becomes a null value here, so those
    // words are not saved as notes.
    if (!shown.placeholder.isNull() && box->text() == shown.placeholder)
        return QVariant();
    return box->text();
}

// Remembers what the window shows of the link (none: no link was found).
void rememberShown(ShownLinkNotes &shown, MemoBox *box, const std::optional<LinkNotes> &link, const QString &placeholder)
{
    shown.row = link ? link->row : RecordValues();
    shown.placeholder = placeholder;
    shown.box.forget();
    // The box must already hold its text at this point, as later changes are measured against it.
    shown.box.remember(box);
}

} // namespace

frmDeptProcessDescription::frmDeptProcessDescription(QWidget *parent)
    : OneTextWindow(QStringLiteral("frmDeptProcessDescription"),
                    QStringLiteral("Travonel, Dept - Process Relationship"),
                    {{"txtSourceEntity", "Department"}, {"txtDestEntity", "Process"}}, QStringLiteral("txtNotes"),
                    QStringLiteral("Description"), {"cmdPrint", "cmdEdit", "cmdQuit"}, parent)
{
    setOpeningSize(this, 6480, 5070);
    setTableWords(QStringLiteral("Dept Process "));
    connect(button(QStringLiteral("cmdPrint")), &QAbstractButton::clicked, this, [this] { print(); });
}

void frmDeptProcessDescription::readText()
{
    // The link report's labels, offered for translation.
    for (const char *text : {"Department", "Process Title", "Comments"})
        TranslateReportText(kAppKey, QString::fromLatin1(text));
    nameBox(0)->setText(recordKey());
    nameBox(1)->setText(recordContext());
    const QString noLink = QStringLiteral("No notes on file");
    textBox()->setText(noLink);
    // Recorded before the lookup, so that both early returns below leave m_shown matching the
    // placeholder and not a link shown earlier.
    rememberShown(m_shown, textBox(), std::nullopt, noLink);
    if (recordKey().isEmpty() && recordContext().isEmpty())
        return;
    const std::optional<LinkNotes> link = DeptRelationsStore::deptProcessNotes(recordKey(), recordContext());
    if (!link)
        return;
    nameBox(0)->setText(link->department);
    nameBox(1)->setText(link->process);
    // A link without notes shows a single dot, remembered as the placeholder. Real notes are
    // remembered with a null placeholder, so a stored note that is itself a dot still counts as
    // text.
    const bool none = !link->notes.isValid() || link->notes.isNull();
    textBox()->setText(none ? QStringLiteral(".") : link->notes.toString());
    rememberShown(m_shown, textBox(), link, none ? QStringLiteral(".") : QString());
}

void frmDeptProcessDescription::writeText()
{
    DeptRelationsStore::saveDeptProcessNotes(recordKey(), recordContext(), notesToSave(textBox(), m_shown), m_shown.row);
    readText();
}

bool frmDeptProcessDescription::print()
{
    // The department is required; an empty process simply goes to the report as an empty detail.
    if (recordKey().isEmpty())
        return false;
    try {
        CatalogueReportJob job(QStringLiteral("Department Process Relationship"), this);
        CatalogueReport report;
        report.setModelPath(session().strModelPath);
        report.setSubject(trimSpaces(recordKey()));
        report.setReportGroup(QStringLiteral("Dept Process"));
        report.setSectionTitle(QStringLiteral("Link"));
        report.setDetail(recordContext());
        report.setScope(false);
        report.run();
        return job.finish(this);
    } catch (const std::exception &e) {
        tellReportNotPrinted(e);
        return false;
    }
}

frmDeptSwimLaneNotes::frmDeptSwimLaneNotes(QWidget *parent)
    : OneTextWindow(QStringLiteral("frmDeptSwimLaneNotes"), QStringLiteral("Swim Lane Notes"),
                    {{"txtProcess", "Process"}, {"txtDept", "Lane Owner"}}, QStringLiteral("txtNotes"), QString(),
                    {"cmdEdit", "cmdQuit"}, parent, QStringLiteral("Close"))
{
    setFixedBorder(this);
    setOpeningSize(this, 6345, 4995);
    setEditorWaits(false);
}

void frmDeptSwimLaneNotes::readText()
{
    // The keys arrive as department, then process, but the boxes stand process first, hence the
    // swap. The store calls keep the order of the keys.
    nameBox(0)->setText(recordContext());
    nameBox(1)->setText(recordKey());
    const std::optional<LinkNotes> lane = DeptRelationsStore::swimLaneNotes(recordKey(), recordContext());
    const bool none = !lane || !lane->notes.isValid() || lane->notes.isNull();
    // Trimmed before rememberShown takes the box, so that blanks around the stored notes do not
    // count as a change.
    textBox()->setText(none ? QStringLiteral(".") : trimSpaces(lane->notes.toString()));
    rememberShown(m_shown, textBox(), lane, none ? QStringLiteral(".") : QString());
}

void frmDeptSwimLaneNotes::writeText()
{
    DeptRelationsStore::saveSwimLaneNotes(recordKey(), recordContext(), notesToSave(textBox(), m_shown), m_shown.row);
    readText();
}

} // namespace zerv
