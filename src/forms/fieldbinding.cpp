/*
 * Ties a window's boxes to the fields of a record, and refuses a save that would overwrite a
 * change made elsewhere. show fills the boxes and notes what each then holds; boxValues compares
 * the boxes with those notes, and storedValue turns a box's content into what the column stores.
 * The refuse functions compare the row as shown with the row as it stands: some differences throw
 * a DbError of kind Conflict at once, others are watched until the save commits. setBoxesEditable
 * switches a window between browsing and editing.
 */
#include "forms/fieldbinding.h"

#include "forms/colourchooser.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/numberornone.h"
#include "forms/typednumber.h"
#include "model/modelsession.h"
#include "model/recordstate.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/fieldvalue.h"
#include "platform/recordhandle.h"
#include "platform/tabledef.h"
#include "platform/texttools.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace zerv {

namespace {

// Name of the dynamic property by which keepReadOnly marks a box and setBoxesEditable knows to
// pass it over.
const char *const kKeepReadOnly = "zervKeepReadOnly";

// An invalid QVariant and a typed one that is null count alike.
bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

} // namespace

// Takes a snapshot that stays as it is when the handle moves on. Besides the values it keeps two
// counters, changeCounter for this program's own changes and dataVersion for those of others, from
// which changedBy later works out who changed the row.
RecordValues RecordValues::fromHandle(const RecordHandle &rs)
{
    RecordValues row;
    row.m_rowId = rs.rowId();
    if (const TableDef *table = rs.table()) {
        for (const FieldDef &f : table->fields) {
            if (rs.hasField(f.name))
                row.insert(f.name, rs.value(f.name));
        }
    }
    if (Database *db = rs.database()) {
        row.m_table = rs.tableName();
        row.m_readAt = db->changeCounter();
        // Unknown (0) while the file cannot be read: a change found later may be anyone's.
        try {
            row.m_dataVersion = db->dataVersion();
        } catch (const DbError &) {
        }
    }
    return row;
}

QStringList RecordValues::fieldsDiffering(const RecordValues &other) const
{
    QStringList fields;
    // A field missing from the other row compares as an invalid value, so it is listed unless it
    // is invalid here too.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (other.m_values.value(it.key()) != it.value())
            fields.append(it.key());
    }
    // The second pass finds fields that only the other row has. Invalid ones are passed over, so
    // that missing and invalid count as equal in both directions.
    for (auto it = other.m_values.cbegin(); it != other.m_values.cend(); ++it) {
        if (!m_values.contains(it.key()) && it.value().isValid())
            fields.append(it.key());
    }
    return fields;
}

// Fields and values are paired by position, so stored must be in the order of fields; the shorter
// list ends the row. The table name and the counters are not filled in.
RecordValues RecordValues::fromStored(qint64 rowId, const QList<const FieldDef *> &fields, const QVariantList &stored)
{
    RecordValues row;
    row.m_rowId = rowId;
    for (qsizetype i = 0; i < fields.size() && i < stored.size(); ++i)
        row.insert(fields.at(i)->name, valueFromStorage(*fields.at(i), stored.at(i)));
    return row;
}

bool RecordValues::isNull(const QString &field) const
{
    return isNullValue(value(field));
}

QString StoredRecord::trimmedText(const QString &column) const
{
    return trimSpaces(value(column).toString());
}

bool StoredRecord::isDeleted() const
{
    return isDeletedMark(value(QStringLiteral("recstate")));
}

bool goToStoredRow(RecordHandle &rs, const QString &index, qint64 rowId)
{
    // A row id of 0 or less stands for no stored row. In each of these cases the handle keeps its
    // index and its place.
    if (rowId <= 0 || !session().isOpen() || !rs.isOpen())
        return false;
    rs.setIndex(index);
    return rs.goToRow(rowId);
}

