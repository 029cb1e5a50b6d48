#pragma once

#include "forms/recordtarget.h"
#include "pads/strategymap/linknoteswindow.h"

#include <QString>

class QLineEdit;

namespace zerv {

class MemoBox;

// The KPI relationship window: the notes of one link between a parent and a child KPI.
class frmKPILink : public LinkNotesWindow, public KeysTarget
{
    Q_OBJECT
public:
    explicit frmKPILink(QWidget *parent = nullptr);

    // The link's keys; a missing one is "?", a given one trimmed. Called before the window shows.
    void SetData(const QString &parentKpi = QStringLiteral("?"), const QString &childKpi = QStringLiteral("?"));
    // The openers' handover: (parent KPI, child KPI).
    void setKeys(const QStringList &keys) override { SetData(keys.value(0, "?"), keys.value(1, "?")); }
    void OnHelp() {}

    void loadLink() override;
    void printLink() override;
    void showDocuments() override;

    QLineEdit *txtKPIParent = nullptr;
    QLineEdit *txtKPIChild = nullptr;
    MemoBox *txtRemarks = nullptr;
    MemoBox *txtDataSummary = nullptr;

    QString parentKpi() const { return strParent; }
    QString childKpi() const { return strChild; }

protected:
    void writeLink() override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString strParent = QStringLiteral("?");
    QString strChild = QStringLiteral("?");
};

} // namespace zerv
