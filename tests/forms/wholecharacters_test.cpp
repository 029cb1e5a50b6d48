// Every cut of typed text to a width keeps whole characters: the boxes stop typing and cut pasted
// text there, and the stores and the audit trail cut the same way, so the model file holds what
// the box showed and never half of an emoji written as "?".
#include "support/modelfixture.h"

#include "forms/controls.h"
#include "forms/fieldbinding.h"
#include "model/audittrail.h"
#include "platform/texttools.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

using namespace zerv;
using namespace zerv::test;

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
const QString kLoneHalf = QString(QChar(0xD83D));

// Types text as a keyboard does: one key per character, an emoji in one key.
void typeInto(QWidget *box, const QString &text)
{
    typeCharacters(box, text);
}

void pasteInto(QWidget *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

struct Cutter
{
    const char *where;
    int width;
    // What the place keeps of the text.
    std::function<QString(const QString &text, int width)> keep;
};

struct WholeCharacters : OpenModelFixture
{
    // The text as the model file holds it once written.
    QByteArray stored(const QString &text)
    {
        db().exec("DELETE FROM probe");
        db().exec("INSERT INTO probe (t) VALUES (?)", {text});
        return db().scalar("SELECT hex(t) FROM probe").toByteArray();
    }
};

TEST_F(WholeCharacters, EveryCutKeepsWholeCharacters)
{
    db().exec("CREATE TEMP TABLE probe (t TEXT)");
    auto lineEdit = [](bool paste) {
        return [paste](const QString &text, int width) {
            QLineEdit box;
            limitLength(&box, width);
            paste ? pasteInto(&box, text) : typeInto(&box, text);
            return box.text();
        };
    };
    const QList<Cutter> cutters = {
        {"typed into a line edit", 50, lineEdit(false)},
        {"pasted into a line edit", 50, lineEdit(true)},
        {"typed into a combo box", 20,
         [](const QString &text, int width) {
             QComboBox box;
             box.setEditable(true);
             limitLength(&box, width);
             typeInto(&box, text);
             return box.currentText();
         }},
        {"typed into a memo", 30,
         [](const QString &text, int width) {
             MemoBox box;
             box.setMaxLength(width);
             typeInto(&box, text);
             return box.text();
         }},
        {"pasted into a memo", 30,
         [](const QString &text, int width) {
             MemoBox box;
             box.setMaxLength(width);
             pasteInto(&box, text);
             return box.text();
         }},
        {"typed into a box stored trimmed", 30,
         [](const QString &text, int width) {
             QLineEdit box;
             limitTrimmedLength(&box, width);
             typeInto(&box, "  " + text);
             return trimSpaces(box.text());
         }},
        {"set into a box from outside", 40,
         [](const QString &text, int width) {
             QLineEdit box;
             limitLength(&box, width);
             box.setText(text);
             return box.text();
         }},
        {"cut by a store", 50,
         [](const QString &text, int width) {
             return storedValue({"Contact", FieldRule::CutTrim, width, {}}, text).toString();
         }},
        {"written to the audit trail", 200,
         [this](const QString &text, int) {
             db().exec("DELETE FROM tblAuditTrail");
             WriteAuditRow("frmDept", "Department", text, "Edit");
             return db().scalar("SELECT recordkey FROM tblAuditTrail").toString();
         }},
    };
    for (const Cutter &c : cutters) {
        SCOPED_TRACE(c.where);
        const QString full(c.width - 1, QLatin1Char('a'));
        const struct
        {
            QString text;
            QString kept;
        } cases[] = {
            {full + kEmoji, full + kEmoji},                 // the last character fits whole
            {full + kEmoji + "b", full + kEmoji},           // and nothing after it
            {full + "b" + kEmoji, full + "b"},              // no half of one at the end
            {kEmoji + kEmoji + "c", kEmoji + kEmoji + "c"}, // an emoji counts once
        };
        for (const auto &k : cases) {
            const QString kept = c.keep(k.text, c.width);
            EXPECT_EQ(kept, k.kept) << characterCount(kept) << " characters kept of " << characterCount(k.text);
            EXPECT_EQ(stored(kept), k.kept.toUtf8().toHex().toUpper());
        }
    }
}

// Half a character from anywhere (a damaged clipboard, a file) is dropped where it is written:
// SQLite is never given "?" for it.
TEST_F(WholeCharacters, AHalfCharacterNeverReachesTheFile)
{
    db().exec("CREATE TEMP TABLE probe (t TEXT)");
    const QList<std::pair<QString, QString>> cases = {
        {"ab" + kLoneHalf, "ab"},
        {kLoneHalf + "ab", "ab"},
        {"a" + QString(QChar(0xDE00)) + "b", "ab"},
        {"a" + kEmoji + kLoneHalf, "a" + kEmoji},
        {"plain", "plain"},
    };
    for (const auto &[text, whole] : cases) {
        EXPECT_EQ(stored(text), whole.toUtf8().toHex().toUpper());
        QLineEdit box;
        limitLength(&box, 10);
        pasteInto(&box, text);
        EXPECT_EQ(box.text(), whole);
    }
}

} // namespace
