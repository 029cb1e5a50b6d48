/*
 * Builds and drives windows that show one resource record for browsing and let the user switch to
 * editing it. The base class makes the title box, the buttons and their handlers; a derived window
 * supplies its own controls as the body. The row class turns the opener's keys into a resource
 * key, reads the row through ResourceDetailStore and fills the bound boxes. The row last read is
 * kept in m_resource, which loading, beginning an edit and saving all refresh, so that it can
 * serve as the basis of the next save. Keys must be set before loading, since the lookup uses the
 * first of them.
 */
#include "resources/resourceview.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/recordlinks.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

QString ResourceView::unexpectedError()
{
    return QStringLiteral("There was an unexpected error, please call ") + Support::onPhone();
}

// Makes and connects the controls but places none of them: the window's layout comes from
// buildFrame, which a derived window calls once its body widget exists.
ResourceView::ResourceView(const QString &name, const QString &caption, QSize twips, const QString &quitCaption,
                           const QString &docsTable, QWidget *parent)
    : RecordView(name, parent)
    , m_caption(caption)
    , m_twips(twips)
    , m_docsTable(docsTable)
{
    setFixedBorder(this);
    setWindowTitle(caption);
    txtResTitle = makeLineEdit(QStringLiteral("txtResTitle"));
    QFont font = txtResTitle->font();
    font.setBold(true);
    font.setItalic(true);
    txtResTitle->setFont(font);
    // The key of the window's resource: the save never renames it from here.
    keepReadOnly(txtResTitle);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), quitCaption, this);
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);
    cmdEscape = makeEscapeButton();
    connect(cmdEdit, &QPushButton::clicked, this, [this] { editView(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveView(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        try {
            openDetailWindow(QStringLiteral("frmResourcePrint"), {txtResTitle->text()});
        } catch (const std::exception &) {
            showFailure();
        }
        setDefaultMousePointer();
    });
    connect(cmdDocument, &QPushButton::clicked, this, [this] { openDocuments(); });
}

// Call once per window, because it installs the window's top-level layout. That layout also gives
// the title box and the body their parent. Edit and Save share one place in the button row, and
// the body alone has stretch, so it takes the spare height.
void ResourceView::buildFrame(QWidget *body)
{
    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("Resource Title"), txtResTitle);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdDocument);
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);
}

void ResourceView::openBrowsing()
{
    showBrowseButtons();
    setWindowTitle(m_caption);
    setOpeningSize(this, m_twips.width(), m_twips.height());
    centreOnScreenUnlessChild(this);
}

void ResourceView::showFailure()
{
    // The pointer is reset before the message opens, so a busy pointer is not left showing while
    // the user reads it.
    setDefaultMousePointer();
    ShowMessage(kAppKey, kAppTitle, unexpectedError(), StyleInformation, this);
}

void ResourceView::showEditButtons()
{
    cmdEdit->hide();
    SetEditMode(this);
}

void ResourceView::openDocuments()
{
    const QString key = resourceKey();
    // Docs does nothing, without a message, during an edit, without a usable key or without an
    // open model. Both forms of a missing key are tested, the empty text and "?".
    if (isEditing() || key.isEmpty() || key == QLatin1String("?") || !session().isOpen())
        return;
    try {
        // A table name cannot be a bound parameter, so it is put into the statement as a quoted
        // identifier. EXISTS yields true as soon as there is one row, whichever resource it
        // belongs to.
        if (!session().dbModel->scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\")").arg(m_docsTable)).toBool())
            return;
        RecordLinks::openDocuments(key, QStringLiteral("Resource"), unexpectedError(), StyleInformation, this);
    } catch (const std::exception &) {
        showFailure();
    }
}

// The resource row's windows ---------------------------------------------------------------------

ResourceRowView::ResourceRowView(DetailWindow window, const QString &name, const QString &caption, QSize twips,
                                 const QString &quitCaption, const QString &docsTable, const QString &missingKey,
                                 QWidget *parent)
    : ResourceView(name, caption, twips, quitCaption, docsTable, parent)
    , m_window(window)
    , m_missingKey(missingKey)
    , m_keys{missingKey, missingKey, missingKey}
{
}

// The list always keeps three entries: surplus keys are ignored and absent ones take the missing
// text. With "?" as that text, {" Lathe ", "D1"} becomes {"Lathe", "D1", "?"}. A key that is given
// but blank becomes empty, not "?".
void ResourceRowView::setKeys(const QStringList &keys)
{
    for (int i = 0; i < m_keys.size(); ++i)
        m_keys[i] = i < keys.size() ? trimSpaces(keys.at(i)) : m_missingKey;
}

void ResourceRowView::setRecord(const QString &key, const QString &context)
{
    RecordView::setRecord(key, context);
    // The context becomes the second key, the department. An empty one is left out of the list, so
    // that setKeys fills in the missing text instead of storing an empty key.
    setKeys(context.isEmpty() ? QStringList{key} : QStringList{key, context});
}

