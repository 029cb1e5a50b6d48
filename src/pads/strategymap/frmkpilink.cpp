#include "pads/strategymap/frmkpilink.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/recordlinks.h"
#include "forms/recordtarget.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowregistry.h"
#include "pads/strategymap/strategymapstore.h"
#include "platform/dberror.h"
#include "platform/texttools.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QVBoxLayout>

namespace zerv {

frmKPILink::frmKPILink(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmKPILink"));
    setWindowTitle(QStringLiteral("KPI Relationship"));
    txtKPIParent = makeLineEdit("txtKPIParent");
    txtKPIChild = makeLineEdit("txtKPIChild");
    txtRemarks = makeMemo("txtRemarks");
    txtDataSummary = makeMemo("txtDataSummary");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Parent KPI"), txtKPIParent);
    form->addRow(QStringLiteral("Child KPI"), txtKPIChild);
    form->addRow(QStringLiteral("Relationship Notes"), txtRemarks);
    form->addRow(QStringLiteral("Data Summary"), txtDataSummary);
    cmdPrint = makeButton("cmdPrint", "&Print", this);
    cmdDocument = makeButton("cmdDocument", "Docs", this);
    cmdEdit = makeButton("cmdEdit", "&Edit", this);
    cmdSave = makeButton("cmdSave", "&Save", this);
    cmdQuit = makeButton("cmdQuit", "&Quit", this);
    auto *buttons = new QHBoxLayout;
    for (QWidget *b : {static_cast<QWidget *>(cmdPrint), static_cast<QWidget *>(cmdDocument),
                       static_cast<QWidget *>(cmdEdit), static_cast<QWidget *>(cmdSave),
                       static_cast<QWidget *>(cmdQuit)})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    // The notes open read-only in the text editor.
    InstallLongTextBox(txtRemarks, [] { return false; });
    InstallLongTextBox(txtDataSummary, [] { return false; });

    connect(cmdEdit, &QPushButton::clicked, this, &frmKPILink::editLink);
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveLink(); });
    connect(cmdPrint, &QPushButton::clicked, this, &frmKPILink::printLink);
    connect(cmdDocument, &QPushButton::clicked, this, &frmKPILink::showDocuments);
    connect(cmdQuit, &QPushButton::clicked, this, [this] {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    });
}

void frmKPILink::SetData(const QString &parentKpi, const QString &childKpi)
{
    strParent = trimSpaces(parentKpi);
    strChild = trimSpaces(childKpi);
}

void frmKPILink::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        loadLink();
    }
}

void frmKPILink::loadLink()
{
    SetBrowseMode(this);
    m_editing = false;
    ApplyScreenSettings(this);
    txtKPIParent->setText(strParent);
    txtKPIChild->setText(strChild);
    KpiLinkNotes notes;
    try {
        notes = StrategyMapStore::kpiLinkNotes(strParent, strChild);
    } catch (const DbError &e) {
        messageBox(kAppTitle, "The link could not be read: " + e.message(), MessageButtons::Ok,
                   MessageIcon::Warning, this);
    }
    txtRemarks->setText(notes.found ? notes.remarks : QStringLiteral("?"));
    txtDataSummary->setText(notes.found ? notes.dataSummary : QStringLiteral("?"));
}

void frmKPILink::editLink()
{
    SetEditMode(this);
    m_editing = true;
}

bool frmKPILink::saveLink()
{
    try {
        StrategyMapStore::saveKpiLinkNotes(strParent, strChild, txtRemarks->text(), txtDataSummary->text());
    } catch (const DbError &e) {
        // Stays in edit mode with the typing kept.
        messageBox(kAppTitle, "The link notes could not be saved: " + e.message(), MessageButtons::Ok,
                   MessageIcon::Warning, this);
        return false;
    }
    SetBrowseMode(this);
    m_editing = false;
    return true;
}

void frmKPILink::printLink()
{
    try {
        QWidget *window = WindowRegistry::newWindow("frmKPIPrint");
        if (!window)
            return;
        if (!QMetaObject::invokeMethod(window, "SetData", Q_ARG(QString, strParent), Q_ARG(QString, QString())))
            handRecord(window, strParent);
        WindowRegistry::showWindow(window);
    } catch (const std::exception &) {
    }
}

void frmKPILink::showDocuments()
{
    const QString key = trimSpaces(strParent);
    if (key.isEmpty() || key == QLatin1String("?") || key == QLatin1String("."))
        return;
    RecordLinks::openDocuments(key, "KPI",
                               "There was an unexpected error, please contact Halvern Software on +44 (0)1632 960777",
                               StyleInformation, this);
}

void frmKPILink::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

} // namespace zerv
