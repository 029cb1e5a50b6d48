/*
 * Builds a window of check boxes from a Setup and turns the ticked ones into a single print job.
 * The constructor only lays out the controls; the first show event applies the screen settings and
 * fills the title box, since a subclass's titleToShow() cannot be reached during construction. On
 * Print, ticked boxes are matched by index to their setup entries, their sections run one after
 * another, and the job is then finished once.
 */
#include "forms/reportoptions.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/dberror.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace zerv {

// A null database() gives false before recordCount() is asked. Exceptions pass through, so a print
// that uses this as hasRows reports them in its outer catch.
bool tableHoldsRows(RecordHandle &handle)
{
    // Unlike isOpen(), database() says when the table cannot be read: it throws.
    return handle.database() != nullptr && handle.recordCount() > 0;
}

// The Setup is copied, so the caller's may go out of scope, but whatever its hasRows and subject
// functions capture must outlive the window.
ReportOptionsWindow::ReportOptionsWindow(const Setup &setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(setup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(setup.tag);
    setFormTag(this, setup.tag);
    setWindowTitle(setup.caption);
    setFixedBorder(this);
    auto *layout = new QVBoxLayout(this);
    if (!setup.titleLabel.isEmpty()) {
        m_titleLabel = new QLabel(setup.titleLabel);
        m_titleLabel->setObjectName(setup.titleLabelName);
        m_titleLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_titleLabel);
    }
    if (!setup.titleBox.isEmpty()) {
        m_titleBox = makeLineEdit(setup.titleBox);
        QFont bold = m_titleBox->font();
        bold.setBold(true);
        m_titleBox->setFont(bold);
        layout->addWidget(m_titleBox);
    }
    for (const ReportBox &b : setup.boxes) {
        QCheckBox *check = makeCheckBox(b.name, b.caption);
        m_boxes.append(check);
        if (setup.exclusive) {
            // At most one section at a time: any click on a box clears all the others.
            connect(check, &QCheckBox::clicked, this, [this, check] {
                // setChecked() does not emit clicked, so clearing the others cannot set off their
                // handlers in turn, and reset() does not run this one.
                for (QCheckBox *other : std::as_const(m_boxes)) {
                    if (other != check)
                        other->setChecked(false);
                }
            });
        }
    }
    const QList<QStringList> columns = setup.columns.isEmpty() ? QList<QStringList>{[&] {
        QStringList names;
        for (const ReportBox &b : setup.boxes)
            names << b.name;
        return names;
    }()}
                                                               : setup.columns;
    auto *row = new QHBoxLayout;
    for (const QStringList &names : columns) {
        auto *column = new QVBoxLayout;
        for (const QString &name : names) {
            // A column name that matches no box is skipped. The reverse matters more: when columns
            // are given, a box missing from them gets no place in the layout.
            if (QCheckBox *check = box(name))
                column->addWidget(check);
        }
        column->addStretch(1);
        row->addLayout(column);
    }
    layout->addLayout(row);
    cmdReset = makeButton(QStringLiteral("cmdReset"), QStringLiteral("Reset"), this);
    cmdReport = makeButton(QStringLiteral("cmdReport"), QStringLiteral("&Print "), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdReset);
    buttons->addStretch(1);
    buttons->addWidget(cmdReport);
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    layout->addLayout(buttons);
    connect(cmdReset, &QAbstractButton::clicked, this, [this] { reset(); });
    connect(cmdReport, &QAbstractButton::clicked, this, [this] { print(); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    // A default QSize is invalid, which leaves the window at the size its layout gives.
    if (setup.sizeTwips.isValid())
        setOpeningSize(this, setup.sizeTwips.width(), setup.sizeTwips.height());
}

void ReportOptionsWindow::setRecord(const QString &key, const QString &)
{
    m_title = trimSpaces(key);
    // Before the first show only m_title is kept, and showEvent() fills the box from it;
    // afterwards a new record has to be written to the box here.
    if (m_titleBox && m_loaded)
        m_titleBox->setText(titleToShow());
}

QCheckBox *ReportOptionsWindow::box(const QString &name) const
{
    for (QCheckBox *check : m_boxes) {
        if (check->objectName() == name)
            return check;
    }
    return nullptr;
}

void ReportOptionsWindow::reset()
{
    for (QCheckBox *check : std::as_const(m_boxes))
        check->setChecked(false);
}

QList<ReportBox> ReportOptionsWindow::tickedSections() const
{
    QList<ReportBox> ticked;
    // m_boxes and m_setup.boxes run in parallel, one check box per entry in the same order. With
    // boxes 0 and 2 ticked, entries 0 and 2 are returned.
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i)->isChecked())
            ticked.append(m_setup.boxes.at(i));
    }
    return ticked;
}

QString ReportOptionsWindow::subject() const
{
    if (m_titleBox)
        return trimSpaces(m_titleBox->text());
    return m_setup.subject ? m_setup.subject() : QString();
}

QString ReportOptionsWindow::reportTitle() const
{
    // An empty setup title falls back to the window's caption. A subject is added only when there
    // is a title box, and a blank box leaves the title alone, with no trailing colon.
    const QString title = m_setup.reportTitle.isEmpty() ? windowTitle() : m_setup.reportTitle;
    const QString name = m_titleBox ? subject() : QString();
    return name.isEmpty() ? title : title + QStringLiteral(": ") + name;
}

bool ReportOptionsWindow::print()
{
    bool printed = false;
    const QList<ReportBox> ticked = tickedSections();
    try {
        // A missing hasRows counts as having rows. The table is not queried when nothing is
        // ticked, and no job is created unless there is something to run.
        if (!ticked.isEmpty() && (!m_setup.hasRows || m_setup.hasRows())) {
            CatalogueReportJob job(reportTitle(), this);
            for (const ReportBox &b : ticked) {
                // A section that cannot be made is left out, and told when the job finishes; the
                // next one runs.
                try {
                    // A fresh report for each section keeps settings from carrying over to the
                    // next.
                    CatalogueReport report;
                    report.setModelPath(session().strModelPath);
                    report.setSubject(sectionSubject(b));
                    report.setReportGroup(b.group);
                    report.setSectionTitle(b.section);
                    report.setScope(m_setup.allRecords);
                    report.run();
                } catch (const std::exception &e) {
                    job.addFailure(b.section, failureReason(e));
                }
            }
            printed = job.finish(this);
        }
    } catch (const std::exception &e) {
        tellReportNotPrinted(e);
    }
    // Placed after the catch so that the pointer is also restored when nothing was printed or an
    // error was reported.
    setDefaultMousePointer();
    return printed;
}

void ReportOptionsWindow::showEvent(QShowEvent *event)
{
    // Show events can recur; the guard keeps a later one from overwriting the title box or moving
    // the window back to the centre.
    if (!m_loaded) {
        m_loaded = true;
        ApplyScreenSettings(this);
        if (m_titleBox)
            m_titleBox->setText(titleToShow());
        centreWindow(this);
    }
    closeWhenDeactivated(this);
    QWidget::showEvent(event);
}

} // namespace zerv
