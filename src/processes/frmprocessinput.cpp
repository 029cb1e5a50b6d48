/*
 * Shows and edits a process's drivers, type, inputs and outputs in a view built on ProcessView.
 * The constructor creates the controls and ties four of them to record columns with bindColumn;
 * there is no load or save code for them here, as that is left to the base class. fillLists offers
 * the stored process types without losing the text in the box. beginEdit locks the process name
 * and afterSave unlocks it, so the two must stay a matching pair.
 */
#include "processes/frmprocessinput.h"

#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/processmeasurestore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

namespace {

// The label has no parent here; the layout it is added to gives it one.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("background: lightgrey"));
    return label;
}

} // namespace

// Widgets created without a parent are owned by the window once the layout takes them, because the
// layout is installed on this window. txtProcessName and cmdSave come from the base class and are
// just placed.
frmProcessInput::frmProcessInput(QWidget *parent)
    : ProcessView(QStringLiteral("frmProcessInput"), parent)
{
    setWindowTitle(QStringLiteral("Travonel"));
    txtDrivers = makeMemo(QStringLiteral("txtDrivers"));
    cboProcessType = new QComboBox;
    cboProcessType->setObjectName(QStringLiteral("cboProcessType"));
    cboProcessType->setEditable(true);
    txtInputs = makeMemo(QStringLiteral("txtInputs"));
    txtOutputs = makeMemo(QStringLiteral("txtOutputs"));
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("Report"), this);
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);
    bindColumn(txtDrivers, {QStringLiteral("drivers"), FieldRule::AsIs, 0, QStringLiteral("No Drivers Held!")},
               QStringLiteral("No Process drivers held!"));
    bindColumn(cboProcessType,
               {QStringLiteral("process_type"), FieldRule::AsIs, 0, QStringLiteral("No Process Type Held!")},
               QStringLiteral("No Process Type held!"));
    bindColumn(txtInputs, {QStringLiteral("inputs"), FieldRule::AsIs, 0, QStringLiteral("No inputs Held!")},
               QStringLiteral("No Process inputs held!"));
    bindColumn(txtOutputs, {QStringLiteral("outputs"), FieldRule::AsIs, 0, QStringLiteral("No outputs Held!")},
               QStringLiteral("No Process outputs held!"));

    // The boxes get a function rather than a flag, so the editing state can be asked when it
    // matters instead of being fixed at construction.
    for (MemoBox *box : {txtDrivers, txtInputs, txtOutputs})
        InstallLongTextBox(box, [this] { return isEditing(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption(QStringLiteral("Process Name")));
    layout->addWidget(txtProcessName);
    layout->addWidget(caption(QStringLiteral("Process Drivers")));
    layout->addWidget(txtDrivers, 1);
    layout->addWidget(caption(QStringLiteral("Process Type")));
    layout->addWidget(cboProcessType);
    layout->addWidget(caption(QStringLiteral("Inputs")));
    layout->addWidget(txtInputs, 1);
    layout->addWidget(caption(QStringLiteral("Outputs")));
    layout->addWidget(txtOutputs, 1);
    layout->addLayout(editButtonRow({cmdPrint, cmdDocument}, cmdSave));
    setOpeningSize(this, 7365, 6255);

    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { processReports(); });
    connect(cmdDocument, &QAbstractButton::clicked, this, [this] { processDocuments(QStringLiteral("Process")); });
}

// Every process type in title order; a note when there are none.
void frmProcessInput::fillLists()
{
    // Clearing an editable combo box empties its text, and the first item added to an empty one
    // becomes the current item. Without this copy, a process of type "B" would show "A" after a
    // refill with "A" and "B".
    const QString shown = cboProcessType->currentText();
    cboProcessType->clear();
    const QList<TypeEntry> types = ProcessMeasureStore::processTypes();
    if (types.isEmpty())
        cboProcessType->addItem(QStringLiteral("No Process Types on Record"));
    for (const TypeEntry &type : types) {
        if (!type.title.isNull())
            cboProcessType->addItem(type.title.toString());
    }
    // The box is editable, so the text comes back even when it matches no listed type.
    cboProcessType->setCurrentText(shown);
}

bool frmProcessInput::beginEdit()
{
    showAgainIfChanged();
    txtProcessName->setEnabled(false);
    return true;
}

void frmProcessInput::afterSave()
{
    txtProcessName->setEnabled(true);
}

} // namespace zerv
