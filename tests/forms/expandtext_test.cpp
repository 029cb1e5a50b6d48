/*
 * Exercises the text editor window opened on a box of the program, both given its box directly
 * through SetData and opened by a double-click through InstallLongTextBox. In the edit state the
 * text travels from the box into the editor and goes back only when the editor closes; in the
 * browse state nothing goes back, whatever the editor then holds. Where a key or a double-click
 * opens a modal window, the call doesn't return until that window closes, so the steps to take
 * inside it are queued on a zero timer beforehand.
 */
#include "forms/expandtext.h"
#include "forms/spellingdialog.h"
#include "forms/textboxtext.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace zerv;

namespace {

// Kinds 0 and 1 take the text in their constructors; any other kind gives a QTextEdit, filled by
// setPlainText because its constructor would read the text as rich text.
std::unique_ptr<QWidget> makeBox(int kind, const QString &text)
{
    switch (kind) {
    case 0:
        return std::make_unique<QLineEdit>(text);
    case 1:
        return std::make_unique<QPlainTextEdit>(text);
    default: {
        auto box = std::make_unique<QTextEdit>();
        box->setPlainText(text);
        return box;
    }
    }
}

} // namespace

TEST(ExpandText, EditStateWritesTheEditedTextBackHoweverTheEditorCloses)
{
    test::TestFolder folder;
    // Each closer ends the editor by another route: its own button, a close of the window, and the
    // Escape key sent to the window itself.
    const QList<std::function<void(frmExpandText &)>> closers = {
        [](frmExpandText &e) { e.cmdQuit->click(); },
        [](frmExpandText &e) { e.close(); },
        [](frmExpandText &e) { QTest::keyClick(&e, Qt::Key_Escape); },
    };
    for (int kind = 0; kind < 3; ++kind) {
        for (int c = 0; c < closers.size(); ++c) {
            SCOPED_TRACE(QString("box %1, closer %2").arg(kind).arg(c).toStdString());
            // Set afresh for each of the nine pairs, so a write-back that went by way of the
            // clipboard would show in the last check.
            QApplication::clipboard()->setText("the user's clipboard");
            std::unique_ptr<QWidget> box = makeBox(kind, "Old aim");
            frmExpandText editor;
            editor.SetData(true, box.get());
            editor.show();
            EXPECT_EQ(editor.txtSentText->toPlainText(), "Old aim");
            EXPECT_EQ(textBoxText(box.get()), "Old aim"); // the box keeps its text meanwhile
            editor.txtSentText->setPlainText("New aim");
            closers.at(c)(editor);
            EXPECT_FALSE(editor.isVisible());
            EXPECT_EQ(textBoxText(box.get()), "New aim");
            EXPECT_EQ(QApplication::clipboard()->text(), "the user's clipboard");
        }
    }
}

TEST(ExpandText, WriteBackIsSeenByTheBoxAsAnEditAndCanBeEmptied)
{
    QLineEdit box("Remit");
    // QLineEdit sends textEdited for a user's edits but not for setText, so this count tells a
    // write-back made as an edit from a plain replacement.
    QSignalSpy edited(&box, &QLineEdit::textEdited);
    frmExpandText editor;
    editor.SetData(true, &box);
    editor.txtSentText->clear();
    editor.cmdQuit->click();
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(edited.count(), 1); // the window's change handling runs

    // Unchanged text is not written again.
    QLineEdit same("Kept");
    QSignalSpy sameEdited(&same, &QLineEdit::textEdited);
    frmExpandText again;
    again.SetData(true, &same);
    again.cmdQuit->click();
    EXPECT_EQ(same.text(), "Kept");
    EXPECT_EQ(sameEdited.count(), 0);
}

TEST(ExpandText, BrowseStateShowsTheTextReadOnlyAndWritesNothing)
{
    test::TestFolder folder;
    QApplication::clipboard()->setText("clip");
    QPlainTextEdit box("Notes");
    frmExpandText editor;
    editor.SetData(false, &box);
    editor.show();
    EXPECT_TRUE(editor.txtSentText->isReadOnly());
    EXPECT_TRUE(editor.cmdLocate->isEnabled() && !editor.cmdLocate->isHidden());
    EXPECT_TRUE(editor.cmdQuit->isEnabled() && !editor.cmdQuit->isHidden());
    // Read-only stops the user's typing, not setPlainText. The editor's text now differs from the
    // box's, so a write-back on closing couldn't go unnoticed.
    editor.txtSentText->setPlainText("typed anyway");
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(box.toPlainText(), "Notes");
    EXPECT_EQ(QApplication::clipboard()->text(), "clip");
    EXPECT_FALSE(Settings::positionValue("frmExpandText").isEmpty()); // its place is kept
}

