#pragma once

#include <QString>

class QObject;
class QWidget;

namespace zerv {

// Screen captions, messages and report texts in one of five language variants. The translations
// live in the model: tblLanguageExtension (captions), tblSystemLanguageExtension (messages) and
// tblReportLanguageExtension (report texts), each row a source text Caption and the columns
// translation, translation2 ... translation5. Null or "." in a column means "no translation".
// Settings (section Registration): LanguageVariant "0" to "5" and UseLanguageExtension "True"/"False".
// New texts are collected only while the model may be changed (session().isWritable()).

// The column of a variant ("1" -> "translation", "2" -> "translation2" ...); empty for any other value.
QString translationColumn(const QString &variant);

// The collection test for screen captions: the second character of the trimmed text, upper-cased,
// has a code from 42 to 89 or exactly 26. A text without a second character passes only when
// shortTextQualifies is set (the two window passes).
bool PassesCollectionTest(const QString &text, bool shortTextQualifies);

// One screen caption in the user's variant; under variant "0" an unknown caption that passes the
// collection test is added to tblLanguageExtension. Never fails: returns its argument on failure.
QString TranslateCaption(const QString &text);

// Every caption of the window (buttons, labels, check boxes, frames, menu items) translated in place,
// new captions collected. Only when UseLanguageExtension is "True" and the variant is not "0".
void TranslateFormCaptions(QWidget *window);

// Collects every caption of the window into tblLanguageExtension without translating anything.
// shortCaptions false: a caption without a second character is not collected (the main menus).
void CollectFormCaptions(QWidget *window, bool shortCaptions = true);

// One fixed report text; texts not yet in tblReportLanguageExtension are added. Only when the
// variant is not "0" and UseLanguageExtension is not "False". Never fails.
QString TranslateReportText(const QString &appKey, const QString &text);

// The caption of a control as the window passes see it (button and label text, frame title,
// menu item text, "-" for a menu separator); false when the object carries no caption.
bool controlCaption(const QObject *control, QString *caption);
void setControlCaption(QObject *control, const QString &caption);

} // namespace zerv
