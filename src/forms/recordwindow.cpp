#include "forms/recordwindow.h"

#include "forms/buttonmodes.h"
#include "forms/formtext.h"
#include "forms/navigation.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

namespace zerv {

namespace {

const QString kSaveAmended = QStringLiteral("Do you want to save amended data?");

bool isDeletedRow(const RecordHandle &rs)
{
    return rs.hasField("recstate") && rs.value("recstate").toString() == "D";
}

bool isYesNoField(const RecordHandle &rs, const QString &field)
{
    const TableDef *table = rs.table();
    const FieldDef *def = table ? table->field(field) : nullptr;
    return def && def->type == FieldType::YesNo;
}

} // namespace

RecordWindow::RecordWindow(RecordHandle &rs, const QString &tag, QWidget *parent)
    : QWidget(parent)
    , m_rs(rs)
{
    setFormTag(this, tag);
    if (objectName().isEmpty())
        setObjectName(tag);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        QAbstractButton *b = button("cmdEscape");
        if (b && b->isEnabled())
            closeWindow();
    });
}

void RecordWindow::load()
{
    m_loaded = true;
    setState(State::Browse);
    if (m_positionPolicy != PositionPolicy::None)
        RestoreFormPosition(this);
    ApplyScreenSettings(this);
    wireButtons();
    try {
        fillLists();
    } catch (const DbError &) {
        // lists the model cannot give stay empty
    }
    setBrowseButtons();
    try {
        if (!m_index.isEmpty())
            m_rs.setIndex(m_index);
    } catch (const DbError &) {
    }
    if (MoveToFirstRecord(kAppKey, this, m_rs)) {
        showCurrentRecord();
    } else {
        m_shownRowId = 0;
        clearRecord();
        noRecordToShow();
        emit recordCleared();
    }
}

QMdiSubWindow *RecordWindow::openIn(QMdiArea *area)
{
    QMdiSubWindow *sub = area->addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    load();
    sub->show();
    return sub;
}

bool RecordWindow::seekShownRecord()
{
    if (m_shownRowId == 0)
        return false;
    try {
        if (!m_index.isEmpty() && m_rs.index() != m_index)
            m_rs.setIndex(m_index);
        return m_rs.goToRow(m_shownRowId);
    } catch (const DbError &) {
        return false;
    }
}

bool RecordWindow::editAllowed() const
{
    return session().isWritable();
}

void RecordWindow::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void RecordWindow::setBrowseButtons()
{
    if (m_lookup)
        SetLookupBrowseMode(this);
    else
        SetBrowseMode(this);
}

bool RecordWindow::addRecord()
{
    if (isEditing() || !editAllowed())
        return false;
    setState(State::Add);
    clearRecord();
    beginAdd();
    SetEditMode(this);
    return true;
}

bool RecordWindow::editRecord()
{
    if (isEditing() || !editAllowed() || !hasShownRecord())
        return false;
    if (!seekShownRecord()) {
        ShowInfo(QStringLiteral("The record shown is no longer in the model: another user has removed it."), this);
        return false;
    }
    // Another user changed it since it was shown: edit what is there now.
    if (rowSnapshot() != m_shownValues)
        showCurrentRecord();
    if (isDeletedRow(m_rs)) {
        ShowInfo(QStringLiteral("This record is marked as deleted. Restore it before you edit it."), this);
        return false;
    }
    setState(State::Edit);
    beginEdit();
    SetEditMode(this);
    return true;
}

