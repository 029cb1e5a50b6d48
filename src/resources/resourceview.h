#pragma once

#include "forms/recordview.h"

#include <QSize>
#include <QString>

class QLineEdit;

namespace zerv {

class CommandButton3D;
class EnhancedButton;

// The frame of the resource detail windows: each shows and edits one part of one resource (and
// the tasking window one task of it). The opener hands the keys and shows the window; several may
// be open at once. The title box shows the resource's key and is never typed in: the window saves
// to that resource only. Quit closes at once, in either mode, asking nothing.
class ResourceView : public RecordView
{
    Q_OBJECT
public:
    QLineEdit *txtResTitle = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;
    CommandButton3D *cmdEscape = nullptr;

    // The frame's failure text.
    static QString unexpectedError();

protected:
    // docsTable: the table that must hold rows for Docs to act.
    ResourceView(const QString &name, const QString &caption, QSize twips, const QString &quitCaption,
                 const QString &docsTable, QWidget *parent);

    // The resource's key, trimmed ("?" when the opener gave none).
    virtual QString resourceKey() const = 0;
    // Builds the frame around the window's own controls.
    void buildFrame(QWidget *body);
    // Caption, size and place on loading.
    void placeWindow();
    void showFailure();

    QString leaveQuestion() const override { return {}; }
    void showEditButtons() override;

private:
    void openDocuments();

    const QString m_caption;
    const QSize m_twips;
    const QString m_docsTable;
};

} // namespace zerv