// The check rule matters only for a Yes/No column; other columns are bound with their Null text
// instead. The name must be one of this window's columns: an unknown one stops a debug build at
// the assertion, while a release build leaves the box unbound.
void ResourceRowView::bindColumn(QWidget *box, const QString &column, CheckRule check)
{
    for (const DetailColumn &c : ResourceDetailStore::columns(m_window)) {
        if (c.def.field == column) {
            if (c.def.rule == FieldRule::YesNo)
                m_fields.bindCheck(box, c.def, check);
            else
                m_fields.bind(box, c.def, c.nullText);
            return;
        }
    }
    Q_ASSERT_X(false, "ResourceRowView::bindColumn", qPrintable(column));
}

void ResourceRowView::loadView()
{
    loadResource(QStringLiteral("Current Table:  Resources "));
}

void ResourceRowView::loadResource(const QString &statusText)
{
    openBrowsing();
    if (!statusText.isEmpty())
        SetTableStatus(statusText);
    try {
        fillLists();
        // The key goes in before the lookup, so it stays visible when no row is found or the
        // lookup throws.
        txtResTitle->setText(resourceKey());
        m_resource = ResourceDetailStore::findResource(resourceKey());
        if (m_resource)
            showResource(*m_resource);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void ResourceRowView::showResource(const ResourceRecord &resource)
{
    const QVariant title = resource.value("res_desc");
    txtResTitle->setText(title.isValid() ? title.toString() : QStringLiteral("No Resource Title held!"));
    m_fields.show(resource.fields);
}

DetailValues ResourceRowView::saveValues()
{
    // A box left as it was shown keeps its stored value.
    return {ResourceDetailStore::storedValues(m_window, m_fields.changedBoxValues()), {}, {}};
}

void ResourceRowView::showText(QWidget *box, const QVariant &value)
{
    if (value.isValid() && !value.isNull()) {
        m_standIns.remove(box);
        setControlText(box, value.toString());
    } else {
        // A Null shows empty.
        showStandIn(box, QString());
    }
}

void ResourceRowView::showStandIn(QWidget *box, const QString &text)
{
    m_standIns.insert(box, text);
    setControlText(box, text);
}

QVariant ResourceRowView::textToStore(QWidget *box) const
{
    const QString text = controlText(box);
    const auto standIn = m_standIns.constFind(box);
    if (standIn != m_standIns.constEnd() && *standIn == text)
        return {};
    return text;
}

bool ResourceRowView::beginEdit()
{
    try {
        const std::optional<ResourceRecord> now = ResourceDetailStore::findResource(resourceKey());
        // Another user changed the resource since it was shown: edit what is there now.
        const bool changed = now && (!m_resource || now->fields != m_resource->fields);
        m_resource = now;
        if (changed)
            showResource(*m_resource);
    } catch (const std::exception &) {
        showFailure();
        return false;
    }
    // Tested on the row just read, so a deletion made since the window was loaded also stops the
    // edit.
    if (m_resource && trimSpaces(m_resource->value("recstate").toString()) == QLatin1String("D")) {
        ShowInfo(QStringLiteral("This resource is marked as deleted. Restore it before you change it."), this);
        return false;
    }
    return true;
}

bool ResourceRowView::writeView()
{
    try {
        // The fields last read go along with the new values, or nullopt when no row was found. The
        // values must be collected before the row is read again, because showing it refills the
        // boxes.
        ResourceDetailStore::saveResource(resourceKey(), saveValues(), windowTitle(),
                                          m_resource ? std::optional<RecordValues>(m_resource->fields) : std::nullopt);
        // The boxes show what was stored, so a further save starts from it.
        m_resource = ResourceDetailStore::findResource(resourceKey());
        if (m_resource)
            showResource(*m_resource);
    } catch (const DbError &e) {
        showSaveFailure(e.message());
        return false;
    }
    return true;
}

void ResourceRowView::showSaveFailure(const QString &why)
{
    setDefaultMousePointer();
    ShowInfo(QStringLiteral("The resource could not be saved: ") + why, this);
}

// Must run before addMasterRows and showMasterKeys, which use both box pointers; these are null
// until then.
void ResourceMasterRowView::makeMasterBoxes()
{
    txtMasterProcess = makeLineEdit(QStringLiteral("txtMasterProcess"));
    txtMasterDept = makeLineEdit(QStringLiteral("txtMasterDept"));
    keepReadOnly(txtMasterProcess);
    keepReadOnly(txtMasterDept);
}

void ResourceMasterRowView::addMasterRows(QFormLayout *form)
{
    form->addRow(QStringLiteral("Current Top Process"), txtMasterProcess);
    form->addRow(QStringLiteral("Current Sponsor Department"), txtMasterDept);
}

// The texts come from the opener's keys, not from the resource row, so a key that was not given
// shows as the window's missing text.
void ResourceMasterRowView::showMasterKeys()
{
    txtMasterProcess->setText(keys().value(2));
    txtMasterDept->setText(keys().value(1));
}

} // namespace zerv