bool RecordWindow::saveRecord()
{
    if (!isEditing())
        return false;
    const bool adding = m_state == State::Add;
    if (!editAllowed())
        return false;
    qint64 rowId = 0;
    try {
        if (!validateRecord(adding))
            return false;
        Database *db = m_rs.database();
        if (!db)
            throw DbError(QStringLiteral("No model is open."), DbError::NotOpen);
        if (!adding) {
            if (!seekShownRecord())
                throw DbError(QStringLiteral("The record shown is no longer in the model: another user has removed it."),
                              DbError::NoCurrentRow);
            if (rowSnapshot() != m_shownValues)
                throw DbError(QStringLiteral("This record has been changed by another user since it was shown, so "
                                             "nothing was saved. Cancel to see the changes, then make yours again."),
                              DbError::Conflict);
        }
        Database::Transaction transaction(*db);
        beforeWrite(adding);
        if (adding) {
            m_rs.setLockEdits(false);
            m_rs.addNew();
            if (m_rs.hasField("recstate"))
                m_rs.setValue("recstate", "A");
        } else {
            if (!seekShownRecord())
                throw DbError(QStringLiteral("The record shown is no longer in the model: another user has removed it."),
                              DbError::NoCurrentRow);
            if (isDeletedRow(m_rs))
                throw DbError(QStringLiteral("This record is marked as deleted. Restore it before you change it."));
            m_rs.setLockEdits(false);
            m_rs.edit();
            if (m_rs.hasField("recstate"))
                m_rs.setValue("recstate", "E");
        }
        writeRecord(adding);
        m_rs.update();
        rowId = m_rs.lastModified();
        afterWrite(adding, rowId);
        transaction.commit();
        m_rs.idle();
    } catch (const DbError &e) {
        m_rs.cancelUpdate();
        setDefaultMousePointer();
        ShowInfo(saveFailedMessage(e), this);
        return false;
    } catch (const std::exception &e) {
        m_rs.cancelUpdate();
        setDefaultMousePointer();
        ShowInfo(saveFailedMessage(DbError(QString::fromLocal8Bit(e.what()))), this);
        return false;
    }
    m_shownRowId = rowId;
    setState(State::Browse);
    setBrowseButtons();
    if (seekShownRecord())
        showCurrentRecord();
    emit recordSaved(rowId);
    return true;
}

void RecordWindow::cancelEdit()
{
    if (!isEditing())
        return;
    try {
        m_rs.cancelUpdate();
    } catch (const DbError &) {
    }
    setState(State::Browse);
    setBrowseButtons();
    if (seekShownRecord()) {
        showCurrentRecord();
    } else if (MoveToFirstRecord(kAppKey, this, m_rs)) {
        showCurrentRecord();
    } else {
        m_shownRowId = 0;
        clearRecord();
        noRecordToShow();
        emit recordCleared();
    }
}

bool RecordWindow::deleteShownRecord()
{
    if (isEditing() || !editAllowed() || !hasShownRecord())
        return false;
    if (!AskYesNo(deletePrompt(), this))
        return false;
    try {
        Database *db = m_rs.database();
        if (!db)
            throw DbError(QStringLiteral("No model is open."), DbError::NotOpen);
        if (!seekShownRecord())
            throw DbError(QStringLiteral("The record shown is no longer in the model: another user has removed it."),
                          DbError::NoCurrentRow);
        Database::Transaction transaction(*db);
        removeRecord();
        transaction.commit();
        m_rs.idle();
    } catch (const DbError &e) {
        m_rs.cancelUpdate();
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
        return false;
    }
    m_shownRowId = 0;
    emit recordDeleted();
    setBrowseButtons();
    moveFirst();
    return true;
}

void RecordWindow::removeRecord()
{
    if (m_rs.hasField("recstate")) {
        m_rs.setLockEdits(false);
        m_rs.edit();
        m_rs.setValue("recstate", "D");
        m_rs.update();
    } else {
        m_rs.deleteCurrent();
    }
}

QString RecordWindow::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete displayed data?");
}

QString RecordWindow::saveFailedMessage(const DbError &error) const
{
    return QStringLiteral("The record could not be saved: ") + error.message();
}

void RecordWindow::positionForNavigation()
{
    if (!seekShownRecord() && !m_index.isEmpty()) {
        try {
            m_rs.setIndex(m_index);
        } catch (const DbError &) {
        }
    }
}

void RecordWindow::moveFirst()
{
    if (!confirmLeave())
        return;
    positionForNavigation();
    if (MoveToFirstRecord(kAppKey, this, m_rs)) {
        showCurrentRecord();
    } else {
        m_shownRowId = 0;
        clearRecord();
        noRecordToShow();
        emit recordCleared();
    }
}

void RecordWindow::moveLast()
{
    if (!confirmLeave())
        return;
    positionForNavigation();
    if (MoveToLastRecord(kAppKey, this, m_rs)) {
        showCurrentRecord();
    } else {
        m_shownRowId = 0;
        clearRecord();
        noRecordToShow();
        emit recordCleared();
    }
}

