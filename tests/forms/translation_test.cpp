/*
 * Checks how window captions, report texts and message prompts are looked up in three language
 * tables of the open model, and how unknown ones are added to them, here called collecting.
 * LanguageVariant picks the translation column, with 0 for the stored caption, and
 * UseLanguageExtension decides whether windows and reports are translated and whether new texts
 * are collected along the way. A test adds rows, sets the language, calls the function, then
 * compares the returned or displayed text. Row counts tell whether something was collected, and
 * whether it was collected twice.
 */
#include "support/modelfixture.h"

#include "forms/controls.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/translation.h"
#include "platform/grid.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>

using namespace zerv;

namespace {

struct TranslationFixture : test::OpenModelFixture
{
    void setLanguage(const QString &variant, const QString &useExtension)
    {
        // The functions under test pick these values up at their next call, so a test can change
        // the language midway without reopening the model.
        Settings::setValue("Registration", "LanguageVariant", variant);
        Settings::setValue("Registration", "UseLanguageExtension", useExtension);
    }
    // Adds a row; a null QVariant leaves a column null.
    void addRow(const QString &table, const QString &caption, const QVariant &t1 = {}, const QVariant &t2 = {})
    {
        // A table name cannot be bound as a parameter, so it is joined into the statement, while
        // the values are bound.
        db().exec("INSERT INTO " + table + " (Caption, translation, translation2) VALUES (?, ?, ?)", {caption, t1, t2});
    }
    int rows(const QString &table) { return db().scalar("SELECT count(*) FROM " + table).toInt(); }
    int rowsWith(const QString &table, const QString &caption)
    {
        return db().scalar("SELECT count(*) FROM " + table + " WHERE Caption = ?", {caption}).toInt();
    }
};

} // namespace

TEST(CollectionTest, SecondCharacterDecides)
{
    struct Case
    {
        const char *text;
        bool inWindowPass;
        bool inTranslateCaption;
    };
    // After trimming and upper-casing, the second character must have a code from 42 to 89, so "*"
    // and "Y" pass while ")" and "Z" fail. Texts too short to have one are where the two callers
    // differ: the window passes accept them, TranslateCaption does not.
    const Case cases[] = {
        {"&Tools", true, true},              // 'T' 84
        {"Language Extensions", true, true}, // 'a' -> 'A' 65
        {"E&xit", false, false},             // '&' 38
        {"E Mail", false, false},            // space
        {"AZ", false, false},                // 'Z' 90
        {"a*", true, true},                  // 42
        {"a)", false, false},                // 41
        {"1Y", true, true},                  // 89
        {"  Save  ", true, true},            // trimmed first
        {"A", true, false},                  // no second character
        {"", true, false},
        {"Aé", false, false}, // above 89
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PassesCollectionTest(c.text, true), c.inWindowPass) << c.text;
        EXPECT_EQ(PassesCollectionTest(c.text, false), c.inTranslateCaption) << c.text;
    }
}

TEST_F(TranslationFixture, TranslateCaptionUsesTheVariantsColumn)
{
    addRow("tblLanguageExtension", "&Save", "Sichern", " Enregistrer ");
    // Both "." and null mean that there is no translation, while the empty text in the next row is
    // a translation and is returned as such.
    addRow("tblLanguageExtension", "&Cancel", ".", QVariant());
    addRow("tblLanguageExtension", "&Empty", "x", "");
    setLanguage("2", "False");
    EXPECT_EQ(TranslateCaption("&Save"), "Enregistrer");
    EXPECT_EQ(TranslateCaption(" &Cancel "), " &Cancel "); // no translation: the argument, untrimmed
    EXPECT_EQ(TranslateCaption("&Empty"), "");
    EXPECT_EQ(TranslateCaption("Unknown caption"), "Unknown caption");
    EXPECT_EQ(rows("tblLanguageExtension"), 3); // variant 2 never collects
    setLanguage("1", "False");
    EXPECT_EQ(TranslateCaption("&Save"), "Sichern");
    setLanguage("9", "False"); // no such variant: untranslated
    EXPECT_EQ(TranslateCaption("&Save"), "&Save");
}

