/*
 * Moves people between two lists, key personnel on the left and members of one committee on the
 * right, and writes each move through CommitteeStore at once. The committee title has to be set
 * before the first show, because that is when the lists are filled. Each person's row carries a
 * member id, and that id, not the row's text or place, goes to the store. A row changes lists only
 * after the store call has returned, so a failed write leaves both lists as they were.
 */
#include "committees/frmcommitteemember.h"

#include "committees/committeestore.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/dberror.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace zerv {

namespace {

// Shown as an ordinary row but stored without a member id, which is why a double click on it does
// nothing.
const QString kNoMembers = QStringLiteral("No Members on file!");

QListWidgetItem *personItem(const CommitteePerson &person)
{
    auto *item = new QListWidgetItem(person.text());
    item->setData(Qt::UserRole, person.memberId);
    return item;
}

// Gives an empty string for a null item and for a row without an id; addSelected and
// removeSelected both stop on that.
QString memberIdOf(const QListWidgetItem *item)
{
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QLabel *label(const QString &name, const QString &text, bool centred = false)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    if (centred)
        l->setAlignment(Qt::AlignCenter);
    return l;
}

QListWidget *personList(const QString &name)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    // Rows are kept in text order, so an added row lands at its sorted place and an index held
    // from before an insert may point at another person.
    list->setSortingEnabled(true);
    return list;
}

} // namespace

frmCommitteeMember::frmCommitteeMember(const QString &closeCaption, QWidget *parent)
    : QWidget(parent)
{
    setFixedBorder(this);
    setObjectName(QStringLiteral("frmCommitteeMember"));
    setFormTag(this, QStringLiteral("frmCommitteeMember"));
    setWindowTitle(QStringLiteral("Travonel, Committee Member Selection"));
    setOpeningSize(this, 9195, 3795);
    // The window writes to the committee it was opened for only.
    txtCommitteeTitle = makeLineEdit(QStringLiteral("txtCommitteeTitle"));
    txtCommitteeTitle->setReadOnly(true);
    lisAvailable = personList(QStringLiteral("lisAvailable"));
    lisMembers = personList(QStringLiteral("lisMembers"));
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), closeCaption, this);

    auto *layout = new QGridLayout(this);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Committee Title")));
    titleRow->addWidget(txtCommitteeTitle, 1);
    layout->addLayout(titleRow, 0, 0, 1, 2);
    layout->addWidget(label(QStringLiteral("Label2"), QStringLiteral("Available Key Personnel")), 1, 0);
    layout->addWidget(label(QStringLiteral("Label3"), QStringLiteral("Current Committee Members")), 1, 1);
    layout->addWidget(lisAvailable, 2, 0);
    layout->addWidget(lisMembers, 2, 1);
    layout->addWidget(label(QStringLiteral("Label4"), QStringLiteral("Double Click, Left Mouse to Add New Member"),
                            true),
                      3, 0);
    layout->addWidget(label(QStringLiteral("Label5"),
                            QStringLiteral("Double Click, Left Mouse to Delete Existing Member"), true),
                      3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    layout->addLayout(buttons, 4, 0, 1, 2);

    connect(lisAvailable, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { addSelected(item); });
    connect(lisMembers, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { removeSelected(item); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    for (QListWidget *list : {lisAvailable, lisMembers})
        takeRowsByKeys(list);
    // Back at the front, the lists show what other windows and other copies changed meanwhile.
    whenBroughtToFront(this, [this] {
        // Before the first show nothing has been read yet, and showEvent does that reading.
        if (m_loaded)
            load();
    });
}

void frmCommitteeMember::SetData(const QString &Cttee)
{
    m_title = trimSpaces(Cttee);
}

// Treats the record key as the committee title; the context is not used.
void frmCommitteeMember::setRecord(const QString &key, const QString &)
{
    SetData(key);
}

// Loads on the first show only, so a window hidden and shown again does not read twice; later
// refreshes come from its return to the front.
void frmCommitteeMember::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmCommitteeMember::load()
{
    // Set before the read, so a read that fails is not repeated by the next show, while a return
    // to the front does try again.
    m_loaded = true;
    ApplyScreenSettings(this);
    lisAvailable->clear();
    lisMembers->clear();
    txtCommitteeTitle->setText(m_title);
    try {
        const QList<CommitteePerson> people = CommitteeStore::availablePeople();
        // With no key personnel at all, both lists get the notice and the members are not read.
        if (people.isEmpty()) {
            lisAvailable->addItem(kNoMembers);
            lisMembers->addItem(kNoMembers);
            return;
        }
        for (const CommitteePerson &p : people)
            lisAvailable->addItem(personItem(p));
        // Read after the left list is filled, so an error here leaves the available people showing
        // beside an empty or partly filled right list.
        for (const CommitteePerson &p : CommitteeStore::memberPeople(m_title))
            lisMembers->addItem(personItem(p));
    } catch (const DbError &) {
        setDefaultMousePointer();
        ShowInfo(Support::reportFault(), this);
    }
}

// Needs a committee title and an open, writable model. The order matters: isWritable is asked only
// once isOpen has said yes.
bool frmCommitteeMember::writeAllowed()
{
    return !m_title.isEmpty() && session().isOpen() && session().isWritable();
}

// Matches the person by id against the right list, asks the store to add the membership, then
// moves the row according to both answers.
void frmCommitteeMember::addSelected(QListWidgetItem *item)
{
    const QString id = memberIdOf(item);
    if (id.isEmpty() || !writeAllowed())
        return;
    // The model says whether the person sits on the committee, not the list: another copy may have
    // taken the membership away since it was filled.
    QListWidgetItem *listed = nullptr;
    for (int i = 0; i < lisMembers->count(); ++i) {
        if (memberIdOf(lisMembers->item(i)) == id)
            listed = lisMembers->item(i);
    }
    bool added = false;
    try {
        added = CommitteeStore::addMember(m_title, id, windowTitle());
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
        return;
    }
    // Row listed and nothing added: leave both lists alone. Row listed but added: the old row was
    // stale and is replaced. Row not listed: the person moves across whatever the store answered,
    // so the list catches up with a membership made elsewhere.
    if (listed && !added)
        return; // a member already
    // Deleting a QListWidgetItem also takes it out of its list; when no row was found the pointer
    // is null and this does nothing.
    delete listed;
    // takeItem gives up ownership and addItem takes it over, so the same item moves across with
    // its id still attached.
    lisMembers->addItem(lisAvailable->takeItem(lisAvailable->row(item)));
}

void frmCommitteeMember::removeSelected(QListWidgetItem *item)
{
    const QString id = memberIdOf(item);
    if (id.isEmpty() || !writeAllowed())
        return;
    try {
        CommitteeStore::removeMember(m_title, id, windowTitle());
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
        return;
    }
    // Reached only when the store call did not throw; the row goes back with its id, so the person
    // can be added again straight away.
    lisAvailable->addItem(lisMembers->takeItem(lisMembers->row(item)));
}

} // namespace zerv
