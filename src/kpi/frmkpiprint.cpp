/*
 * Shows a box for each report section and runs the ticked ones through CatalogueReport when Print
 * is clicked. The base class builds the window and drives the run, while the subclasses supply
 * title, subject and scope through virtual methods. frmKPICatalogue covers all KPIs; frmKPIPrint
 * adds a box for one KPI name and takes its subject from there. The name arrives through
 * setRecord, and loaded puts it in the box again on the first show.
 */
#include "kpi/frmkpiprint.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/reportoptions.h"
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

namespace zerv {

KpiReportOptions::KpiReportOptions(const QString &tag, const QString &heading, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(tag);
    setFormTag(this, tag);
    setWindowTitle(QStringLiteral("Travonel, Print KPIs Utility"));
    setFixedBorder(this);
    Label2 = new QLabel(heading);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    // The boxes as they stand on the window, from the top.
    const std::pair<QCheckBox **, const char *> boxes[] = {
        {&chkKPICatalogue, "Catalogue Entry"},
        {&chkKPIScorecard, "Information Delivery (Score Card Entries)"},
        {&chkMonitoredResources, "Monitored Resources (Resource Scorecard Entries)"},
        {&chkKPIDelivery, "Information Collection (Process Catalogue Entries)"},
        {&chkXP, "Cross Perspective Links"},
        {&chkKPIObjectives, "Supported Objectives"},
        {&chkKPIDataSpec, "KPI Data Specification"},
    };
    // Matched by index with the boxes above: a new box needs an entry in both lists, a higher loop
    // count and a place in runOrder.
    const char *names[] = {"chkKPICatalogue", "chkKPIScorecard",  "chkMonitoredResources", "chkKPIDelivery",
                           "chkXP",           "chkKPIObjectives", "chkKPIDataSpec"};
    for (int i = 0; i < 7; ++i) {
        *boxes[i].first = makeCheckBox(QString::fromLatin1(names[i]), QString::fromLatin1(boxes[i].second));
        layout->addWidget(*boxes[i].first);
    }
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print "), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdQuit);
    layout->addLayout(buttons);
    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { print(); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
}

void KpiReportOptions::addBelowHeading(QWidget *widget)
{
    // Index 1 is the place right after Label2, so a second widget added this way would stand above
    // the first. The cast holds because the constructor sets a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, widget);
}

QList<std::pair<QCheckBox *, QString>> KpiReportOptions::runOrder() const
{
    // The order differs from the window: the data specification box stands last there but runs
    // fourth, before "KPI Data Collection".
    return {{chkKPICatalogue, "KPI Description"},
            {chkKPIScorecard, "KPI Data Delivery"},
            {chkMonitoredResources, "KPI Monitored Resources"},
            {chkKPIDataSpec, "KPI Information Specification"},
            {chkKPIDelivery, "KPI Data Collection"},
            {chkXP, "KPI Cross Perspective Links"},
            {chkKPIObjectives, "KPI Supported Objectives"}};
}

bool KpiReportOptions::print()
{
    try {
        if (!tableHoldsRows(session().rsKPIs))
            return false;
        CatalogueReportJob job(reportTitle(), this);
        for (const auto &[box, section] : runOrder()) {
            if (box->checkState() != Qt::Checked)
                continue;
            // A section that cannot be made is left out, and told when the job finishes; the next one runs.
            try {
                // A new report object for each section, so no setting carries over from the
                // section before.
                CatalogueReport report;
                report.setModelPath(session().strModelPath);
                report.setSubject(subject());
                report.setReportGroup(QStringLiteral("KPI"));
                report.setSectionTitle(section);
                report.setScope(allKpis());
                report.run();
            } catch (const std::exception &e) {
                // The failure is only noted here, which lets the loop go on; the outer catch takes
                // what goes wrong outside the sections, such as starting or finishing the job.
                job.addFailure(section, failureReason(e));
            }
        }
        return job.finish(this);
    } catch (const std::exception &e) {
        tellReportNotPrinted(e);
        return false;
    }
}

void KpiReportOptions::showEvent(QShowEvent *event)
{
    // A window gets a show event each time it is shown, so the flag keeps size, place and loaded()
    // to the first one. A window shown again stays where the user left it.
    if (!m_loaded) {
        m_loaded = true;
        ApplyScreenSettings(this);
        centreWindow(this);
        loaded();
    }
    // Another window becoming active closes the options unprinted.
    closeWhenDeactivated(this);
    QWidget::showEvent(event);
}

frmKPICatalogue::frmKPICatalogue(QWidget *parent)
    : KpiReportOptions(QStringLiteral("frmKPICatalogue"), QStringLiteral("Performance Indicator Catalogue"), parent)
{
}

frmKPIPrint::frmKPIPrint(QWidget *parent)
    : KpiReportOptions(QStringLiteral("frmKPIPrint"), QStringLiteral("Performance Indicator Title"), parent)
{
    txtKPI = makeLineEdit(QStringLiteral("txtKPI"));
    QFont bold = txtKPI->font();
    bold.setBold(true);
    txtKPI->setFont(bold);
    QPalette palette = txtKPI->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 0x80));
    txtKPI->setPalette(palette);
    addBelowHeading(txtKPI);
}

void frmKPIPrint::setRecord(const QString &kpi, const QString &)
{
    m_kpi = trimSpaces(kpi);
    txtKPI->setText(m_kpi);
}

void frmKPIPrint::loaded()
{
    txtKPI->setText(m_kpi);
}

QString frmKPIPrint::reportTitle() const
{
    // With "Sales" in the box the title is "Performance Indicator Report: Sales"; an empty box
    // gives the title without the colon.
    const QString kpi = subject();
    const QString title = QStringLiteral("Performance Indicator Report");
    return kpi.isEmpty() ? title : title + QStringLiteral(": ") + kpi;
}

QString frmKPIPrint::subject() const
{
    // Read from the box and not from m_kpi, so a name typed over the one handed in is the one
    // reported.
    return trimSpaces(txtKPI->text());
}

} // namespace zerv
