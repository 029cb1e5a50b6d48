#pragma once

#include "forms/recordtarget.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace zerv {

// The member selection of one committee: the key personnel on the left, the committee's members
// on the right. A double click on the left makes the person a member at once (a membership marked
// deleted comes back), one on the right ends the membership at once. Each row keeps its person's
// member id, so two people of one name stay apart. Opening and closing write nothing.
// One class serves both openers; only the close button's caption differs ("Close" from the
// committee window, "&Quit" from the organisation chart's pop-up).
class frmCommitteeMember : public QWidget, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmCommitteeMember(const QString &closeCaption = QStringLiteral("Close"), QWidget *parent = nullptr);

    // Cttee: the committee title (trimmed).
    void SetData(const QString &Cttee);
    void setRecord(const QString &key, const QString &context = {}) override;
    QString committeeTitle() const { return m_title; }

    void load();
    void addSelected(QListWidgetItem *item);
    void removeSelected(QListWidgetItem *item);

    QLineEdit *txtCommitteeTitle = nullptr;
    QListWidget *lisAvailable = nullptr;
    QListWidget *lisMembers = nullptr;
    QAbstractButton *cmdQuit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool writeAllowed();

    QString m_title;
    bool m_loaded = false;
};

} // namespace zerv
