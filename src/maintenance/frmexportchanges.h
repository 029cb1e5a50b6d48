#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;

namespace zerv {

class EnhancedButton;
struct MaintainOptions;

// "Maintain Model": the options that export the open model's changes and maintain it as a whole,
// run together by Commit.
class frmExportChanges : public QWidget
{
    Q_OBJECT
public:
    explicit frmExportChanges(QWidget *parent = nullptr);

    QLabel *lblModel = nullptr;
    QLabel *lblRecentExport = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *Shape1 = nullptr;
    QCheckBox *chkExportData = nullptr;
    QCheckBox *chkIncludeHead = nullptr;
    QLabel *lblAuditClear = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Shape2 = nullptr;
    QCheckBox *chkDeleteRecords = nullptr;
    QCheckBox *chkRecalRecords = nullptr;
    QCheckBox *chkResetFlags = nullptr;
    QCheckBox *chkAudit = nullptr;
    QCheckBox *chkCompact = nullptr;
    EnhancedButton *cmdReset = nullptr;
    EnhancedButton *cmdAdd = nullptr;
    EnhancedButton *cmdQuit = nullptr;

    // The options as ticked.
    MaintainOptions options() const;
    void OnHelp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void cmdAdd_Click();
    void cmdReset_Click();
    // The three information labels at their places, as tall as their texts need.
    void placeInfoLabels();
    void showRunLabels();
    // The two frames with their titles and option boxes.
    void placeOptions();
};

} // namespace zerv