TEST_F(TranslationFixture, VariantZeroReturnsTheStoredCaptionAndCollectsNewOnes)
{
    addRow("tblLanguageExtension", "&Save");
    addRow("tblLanguageExtension", "Fermer", QVariant(), "Close it");
    setLanguage("0", "False");
    // Found without regard to case, and so not collected again; the window keeps its own spelling.
    EXPECT_EQ(TranslateCaption("&save"), "&save");
    EXPECT_EQ(TranslateCaption(" &Save "), "&Save");
    // The "l" would pass the second-character test, so it is the match in translation2 that keeps
    // this caption out.
    EXPECT_EQ(TranslateCaption("Close it"), "Close it"); // known as a translation: not collected
    EXPECT_EQ(TranslateCaption("&Tools"), "&Tools");
    EXPECT_EQ(TranslateCaption("&Tools"), "&Tools");
    EXPECT_EQ(TranslateCaption("E&xit"), "E&xit");
    EXPECT_EQ(TranslateCaption("Z"), "Z");
    // The two rows from the start plus "&Tools", which the first call added and the second found.
    // "E&xit" fails on its "&", and "Z" has no second character.
    EXPECT_EQ(rows("tblLanguageExtension"), 3);
    EXPECT_EQ(rowsWith("tblLanguageExtension", "&Tools"), 1);
}

TEST_F(TranslationFixture, FormPassesTranslateAndCollectOnlyWhenAskedTo)
{
    addRow("tblLanguageExtension", "&File", QVariant(), "&Fichier");
    addRow("tblLanguageExtension", "Title", QVariant(), ".");
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu("&File");
    file->addAction("&Open");
    file->addSeparator();
    file->addAction("E&xit");
    auto *central = new QWidget;
    window.setCentralWidget(central);
    auto *label = new QLabel("Title", central);
    auto *check = new QCheckBox("Audit", central);
    auto *button = makeButton("cmdQuit", "&Fichier", central); // already shows a translation

    setLanguage("2", "False");
    TranslateFormCaptions(&window);
    // With the extension off the pass leaves the window alone, although variant 2 has a
    // translation for this menu.
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(rows("tblLanguageExtension"), 2);

    setLanguage("2", "True");
    TranslateFormCaptions(&window);
    EXPECT_EQ(file->title(), "&Fichier");
    EXPECT_EQ(label->text(), "Title"); // "." falls back on the stored caption
    EXPECT_EQ(button->text(), "&Fichier");
    EXPECT_EQ(rowsWith("tblLanguageExtension", "&Open"), 1);
    EXPECT_EQ(rowsWith("tblLanguageExtension", "Audit"), 1);
    // This pass does write a separator as "-", unlike CollectFormCaptions.
    EXPECT_EQ(rowsWith("tblLanguageExtension", "-"), 1); // the separator, once
    EXPECT_EQ(rowsWith("tblLanguageExtension", "E&xit"), 0);
    EXPECT_EQ(rowsWith("tblLanguageExtension", "&Fichier"), 0);
    // The menu now reads "&Fichier", so a second pass meets translated captions. It must recognise
    // them, or each opening of a window would add its translations as new captions.
    const int after = rows("tblLanguageExtension");
    TranslateFormCaptions(&window);
    EXPECT_EQ(rows("tblLanguageExtension"), after);
    EXPECT_EQ(check->text(), "Audit");
}

TEST_F(TranslationFixture, CollectFormCaptionsNeverWritesSeparatorsOrDots)
{
    QMainWindow window;
    QMenu *tools = window.menuBar()->addMenu("&Tools");
    tools->addAction("Language Extensions");
    tools->addSeparator();
    tools->addAction(".");
    auto *central = new QWidget;
    window.setCentralWidget(central);
    new QLabel("X", central); // one character: collected by the window passes
    new QLabel("E Mail", central);
    CollectFormCaptions(&window);
    // Run twice to show that captions already stored are not added again.
    CollectFormCaptions(&window);
    EXPECT_EQ(rowsWith("tblLanguageExtension", "&Tools"), 1);
    EXPECT_EQ(rowsWith("tblLanguageExtension", "Language Extensions"), 1);
    EXPECT_EQ(rowsWith("tblLanguageExtension", "X"), 1);
    // "&Tools", "Language Extensions" and "X" make three. "E Mail" fails on its space. The action
    // "." is one character long like "X", so it is a rule of its own that keeps it out, not the
    // second-character test.
    EXPECT_EQ(rows("tblLanguageExtension"), 3);
}

