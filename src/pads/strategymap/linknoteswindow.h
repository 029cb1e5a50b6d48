#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

namespace zerv {

class EnhancedButton;

// A link's notes window: the link's ends and notes above the Print, Docs, Edit, Save and Quit
// buttons. It is centred and reads the link when first shown; Quit closes it (or its frame).
class LinkNotesWindow : public QWidget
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

protected:
    LinkNotesWindow(const QString &name, const QString &caption, QWidget *parent);
    // The labelled boxes above the buttons; the long-text ones open read-only in the text editor.
    void layOut(const QList<QPair<QString, QWidget *>> &rows);
    // Browse mode, screen settings: the start of every load.
    void beginLoad();
    // The link's own write; throws DbError.
    virtual void writeLink() = 0;
    void closeWindow();
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
    bool m_editing = false;
};

} // namespace zerv
