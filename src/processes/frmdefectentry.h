#pragma once

#include "forms/recordtarget.h"
#include "forms/typedwork.h"
#include "processes/processmeasurestore.h"

#include <QWidget>

class QLineEdit;

namespace zerv {

class EnhancedButton;
class MemoBox;
class NumberBox;

// Raised after either defect entry window wrote a defect, so that the lists showing defects show
// what is now held at once.
class DefectChanges : public QObject
{
    Q_OBJECT
public:
    static DefectChanges &hub();

signals:
    void written();
};

// The frame of the two defect entry windows: the four boxes of one defect opportunity of one
// process and the row of buttons.
class DefectEntryWindow : public QWidget, public RecordTarget, public TypedWork
{
    Q_OBJECT
public:
    static constexpr int TitleWidth = 70;

    QString processName() const { return m_process; }
    bool isEntering() const { return m_entering; }
    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return m_entering; }

    QLineEdit *txtDefectTitle = nullptr;
    MemoBox *txtDefectNotes = nullptr;
    NumberBox *pvnAnticipatedDefects = nullptr;
    NumberBox *pvnActualDefects = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdAdd = nullptr;
    EnhancedButton *cmdCancel = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    DefectEntryWindow(const QString &name, QWidget *parent);
    // Lays the boxes out over the buttons given, left to right.
    void buildLayout(const QList<QWidget *> &buttons);
    DefectEntry typed() const;
    void showEntry(const DefectEntry &entry);
    // The four boxes.
    QList<QWidget *> boxes() const;
    void setEntering(bool entering);
    // Runs a write; a failure is told and changes nothing.
    bool tryWrite(const std::function<void()> &write);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QString m_process;
    bool m_entering = false;
    bool m_loaded = false;
};

class frmAddDefect : public DefectEntryWindow
{
    Q_OBJECT
public:
    explicit frmAddDefect(QWidget *parent = nullptr);
    void SetData(const QString &strProcess);
    void setRecord(const QString &key, const QString &) override { SetData(key); }
    void load();

protected:
    void showEvent(QShowEvent *event) override;

public:
    bool saveTypedWork() override
    {
        save();
        return !m_entering;
    }
    void dropTypedWork() override { browse(); }

private:
    void add();
    void save();
    void browse();

    // The boxes as the window last filled them: what differs was typed by the user.
    void rememberShown();

    ShownBoxes m_shown;
    ShownBoxes m_placeholders; // the boxes Add filled with their placeholders
};

class frmEditDefect : public DefectEntryWindow
{
    Q_OBJECT
public:
    explicit frmEditDefect(QWidget *parent = nullptr);
    void SetData(const QString &strProcess, const QString &strDefect);
    void setRecord(const QString &key, const QString &context) override { SetData(key, context); }
    void load();
    QString defectTitle() const { return m_defect; }

    EnhancedButton *cmdFMEA = nullptr;
    EnhancedButton *cmdElevate = nullptr;
    EnhancedButton *cmdDelete = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

public:
    bool saveTypedWork() override
    {
        save();
        return !m_entering;
    }
    void dropTypedWork() override { browse(); }

private:
    void edit();
    void save();
    void browse();
    void remove();
    void elevate();
    void fmea();

    // The row as it stands shown again, and remembered as shown.
    void showStored();
    // What a save or a move writes: the boxes typed in, the others as the row was shown.
    DefectEntry toWrite() const;

    QString m_defect;                   // the title of the row shown; follows a saved rename
    std::optional<DefectEntry> m_shown; // that row as it was shown
    ShownBoxes m_shownBoxes;
};

} // namespace zerv