TEST_F(TranslationFixture, ReportTextsAreCollectedWithoutTheTest)
{
    addRow("tblReportLanguageExtension", "Comments", QVariant(), QVariant());
    // addRow fills two translation columns only, so the third is set here; the table holds a
    // single row, so no WHERE is needed.
    db().exec("UPDATE tblReportLanguageExtension SET translation3 = 'Kommentare'");
    setLanguage("3", "False");
    EXPECT_EQ(TranslateReportText("ZERV", "Comments"), "Comments");
    EXPECT_EQ(TranslateReportText("ZERV", "E Title"), "E Title");
    EXPECT_EQ(rows("tblReportLanguageExtension"), 1);
    // "Yes" switches the extension on for reports just as "True" does elsewhere.
    setLanguage("3", "Yes");
    EXPECT_EQ(TranslateReportText("ZERV", "Comments"), "Kommentare");
    // The space in second place would keep this text out of the caption table, but report texts
    // skip that test. It comes back with its blanks, yet the next call finds it stored trimmed, so
    // there is one row and not two.
    EXPECT_EQ(TranslateReportText("ZERV", " E Title "), " E Title ");
    EXPECT_EQ(TranslateReportText("ZERV", "E Title"), "E Title");
    EXPECT_EQ(rowsWith("tblReportLanguageExtension", "E Title"), 1);
}

TEST_F(TranslationFixture, NoModelOpenLeavesEverythingUntranslated)
{
    addRow("tblLanguageExtension", "&Save", QVariant(), "Sichern");
    // The row has to be added while the model is open. After this the translation exists but
    // cannot be reached, and the calls below must fall back on their argument without failing.
    session().closeDatabase();
    setLanguage("2", "True");
    EXPECT_EQ(TranslateCaption("&Save"), "&Save");
    EXPECT_EQ(TranslateReportText("ZERV", "Comments"), "Comments");
    QWidget w;
    auto *b = makeButton("cmdSave", "&Save", &w);
    TranslateFormCaptions(&w);
    CollectFormCaptions(&w);
    EXPECT_EQ(b->text(), "&Save");
    // The answer is queued before the call, because the question is asked inside ShowMessage.
    msgs.answer(AnswerYes);
    EXPECT_EQ(ShowMessage("ZERV", "The Travonel", "&Save", 1), 6);
    EXPECT_EQ(msgs.lastText(), "&Save");
}

TEST_F(TranslationFixture, ShowMessageTranslatesAndCollectsPrompts)
{
    addRow("tblSystemLanguageExtension", "Record saved", QVariant(), " Gespeichert ");
    addRow("tblSystemLanguageExtension", "Dot", QVariant(), ".");
    // Variant 0: untrimmed prompt shown trimmed, nothing read or written.
    EXPECT_EQ(ShowMessage(" ZERV ", " The Travonel ", "  Record saved  ", 0), 0);
    EXPECT_EQ(msgs.lastText(), "Record saved");
    EXPECT_EQ(msgs.seen().last().title, "The Travonel");
    EXPECT_EQ(msgs.seen().last().buttons, MessageButtons::Ok);

    // Prompts are translated by the variant alone. The extension setting only decides whether
    // unknown ones are stored, which is why "New prompt" adds no row until it is "True".
    setLanguage("2", "False");
    ShowMessage("ZERV", "The Travonel", "Record saved", 0);
    EXPECT_EQ(msgs.lastText(), "Gespeichert");
    ShowMessage("ZERV", "The Travonel", "Dot", 0);
    EXPECT_EQ(msgs.lastText(), "Dot");
    ShowMessage("ZERV", "The Travonel", "New prompt", 0);
    EXPECT_EQ(rows("tblSystemLanguageExtension"), 2);

    setLanguage("2", "True");
    // The two prompts differ only in their outer blanks and must end up as one row, the third in
    // the table.
    ShowMessage("ZERV", "The Travonel", "New prompt ", 0);
    ShowMessage("ZERV", "The Travonel", " New prompt", 0);
    EXPECT_EQ(rowsWith("tblSystemLanguageExtension", "New prompt"), 1);
    EXPECT_EQ(rows("tblSystemLanguageExtension"), 3);
}

