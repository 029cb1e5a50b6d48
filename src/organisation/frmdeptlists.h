#pragma once

#include "forms/recordtarget.h"

#include <QString>
#include <QWidget>

class QLineEdit;

namespace zerv {

class CommandButton3D;
class EnhancedButton;
class Grid;

// The frame of the department lists (processes, resources, stakeholders, staff): the department's
// title over one grid and the window's buttons. The opener hands the department (setRecord, or
// SetData as the menus call it) and shows the window; the first show builds the list. Quit empties
// the table panel and closes; the hidden Escape button closes.
class DeptListWindow : public QWidget, public RecordTarget
{
    Q_OBJECT
public:
    void setRecord(const QString &key, const QString &context = {}) override;
    void SetData(const QString &department, const QString &second = {}) { setRecord(department, second); }
    QString department() const { return m_department; }

    // Builds the list again from the model.
    void refresh();
    void quit();

    QLineEdit *titleBox() const { return m_titleBox; }
    Grid *grid() const { return m_grid; }
    EnhancedButton *cmdQuit = nullptr;
    CommandButton3D *cmdEscape = nullptr;

protected:
    DeptListWindow(const QString &tag, const QString &titleBoxName, const QString &gridName, QWidget *parent);
    // Adds a button left of Quit.
    EnhancedButton *addButton(const QString &name, const QString &caption);
    void setTableWords(const QString &words) { m_tableWords = words; }
    // Whether activation rebuilds the list (else it is built once, at load).
    void setRefreshOnActivation(bool refresh) { m_refreshOnActivation = refresh; }
    // Prints on the right double click behind the printer dialog, under the title box's text.
    void printOnRequest(const QString &printName);

    // Hooks: the caption at load; the list (the title box is set before; the department is found).
    virtual QString caption() const = 0;
    virtual void fill() = 0;
    // The window became the active child window.
    virtual void activated();

    void showEvent(QShowEvent *event) override;

private:
    void load();

    QString m_department;
    QString m_tableWords;
    QLineEdit *m_titleBox = nullptr;
    Grid *m_grid = nullptr;
    QWidget *m_buttonRow = nullptr;
    bool m_loaded = false;
    bool m_refreshOnActivation = false;
};

// A department's processes; a click on a process pops up its menu, on a parent opens its model.
class frmDeptProcess : public DeptListWindow
{
    Q_OBJECT
public:
    explicit frmDeptProcess(QWidget *parent = nullptr);
    void cellClicked(int row, int column);
    void openModel(const QString &process);

protected:
    QString caption() const override;
    void fill() override;
};

// The resources a department's processes use; a click opens the resource or the process's dates.
class frmDeptResShow : public DeptListWindow
{
    Q_OBJECT
public:
    explicit frmDeptResShow(QWidget *parent = nullptr);
    void cellClicked(int row, int column);
    bool print();

    EnhancedButton *cmdPrint = nullptr;

protected:
    QString caption() const override;
    void fill() override;
};

// A department's stakeholders; a row opens the stakeholder module on it.
class frmDeptStakeholder : public DeptListWindow
{
    Q_OBJECT
public:
    explicit frmDeptStakeholder(QWidget *parent = nullptr);
    // fromKey: the Ctrl+Page Down path, which says nothing on failure.
    void openStakeholder(int row, bool fromKey);

protected:
    QString caption() const override;
    void fill() override;

private:
    QList<bool> m_ascending;
};

// A department's staff; under the personnel right a row opens the key personnel module on the
// person, the buttons its screen and the department's seniority.
class frmDeptKeyPeopleShow : public DeptListWindow
{
    Q_OBJECT
public:
    explicit frmDeptKeyPeopleShow(QWidget *parent = nullptr);
    void openPerson(int row);
    void keyPersonnelScreen();
    void seniority();
    bool print();

    EnhancedButton *cmdAdd = nullptr;
    EnhancedButton *cmdTop = nullptr;
    EnhancedButton *cmdPrint = nullptr;

protected:
    QString caption() const override;
    void fill() override;
    void activated() override;
};

} // namespace zerv
