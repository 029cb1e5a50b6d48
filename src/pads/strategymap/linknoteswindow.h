#pragma once

#include "forms/fieldbinding.h"
#include "forms/typedwork.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

namespace zerv {

class EnhancedButton;

// A link's notes window: the link's ends and notes above the Print, Docs, Edit, Save and Quit
// buttons. It is centred and reads the link when first shown; Quit closes it (or its frame).
class LinkNotesWindow : public QWidget, public TypedWork
{
    Q_OBJECT
public:
    virtual void loadLink() = 0;
    void editLink();
    // Writes the notes; false (after the message) when they could not be written.
    bool saveLink();
    virtual void printLink() = 0;
    virtual void showDocuments() = 0;

    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;

    bool isEditing() const { return m_editing; }

    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return m_editing; }
    bool saveTypedWork() override { return saveLink(); }
    void dropTypedWork() override { m_editing = false; }

protected:
    LinkNotesWindow(const QString &name, const QString &caption, QWidget *parent);
    // The labelled boxes above the buttons; the long-text ones open read-only in the text editor.
    void layOut(const QList<QPair<QString, QWidget *>> &rows);
    // Browse mode, screen settings: the start of every load.
    void beginLoad();
    // The link's own write; throws DbError.
    virtual void writeLink() = 0;
    // After a load: the link row shown (none when there was no link), and what the boxes show, so
    // that a save hands over only what the user changed (every box for a new link).
    void rememberShown(const RecordValues &row);
    std::optional<QString> changedText(const QWidget *box) const { return m_shownBoxes.changedText(box); }
    const RecordValues &shownRow() const { return m_shownRow; }
    void closeWindow();
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
    bool m_editing = false;
    RecordValues m_shownRow;
    ShownBoxes m_shownBoxes;
};

} // namespace zerv