TEST_F(TranslationFixture, ShowMessageStylesAndAnswers)
{
    msgs.answer(AnswerYes);
    // Style 1 asks Yes or No and returns 6 or 7; style 0 has just an Ok button and returns 0.
    EXPECT_EQ(ShowMessage("ZERV", "The Travonel", "Delete?", 1), 6);
    EXPECT_EQ(msgs.seen().last().buttons, MessageButtons::YesNo);
    msgs.answer(AnswerNo);
    EXPECT_EQ(ShowMessage("ZERV", "The Travonel", "Delete?", 1), 7);
    EXPECT_EQ(ShowMessage("ZERV", "The Travonel", "Note", 0), 0);
    const int seen = int(msgs.seen().size());
    // An unknown style returns 0 as well, so the return value cannot tell it from an Ok box; the
    // unchanged count shows that no box appeared.
    EXPECT_EQ(ShowMessage("ZERV", "The Travonel", "Nothing", 5), 0);
    EXPECT_EQ(msgs.seen().size(), seen);
    // The pointer is the default arrow while the box is up.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowMessage("ZERV", "The Travonel", "Note", 0);
    // The wait cursor is not put back afterwards, so a caller that still needs it has to set it
    // again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TranslationFixture, ScreenSettingsTranslateCaptionsTabsAndHeadings)
{
    // Each translation is its caption in angle brackets, so a translated text can be told from an
    // untouched one at a glance. "Process", the first heading of the grid, has no row.
    for (const char *caption : {"&Save", "Audit", "Title", "Address Details", "Days"})
        addRow("tblLanguageExtension", caption, QVariant(), QString("<%1>").arg(caption));
    auto build = [](QWidget &window) {
        makeButton("cmdSave", "&Save", &window);
        new QCheckBox("Audit", &window);
        new QLabel("Title", &window);
        auto *tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, "Address Details");
        new Grid({"Process", "Days"}, {}, &window);
    };
    auto captions = [](QWidget &window) {
        // Apart from the button, the widgets are found by type alone, so build must add just one
        // of each.
        return QStringList{window.findChild<QPushButton *>("cmdSave")->text(), window.findChild<QCheckBox *>()->text(),
                           window.findChild<QLabel *>()->text(), window.findChild<QTabWidget *>()->tabText(0),
                           window.findChild<Grid *>()->heading(1)};
    };
    setLanguage("2", "False"); // tabs and headings only
    QWidget plain;
    build(plain);
    ApplyScreenSettings(&plain);
    EXPECT_EQ(captions(plain), QStringList({"&Save", "Audit", "Title", "<Address Details>", "<Days>"}));

    setLanguage("2", "True");
    // A new window is needed because the tab and heading of the first one have already been
    // replaced.
    QWidget translated;
    build(translated);
    ApplyScreenSettings(&translated);
    EXPECT_EQ(captions(translated), QStringList({"<&Save>", "<Audit>", "<Title>", "<Address Details>", "<Days>"}));
}

TEST_F(TranslationFixture, ReadOnlyModelCollectsNothing)
{
    session().setEditAllowed(false);
    setLanguage("0", "True");
    EXPECT_EQ(TranslateCaption("&Tools"), "&Tools");
    QWidget window;
    makeButton("cmdSave", "&Save", &window);
    CollectFormCaptions(&window);
    // Variant 0 would store no prompt even in an editable model, so the check on ShowMessage means
    // something only with another variant and the extension on.
    setLanguage("2", "True");
    ShowMessage("ZERV", "The Travonel", "New prompt", 0);
    EXPECT_EQ(TranslateReportText("ZERV", "Comments"), "Comments");
    // Counts cannot be negative, so a sum of 0 proves that all three tables are empty.
    EXPECT_EQ(rows("tblLanguageExtension") + rows("tblSystemLanguageExtension") + rows("tblReportLanguageExtension"), 0);
}
