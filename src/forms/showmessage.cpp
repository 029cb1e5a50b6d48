/*
 * Shows a prompt in a message box, translated through the model's language table with the trimmed
 * prompt as its key. ShowMessage has chooseText pick the words and showBox present them; a prompt
 * the table lacks is passed to AddSystemMessage, which may store it for later translation. Both
 * look-ups work on the session's one record handle, so they change its index and current row.
 */
#include "forms/showmessage.h"

#include "forms/messageseam.h"
#include "forms/translation.h"
#include "model/modelsession.h"
#include "platform/settings.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

int showBox(const QString &title, const QString &text, int style, QWidget *parent)
{
    if (style == StyleQuestion) {
        const int answer = messageBox(trimSpaces(title), text, MessageButtons::YesNo, MessageIcon::Question, parent);
        return answer == AnswerYes ? 6 : 7;
    }
    if (style == StyleInformation)
        messageBox(trimSpaces(title), text, MessageButtons::Ok, MessageIcon::Information, parent);
    return 0;
}

// The text to show for the prompt; throws DbError when the table cannot be read.
QString chooseText(const QString &appKey, const QString &prompt)
{
    const QString variant = Settings::value("Registration", "LanguageVariant", "0");
    const QString trimmed = trimSpaces(prompt);
    if (variant == "0")
        return trimmed;
    RecordHandle &rs = session().rsSystemLanguageExtension;
    if (rs.recordCount() == 0) {
        AddSystemMessage(appKey, prompt);
        return trimmed;
    }
    rs.setIndex("caption");
    rs.moveFirst();
    rs.seek("=", trimmed);
    if (rs.noMatch()) {
        AddSystemMessage(appKey, prompt);
        return trimmed;
    }
    // A variant outside "1" to "5" has no column: the prompt stays untranslated.
    const QString column = translationColumn(variant);
    if (column.isEmpty())
        return trimmed;
    const QVariant value = rs.value(column);
    // A lone "." in the column stands for no translation, just as a missing value does.
    if (!value.isValid() || trimSpaces(value.toString()) == ".")
        return trimmed;
    return trimSpaces(value.toString());
}

} // namespace

int ShowMessage(const QString &appKey, const QString &title, const QString &prompt, int style, QWidget *parent)
{
    setDefaultMousePointer();
    QString text;
    try {
        text = chooseText(trimSpaces(appKey), prompt);
    } catch (const DbError &) {
        setDefaultMousePointer();
        text = trimSpaces(prompt);
        // After a failed look-up each style but the question becomes an information box, so a
        // style that otherwise shows nothing is shown here.
        return showBox(title, text, style == StyleQuestion ? StyleQuestion : StyleInformation, parent);
    }
    return showBox(title, text, style, parent);
}

void AddSystemMessage(const QString &appKey, const QString &text)
{
    Q_UNUSED(appKey);
    if (trimSpaces(Settings::value("Registration", "UseLanguageExtension", "False")) != "True")
        return;
    if (!session().isWritable()) // a read-only model is not written, not even to collect texts
        return;
    RecordHandle &rs = session().rsSystemLanguageExtension;
    const QString trimmed = trimSpaces(text);
    try {
        // An empty table has nothing to seek in and goes straight to the new row.
        if (rs.recordCount() > 0) {
            rs.setIndex("caption");
            rs.moveFirst();
            rs.seek("=", trimmed);
            const bool found = !rs.noMatch();
            // Leaves the shared handle on the first row, found or not, rather than where the seek
            // ended.
            rs.moveFirst();
            if (found)
                return;
        }
        rs.setLockEdits(false);
        rs.addNew();
        rs.setValue("Caption", trimmed);
        rs.update();
        rs.idle();
        rs.moveFirst();
    } catch (const DbError &) {
        // Drops a half-made row, so that the shared handle is not left in the middle of an add.
        rs.cancelUpdate();
    }
}

} // namespace zerv
