/*
 * Checks spelling correction in Qt text boxes by three routes: a dialog stepped through directly,
 * the F7 key, and underlining as the text changes. The first test calls start() and clicks the
 * dialog's own widgets, so nothing blocks. The F7 test ends up in a modal dialog, so its answer
 * must be queued with answerSpellingDialog before the key is sent.
 */
#include "forms/spellingdialog.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zerv;

namespace {

// Answers the next modal spelling dialog with the given steps; closes any other modal window.
void answerSpellingDialog(std::function<void(SpellingDialog *)> answer)
{
    // The zero timer fires once an event loop runs, which is the modal dialog's own loop, so this
    // has to be called before the action that opens the dialog. The lambda holds a copy of the
    // answer because this function has returned by then.
    QTimer::singleShot(0, [answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<SpellingDialog *>(modal))
            answer(dialog);
        else if (modal)
            modal->close();
    });
}

} // namespace

TEST(SpellingDialog, ReplacesTheMisspeltWordInTheBoxInPlace)
{
    QPlainTextEdit box;
    box.setPlainText("We recieve teh goods.\nThey are checked.");
    SpellingDialog dialog(&box, SpellChecker::instance());
    ASSERT_TRUE(dialog.start());
    EXPECT_EQ(dialog.currentWord(), "recieve");
    EXPECT_TRUE(dialog.currentSuggestions().contains("receive"));
    EXPECT_EQ(box.textCursor().selectedText(), "recieve"); // shown to the user

    dialog.txtChangeTo->setText("receive");
    dialog.cmdReplace->click();
    EXPECT_EQ(box.toPlainText(), "We receive teh goods.\nThey are checked.");
    EXPECT_EQ(dialog.currentWord(), "teh");
    // The row is looked up because the order of the suggestions is not fixed here; were "the"
    // missing, indexOf would give -1 and the next check would fail.
    dialog.lstSuggestions->setCurrentRow(int(dialog.currentSuggestions().indexOf("the")));
    EXPECT_EQ(dialog.txtChangeTo->text(), "the");
    dialog.cmdReplace->click();
    EXPECT_EQ(box.toPlainText(), "We receive the goods.\nThey are checked.");
    EXPECT_EQ(dialog.corrections(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted); // nothing left to check
    // One undo takes back "the" alone, so the two replacements are separate steps.
    box.undo();
    EXPECT_EQ(box.toPlainText(), "We receive teh goods.\nThey are checked."); // the box's own undo
}

TEST(SpellingDialog, F7ChecksTheBoxWhileEditingAndReportsTheCorrections)
{
    test::ScriptedMessages messages;
    QLineEdit box("Costs recieved");
    bool editing = false;
    // The callback is asked at the key press, not at installation, so setting the flag later is
    // enough to switch the key on.
    InstallSpellCheckKey(&box, [&editing] { return editing; });

    QTest::keyClick(&box, Qt::Key_F7); // browse state: nothing
    EXPECT_TRUE(messages.seen().isEmpty());
    EXPECT_EQ(box.text(), "Costs recieved");

    editing = true;
    answerSpellingDialog([](SpellingDialog *d) {
        d->txtChangeTo->setText("received");
        d->cmdReplace->click();
    });
    QTest::keyClick(&box, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(box.text(), "Costs received");
    ASSERT_EQ(messages.seen().size(), 1);
    EXPECT_EQ(messages.seen().first().title, "Travonel");
    EXPECT_EQ(messages.lastText(), "Spell check complete! 1 errors were corrected!");

    // Nothing to correct, an empty box or the placeholder "?": no dialog, no message.
    for (const QString &text : {QString("Costs received"), QString("  "), QString(" ? ")}) {
        messages.clear();
        box.setText(text);
        // Should a dialog open after all, rejecting it keeps the test from hanging.
        answerSpellingDialog([](SpellingDialog *d) { d->reject(); });
        EXPECT_EQ(SpellCheckTextBox(&box), 0);
        EXPECT_TRUE(messages.seen().isEmpty());
        QCoreApplication::processEvents(); // let an unused answer pass
    }
}

TEST(SpellingDialog, AsYouTypeUnderlinesOnlyTheMisspeltWords)
{
    QPlainTextEdit box;
    ASSERT_TRUE(InstallSpellAsYouType(&box));
    box.setPlainText("Good timbre recieved");
    QList<QPair<int, int>> underlined;
    for (const QTextLayout::FormatRange &r : box.document()->firstBlock().layout()->formats()) {
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            underlined.append({r.start, r.length});
    }
    // "Good " takes 5 characters and "timbre " 7, so "recieved" starts at 12 and is 8 long.
    EXPECT_EQ(underlined, (QList<QPair<int, int>>{{12, 8}}));
    QLineEdit line;
    EXPECT_FALSE(InstallSpellAsYouType(&line));
}
