#pragma once

#include "pads/strategymap/linknoteswindow.h"

#include <QString>

class QLineEdit;

namespace zerv {

class MemoBox;

// The process KPI relationship: the notes of one link from a KPI to a process of a process model.
class frmProcessKPI : public LinkNotesWindow
{
    Q_OBJECT
public:
    explicit frmProcessKPI(QWidget *parent = nullptr);

    // The link's keys (parent process, process, KPI); missing ones are "?", given ones trimmed.
    Q_INVOKABLE void SetData(const QString &topProcess = QStringLiteral("?"),
                             const QString &process = QStringLiteral("?"),
                             const QString &kpi = QStringLiteral("?"));
    Q_INVOKABLE void OnHelp() {}

    void loadLink() override;
    void showDocuments() override;
    // The process report module ends quietly when it is not installed.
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
