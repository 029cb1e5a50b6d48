#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zerv {

// "Model Snapshot": dated copies of the current model in the snapshot folder, and the roll back
// of the model to one of them.
class frmSnapshot : public QWidget
{
    Q_OBJECT
public:
    explicit frmSnapshot(QWidget *parent = nullptr);

    QLabel *lblModelPath = nullptr;
    QLabel *lblModelFolder = nullptr;
    QLabel *lblSnapshotPath = nullptr;
    QTabWidget *tabSnapshot = nullptr;
    QLabel *lbltab1notes = nullptr;
    QPushButton *btnSnapshot = nullptr;
    QListWidget *filPath = nullptr;
    QLineEdit *txtFilename = nullptr;
    QCheckBox *chkSnapFirst = nullptr;
    QPushButton *btnRollBack = nullptr;
    QPushButton *cmdQuit = nullptr;

    // Reads the snapshot folder's files again.
    void refreshFiles();

private:
    void Form_Load();
    void SetToolTips();
    void btnSnapshot_Click();
    void btnRollBack_Click();
};

} // namespace zerv
