/*
 * Shows and saves two texts that belong to the link between a resource and a process model, not to
 * the resource row itself. The department and top process come from the session, the resource from
 * the window. ShowSkills reads the link row and remembers both it and the boxes as shown;
 * writeView hands over only the boxes changed since, together with that remembered row. A
 * successful save reads the link again, so the next comparison starts from what is now stored.
 */
#include "resources/frmresourceskills.h"

#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/showmessage.h"
#include "model/modelsession.h"

#include <QFormLayout>
#include <QLineEdit>

namespace zerv {

frmResourceSpecialSkills::frmResourceSpecialSkills(QWidget *parent)
    : ResourceMasterRowView(DetailWindow::SpecialSkills, QStringLiteral("frmResourceSpecialSkills"),
                            QStringLiteral("Travonel, Resource Special Skills"), QSize(6480, 6300),
                            QStringLiteral("&Quit"), QStringLiteral("process"), QStringLiteral("?"), parent)
{
    makeMasterBoxes();
    txtResourceTask = makeMemo(QStringLiteral("txtResourceTask"));
    txtResourceTask->setStyleSheet(QStringLiteral("color: darkblue"));
    txtSpecialSkills = makeMemo(QStringLiteral("txtSpecialSkills"));

    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    addMasterRows(form);
    form->addRow(QStringLiteral("Resource Task Description"), txtResourceTask);
    form->addRow(QStringLiteral("Special Skills"), txtSpecialSkills);
    buildFrame(body);
    for (MemoBox *box : {txtResourceTask, txtSpecialSkills})
        InstallLongTextBox(box, [this] { return isEditing(); });
}

// The keys are put together anew at each call, so they follow the session's current department and
// top process even while the window is open.
SkillsKeys frmResourceSpecialSkills::skillsKeys() const
{
    return {session().strCurrentDept, session().strParentProcess, resourceKey()};
}

void frmResourceSpecialSkills::loadView()
{
    showMasterKeys();
    loadResource(QString());
    // Forgotten before anything is read, so a load that stops early leaves no earlier link to
    // compare with.
    m_shownLink.reset();
    m_shownBoxes.forget();
    try {
        if (!ResourceStore::hasTaskRows())
            showStandIn(txtResourceTask, QStringLiteral("No Detailed task description on file!"));
        else if (keys().value(1) != QLatin1String("?"))
            ShowSkills();
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void frmResourceSpecialSkills::ShowSkills()
{
    m_shownLink.reset();
    m_shownBoxes.forget();
    try {
        if (const auto link = ResourceDetailStore::readSkills(skillsKeys())) {
            // A Null shows empty.
            showText(txtSpecialSkills, link->specialSkills);
            showText(txtResourceTask, link->roleDetail);
            // A save hands over what the user changed of the link shown.
            m_shownLink = link->row;
            // Remembered only after both texts are in place, as later changes are measured against
            // these contents.
            for (QWidget *box : {txtSpecialSkills, txtResourceTask})
                m_shownBoxes.remember(box);
        } else {
            showStandIn(txtSpecialSkills, QStringLiteral("No Service Level Agreement Recorded"));
            showStandIn(txtResourceTask, QStringLiteral("No Detailed task description held"));
            // An empty record says the link was looked for and not found; an unset one says
            // nothing was read.
            m_shownLink = RecordValues();
        }
    } catch (const std::exception &) {
        showFailure();
    }
    setDefaultMousePointer();
}

bool frmResourceSpecialSkills::beginEdit()
{
    // With no process model open there is no link row to keep the texts in.
    if (const QString why = ResourceDetailStore::skillsRefusal(skillsKeys()); !why.isEmpty()) {
        ShowInfo(why, this);
        return false;
    }
    return ResourceRowView::beginEdit();
}

bool frmResourceSpecialSkills::writeView()
{
    try {
        // An unchanged box gives an invalid value, which saveSkills leaves out of its UPDATE.
        const auto typed = [this](QWidget *box) { return m_shownBoxes.changed(box) ? textToStore(box) : QVariant(); };
        ResourceDetailStore::saveSkills(skillsKeys(), typed(txtResourceTask), typed(txtSpecialSkills), windowTitle(),
                                        m_shownLink);
    } catch (const DbError &e) {
        showSaveFailure(e.message());
        return false;
    }
    // The save has changed the row's record state, so the remembered copy is out of date and must
    // be read again.
    ShowSkills();
    return true;
}

} // namespace zerv
