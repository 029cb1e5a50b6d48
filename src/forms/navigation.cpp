/*
 * Moves a record handle to the first, last, next or previous row and sets the browse buttons to
 * match; ClearForm blanks a window's controls. Each move takes its step and then walks on in the
 * same direction over rows marked deleted, and the result of that walk says whether a row to show
 * was found. When Next or Previous finds none, the handle goes to the end row and is walked back
 * the other way to the nearest row shown. A DbError raised on the way is caught and becomes the
 * return value.
 */
#include "forms/navigation.h"

#include "forms/controls.h"
#include "forms/showmessage.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

namespace zerv {

namespace {

const QString kFirstNote = QStringLiteral("At the first record in the selected table");
const QString kLastNote = QStringLiteral("At the last record in the selected table");

// An invalid recstate counts as not deleted, and the match is exact: a "d" does not hide the row.
bool isDeleted(const RecordHandle &rs)
{
    const QVariant state = rs.value("recstate");
    return state.isValid() && state.toString() == "D";
}

// A null window, or a button the window does not have, is passed over, so callers need not check
// for either.
void showButtons(QWidget *window, bool top, bool previous, bool next, bool bottom)
{
    const std::pair<const char *, bool> states[] = {{"cmdTop", top},
                                                    {"cmdPrevious", previous},
                                                    {"cmdNext", next},
                                                    {"cmdBottom", bottom}};
    for (const auto &[name, visible] : states) {
        if (QWidget *button = window ? window->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr)
            button->setVisible(visible);
    }
}

// Forward from the current row over hidden rows; false when the walk ran past the last row.
bool skipForward(RecordHandle &rs, bool hide)
{
    // eof() is tested first, so recstate is not read past the last row. With hide false the loop
    // ends at once and only the end test counts.
    while (!rs.eof() && hide && isDeleted(rs))
        rs.moveNext();
    return !rs.eof();
}

// The mirror of skipForward towards the first row; false leaves the handle at bof, not on a row.
bool skipBackward(RecordHandle &rs, bool hide)
{
    while (!rs.bof() && hide && isDeleted(rs))
        rs.movePrevious();
    return !rs.bof();
}

void note(const QString &appKey, QWidget *window, const QString &text)
{
    ShowMessage(appKey, kAppTitle, text, StyleInformation, window);
}

} // namespace

bool deletedRecordsHidden()
{
    // The comparison is exact: a stored "false" in small letters shows the deleted rows.
    return Settings::value("Data", "SeeDeletedRecords", "False") == "False";
}

namespace {

// False for an empty table, for one whose rows are all hidden, and on a DbError. The key serves
// only the note, which is why the quiet call can pass an empty one.
bool moveToFirst(const QString &appKey, QWidget *window, RecordHandle &rs, bool withNote)
{
    try {
        const bool hide = deletedRecordsHidden();
        if (rs.recordCount() == 0)
            return false;
        rs.moveFirst();
        // Rows D, D, A stop on the third; rows D, D run to eof and give false.
        if (!skipForward(rs, hide)) {
            // Nothing to show: back on the first row, buttons and notes untouched.
            rs.moveFirst();
            return false;
        }
        if (withNote)
            note(appKey, window, kFirstNote);
        showButtons(window, false, false, true, true);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

} // namespace

bool MoveToFirstRecord(const QString &appKey, QWidget *window, RecordHandle &rs, const QString &)
{
    return moveToFirst(appKey, window, rs, true);
}

bool MoveToFirstRecordQuietly(QWidget *window, RecordHandle &rs)
{
    return moveToFirst(QString(), window, rs, false);
}

bool MoveToLastRecord(const QString &, QWidget *window, RecordHandle &rs, const QString &)
{
    try {
        const bool hide = deletedRecordsHidden();
        if (rs.recordCount() == 0)
            return false;
        rs.moveLast();
        if (!skipBackward(rs, hide)) {
            // With all rows hidden the walk ended at bof, so the handle is put back on a row.
            rs.moveLast();
            return false;
        }
        showButtons(window, true, true, false, false);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

bool MoveToNextRecord(const QString &appKey, QWidget *window, RecordHandle &rs, const QString &)
{
    bool hide = true;
    try {
        hide = deletedRecordsHidden();
        if (rs.recordCount() == 0)
            return true;
    } catch (const DbError &) {
        return false;
    }
    try {
        if (!rs.eof()) {
            rs.moveNext();
            if (skipForward(rs, hide)) {
                // Landing on the last row still shows all four buttons; Next and Bottom go only
                // when a further step runs past the end.
                showButtons(window, true, true, true, true);
                return true;
            }
        }
        // Past the last row: come to rest on the last row shown to the user.
        rs.moveLast();
        // With rows A, B, D and the handle on B, the step ran over D to eof; moveLast() stands on
        // D and this walk returns to B.
        skipBackward(rs, hide);
        showButtons(window, true, true, false, false);
        note(appKey, window, kLastNote);
        return true;
    } catch (const DbError &) {
        return true;
    }
}

bool MoveToPreviousRecord(const QString &appKey, QWidget *window, RecordHandle &rs, const QString &)
{
    bool hide = true;
    try {
        hide = deletedRecordsHidden();
        if (rs.recordCount() == 0)
            return true;
    } catch (const DbError &) {
        return false;
    }
    try {
        const bool alreadyBeforeFirst = rs.bof();
        if (!alreadyBeforeFirst) {
            rs.movePrevious();
            if (skipBackward(rs, hide)) {
                showButtons(window, true, true, true, true);
                return true;
            }
            // Beeps only when this call ran off the start; a handle already at bof goes straight
            // to the first row.
            QApplication::beep();
            QApplication::beep();
        }
        rs.moveFirst();
        // With rows D, A, B and the handle on A, the step ran over D to bof; moveFirst() stands on
        // D and this walk returns to A.
        skipForward(rs, hide);
        showButtons(window, false, false, true, true);
        note(appKey, window, kFirstNote);
        return true;
    } catch (const DbError &) {
        return true;
    }
}

void ClearForm(QWidget *window)
{
    forEachControl(window, [](QWidget *w) {
        // The kind decides the static_cast in each branch, so controlKind() and these casts must
        // agree. Kinds not listed keep their contents.
        switch (controlKind(w)) {
        case ControlKind::TextBox:
            setControlText(w, QStringLiteral("?"));
            break;
        case ControlKind::CheckBox:
            static_cast<QCheckBox *>(w)->setChecked(false);
            break;
        case ControlKind::ComboBox: {
            auto *combo = static_cast<QComboBox *>(w);
            // One "?" in the list, however often the window is cleared, and the list stands on it:
            // a new record never starts on the first entry of a list, which a hurried user saves.
            int unset = combo->findText(QStringLiteral("?"), Qt::MatchExactly);
            // findText() gives -1 when there is no match. addItem() appends, so a list of three
            // gets its "?" at index 3.
            if (unset < 0) {
                combo->addItem(QStringLiteral("?"));
                unset = combo->count() - 1;
            }
            combo->setCurrentIndex(unset);
            if (combo->isEditable())
                combo->setEditText(QStringLiteral("?"));
            break;
        }
        case ControlKind::Grid:
            static_cast<Grid *>(w)->clearRows();
            break;
        case ControlKind::CurrencyBox:
        case ControlKind::NumberBox:
            // setValue() clamps to the box's range, so a minimum above 0 wins over the 0.
            static_cast<QDoubleSpinBox *>(w)->setValue(0);
            break;
        case ControlKind::DateCombo:
            // A box that may hold no date is left empty rather than given today's.
            if (static_cast<DateCombo *>(w)->allowsNoDate())
                static_cast<DateCombo *>(w)->clearDate();
            else
                static_cast<DateCombo *>(w)->setDate(QDate::currentDate());
            break;
        default:
            break;
        }
    });
}

} // namespace zerv
