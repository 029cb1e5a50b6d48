/*
 * Looks captions and report texts up in the model's translation tables and adds the ones not found
 * there as new source rows. A lookup seeks the trimmed text by index, which leaves the shared
 * record handle on the matching row, and then reads the column of the user's variant from that
 * row. The window passes first gather the captioned widgets and menu actions, then read, look up
 * and write back one caption at a time. Database errors are caught in the public functions, so a
 * failing lookup or write leaves the text as it was. The caption functions share one handle and
 * move its index and position, so a row must be read before the next seek.
 */
#include "forms/translation.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "model/modelsession.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace zerv {

namespace {

// Index names for seeking a text among the translations; they match the column names that
// translationColumn builds.
const QStringList kTranslationIndexes = {"translation", "translation2", "translation3", "translation4", "translation5"};

// A translation column's value: null and "." mean "none"; otherwise the trimmed text.
bool translationOf(RecordHandle &rs, const QString &column, QString *result)
{
    const QVariant value = rs.value(column);
    if (!value.isValid() || trimSpaces(value.toString()) == ".")
        return false;
    *result = trimSpaces(value.toString());
    return true;
}

// Changes the handle's index and position. After true the handle stands on the row found, which is
// what translationOf then reads.
bool seekEqual(RecordHandle &rs, const QString &index, const QString &text)
{
    rs.setIndex(index);
    rs.moveFirst();
    rs.seek("=", text);
    return !rs.noMatch();
}

// Known as a source text or as a translation in any variant.
bool isKnownCaption(RecordHandle &rs, const QString &trimmed)
{
    if (seekEqual(rs, "caption", trimmed))
        return true;
    for (const QString &index : kTranslationIndexes) {
        if (seekEqual(rs, index, trimmed))
            return true;
    }
    return false;
}

// Adds a source text; nothing is written while the model is read-only.
void writeNewRow(RecordHandle &rs, const QString &trimmed)
{
    if (!session().isWritable())
        return;
    rs.setLockEdits(false);
    rs.addNew();
    try {
        rs.setValue("Caption", trimmed);
        rs.update();
    } catch (const DbError &) {
        // Drops the half-made row before the error goes on to the caller, since the handle is
        // shared and used again for the next text.
        rs.cancelUpdate();
        throw;
    }
    rs.idle();
}

// The captioned controls of a window in its order: widgets, then menu items (menus included).
QList<QObject *> captionedControls(QWidget *window)
{
    QList<QObject *> controls;
    forEachControl(window, [&](QWidget *w) {
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w) || qobject_cast<QGroupBox *>(w))
            controls.append(w);
    });
    // An action can be reached twice, from the menu bar and again from its QMenu found as a child
    // of the window. The set keeps it to one entry and also ends the recursion if a menu leads
    // back to itself.
    QSet<QAction *> seen;
    std::function<void(const QList<QAction *> &)> addActions = [&](const QList<QAction *> &actions) {
        for (QAction *a : actions) {
            if (seen.contains(a))
                continue;
            seen.insert(a);
            controls.append(a);
            if (a->menu())
                addActions(a->menu()->actions());
        }
    };
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        addActions(bar->actions());
    // Adds the menus that hang on no menu bar, such as context menus.
    for (QMenu *menu : window->findChildren<QMenu *>())
        addActions(menu->actions());
    return controls;
}

} // namespace

QString translationColumn(const QString &variant)
{
    if (variant == "1")
        return QStringLiteral("translation");
    if (variant == "2" || variant == "3" || variant == "4" || variant == "5")
        return QStringLiteral("translation") + variant;
    return {};
}

bool PassesCollectionTest(const QString &text, bool shortTextQualifies)
{
    const QString trimmed = trimSpaces(text);
    if (trimmed.size() < 2)
        return shortTextQualifies;
    // Upper-casing brings a to y into the range: "Save" gives A, 65, and passes. "Oz" gives Z, 90,
    // and "A 1" gives a blank, 32, so both fail. An ampersand counts as a character, so "&File" is
    // judged by its F.
    const char16_t code = trimmed.at(1).toUpper().unicode();
    return (code >= 42 && code <= 89) || code == 26;
}

bool controlCaption(const QObject *control, QString *caption)
{
    if (auto *a = qobject_cast<const QAction *>(control)) {
        *caption = a->isSeparator() ? QStringLiteral("-") : a->text();
        return true;
    }
    if (auto *b = qobject_cast<const QAbstractButton *>(control)) {
        *caption = b->text();
        return true;
    }
    if (auto *l = qobject_cast<const QLabel *>(control)) {
        *caption = l->text();
        return true;
    }
    if (auto *g = qobject_cast<const QGroupBox *>(control)) {
        *caption = g->title();
        return true;
    }
    return false;
}

void setControlCaption(QObject *control, const QString &caption)
{
    if (auto *a = qobject_cast<QAction *>(control)) {
        // A separator's "-" comes from controlCaption and is not its own text, so nothing is
        // written back to it.
        if (!a->isSeparator())
            a->setText(caption);
    } else if (auto *b = qobject_cast<QAbstractButton *>(control)) {
        b->setText(caption);
    } else if (auto *l = qobject_cast<QLabel *>(control)) {
        l->setText(caption);
    } else if (auto *g = qobject_cast<QGroupBox *>(control)) {
        g->setTitle(caption);
    }
}

