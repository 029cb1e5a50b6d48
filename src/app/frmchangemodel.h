#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zerv {

class ModelFolderPicker;

// "Change Current Model": makes another, existing model file the current model.
class frmChangeModel : public QWidget
{
    Q_OBJECT
public:
    explicit frmChangeModel(QWidget *parent = nullptr);

    QLabel *lblInst = nullptr;
    ModelFolderPicker *dirTarget = nullptr; // the folder tree with fileTarget beside it
    QLineEdit *txtTarget = nullptr;
    QPushButton *cmdCreate = nullptr;
    QPushButton *cmdQuit = nullptr;

    void OnHelp();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void cmdCreate_Click();

    bool m_nameTooLong = false;
};

} // namespace zerv