void RecordWindow::moveNext()
{
    if (!confirmLeave())
        return;
    positionForNavigation();
    MoveToNextRecord(kAppKey, this, m_rs);
    showCurrentRecord();
}

void RecordWindow::movePrevious()
{
    if (!confirmLeave())
        return;
    positionForNavigation();
    MoveToPreviousRecord(kAppKey, this, m_rs);
    showCurrentRecord();
}

bool RecordWindow::confirmLeave()
{
    if (!isEditing() || !m_askOnLeave)
        return true;
    if (AskYesNo(kSaveAmended, this))
        return saveRecord();
    cancelEdit();
    return true;
}

void RecordWindow::closeWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void RecordWindow::closeEvent(QCloseEvent *event)
{
    if (!confirmLeave()) {
        event->ignore();
        return;
    }
    if (m_loaded && m_positionPolicy == PositionPolicy::RestoreAndSave)
        SaveFormPosition(this);
    event->accept();
}

QVariantList RecordWindow::rowSnapshot() const
{
    QVariantList values;
    const TableDef *table = m_rs.table();
    if (!table || !m_rs.hasCurrentRow())
        return values;
    for (const FieldDef &f : table->fields) {
        if (m_rs.hasField(f.name))
            values.append(m_rs.value(f.name));
    }
    return values;
}

void RecordWindow::showCurrentRecord()
{
    try {
        if (m_rs.hasCurrentRow()) {
            m_shownRowId = m_rs.rowId();
            m_shownValues = rowSnapshot();
            displayRecord();
            emit recordShown();
            return;
        }
    } catch (const DbError &) {
        // the display ends where it failed; what is shown stays
        setDefaultMousePointer();
        return;
    }
    m_shownRowId = 0;
    clearRecord();
    noRecordToShow();
    emit recordCleared();
}

void RecordWindow::clearRecord()
{
    ClearForm(this);
}

QAbstractButton *RecordWindow::button(const QString &name) const
{
    return findChild<QAbstractButton *>(name);
}

void RecordWindow::wireButtons()
{
    if (m_wired)
        return;
    m_wired = true;
    const std::pair<const char *, void (RecordWindow::*)()> voidCommands[] = {
        {"cmdCancel", &RecordWindow::cancelEdit},    {"cmdTop", &RecordWindow::moveFirst},
        {"cmdPrevious", &RecordWindow::movePrevious}, {"cmdNext", &RecordWindow::moveNext},
        {"cmdBottom", &RecordWindow::moveLast},       {"cmdQuit", &RecordWindow::closeWindow},
        {"cmdEscape", &RecordWindow::closeWindow},    {"cmdLocate", &RecordWindow::locateRecord},
    };
    for (const auto &[name, command] : voidCommands) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, [this, command = command] {
                runTrapped([this, command] { (this->*command)(); });
            });
    }
    const std::pair<const char *, bool (RecordWindow::*)()> boolCommands[] = {
        {"cmdAdd", &RecordWindow::addRecord},
        {"cmdEdit", &RecordWindow::editRecord},
        {"cmdSave", &RecordWindow::saveRecord},
        {"cmdDelete", &RecordWindow::deleteShownRecord},
    };
    for (const auto &[name, command] : boolCommands) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, [this, command = command] {
                runTrapped([this, command] { (this->*command)(); });
            });
    }
}

void RecordWindow::runTrapped(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowInfo(unexpectedErrorMessage(), this);
    }
}

QString RecordWindow::unexpectedErrorMessage() const
{
    return Support::contactFault();
}

QString RecordWindow::standardCaption(const QString &name)
{
    static const QHash<QString, QString> captions = {
        {"cmdAdd", "&Add"},         {"cmdEdit", "&Edit"},     {"cmdSave", "&Save"},
        {"cmdCancel", "&Cancel"},   {"cmdDelete", "&Delete"}, {"cmdTop", "&Top"},
        {"cmdPrevious", "&Previous"}, {"cmdNext", "&Next"},   {"cmdBottom", "&Bottom"},
        {"cmdLocate", "&Locate"},   {"cmdQuit", "Close"},     {"cmdReport", "&Report"},
        {"cmdPrint", "&Print"},     {"cmdEMail", "Mail"},     {"cmdDocument", "Docs"},
    };
    const auto it = captions.constFind(name);
    if (it != captions.constEnd())
        return *it;
    return name.startsWith("cmd") ? name.mid(3) : name;
}