QString TranslateCaption(const QString &text)
{
    try {
        const QString variant = Settings::value("Registration", "LanguageVariant", "0");
        RecordHandle &rs = session().rsLanguageExtension;
        const QString trimmed = trimSpaces(text);
        if (variant != "0") {
            if (rs.recordCount() == 0)
                return text;
            // Under a variant other than "0" an unknown caption is returned as it came and is not
            // collected here; TranslateFormCaptions does that for whole windows.
            if (!seekEqual(rs, "caption", trimmed))
                return text;
            QString result = text;
            const QString column = translationColumn(variant);
            QString translated;
            if (!column.isEmpty() && translationOf(rs, column, &translated))
                result = translated;
            rs.moveFirst();
            return result;
        }
        if (rs.recordCount() > 0) {
            if (seekEqual(rs, "caption", trimmed)) {
                // The seek finds a caption whatever its letter case; another window's spelling of
                // it ("Start date" for "Start Date") is not this window's own text.
                QString stored;
                return translationOf(rs, "Caption", &stored) && stored == trimmed ? stored : text;
            }
            // A text that is already a translation in some variant must not become a source text
            // of its own.
            for (const QString &index : kTranslationIndexes) {
                if (seekEqual(rs, index, trimmed))
                    return text;
            }
        }
        // An empty table skips both lookups and comes straight here. A single character such as
        // "X" is not collected on this path.
        if (PassesCollectionTest(trimmed, false))
            writeNewRow(rs, trimmed);
        return text;
    } catch (const DbError &) {
        return text;
    }
}

void TranslateFormCaptions(QWidget *window)
{
    if (!window)
        return;
    const QString useExtension = Settings::value("Registration", "UseLanguageExtension", "False");
    const QString variant = Settings::value("Registration", "LanguageVariant", "0");
    if (useExtension != "True" || variant == "0")
        return;
    RecordHandle &rs = session().rsLanguageExtension;
    if (!rs.isOpen())
        return;
    const QString column = translationColumn(variant);
    for (QObject *control : captionedControls(window)) {
        QString caption;
        if (!controlCaption(control, &caption))
            continue;
        const QString c = trimSpaces(caption);
        if (c.isEmpty())
            continue;
        try {
            if (rs.recordCount() > 0 && seekEqual(rs, "caption", c)) {
                QString result;
                // Without a translation the control takes the stored source text, so its letter
                // case may change: "start date" becomes "Start Date" if the row is spelled that
                // way. TranslateCaption keeps the caller's spelling instead.
                if (column.isEmpty() || !translationOf(rs, column, &result)) {
                    const QVariant stored = rs.value("Caption");
                    result = stored.isValid() ? trimSpaces(stored.toString()) : c;
                }
                setControlCaption(control, trimSpaces(result));
                continue;
            }
            // Looking through the translations too lets the pass run again on a window already
            // translated: a caption it has replaced is found there and is not added as a new
            // source text.
            if ((rs.recordCount() == 0 || !isKnownCaption(rs, c)) && PassesCollectionTest(c, true))
                writeNewRow(rs, c);
        } catch (const DbError &) {
            // a failing step is skipped; the pass goes on
        }
    }
}

void CollectFormCaptions(QWidget *window, bool shortCaptions)
{
    if (!window)
        return;
    RecordHandle &rs = session().rsLanguageExtension;
    if (!rs.isOpen())
        return;
    setHourglassPointer();
    for (QObject *control : captionedControls(window)) {
        QString caption;
        if (!controlCaption(control, &caption))
            continue;
        const QString c = trimSpaces(caption);
        // "-" stands for a menu separator and "." is the mark for no translation, so neither is a
        // text to collect.
        if (c.isEmpty() || c == "-" || c == ".")
            continue;
        // Errors are caught for each caption, so one failing row does not end the loop and the
        // pointer is still set back after it.
        try {
            if (rs.recordCount() > 0 && isKnownCaption(rs, c))
                continue;
            if (PassesCollectionTest(c, shortCaptions))
                writeNewRow(rs, c);
        } catch (const DbError &) {
        }
    }
    setDefaultMousePointer();
}

QString TranslateReportText(const QString &appKey, const QString &text)
{
    Q_UNUSED(appKey);
    try {
        const QString variant = trimSpaces(Settings::value("Registration", "LanguageVariant", "0"));
        const QString useExtension = trimSpaces(Settings::value("Registration", "UseLanguageExtension", "False"));
        // Any setting other than "False" turns report texts on, while TranslateFormCaptions asks
        // for exactly "True".
        if (variant == "0" || useExtension == "False")
            return text;
        RecordHandle &rs = session().rsReportLanguageExtension;
        const QString trimmed = trimSpaces(text);
        if (rs.recordCount() == 0) {
            writeNewRow(rs, trimmed);
            return text;
        }
        if (!seekEqual(rs, "caption", trimmed)) {
            // Report texts are collected without PassesCollectionTest, so short ones go in too.
            // The new row has no translation yet, so the text is returned unchanged.
            writeNewRow(rs, trimmed);
            return text;
        }
        const QString column = translationColumn(variant);
        QString translated;
        // A variant outside "1" to "5" has no column, and the source text is returned.
        if (!column.isEmpty() && translationOf(rs, column, &translated))
            return translated;
        return text;
    } catch (const DbError &) {
        return text;
    }
}

} // namespace zerv
