#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordtarget.h"
#include "forms/recordview.h"
#include "resources/resourcedetailstore.h"

#include <QHash>
#include <QSize>
#include <QString>

#include <optional>

class QFormLayout;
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
    // The load's first step: caption, size and place, and the browse buttons (Save only while editing).
    void openBrowsing();
    void showFailure();

    QString leaveQuestion() const override { return {}; }
    void showEditButtons() override;

private:
    void openDocuments();

    const QString m_caption;
    const QSize m_twips;
    const QString m_docsTable;
};

// A detail window on the resource's own row (description, inventory, costs, qualifications,
// special skills). The keys are (resource, department, process); the window finds the row on
// loading and each Save writes the window's columns to the row of that title, or adds it when
// the model holds no such resource. A resource marked deleted is shown but not edited.
class ResourceRowView : public ResourceView, public KeysTarget
{
    Q_OBJECT
public:
    // Each key trimmed; a missing one is the window's missing text ("" or "?").
    void setKeys(const QStringList &keys) override;
    void setRecord(const QString &key, const QString &context = {}) override;
    QStringList keys() const { return m_keys; }

protected:
    ResourceRowView(DetailWindow window, const QString &name, const QString &caption, QSize twips,
                    const QString &quitCaption, const QString &docsTable, const QString &missingKey, QWidget *parent);

    QString resourceKey() const override { return m_keys.value(0); }
    // Binds a box to one of the window's columns (its rule and Null text from the store).
    void bindColumn(QWidget *box, const QString &column, CheckRule check = CheckRule::AnyButFalse);

    // The frame's loading: caption, size and place; the status bar (statusText, when not empty); the
    // lists; the row found by the key and shown (else the title box shows the key).
    void loadResource(const QString &statusText);
    virtual void fillLists() {}
    // Shows the found row; by default the title and the bound boxes.
    virtual void showResource(const ResourceRecord &resource);
    // What Save writes: by default the bound boxes' stored values on both paths.
    virtual DetailValues saveValues();
    const std::optional<ResourceRecord> &resource() const { return m_resource; }

    // Long texts whose shown text may stand for no stored value (a Null, a missing row): saved
    // untouched, such a text stores nothing.
    void showText(QWidget *box, const QVariant &value);
    void showStandIn(QWidget *box, const QString &text);
    // The text to store: invalid while the box still shows its stand-in.
    QVariant textToStore(QWidget *box) const;

    void loadView() override;
    bool beginEdit() override;
    bool writeView() override;
    // Reports a failed save; the window stays in edit.
    void showSaveFailure(const QString &why);

    const DetailWindow m_window;
    FieldBindings m_fields;

private:
    const QString m_missingKey;
    QStringList m_keys;
    std::optional<ResourceRecord> m_resource;
    QHash<QWidget *, QString> m_standIns;
};

// A row window that also shows, read-only, the top process and the sponsor department it was
// opened for (keys 2 and 1) above its texts.
class ResourceMasterRowView : public ResourceRowView
{
    Q_OBJECT
public:
    QLineEdit *txtMasterProcess = nullptr;
    QLineEdit *txtMasterDept = nullptr;

protected:
    using ResourceRowView::ResourceRowView;

    void makeMasterBoxes();
    void addMasterRows(QFormLayout *form);
    void showMasterKeys();
};

} // namespace zerv
