#include "resources/frmresourceprint.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace zerv {

namespace {

// The sections in run order, with the catalogue's subject word for each.
const std::pair<const char *, const char *> kSections[] = {
    {"Resource Description", "no one"},
    {"Complex Resource Description", "No one"},
    {"Resource Task Descriptions", "no one"},
    {"Resource Monitoring Indicators Descriptions", "No one"},
};

bool resourcesHeld()
{
    try {
        RecordHandle &rs = session().rsResources;
        return rs.isOpen() && rs.recordCount() > 0;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

ResourceReportOptions::ResourceReportOptions(const QString &tag, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(tag);
    setFormTag(this, tag);
    setWindowTitle(QStringLiteral("Travonel Resource Report Utility"));
    auto *layout = new QVBoxLayout(this);
    chkHeader = makeCheckBox(QStringLiteral("chkHeader"), QStringLiteral("Resource Profile (Simple)"));
    chkResourceProfileComplex = makeCheckBox(QStringLiteral("chkResourceProfileComplex"),
                                             QStringLiteral("Resource Profile (Complex)"));
    chkObjectives = makeCheckBox(QStringLiteral("chkObjectives"), QStringLiteral("Resource Task List"));
    chkResourceIndicators = makeCheckBox(QStringLiteral("chkResourceIndicators"),
                                         QStringLiteral("Resource Performance Measures (Scorecard)"));
    for (QCheckBox *box : {chkHeader, chkResourceProfileComplex, chkObjectives, chkResourceIndicators})
        layout->addWidget(box);
    cmdReset = makeButton(QStringLiteral("cmdReset"), QStringLiteral("Reset"), this);
    cmdReport = makeButton(QStringLiteral("cmdReport"), QStringLiteral("Report"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Quit"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdReport);
    buttons->addWidget(cmdQuit);
    layout->addLayout(buttons);
    connect(cmdReset, &QAbstractButton::clicked, this, [this] { reset(); });
    connect(cmdReport, &QAbstractButton::clicked, this, [this] { report(); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
}

void ResourceReportOptions::addAboveBoxes(QWidget *widget)
{
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, widget);
}

void ResourceReportOptions::reset()
{
    chkHeader->setChecked(false);
    chkObjectives->setChecked(false);
}

bool ResourceReportOptions::report()
{
    bool printed = false;
    if (resourcesHeld()) {
        const QCheckBox *boxes[] = {chkHeader, chkResourceProfileComplex, chkObjectives, chkResourceIndicators};
        CatalogueReportJob job(windowTitle());
        for (int i = 0; i < 4; ++i) {
            if (boxes[i]->checkState() != Qt::Checked)
                continue;
            // A section that cannot be made is left out; the next one runs.
            try {
                CatalogueReport report;
                report.setModelPath(session().strModelPath);
                report.setSubject(subject(i));
                report.setReportGroup(QStringLiteral("Resources"));
                report.setSectionTitle(QString::fromLatin1(kSections[i].first));
                report.setScope(allResources());
                report.run();
            } catch (const std::exception &) {
            }
        }
        try {
            printed = job.finish(this);
        } catch (const std::exception &) {
        }
    }
    setDefaultMousePointer();
    return printed;
}

void ResourceReportOptions::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move((area.width() - width()) / 2, (area.height() - height()) / 2);
        }
        ApplyScreenSettings(this);
        loaded();
    }
    // Another window becoming active closes the chooser unprinted.
    closeWhenDeactivated(this);
    QWidget::showEvent(event);
}

frmResCatalogue::frmResCatalogue(QWidget *parent)
    : ResourceReportOptions(QStringLiteral("frmResCatalogue"), parent)
{
    resize(343, 164);
}

void frmResCatalogue::setRecord(const QString &text, const QString &)
{
    m_text = trimSpaces(text);
}

QString frmResCatalogue::subject(int section) const
{
    return QString::fromLatin1(kSections[section].second);
}

frmResourcePrint::frmResourcePrint(QWidget *parent)
    : ResourceReportOptions(QStringLiteral("frmResourcePrint"), parent)
{
    resize(349, 240);
    lblTitle = new QLabel(QStringLiteral("Resource Title"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    txtDeptTitle1 = makeLineEdit(QStringLiteral("txtDeptTitle1"));
    QFont bold = txtDeptTitle1->font();
    bold.setBold(true);
    txtDeptTitle1->setFont(bold);
    addAboveBoxes(txtDeptTitle1);
    addAboveBoxes(lblTitle);
}

void frmResourcePrint::setRecord(const QString &resource, const QString &)
{
    m_resource = trimSpaces(resource);
}

void frmResourcePrint::loaded()
{
    txtDeptTitle1->clear();
    try {
        RecordHandle &rs = session().rsResources;
        if (!resourcesHeld() || m_resource == QLatin1String("?"))
            return;
        rs.setIndex("description");
        rs.moveFirst();
        rs.seek(QStringLiteral("="), QVariant(m_resource));
        if (!rs.noMatch()) {
            txtDeptTitle1->setText(rs.value("res_desc").toString());
        } else {
            rs.moveFirst();
            txtDeptTitle1->setText(QStringLiteral("No Resource Sent!"));
        }
    } catch (const std::exception &) {
    }
}

QString frmResourcePrint::subject(int) const
{
    return trimSpaces(txtDeptTitle1->text());
}

} // namespace zerv
