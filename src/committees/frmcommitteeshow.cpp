/*
 * Shows and edits one long text of a committee, its remit or its description, in two windows built
 * on a shared base. The base finds the committee by the record key, keeps the row as read and
 * opens the report options and documents. Each window's readText fills the boxes and then records
 * their contents as the baseline; writeText compares against that baseline, passes on what changed
 * and reads the record again. The baseline must therefore be taken after the last box is filled.
 */
#include "committees/frmcommitteeshow.h"

#include "committees/committeestore.h"
#include "forms/colourchooser.h"
#include "forms/controls.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/windowframe.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kNoTitle = QStringLiteral("No Committee Title held!");
const QString kNoRemit = QStringLiteral("No Remit Statement held!");
const QString kNoDescription = QStringLiteral("No Committee Description held!");

} // namespace

CommitteeTextWindow::CommitteeTextWindow(const QString &tag, const QString &textLabel, const QString &quitCaption,
                                         QWidget *parent)
    : OneTextWindow(tag, QStringLiteral("Travonel"),
                    {{QStringLiteral("txtfrmDeptShowTitle"), QStringLiteral("CommitteeTitle")}},
                    QStringLiteral("txtRemit"), textLabel,
                    {QStringLiteral("cmdPrint"), QStringLiteral("cmdDocument"), QStringLiteral("cmdEdit"),
                     QStringLiteral("cmdQuit")},
                    parent, quitCaption)
{
    setTableWords(QStringLiteral("Committee "));
    setOpeningSize(this, 6480, 6405);
    setLeaveQuestion(QStringLiteral("Do you want to save amended data?"));
    button(QStringLiteral("cmdPrint"))->setText(QStringLiteral("&Report"));
    button(QStringLiteral("cmdDocument"))->setText(QStringLiteral("Docs"));
    connect(button(QStringLiteral("cmdPrint")), &QAbstractButton::clicked, this, [this] { openReportOptions(); });
    connect(button(QStringLiteral("cmdDocument")), &QAbstractButton::clicked, this, [this] { openDocuments(); });
}

// Without a record key there is no committee to save to, so editing is refused before the base
// class starts it.
bool CommitteeTextWindow::beginEdit()
{
    return !recordKey().isEmpty() && OneTextWindow::beginEdit();
}

void CommitteeTextWindow::addUnderText(QWidget *box)
{
    // The cast is unchecked: it relies on the window's layout being a QVBoxLayout with the button
    // row last. With four items in it, the box goes in at index 3 and the buttons move to 4.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // Above the button row.
    layout->insertWidget(layout->count() - 1, box);
}

// Drops the previous row first, so after a failed search m_found is false and m_shown is empty
// instead of describing the last committee.
void CommitteeTextWindow::readCommittee()
{
    m_shown = RecordValues();
    m_found = false;
    const QString key = recordKey();
    // An empty key skips the title search and asks for id 0.
    const auto record = CommitteeStore::readCommittee(key.isEmpty() ? 0 : CommitteeStore::findCommittee(key));
    if (!record)
        return;
    m_shown = record->fields;
    m_found = true;
    const QVariant title = m_shown.value("committee_title");
    nameBox(0)->setText(title.isNull() ? kNoTitle : title.toString());
}

// Gives no value when a committee was found and its text is untouched. A placeholder such as
// kNoRemit is part of the baseline, so it is not saved over a Null just because it was on show.
// With no committee found, the text is always passed.
std::optional<QString> CommitteeTextWindow::textToSave() const
{
    if (m_found && !m_boxes.changed(textBox()))
        return std::nullopt;
    return textBox()->text();
}

// Hands the save the whole row as last read, beside the new values; empty when no committee was
// found.
std::optional<RecordValues> CommitteeTextWindow::shownRow() const
{
    return m_found ? std::optional<RecordValues>(m_shown) : std::nullopt;
}

// Old baselines go first, then every control is recorded, including those a derived constructor
// added through addUnderText.
void CommitteeTextWindow::rememberShown()
{
    m_boxes.forget();
    forEachControl(this, [this](QWidget *box) { m_boxes.remember(box); });
}

void CommitteeTextWindow::openReportOptions()
{
    // A blank title or "?" names no committee, so the report options stay closed.
    const QString title = trimSpaces(nameBox(0)->text());
    if (title.isEmpty() || title == QLatin1String("?"))
        return;
    try {
        openDetailWindow(QStringLiteral("frmCommitteePrint"), {nameBox(0)->text()});
    } catch (const std::exception &) {
    }
}

void CommitteeTextWindow::openDocuments()
{
    // With no committees in the table the document library is not started.
    if (CommitteeStore::committeeCount() == 0)
        return;
    tryRunModule(ModuleId::DocumentLibrary,
                 {{"DataPath", trimSpaces(RefreshDataPath())},
                  {"RecordKind", "Committee"},
                  {"RecordName", trimSpaces(nameBox(0)->text())}},
                 QStringLiteral("ShowDocuments"), this);
}

