#pragma once

#include "forms/typedwork.h"
#include "processes/processmeasurestore.h"

#include <QWidget>

class QLineEdit;
class QTabWidget;

namespace zerv {

class CommandButton3D;
class EnhancedButton;
class MemoBox;

// The process and objective type look-ups: one page per table, one type shown at a time. A deleted
// type leaves "?" in the records that held it; a renamed objective type reaches the department
// objectives.
class frmProcessDesc : public QWidget, public TypedWork
{
    Q_OBJECT
public:
    explicit frmProcessDesc(QWidget *parent = nullptr);

    void load();
    void OnHelp(WId) {}
    bool isAdding() const { return m_adding; }
    bool isEditing() const { return m_editing; }

    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return m_adding || m_editing; }
    bool saveTypedWork() override
    {
        save();
        return !m_adding && !m_editing;
    }
    void dropTypedWork() override { cancel(); }
    // The page shown: 0 process types, 1 objective types.
    int page() const;

    QTabWidget *TabProcess = nullptr;
    QLineEdit *txtProcessType = nullptr;
    MemoBox *txtProcessDesc = nullptr;
    QLineEdit *txtObjectiveType = nullptr;
    MemoBox *txtTypeDesc = nullptr;
    EnhancedButton *cmdAdd = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdCancel = nullptr;
    EnhancedButton *cmdDelete = nullptr;
    EnhancedButton *cmdTop = nullptr;
    EnhancedButton *cmdNext = nullptr;
    EnhancedButton *cmdPrevious = nullptr;
    EnhancedButton *cmdBottom = nullptr;
    EnhancedButton *cmdLocate = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdQuit = nullptr;
    CommandButton3D *cmdEscape = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Move { Top, Previous, Next, Bottom };
    void reload();
    QList<TypeEntry> &rows();
    int &position();
    QLineEdit *titleBox() const;
    MemoBox *descriptionBox() const;
    void displayRecord();
    void browseButtons();
    void add();
    void edit();
    void save();
    void cancel();
    void remove();
    void move(Move where);
    void locate();
    void report();
    void quit();
    void showTitle(const QString &title);
    // The page's rows read again, the page staying on the row it showed (on rowId when given).
    void refreshRows(qint64 rowId = 0);
    void run(const std::function<void()> &action);

    QList<TypeEntry> m_processTypes;
    QList<TypeEntry> m_objectiveTypes;
    int m_processPos = 0;
    int m_objectivePos = 0;
    qint64 m_editRow = 0;                 // the row being edited; 0 while adding
    std::optional<TypeEntry> m_editShown; // that row as Edit showed it
    QString m_shownTitle;                 // what the boxes showed when the row was displayed
    QString m_shownDescription;
    bool m_adding = false;
    bool m_editing = false;
    bool m_loaded = false;
    bool m_quitting = false;
};

} // namespace zerv
