#pragma once

#include "forms/recordtarget.h"

#include <QDate>
#include <QSet>
#include <QWidget>

class QCalendarWidget;

namespace zerv {

class EnhancedButton;
class CommandButton3D;
class Grid;

// The review calendar: marks the days on which a process is due for review. In browse state a
// picked day lists its processes; in edit state (and with Ctrl+Page Down while the model may be
// edited) a picked day becomes the review date of a process chosen from the record picker.
class frmProcessReview : public QWidget
{
    Q_OBJECT
public:
    explicit frmProcessReview(QWidget *parent = nullptr);

    void load();
    // Adds the review mark to every day shown on which a review date falls; never clears one.
    void MarkReviewDays();
    // The day-picked action for that day (browse: the list; edit: the assignment).
    void pickDay(const QDate &day);
    // Chooses a process and, when the user agrees, makes the day its review date.
    void assignReviewDate(const QDate &day);
    bool isMarked(const QDate &day) const { return m_marked.contains(day); }
    bool isEditing() const { return m_editing; }

    QCalendarWidget *ssmProcessCalendar = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdCancel = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setEditing(bool editing);
    void calendarKey();

    QSet<QDate> m_marked;
    bool m_editing = false;
    bool m_loaded = false;
};

// The processes due for review on one day, in process-name order, built once on load.
class frmProcessReviewList : public QWidget, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmProcessReviewList(QWidget *parent = nullptr);

    void SetData(const QString &day, const QString &unused = {});
    void setRecord(const QString &key, const QString &context = {}) override { SetData(key, context); }
    void load();
    void FillReviewList();
    void OnHelp(WId) {}

    Grid *grdProcess = nullptr;
    EnhancedButton *cmdQuit = nullptr;
    CommandButton3D *cmdEscape = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cellDoubleClicked(int row, int column);
    void openModel(const QString &process);

    QString m_day;
    bool m_loaded = false;
};

} // namespace zerv
