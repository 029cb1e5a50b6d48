#pragma once

#include "forms/recordtarget.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace zerv {

// One box of a report-options window: the section of the catalogue report it asks for.
struct ReportBox
{
    QString name; // chkHeader ...
    QString caption;
    QString group;   // the catalogue report's group
    QString section; // the group's section
};

// A report-options window: a small child window with a box per report section, Reset, Print and
// Quit. Print asks the catalogue report for each ticked section in run order and prints them as one
// report behind one printer dialog; Reset clears every box. The window closes as soon as another
// child window becomes active.
//
//   ReportOptionsWindow::Setup setup;
//   setup.tag = "frmCommitteePrint"; setup.caption = "Travonel Committee Report Utility";
//   setup.reportTitle = "Committee Report";
//   setup.boxes = {{"chkHeader", "Committee Details ", "Committee", "Committee"}, ...};
//   setup.titleLabel = "Committee Title"; setup.titleBox = "txtCommitteeTitle";
//   setup.hasRows = [] { return tableHoldsRows(session().rsCommittee); };
//   auto *w = new ReportOptionsWindow(setup);   // or a subclass overriding titleToShow()
class ReportOptionsWindow : public QWidget, public RecordTarget
{
    Q_OBJECT
public:
    struct Setup
    {
        QString tag;
        QString caption;
        // What the printed report is ("Department Report"); a report on one record adds its title.
        QString reportTitle;
        QList<ReportBox> boxes;     // in run order
        QList<QStringList> columns; // box names by column, top to bottom; empty: one column in run order
        QString titleLabel;         // a heading over the boxes (and the title box, if any)
        QString titleLabelName = QStringLiteral("Label1");
        QString titleBox;       // the subject's title box under the heading
        bool exclusive = false; // ticking or clearing a box clears every other box
        bool allRecords = false;
        std::function<bool()> hasRows;    // the subject table holds rows; nothing prints otherwise
        std::function<QString()> subject; // without a title box: the subject handed over
        QSize sizeTwips;                  // designed size in twips; empty: as laid out
    };

    explicit ReportOptionsWindow(const Setup &setup, QWidget *parent = nullptr);

    // The subject's title as the opener gives it (trimmed); shown in the title box.
    void setRecord(const QString &key, const QString &context = {}) override;
    void SetData(const QString &title) { setRecord(title); }
    QString keptTitle() const { return m_title; }

    QCheckBox *box(const QString &name) const;
    QList<QCheckBox *> boxes() const { return m_boxes; }
    QLineEdit *titleBox() const { return m_titleBox; }
    QLabel *titleLabel() const { return m_titleLabel; }

    // The ticked sections in run order as one report; false when nothing was printed.
    bool print();
    // Clears every box.
    virtual void reset();
    // The sections Print would ask for now: group and section, in run order.
    QList<ReportBox> tickedSections() const;
    // The title the printed report bears: the setup's, with the subject's title when the window
    // reports on one record ("Department Report: Production").
    QString reportTitle() const;

    QAbstractButton *cmdReset = nullptr;
    QAbstractButton *cmdReport = nullptr;
    QAbstractButton *cmdQuit = nullptr;

protected:
    // What the title box shows when the window loads; default: the kept title.
    virtual QString titleToShow() const { return m_title; }
    // The subject of a report now: the title box's trimmed text, else the setup's subject.
    virtual QString subject() const;
    // The subject handed to the catalogue report for one section; default: subject().
    virtual QString sectionSubject(const ReportBox &) const { return subject(); }
    void showEvent(QShowEvent *event) override;

private:
    Setup m_setup;
    QList<QCheckBox *> m_boxes;
    QLineEdit *m_titleBox = nullptr;
    QLabel *m_titleLabel = nullptr;
    QString m_title;
    bool m_loaded = false;
};

// True when the handle is open and holds at least one row (rows marked "D" count). Throws DbError
// when the table cannot be read (the model busy, say): a print says so rather than nothing.
class RecordHandle;
bool tableHoldsRows(RecordHandle &handle);

} // namespace zerv