TEST(ExpandText, CaptionIsTheTrimmedTitleOrTheDefault)
{
    QLineEdit box;
    // No title and an empty title are different cases: only the first gets the default caption,
    // while an empty one stays empty.
    const QList<std::pair<std::optional<QString>, QString>> cases = {
        {std::nullopt, "Travonel text expansion utility"},
        {QString("  Board Description "), "Board Description"},
        {QString(""), ""},
    };
    for (const auto &[title, caption] : cases) {
        frmExpandText editor;
        editor.SetData(false, &box, title);
        EXPECT_EQ(editor.windowTitle(), caption);
    }
}

TEST(ExpandText, SpellingDialogLeavesTheEditorOpenAndCorrectsItsText)
{
    test::ScriptedMessages messages;
    QLineEdit box("The aim is to recieve orders");
    frmExpandText editor;
    editor.SetData(true, &box);
    editor.show();
    editor.activateWindow();
    // Queued before F7, since the key click returns only after the spelling dialog has closed.
    // Another modal window is closed instead, so that the test fails on its checks rather than
    // waiting for ever.
    QTimer::singleShot(0, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<SpellingDialog *>(modal))
            dialog->cmdReplace->click(); // the first suggestion
        else if (modal)
            modal->close();
    });
    QTest::keyClick(editor.txtSentText, Qt::Key_F7);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.txtSentText->toPlainText(), "The aim is to receive orders");
    EXPECT_EQ(messages.lastText(), "Spell check complete! 1 errors were corrected!");
    EXPECT_EQ(box.text(), "The aim is to recieve orders"); // not yet: the editor is still open
    editor.cmdQuit->click();
    EXPECT_EQ(box.text(), "The aim is to receive orders");
}

TEST(ExpandText, DoubleClickOnALongTextBoxOpensTheEditorOnIt)
{
    QPlainTextEdit box("Short");
    bool editing = true;
    InstallLongTextBox(
        &box, [&editing] { return editing; }, [] { return QString("Dept Description"); });
    QString caption;
    QTimer::singleShot(0, [&caption] {
        auto *editor = qobject_cast<frmExpandText *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        caption = editor->windowTitle();
        // Appending starts a new paragraph, so "Short" comes back as "Short\nLonger".
        editor->txtSentText->appendPlainText("Longer");
        editor->cmdQuit->click();
    });
    // A scrolling text box gets its mouse events through its viewport, so the double-click goes
    // there.
    QTest::mouseDClick(box.viewport(), Qt::LeftButton);
    EXPECT_EQ(caption, "Dept Description");
    EXPECT_EQ(box.toPlainText(), "Short\nLonger");
}

TEST(ExpandText, ANonWaitingEditorWritesBackAndClosesWhenTheUserGoesBackToTheWindow)
{
    test::TestFolder folder;
    QWidget view;
    auto *box = new QPlainTextEdit("Strengths", &view);
    // The null caption source gives no title, and the last argument, false, makes the double-click
    // return without waiting for the editor.
    InstallLongTextBox(
        box, [] { return true; }, nullptr, false);
    view.show();
    QTest::mouseDClick(box->viewport(), Qt::LeftButton);
    // The double-click returns at once, the editor open beside the window.
    frmExpandText *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *e = qobject_cast<frmExpandText *>(w); e && e->isVisible())
            editor = e;
    }
    ASSERT_TRUE(editor);
    // Turns null when the editor is deleted; the plain pointer must not be used once the window
    // behind has been activated.
    QPointer<frmExpandText> alive(editor);
    editor->activateWindow();
    // The editor has to be really active first, or going back to the window would be no change of
    // active window for it to react to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->txtSentText->setPlainText("Strengths, skilled staff");
    EXPECT_EQ(box->toPlainText(), "Strengths");

    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // Keeps events running while it waits, as the closing and deletion needn't be finished when
    // the window becomes active.
    QTRY_VERIFY(alive.isNull()); // closed (and gone)
    EXPECT_EQ(box->toPlainText(), "Strengths, skilled staff");
}

TEST(ExpandText, F7ChecksTheEditorsTextInBrowseStateTooWithoutTouchingTheBox)
{
    test::ScriptedMessages messages;
    QLineEdit box("Goods recieved");
    frmExpandText editor;
    // Browse state: the spelling dialog can still correct the editor's read-only text, but the
    // correction stays in the editor and the box keeps its misspelling after closing.
    editor.SetData(false, &box);
    editor.show();
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<SpellingDialog *>(QApplication::activeModalWidget()))
            dialog->cmdReplace->click();
    });
    QTest::keyClick(editor.txtSentText, Qt::Key_F7);
    EXPECT_EQ(editor.txtSentText->toPlainText(), "Goods received");
    EXPECT_EQ(messages.lastText(), "Spell check complete! 1 errors were corrected!");
    editor.cmdQuit->click();
    EXPECT_EQ(box.text(), "Goods recieved");
}
