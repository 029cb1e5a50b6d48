#include "pads/strategymap/frmprocesskpi.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/recordlinks.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "model/modelsession.h"
#include "pads/strategymap/strategymapstore.h"
#include "platform/dberror.h"
#include "platform/texttools.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zerv {

frmProcessKPI::frmProcessKPI(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProcessKPI"));
    setWindowTitle(QStringLiteral("Process KPI Relationship"));
    txtKPI = makeLineEdit("txtKPI");
    txtProcess = makeLineEdit("txtProcess");
    txtRemarks = makeMemo("txtRemarks");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("KPI Title"), txtKPI);
    form->addRow(QStringLiteral("Process Title"), txtProcess);
    form->addRow(QStringLiteral("Relationship Notes"), txtRemarks);
    cmdPrint = makeButton("cmdPrint", "&Print", this);
    cmdDocument = makeButton("cmdDocument", "Docs", this);
    cmdEdit = makeButton("cmdEdit", "&Edit", this);
    cmdSave = makeButton("cmdSave", "&Save", this);
    cmdQuit = makeButton("cmdQuit", "&Quit", this);
    auto *buttons = new QHBoxLayout;
    for (EnhancedButton *b : {cmdPrint, cmdDocument, cmdEdit, cmdSave, cmdQuit})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    InstallLongTextBox(txtRemarks, [] { return false; });
    connect(cmdEdit, &QPushButton::clicked, this, &frmProcessKPI::editLink);
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveLink(); });
    connect(cmdDocument, &QPushButton::clicked, this, &frmProcessKPI::showDocuments);
    connect(cmdPrint, &QPushButton::clicked, this, &frmProcessKPI::printReport);
    connect(cmdQuit, &QPushButton::clicked, this, [this] {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    });
}

void frmProcessKPI::SetData(const QString &topProcess, const QString &process, const QString &kpi)
{
    strTopProcess = trimSpaces(topProcess);
    strProcess = trimSpaces(process);
    strKPI = trimSpaces(kpi);
}

void frmProcessKPI::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        loadLink();
    }
}

void frmProcessKPI::loadLink()
{
    SetBrowseMode(this);
    ApplyScreenSettings(this);
    txtKPI->setText(strKPI);
    txtProcess->setText(strProcess);
    bool found = false;
    QString notes = QStringLiteral("?");
    try {
        notes = StrategyMapStore::processKpiNotes(strTopProcess, strProcess, strKPI, &found);
    } catch (const DbError &) {
        setDefaultMousePointer();
    }
    txtRemarks->setText(notes);
}

void frmProcessKPI::editLink()
{
    SetEditMode(this);
}

bool frmProcessKPI::saveLink()
{
    try {
        StrategyMapStore::saveProcessKpiNotes(strTopProcess, strProcess, strKPI, session().strCurrentDept,
                                              txtRemarks->text());
    } catch (const DbError &e) {
        messageBox(kAppTitle, "The link notes could not be saved: " + e.message(), MessageButtons::Ok,
                   MessageIcon::Warning, this);
        return false;
    }
    SetBrowseMode(this);
    return true;
}

void frmProcessKPI::showDocuments()
{
    const QString key = trimSpaces(strKPI);
    if (key.isEmpty() || key == QLatin1String("?"))
        return;
    RecordLinks::openDocuments(key, "KPI",
                               "There was an unexpected error, please contact Halvern Software on +44 (0)1632 960777",
                               StyleInformation, this);
}

void frmProcessKPI::printReport()
{
    // The process report module ends quietly when it is not installed.
    try {
        RunModule(ModuleId::ProcessReport, {{"DataPath", RecordLinks::dataPath()}, {"ProcessName", strProcess}},
                  "ShowProcessReports");
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

} // namespace zerv
