#pragma once

#include "forms/recordtarget.h"
#include "pads/strategymap/linknoteswindow.h"

#include <QString>

class QLineEdit;

namespace zerv {

class MemoBox;

// The process KPI relationship: the notes of one link from a KPI to a process of a process model.
class frmProcessKPI : public LinkNotesWindow, public KeysTarget
{
    Q_OBJECT
public:
    explicit frmProcessKPI(QWidget *parent = nullptr);

    // The link's keys (parent process, process, KPI); missing ones are "?", given ones trimmed.
    void SetData(const QString &topProcess = QStringLiteral("?"), const QString &process = QStringLiteral("?"),
                 const QString &kpi = QStringLiteral("?"));
    void setKeys(const QStringList &keys) override
    {
        SetData(keys.value(0, "?"), keys.value(1, "?"), keys.value(2, "?"));
    }
    void OnHelp() {}

    void loadLink() override;
    void showDocuments() override;
    // Without the process report module the user is told that it is not installed.
    void printLink() override;

    QLineEdit *txtKPI = nullptr;
    QLineEdit *txtProcess = nullptr;
    MemoBox *txtRemarks = nullptr;

protected:
    void writeLink() override;

private:
    QString strTopProcess = QStringLiteral("?");
    QString strProcess = QStringLiteral("?");
    QString strKPI = QStringLiteral("?");
};

} // namespace zerv
