#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace zerv {

// The process pad's record search: top processes, child processes and objectives, each narrowed
// to the department by its check box and searched by its box. A double-click, or Return, Enter or
// Space, picks the entry (an objective no process is named after first becomes a new process) and
// closes the window, and so does Return in a search box on the entry it found; the pad then reads
// the chosen name.
class frmProcessSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmProcessSelect(QWidget *parent = nullptr);

    void SetData(const QString &FileName, const QString &FileKey = {}, bool boolSelectType = false);
    // Fills the lists once; the first show does it when the caller has not.
    void Load();

    // The process picked; empty when the window closed without a pick (strParentProcess then "?").
    QString chosenProcess() const { return m_chosen; }

    void FillTopProcesses();
    void FillChildProcesses();
    void FillDeptTopProcesses();
    void FillDeptChildProcesses();
    void FillObjectives();
    void FillDeptObjectives();

    // A double-click on an entry of a process list or of the objectives list.
    void pickProcess(QListWidget *list);
    void pickObjective();

    QListWidget *listParentProcess = nullptr;
    QListWidget *listChildProcess = nullptr;
    QListWidget *lisObjectives = nullptr;
    QCheckBox *chkFilterProcess = nullptr;
    QCheckBox *chkFilterChildProcess = nullptr;
    QCheckBox *chkDeptObjectives = nullptr;
    QLineEdit *txtSearchTop = nullptr;
    QLineEdit *txtSearchChildren = nullptr;
    QLineEdit *txtSearchObjective = nullptr;

    bool boolTopProcessPicked = false;
    bool boolChildProcessPicked = false;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillProcesses(QListWidget *list, bool decomposed, bool byDepartment);
    void finishPick(const QString &name);

    QString m_kind;
    QString m_deptKey;
    bool m_selectType = false;
    QString m_chosen;
    bool m_loaded = false;
    QHash<QObject *, QListWidget *> m_searched; // each search box, the list it searches
};

} // namespace zerv
