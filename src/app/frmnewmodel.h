#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zerv {

class ModelFolderPicker;

// "Create a New Model": makes a new, empty model file with the organisation as its head, and
// opens it when asked.
class frmNewModel : public QWidget
{
    Q_OBJECT
public:
    explicit frmNewModel(QWidget *parent = nullptr);

    QLineEdit *txtNewTitle = nullptr;
    QCheckBox *chkLoadModel = nullptr;
    ModelFolderPicker *dirTarget = nullptr; // the folder tree with fileTarget beside it
    QLineEdit *txtTarget = nullptr;
    QPushButton *cmdCreate = nullptr;
    QPushButton *cmdQuit = nullptr;
    QPushButton *cmdViewMovie = nullptr;

    void OnHelp();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void SetToolTips();
    void cmdCreate_Click();
    void txtTarget_Change();

    bool m_nameTooLong = false;
};

// Shows the help file of the model-file windows when it is there. F1 in those windows calls it.
void ShowModelFilesHelp(QWidget *window);
// The model name box's warning: a name longer than 50 characters is warned about once as it
// crosses the limit (returns the new "too long" state).
bool WarnLongModelName(QLineEdit *box, bool wasTooLong, QWidget *window);

} // namespace zerv
