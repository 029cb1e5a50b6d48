#include "forms/statuslookupwindow.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "platform/grid.h"
#include "platform/texttools.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

StatusLookupWindow::StatusLookupWindow(RecordHandle &rs, const QString &formName, const QStringList &columns,
                                       int statusWidth, std::function<QStringList(const QString &)> bearers,
                                       QWidget *parent)
    : RecordWindow(rs, formName, parent)
    , m_bearers(std::move(bearers))
{
    setIndexName(QStringLiteral("status"));
    setAskToSaveOnLeave(false);
    setPositionPolicy(PositionPolicy::None);
    setFirstRecord(FirstRecord::FirstRow);

    txtStatus2 = makeLineEdit(QStringLiteral("txtStatus2"));
    txtDesc = makeMemo(QStringLiteral("txtDesc"));
    grdStatus = new Grid(columns);
    grdStatus->setObjectName(QStringLiteral("grdStatus"));
    bindField(txtStatus2, FieldBindingDef{QStringLiteral("Status"), FieldRule::CutTrim, statusWidth}, QStringLiteral("?"));
    bindField(txtDesc, FieldBindingDef{QStringLiteral("Desc"), FieldRule::Trim}, QStringLiteral("?"));

    tabStatus = new QTabWidget;
    tabStatus->setObjectName(QStringLiteral("tabStatus"));
    auto *description = new QWidget;
    auto *form = new QVBoxLayout(description);
    form->addWidget(new QLabel(QStringLiteral("Description/Purpose")));
    form->addWidget(txtDesc);
    tabStatus->addTab(description, QStringLiteral("Description"));
    tabStatus->addTab(grdStatus, QStringLiteral("Process Catalogue"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Status")));
    layout->addWidget(txtStatus2);
    layout->addWidget(tabStatus, 1);
    layout->addLayout(createButtonRow({"cmdTop", "cmdNext", "cmdPrevious", "cmdBottom", "cmdAdd", "cmdSave", "cmdEdit",
                                       "cmdCancel", "cmdDelete", "cmdQuit"}));

    connect(this, &RecordWindow::stateChanged, this, [this](State state) {
        if (state == State::Browse)
            tabStatus->setTabEnabled(1, true);
    });
    connect(grdStatus, &Grid::printRequest, this, [this](int, int) {
        try {
            grdStatus->printWithDialog(trimSpaces(txtStatus2->text()), this);
        } catch (const std::exception &) {
        }
    });
}

void StatusLookupWindow::openRowsOn(bool doubleClick, const std::function<void(const QString &)> &open)
{
    const auto handler = [this, open](int row, int) {
        if (isEditing() || row < 0)
            return;
        try {
            if (const QString name = grdStatus->cellText(row, 0); !name.isEmpty())
                open(name);
        } catch (const std::exception &) {
        }
    };
    if (doubleClick)
        connect(grdStatus, &Grid::gridDoubleClick, this, handler);
    else
        connect(grdStatus, &Grid::gridClick, this, handler);
}

void StatusLookupWindow::beforeLoad()
{
    prepareFirstShow();
    tabStatus->setCurrentIndex(0);
}

void StatusLookupWindow::displayRecord()
{
    RecordWindow::displayRecord();
    fillBearers();
}

void StatusLookupWindow::clearRecord()
{
    RecordWindow::clearRecord();
    grdStatus->clearRows();
}

void StatusLookupWindow::fillBearers()
{
    grdStatus->clearRows();
    try {
        for (const QString &name : m_bearers(txtStatus2->text()))
            grdStatus->addRow({name, QString()});
        if (grdStatus->rows() > 0)
            grdStatus->setCurrentCell(0, 0);
    } catch (const std::exception &) {
        grdStatus->clearRows();
        setDefaultMousePointer();
    }
}

void StatusLookupWindow::beginAdd()
{
    tabStatus->setCurrentIndex(0);
    tabStatus->setTabEnabled(1, false);
    txtStatus2->setFocus();
}

void StatusLookupWindow::beginEdit()
{
    tabStatus->setCurrentIndex(0);
    tabStatus->setTabEnabled(1, false);
}

QString StatusLookupWindow::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete ") + trimSpaces(txtStatus2->text()) + QStringLiteral(" data?");
}

} // namespace zerv
