#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace zerv {

class EnhancedButton;
class MemoBox;

// The process KPI relationship: the notes of one link from a KPI to a process of a process model.
class frmProcessKPI : public QWidget
{
    Q_OBJECT
public:
    explicit frmProcessKPI(QWidget *parent = nullptr);

    // The link's keys (parent process, process, KPI); missing ones are "?", given ones trimmed.
    Q_INVOKABLE void SetData(const QString &topProcess = QStringLiteral("?"),
                             const QString &process = QStringLiteral("?"),
                             const QString &kpi = QStringLiteral("?"));
    Q_INVOKABLE void OnHelp() {}

    void loadLink();
    void editLink();
    bool saveLink();
    void showDocuments();
    void printReport();

    QLineEdit *txtKPI = nullptr;
    QLineEdit *txtProcess = nullptr;
    MemoBox *txtRemarks = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString strTopProcess = QStringLiteral("?");
    QString strProcess = QStringLiteral("?");
    QString strKPI = QStringLiteral("?");
    bool m_loaded = false;
};

} // namespace zerv
