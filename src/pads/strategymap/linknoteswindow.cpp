/*
 * Gives a link's notes window its buttons, its layout and its cycle of loading, editing and
 * saving, while the derived window supplies the actual read and write. The first show triggers the
 * load, Edit switches the controls and m_editing together, and a successful save loads the link
 * again. m_editing is also what the question before a close reads, so it has to follow the mode of
 * the controls.
 */
#include "pads/strategymap/linknoteswindow.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "platform/dberror.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zerv {

LinkNotesWindow::LinkNotesWindow(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    cmdPrint = makeButton("cmdPrint", "&Print", this);
    cmdDocument = makeButton("cmdDocument", "Docs", this);
    cmdEdit = makeButton("cmdEdit", "&Edit", this);
    cmdSave = makeButton("cmdSave", "&Save", this);
    cmdQuit = makeButton("cmdQuit", "&Quit", this);
    connect(cmdEdit, &QPushButton::clicked, this, &LinkNotesWindow::editLink);
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveLink(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printLink(); });
    connect(cmdDocument, &QPushButton::clicked, this, [this] { showDocuments(); });
    connect(cmdQuit, &QPushButton::clicked, this, &LinkNotesWindow::closeWindow);
}

void LinkNotesWindow::layOut(const QList<QPair<QString, QWidget *>> &rows)
{
    auto *form = new QFormLayout;
    for (const auto &[label, box] : rows) {
        form->addRow(label, box);
        if (qobject_cast<MemoBox *>(box))
            InstallLongTextBox(box, [] { return false; });
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdDocument);
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    // The stretch of 1 gives the boxes the spare height; the button row keeps its own.
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
}

void LinkNotesWindow::beginLoad()
{
    SetBrowseMode(this);
    // Cleared along with the mode, so that a freshly loaded window does not claim typed work.
    m_editing = false;
    ApplyScreenSettings(this);
}

void LinkNotesWindow::editLink()
{
    SetEditMode(this);
    m_editing = true;
}

void LinkNotesWindow::rememberShown(const RecordValues &row)
{
    m_shownRow = row;
    // Forgotten before the row is tested, so that a load that finds no link keeps no texts of the
    // link shown earlier.
    m_shownBoxes.forget();
    if (row.rowId() > 0)
        forEachControl(this, [this](QWidget *box) { m_shownBoxes.remember(box); });
}

bool LinkNotesWindow::saveLink()
{
    try {
        writeLink();
    } catch (const DbError &e) {
        // Stays in edit mode with the typing kept.
        messageBox(kAppTitle, "The link notes could not be saved: " + e.message(), MessageButtons::Ok,
                   MessageIcon::Warning, this);
        // Leaves before the reload, which would overwrite the boxes; false tells the close
        // question that the work is still unsaved.
        return false;
    }
    // Shown again as stored, in browse mode: a further save starts from it.
    loadLink();
    return true;
}

void LinkNotesWindow::closeWindow()
{
    // In an MDI area the frame is closed, which passes the close on to this widget; without a
    // frame the widget closes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void LinkNotesWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        // Set before the load, so that a show event arriving while loadLink runs does not start a
        // second one. Later shows keep what is typed.
        m_loaded = true;
        centreWindow(this);
        loadLink();
    }
}

} // namespace zerv