namespace {

// Who can have changed a row since it was shown: this copy (another of its windows; its own
// changes are told row by row), another copy (the file's data_version moved), or either.
enum class ChangedBy { OtherCopy, ThisCopy, Either };

// With readAt 12, an own change of this row at 15 and data_version still 4, the answer is
// ThisCopy; had data_version moved from 4 to 5, it would be Either. data_version covers the whole
// file, not this row, so it shows only that another copy may have done it. With no own change the
// answer is OtherCopy.
ChangedBy changedBy(Database &db, const QString &table, qint64 rowId, const RecordValues &shown)
{
    const bool own = db.ownChangeOf(table, rowId) > shown.readAt();
    const bool other = shown.dataVersion() == 0 || db.dataVersion() != shown.dataVersion();
    if (own && !other)
        return ChangedBy::ThisCopy;
    return own ? ChangedBy::Either : ChangedBy::OtherCopy;
}

[[noreturn]] void throwChangedBy(ChangedBy who)
{
    const QString rest = QStringLiteral("so nothing was saved. Cancel to see the changes, then make yours again.");
    switch (who) {
    case ChangedBy::ThisCopy:
        throw DbError(QStringLiteral("This record has been changed in another window of this program since it "
                                     "was shown, ")
                          + rest,
                      DbError::Conflict);
    case ChangedBy::Either:
        throw DbError(QStringLiteral("This record has been changed since it was shown, in another window of this "
                                     "program or by another user, ")
                          + rest,
                      DbError::Conflict);
    // Leaves the switch for the throw below it, so that every path throws, as [[noreturn]]
    // demands.
    case ChangedBy::OtherCopy:
        break;
    }
    throw DbError(QStringLiteral("This record has been changed by another user since it was shown, ") + rest,
                  DbError::Conflict);
}

// Null for an empty or unknown table name or a closed handle. refuseChanged then cannot look
// closer and refuses any difference.
Database *databaseOf(const QString &table)
{
    RecordHandle *rs = table.isEmpty() ? nullptr : session().byTable(table);
    return rs && rs->isOpen() ? rs->database() : nullptr;
}

// The fields' stored values in the row, as the file holds them; none when the row is gone.
std::optional<QVariantList> storedFields(Database &db, const QString &table, qint64 rowId, const QStringList &fields)
{
    // Names cannot be bound as SQL parameters, so they are quoted into the text, while the row id
    // is bound. The values come in the order of fields, so two results for the same list can be
    // compared whole.
    QStringList columns;
    for (const QString &f : fields)
        columns.append(quoted(f));
    const QList<QVariantList> rows = db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?")
                                                 .arg(columns.join(QLatin1Char(',')), quoted(table)),
                                             {rowId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool markedDeleted(const RecordValues &row)
{
    return isDeletedMark(row.value(QStringLiteral("recstate")));
}

// The check of `now` (the row of table as it stands) against `shown`.
void refuseChanged(Database *db, const QString &table, const RecordValues &now, const RecordValues &shown)
{
    if (now == shown)
        return;
    const qint64 rowId = shown.rowId();
    // Settled now and carried along to the commit, because by then the save's own writes to the
    // row could count as a change by this copy.
    const ChangedBy who = db ? changedBy(*db, table, rowId, shown) : ChangedBy::OtherCopy;
    // Another row, a row gone or come, a delete or a restore touches every field.
    if (!db || now.rowId() != rowId || rowId <= 0 || markedDeleted(now) != markedDeleted(shown))
        throwChangedBy(who);
    // From here on it is the same row, changed in some fields only, and a save of other fields may
    // go on. Say a note shown as "x" now holds "y": a save that writes only the title passes, and
    // one that writes "z" into the note is refused at commit.
    const QStringList changed = now.fieldsDiffering(shown);
    if (changed.isEmpty())
        return;
    const QStringList columns = db->columns(table);
    // A field that is no column of the table cannot be read back at commit, so a change in it is
    // refused at once.
    for (const QString &field : changed) {
        if (!columns.contains(field, Qt::CaseInsensitive))
            throwChangedBy(who);
    }
    // Read from the table in its stored form, like the second reading at commit, so that both
    // sides of that comparison are alike.
    const std::optional<QVariantList> before = storedFields(*db, table, rowId, changed);
    if (!before)
        throwChangedBy(who);
    // As the save commits: refused when it wrote another value into a field changed since shown.
    const bool kept = db->checkAtCommit([db, table, rowId, changed, before, who] {
        // A row deleted in the meantime gives no values, which differs from before and is refused
        // too. The lambda holds copies of all but db, which must still exist at the commit.
        if (storedFields(*db, table, rowId, changed) != before)
            throwChangedBy(who);
    });
    // If the check was not taken on, nothing would notice an overwrite later, so the change is
    // refused here.
    if (!kept)
        throwChangedBy(who);
}

} // namespace

// Without the shown row there are no counters to compare, so the message speaks of another user.
void throwChangedSinceShown()
{
    throwChangedBy(ChangedBy::OtherCopy);
}

void throwChangedSinceShown(const RecordValues &shown)
{
    Database *db = databaseOf(shown.table());
    throwChangedBy(db ? changedBy(*db, shown.table(), shown.rowId(), shown) : ChangedBy::OtherCopy);
}

void refuseChangedSinceShown(const RecordValues &now, const std::optional<RecordValues> &shown)
{
    // Without a shown row there is nothing to compare, and the save goes on.
    if (shown)
        refuseChanged(databaseOf(now.table()), now.table(), now, *shown);
}

void refuseRowChangedSinceShown(const QString &table, qint64 rowId, const std::optional<RecordValues> &shown)
{
    // A new record has no row id on either side and passes. If just one side has an id, the
    // comparison below goes ahead.
    if (!shown || (shown->rowId() <= 0 && rowId <= 0))
        return;
    refuseChanged(databaseOf(table), table, rowAsShown(table, rowId), *shown);
}

RecordValues rowAsShown(const QString &table, qint64 rowId)
{
    RecordHandle *rs = session().byTable(table);
    // goToRow moves the handle that session() gives out for the table, and leaves it on this row.
    if (!rs || !rs->isOpen() || rowId <= 0 || !rs->goToRow(rowId))
        return {};
    return RecordValues::fromHandle(*rs);
}

void refuseChangedSinceShown(const RecordHandle &rs, const std::optional<RecordValues> &shown)
{
    if (shown)
        refuseChanged(rs.database(), rs.tableName(), RecordValues::fromHandle(rs), *shown);
}

QString titleAsShown(const std::optional<RecordValues> &shown, const QString &field, const QString &stored)
{
    // The title the user saw goes before the stored one, which may have changed since; the stored
    // one serves when no saved row was shown or its field was Null.
    if (!shown || shown->rowId() <= 0 || shown->isNull(field))
        return stored;
    return shown->value(field).toString();
}

// The first match wins, whatever its case. The result refers into columns, so that list must
// outlive it. refusal is a message with %1 where the name goes.
const FieldBindingDef &findColumn(const QList<FieldBindingDef> &columns, const QString &name, const char *refusal)
{
    for (const FieldBindingDef &def : columns) {
        if (def.field.compare(name, Qt::CaseInsensitive) == 0)
            return def;
    }
    throw DbError(QString::fromLatin1(refusal).arg(name));
}

namespace {

// The number a number field takes from a box: a number as it is; a text as the user typed it (in
// the user's way of writing numbers or the program's own), an empty one 0; anything else refused.
double storedNumber(const FieldBindingDef &def, const QVariant &box)
{
    // Anything but text must convert to a finite number; NaN and infinity are refused below.
    if (box.typeId() != QMetaType::QString) {
        bool ok = false;
        const double number = box.toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    } else {
        const QString text = box.toString();
        // An empty text stores 0, whereas a number box without a number arrives at storedValue as
        // an invalid value and stores Null.
        if (text.trimmed().isEmpty())
            return 0;
        // The user's way of writing is tried first, so it decides for a text that can be read both
        // ways.
        if (const std::optional<double> number = readTypedNumber(text, QLocale()))
            return *number;
        if (const std::optional<double> number = readTypedNumber(text, QLocale::c()))
            return *number;
    }
    throw DbError(QStringLiteral("\"%1\" is not a number, so it cannot be stored in the field \"%2\".")
                      .arg(box.toString(), def.field));
}

} // namespace

QVariant storedValue(const FieldBindingDef &def, const QVariant &box)
{
    switch (def.rule) {
    case FieldRule::AsIs:
    case FieldRule::Trim:
    case FieldRule::CutTrim: {
        const QString raw = box.toString();
        if (trimSpaces(raw).isEmpty()) {
            // The column's own value for "empty" comes first under all three text rules. Without
            // one, AsIs keeps the blanks as typed, while Trim and CutTrim store Null.
            if (def.empty.isValid())
                return def.empty;
            return def.rule == FieldRule::AsIs ? QVariant(raw) : QVariant();
        }
        if (def.rule == FieldRule::AsIs)
            return raw;
        if (def.rule == FieldRule::Trim)
            return trimSpaces(raw);
        // Cut first, trimmed after: leading spaces count towards the width, and the result can be
        // shorter than it.
        return trimSpaces(def.width > 0 ? cutTo(raw, def.width) : raw);
    }
    case FieldRule::Number:
        // A box that shows no number (a figure that cannot be worked out) stores none.
        return box.isValid() && !box.isNull() ? QVariant(storedNumber(def, box)) : QVariant();
    case FieldRule::Flag:
        // A Flag is stored as the number 1 or 0, a YesNo as a true or false value.
        return box.toBool() ? 1 : 0;
    case FieldRule::YesNo:
        return box.toBool();
    case FieldRule::Colour:
        return static_cast<qint32>(box.toLongLong());
    case FieldRule::Date:
        return box.toDate().isValid() ? QVariant(box.toDate()) : QVariant();
    }
    return box;
}

FieldBinding &FieldBindings::bind(QWidget *control, const FieldBindingDef &def, const QString &placeholder)
{
    Q_ASSERT_X(control, "FieldBindings::bind", qPrintable(def.field));
    FieldBinding b;
    b.control = control;
    b.def = def;
    b.placeholder = placeholder;
    m_bindings.append(b);
    // Only CutTrim shortens a text when it is saved, so only there is the box limited, to keep the
    // user from typing what would be cut off.
    if (def.width > 0 && def.rule == FieldRule::CutTrim)
        limitLength(control, def.width);
    // A reference into the list, which the next bind may move in memory: use it at once, as
    // bindCheck does.
    return m_bindings.last();
}

void FieldBindings::bindCheck(QWidget *checkBox, const FieldBindingDef &def, CheckRule rule)
{
    bind(checkBox, def).check = rule;
}

// Both the note taken in show and the later comparison read a box through this function, so the
// two are always in the same form. An invalid value means that the box holds no colour, number or
// date; a kind of control not handled here gives one too, and so never looks changed.
QVariant boxContent(const QWidget *box)
{
    auto *w = const_cast<QWidget *>(box);
    if (auto *chooser = qobject_cast<ColourChooser *>(w))
        return chooser->hasColour() ? QVariant(chooser->colour()) : QVariant();
    switch (controlKind(w)) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
        return controlText(w);
    case ControlKind::CheckBox:
        return static_cast<QCheckBox *>(w)->isChecked();
    case ControlKind::CurrencyBox:
    case ControlKind::NumberBox: {
        const std::optional<double> number = numberOrNone(static_cast<QDoubleSpinBox *>(w));
        return number ? QVariant(*number) : QVariant();
    }
    case ControlKind::DateCombo:
        return static_cast<DateCombo *>(w)->hasDate() ? QVariant(static_cast<DateCombo *>(w)->date()) : QVariant();
    default:
        return {};
    }
}

void ShownBoxes::remember(QWidget *box)
{
    m_shown.insert(box, boxContent(box));
}

std::optional<QString> ShownBoxes::changedText(const QWidget *box) const
{
    return changed(box) ? std::optional<QString>(controlText(box)) : std::nullopt;
}

// A box that was never remembered counts as changed, so its content is not lost.
bool ShownBoxes::changed(const QWidget *box) const
{
    const auto it = m_shown.constFind(box);
    return it == m_shown.constEnd() || *it != boxContent(box);
}

void FieldBindings::show(const RecordValues &row)
{
    for (FieldBinding &b : m_bindings) {
        const QVariant value = row.value(b.def.field);
        b.shownNull = isNullValue(value);
        if (auto *chooser = qobject_cast<ColourChooser *>(b.control)) {
            // A stored 0 or less shows as no colour. boxValues then leaves the field out, so the
            // stored number stays.
            if (!b.shownNull && value.toLongLong() > 0)
                chooser->setColour(qint32(value.toLongLong()));
            else
                chooser->clearColour();
        } else {
            switch (controlKind(b.control)) {
            case ControlKind::TextBox:
            case ControlKind::ComboBox:
                setControlText(b.control, b.shownNull
                                              ? b.placeholder
                                              : (b.trimShown ? trimSpaces(value.toString()) : value.toString()));
                break;
            case ControlKind::CheckBox: {
                // A yes/no field is checked for true (stored as -1 or 1); a number field for 1 only.
                const bool on = b.def.rule == FieldRule::YesNo ? value.toBool() : value.toDouble() == 1;
                // Under OnlyOne a Null is unticked and a number field is ticked for 1 but not for
                // 2 or -1. Under the other rule a Null is ticked, and so is any number but 0.
                const bool checked = b.check == CheckRule::OnlyOne ? !b.shownNull && on
                                                                   : b.shownNull || value.toDouble() != 0;
                static_cast<QCheckBox *>(b.control)->setChecked(checked);
                break;
            }
            case ControlKind::CurrencyBox:
            case ControlKind::NumberBox:
                // A placeholder given to a number box is the number a Null shows as.
                static_cast<QDoubleSpinBox *>(b.control)->setValue(b.shownNull ? b.placeholder.toDouble()
                                                                               : value.toDouble());
                break;
            case ControlKind::DateCombo:
                // A Null date empties a box that may hold none, else leaves it as it is; saved
                // untouched, the field stays Null.
                if (!b.shownNull)
                    static_cast<DateCombo *>(b.control)->setDate(value.toDate());
                else
                    static_cast<DateCombo *>(b.control)->clearDate();
                break;
            default:
                break;
            }
        }
        // Read back from the box, not taken from the row, because a box may alter what it is
        // given. A box with two decimals holds 2.346 as 2.35; left alone it still equals this
        // note, so a save of changed boxes keeps 2.346.
        b.shown = boxContent(b.control);
        b.wasShown = true;
    }
}

// Makes the box's present content the one to compare with, so that a value set by code after show
// does not count as the user's change. shownNull is left alone: a default put into the box of a
// Null field still leaves the Null, unless the user alters it.
void FieldBindings::noteShown(QWidget *control)
{
    for (FieldBinding &b : m_bindings) {
        if (b.control == control && b.wasShown)
            b.shown = boxContent(control);
    }
}

// Until the next show no box has anything to compare with, so changedBoxValues gives the same as
// boxValues.
void FieldBindings::forgetShown()
{
    for (FieldBinding &b : m_bindings) {
        b.shownNull = false;
        b.wasShown = false;
        b.shown = QVariant();
    }
}

namespace {

// A list's placeholder ("Select", "No Status On File!") is no choice: handed back as an empty box,
// which stores what the column stores for none.
QVariant handedBack(const FieldBinding &b, const QVariant &now)
{
    // If the user sets a list that showed "Open" back to its placeholder "Select", an empty text
    // is handed back, and a Trim column without its own empty value then stores Null. A blank
    // placeholder is not looked at.
    if (controlKind(b.control) == ControlKind::ComboBox && !trimSpaces(b.placeholder).isEmpty()
        && trimSpaces(now.toString()) == trimSpaces(b.placeholder))
        return QString();
    return now;
}

} // namespace

QList<QPair<QString, QVariant>> FieldBindings::boxValues(bool changedOnly) const
{
    QList<QPair<QString, QVariant>> out;
    for (const FieldBinding &b : m_bindings) {
        const QVariant now = boxContent(b.control);
        // No colour chosen: the stored one (or the chart's default) stays.
        if (b.def.rule == FieldRule::Colour && !now.isValid())
            continue;
        // What a Null field was shown as, left as it was, keeps the Null.
        if (b.shownNull && now == b.shown)
            continue;
        // A box that was never shown is handed back even when only changes are asked for.
        if (changedOnly && b.wasShown && now == b.shown)
            continue;
        out.append({b.def.field, handedBack(b, now)});
    }
    return out;
}

QList<QPair<QString, QVariant>> FieldBindings::storedValues() const
{
    return toStored(boxValues());
}

QList<QPair<QString, QVariant>> FieldBindings::changedBoxValues() const
{
    return boxValues(true);
}

QList<QPair<QString, QVariant>> FieldBindings::changedStoredValues() const
{
    return toStored(changedBoxValues());
}

QList<QPair<QString, QVariant>> FieldBindings::toStored(const QList<QPair<QString, QVariant>> &boxes) const
{
    QList<QPair<QString, QVariant>> out;
    for (const auto &[field, box] : boxes) {
        for (const FieldBinding &b : m_bindings) {
            // Pairs find their rule by field name: two boxes bound to one field are both converted
            // by the rule of the one bound first.
            if (b.def.field == field) {
                out.append({field, storedValue(b.def, box)});
                break;
            }
        }
    }
    return out;
}

namespace {

// A tick or chooser that takes no click and is no stop for Tab while not editable.
void setTakesInput(QWidget *w, bool editable)
{
    // The widget stays enabled, so it is not drawn greyed. Turning input back on sets StrongFocus,
    // whatever focus policy the widget had before.
    w->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    w->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

} // namespace

void keepReadOnly(QWidget *box)
{
    // The mark makes the lock last: without it the next setBoxesEditable(window, true) would open
    // the box again.
    box->setProperty(kKeepReadOnly, true);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setReadOnly(true);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        text->setReadOnly(true);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(box))
        spin->setReadOnly(true); // a worked-out figure is never typed over
    else if (qobject_cast<QAbstractButton *>(box))
        setTakesInput(box, false); // a worked-out tick, as a tick browsed
}

void setBoxesEditable(QWidget *window, bool editable)
{
    const auto takeInput = [editable](QWidget *w) { setTakesInput(w, editable); };
    forEachControl(window, [&](QWidget *w) {
        if (w->property(kKeepReadOnly).toBool())
            return;
        // Tested before controlKind, as in boxContent and show, so that a chooser is handled by
        // its class and not by its kind.
        if (qobject_cast<ColourChooser *>(w)) {
            takeInput(w);
            return;
        }
        switch (controlKind(w)) {
        case ControlKind::TextBox:
            if (auto *line = qobject_cast<QLineEdit *>(w))
                line->setReadOnly(!editable);
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
                plain->setReadOnly(!editable);
            else if (auto *rich = qobject_cast<QTextEdit *>(w))
                rich->setReadOnly(!editable);
            break;
        case ControlKind::CurrencyBox:
        case ControlKind::NumberBox:
        case ControlKind::DateCombo:
            // One cast serves all three kinds, which requires each of them, DateCombo included, to
            // derive from QAbstractSpinBox.
            static_cast<QAbstractSpinBox *>(w)->setReadOnly(!editable);
            break;
        case ControlKind::CheckBox:
            takeInput(w);
            break;
        case ControlKind::ComboBox: {
            auto *combo = static_cast<QComboBox *>(w);
            // Only an editable combo box has a line edit. That is a widget of its own which can
            // take keys, so it is locked in addition to the combo box around it.
            if (combo->lineEdit())
                combo->lineEdit()->setReadOnly(!editable);
            takeInput(w);
            break;
        }
        default:
            break;
        }
    });
}

} // namespace zerv