// The remit ------------------------------------------------------------------------------------------

frmCommitteeShow::frmCommitteeShow(QWidget *parent)
    : CommitteeTextWindow(QStringLiteral("frmCommitteeShow"), QStringLiteral("Remit"), QStringLiteral("&Quit"), parent)
{
    chkIsMainBoard = makeCheckBox(QStringLiteral("chkIsMainBoard"), QStringLiteral("Is Main Board"));
    addUnderText(chkIsMainBoard);
    // Built when asked for, so it follows the title box as other committees are shown.
    setEditorTitle([this] { return trimSpaces(nameBox(0)->text()) + QStringLiteral(" Remit"); });
}

void frmCommitteeShow::readText()
{
    const QString key = recordKey();
    setWindowTitle(key.isEmpty() ? QStringLiteral("Travonel") : QStringLiteral("Committee Remit Statement ") + key);
    // Puts the key up first; readCommittee replaces it with the stored title if it finds the
    // committee.
    nameBox(0)->setText(key);
    readCommittee();
    if (m_found) {
        const QVariant remit = m_shown.value("committee_remit");
        textBox()->setText(remit.isNull() ? kNoRemit : remit.toString());
        const QVariant board = m_shown.value("ismainboard");
        // Null ticks the box just as 1 or -1 does; only a stored 0 clears it. The tick shown for a
        // Null is not written back unless the user changes the box.
        chkIsMainBoard->setChecked(board.isNull() || board.toInt() != 0);
    }
    rememberShown();
}

void frmCommitteeShow::writeText()
{
    // Same rule as textToSave: the tick is passed when it changed or when no committee was found,
    // otherwise no value goes to the store.
    const std::optional<bool> mainBoard = !m_found || m_boxes.changed(chkIsMainBoard)
                                              ? std::optional<bool>(chkIsMainBoard->isChecked())
                                              : std::nullopt;
    CommitteeStore::saveRemit(recordKey(), textToSave(), mainBoard, windowTitle(), shownRow());
    // Reading back renews the row and the baseline, so the next save is measured from what is now
    // stored. If the save throws, this is skipped and the user's text stays in the box.
    readText();
}

// The description -----------------------------------------------------------------------------------

frmCommitteeDescShow::frmCommitteeDescShow(QWidget *parent)
    : CommitteeTextWindow(QStringLiteral("frmCommitteeDescShow"), QStringLiteral("Description"),
                          QStringLiteral("Close"), parent)
{
    ccFore = new ColourChooser;
    ccFore->setObjectName(QStringLiteral("ccFore"));
    ccBack = new ColourChooser;
    ccBack->setObjectName(QStringLiteral("ccBack"));
    auto *colours = new QWidget;
    auto *form = new QFormLayout(colours);
    form->addRow(QStringLiteral("Fore Colour"), ccFore);
    form->addRow(QStringLiteral("Back Colour"), ccBack);
    addUnderText(colours);
    setEditorTitle([this] { return trimSpaces(nameBox(0)->text()) + QStringLiteral(" Description"); });
}

void frmCommitteeDescShow::readText()
{
    const QString key = recordKey();
    setWindowTitle(key.isEmpty() ? QStringLiteral("Travonel")
                                 : QStringLiteral(" Travonel, Committee Description ") + key);
    nameBox(0)->setText(key);
    readCommittee();
    // The baseline is taken on this path too, so later changes are not measured against the
    // previous committee's boxes.
    if (!m_found) {
        rememberShown();
        return;
    }
    const QVariant description = m_shown.value("committee_desc");
    textBox()->setText(description.isNull() ? kNoDescription : description.toString());
    // A Null colour stays Null (the chart's default) unless one is chosen.
    for (const auto &[chooser, field] : {std::pair{ccFore, "forecolour"}, std::pair{ccBack, "backcolour"}}) {
        const QVariant colour = m_shown.value(QLatin1String(field));
        // A stored 0 is a colour and goes to setColour; only Null clears the chooser.
        if (colour.isNull())
            chooser->clearColour();
        else
            chooser->setColour(static_cast<qint32>(colour.toLongLong()));
    }
    rememberShown();
}

void frmCommitteeDescShow::writeText()
{
    // A colour is passed only if its chooser was changed and holds one, so saving the text alone
    // leaves a Null colour out of the values sent.
    const auto chosen = [](ColourChooser *chooser) -> std::optional<qint64> {
        if (!chooser->changed() || !chooser->hasColour())
            return std::nullopt;
        return chooser->colour();
    };
    CommitteeStore::saveDescription(recordKey(), textToSave(), chosen(ccFore), chosen(ccBack), windowTitle(),
                                    shownRow());
    readText();
}

} // namespace zerv