QHBoxLayout *RecordWindow::createButtonRow(const QStringList &names)
{
    auto *row = new QHBoxLayout;
    for (const QString &name : names)
        row->addWidget(makeButton(name, standardCaption(name), this));
    row->addStretch(1);
    if (!button("cmdEscape")) {
        auto *escape = new CommandButton3D(QStringLiteral("Close"), this);
        escape->setObjectName(QStringLiteral("cmdEscape"));
        escape->hide();
    }
    return row;
}

void RecordWindow::bindField(QWidget *control, const QString &field, const QString &nullText,
                             const QVariant &emptyValue, int cut, bool trim)
{
    if (!control)
        return;
    m_bindings.append(Binding{control, field, nullText, emptyValue, cut, trim, false});
    if (cut > 0)
        limitLength(control, cut);
}

void RecordWindow::showBoundFields()
{
    for (Binding &b : m_bindings) {
        const QVariant value = m_rs.value(b.field);
        b.shownNull = !value.isValid();
        switch (controlKind(b.control)) {
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
            setControlText(b.control, b.shownNull ? b.nullText
                                                  : (b.trim ? trimSpaces(value.toString()) : value.toString()));
            break;
        case ControlKind::CheckBox:
            static_cast<QCheckBox *>(b.control)->setChecked(
                !b.shownNull && (isYesNoField(m_rs, b.field) ? value.toBool() : value.toDouble() == 1));
            break;
        case ControlKind::CurrencyBox:
        case ControlKind::NumberBox:
            static_cast<QDoubleSpinBox *>(b.control)->setValue(b.shownNull ? 0 : value.toDouble());
            break;
        case ControlKind::DateCombo:
            if (!b.shownNull)
                static_cast<DateCombo *>(b.control)->setDate(value.toDate());
            break;
        default:
            break;
        }
    }
}

QVariant RecordWindow::boundValue(const Binding &b, bool *keepStored) const
{
    *keepStored = false;
    switch (controlKind(b.control)) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox: {
        const QString raw = controlText(b.control);
        // An untouched placeholder stands for the null it was shown for.
        if (m_state == State::Edit && b.shownNull && raw == b.nullText) {
            *keepStored = true;
            return {};
        }
        QString text = b.cut > 0 ? raw.left(b.cut) : raw;
        if (b.trim || b.cut > 0)
            text = trimSpaces(text);
        if (text.isEmpty())
            return b.emptyValue;
        return text;
    }
    case ControlKind::CheckBox: {
        const bool checked = static_cast<QCheckBox *>(b.control)->isChecked();
        if (isYesNoField(m_rs, b.field))
            return checked;
        return checked ? 1 : 0;
    }
    case ControlKind::CurrencyBox:
    case ControlKind::NumberBox:
        return static_cast<QDoubleSpinBox *>(b.control)->value();
    case ControlKind::DateCombo:
        return static_cast<DateCombo *>(b.control)->date();
    default:
        *keepStored = true;
        return {};
    }
}

void RecordWindow::writeBoundFields(bool adding)
{
    Q_UNUSED(adding);
    for (const Binding &b : m_bindings) {
        bool keepStored = false;
        const QVariant value = boundValue(b, &keepStored);
        if (!keepStored)
            m_rs.setValue(b.field, value);
    }
}

bool RecordWindow::keyTakenByOther(const QString &index, const QVariant &key)
{
    m_rs.setIndex(index);
    m_rs.seek("=", key);
    if (m_rs.noMatch())
        return false;
    const QString wanted = key.toString();
    const QString field = m_rs.table() && m_rs.table()->index(index) ? m_rs.table()->index(index)->columns.first()
                                                                     : QString();
    while (!m_rs.eof()) {
        if (!field.isEmpty() && m_rs.text(field).compare(wanted, Qt::CaseInsensitive) != 0)
            break;
        if (m_state == State::Add || m_rs.rowId() != m_shownRowId)
            return true;
        if (field.isEmpty())
            break;
        m_rs.moveNext();
    }
    return false;
}

} // namespace zerv
