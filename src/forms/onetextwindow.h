#pragma once

#include "forms/recordview.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace zerv {

class EnhancedButton;
class MemoBox;

// A one-text window: the record's names at the top (read-only: the names the opener gave are the
// keys the window saves under), one multi-line text box, and its buttons (Edit and Save on the same
// place, Quit, and any of the window's own). Edit makes the text typeable, Save writes it through
// writeText() and returns to browse; a double click in the text opens the text editor in the
// window's edit state (waiting for it or not), F7 checks the spelling while editing.
//
//   class frmCommitteeShow : public OneTextWindow
//   {
//       frmCommitteeShow() : OneTextWindow("frmCommitteeShow", "Travonel",
//                                          {{"txtCommitteeTitle", "Committee Title"}},
//                                          "txtRemit", "Remit", {"cmdPrint", "cmdEdit", "cmdQuit"}) {}
//       void readText() override;   // names and text from the store, by recordKey()
//       void writeText() override;  // the store's save; throws DbError
//   };
class OneTextWindow : public RecordView
{
    Q_OBJECT
public:
    // The opener's keys: the first and second name (both trimmed).
    void SetData(const QString &first, const QString &second = {}) { setRecord(first, second); }

    QLineEdit *nameBox(int index) const { return m_names.value(index); }
    MemoBox *textBox() const { return m_text; }
    EnhancedButton *button(const QString &name) const;

    // Quit: the table panel emptied (when the window names a table), the window closed.
    void quit();

protected:
    // names: (objectName, label) of the name boxes, top to bottom; buttons: role names left to right
    // (cmdEdit brings cmdSave on its place; cmdQuit's caption is "&Quit" unless quitCaption says).
    OneTextWindow(const QString &tag, const QString &caption, const QList<QPair<QString, QString>> &names,
                  const QString &textName, const QString &textLabel, const QStringList &buttons,
                  QWidget *parent = nullptr, const QString &quitCaption = QStringLiteral("&Quit"));

    // Set-up: the words of the table panel on load and activation ("Current Table: " + words);
    // whether the text editor waits (default) or stays open beside the window; the editor's caption.
    void setTableWords(const QString &words) { m_tableWords = words; }
    void setEditorWaits(bool waits) { m_editorWaits = waits; }
    void setEditorTitle(std::function<QString()> title) { m_editorTitle = std::move(title); }
    // The message shown when a save fails (the window stays in edit).
    void setSaveFailedText(const QString &text) { m_saveFailedText = text; }

    // Hooks: show the record (on load); write it (throws on failure).
    virtual void readText() = 0;
    virtual void writeText() = 0;

    void loadView() override;
    bool writeView() override;
    bool beginEdit() override;
    void afterSave() override;
    QString leaveQuestion() const override { return m_leaveQuestion; }
    void activated() override;
    // The question asked when the window is left while editing; empty (the default): none.
    void setLeaveQuestion(const QString &question) { m_leaveQuestion = question; }

private:
    QList<QLineEdit *> m_names;
    MemoBox *m_text = nullptr;
    QList<EnhancedButton *> m_buttons;
    QString m_tableWords;
    QString m_saveFailedText;
    QString m_leaveQuestion;
    std::function<QString()> m_editorTitle;
    bool m_editorWaits = true;
};

} // namespace zerv
