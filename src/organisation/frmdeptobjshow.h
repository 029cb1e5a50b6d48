#pragma once

#include "forms/recordtarget.h"
#include "forms/typedwork.h"
#include "organisation/deptrelationsstore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace zerv {

class CommandButton3D;
class EnhancedButton;
class Grid;

// A department's adopted objectives beside every objective of the model: Add offers the objectives
// to adopt (a double click adopts one at once) and an entry row for a title; Edit gives the listed
// objectives their types; both remove adoptions (Delete key or double click, after a question) and
// end with Save or Cancel. In browse a double click or Ctrl+Page Down opens the objective; a right
// click offers printing or removing. The list is read again after every write and on activation
// in browse, never over types not yet saved.
class frmDeptObjShow : public QWidget, public RecordTarget, public TypedWork
{
    Q_OBJECT
public:
    enum class State { Browse, Add, Edit };

    explicit frmDeptObjShow(QWidget *parent = nullptr);
    void setRecord(const QString &key, const QString &context = {}) override;
    void SetData(const QString &department, const QString &second = {}) { setRecord(department, second); }
    QString department() const { return m_department; }
    State state() const { return m_state; }

    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return m_state != State::Browse; }
    bool saveTypedWork() override { return save(); }
    void dropTypedWork() override { cancel(); }

    // The commands.
    void add();
    void edit();
    bool save();
    void cancel();
    void newObjective();
    void quit();
    bool adopt(int availableRow);
    // Asks, then marks the adoption of the row's objective removed; the row leaves the list only then.
    bool removeRow(int row);
    void openObjective(int row);
    void rightClick(int row);
    bool print();
    void sortOn(Grid *grid, int column);
    // Reads the list again (types chosen and not yet saved are kept on their objectives).
    void refill();

    QLineEdit *txtObjShowTitle = nullptr;
    Grid *grdDeptObjective = nullptr;
    Grid *grdAvailableObjective = nullptr;
    EnhancedButton *cmdTop = nullptr;
    EnhancedButton *cmdAdd = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdCancel = nullptr;
    EnhancedButton *cmdQuit = nullptr;
    CommandButton3D *cmdEscape = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void activated();
    void fillDeptObjectives();
    void fillAvailable();
    void beginEditing(State state);
    void endEditing();
    void colourRow(Grid *grid, int row, int columns, const QColor &background);
    void deptDoubleClick(int row, int column);
    void deptKey(int key, Qt::KeyboardModifiers modifiers);

    QString m_department;
    State m_state = State::Browse;
    bool m_loaded = false;
    QList<bool> m_deptAscending;
    QList<bool> m_availableAscending;
    // The listed links by title, as the list showed them: a save compares with these.
    QHash<QString, DeptObjectiveRow> m_shown;
};

} // namespace zerv
