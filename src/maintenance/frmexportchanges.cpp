/*
 * Shows the window from which changes are exported and the model is maintained, and hands the
 * ticked options to a MaintainModelRun that does the work. The constructor creates the controls,
 * places the buttons, installs the event filters and only then loads the settings and lays out the
 * rest, because that layout depends on the screen font and on the buttons. Committing collects the
 * options, runs them and refreshes the labels, which the run can also ask for on its way through a
 * callback. Positions are given in twips and turned into pixels by one helper.
 */
#include "maintenance/frmexportchanges.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "maintenance/maintainmodelrun.h"
#include "model/modelsession.h"
#include "platform/shell.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QUrl>

namespace zerv {

namespace {

// Word wrap is more than looks: `place` recognises a wrapped label by it and lets it grow
// downwards to fit its text.
QLabel *infoLabel(const char *name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

QCheckBox *option(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The frame drawn around a group of option boxes: only a drawing, beneath the boxes and letting
// the mouse through to them (a click inside it but beside the boxes meets the window).
QFrame *optionFrame(const char *frameName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(frameName);
    frame->setFrameShape(QFrame::Box);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The frame is created after its boxes, and a later sibling is stacked above earlier ones, so
    // it has to be sent to the bottom.
    frame->lower();
    return frame;
}

// Puts a control at its place on the window, given in twips, at least as big as its text needs (a
// wrapped label grows downwards); a size of 0 takes the control's own.
void place(QWidget *control, int left, int top, int width = 0, int height = 0)
{
    const QSize own = control->sizeHint();
    const QSize least = control->minimumSizeHint();
    auto *label = qobject_cast<QLabel *>(control);
    const bool wraps = label && label->wordWrap();
    // A wrapped label keeps exactly the given width, as its height is worked out from it. Other
    // controls are widened when their smallest size needs more, so a long translated caption is
    // not clipped.
    const int w = width > 0 ? (wraps ? twipsToPixels(width) : qMax(twipsToPixels(width), least.width())) : own.width();
    const int needed = wraps ? label->heightForWidth(w) : own.height();
    // The given height is a lower limit: a label with room for two lines whose text wraps to three
    // gets the height of three.
    const int h = height > 0 ? qMax(twipsToPixels(height), needed) : needed;
    control->setGeometry(twipsToPixels(left), twipsToPixels(top), w, h);
}

} // namespace

frmExportChanges::frmExportChanges(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("frmExportChanges");
    setFormTag(this, "frmExportChanges");
    setWindowTitle("Maintain Model");
    setFixedBorder(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(palette);
    // Qt does not paint the background of a child widget by itself, so without this the grey would
    // be missing when the window sits inside another widget.
    setAutoFillBackground(true);

    lblModel = infoLabel("lblModel", "Export and re flagging will be carried out on", this);
    lblRecentExport = infoLabel("lblRecentExport", "Most recent export file", this);
    lblAuditClear = infoLabel("lblAuditClear", "Date of Last Audit Clearance", this);

    Label1 = new QLabel(" Export Options", this);
    Label1->setObjectName("Label1");
    chkExportData = option("chkExportData", "Export data", this);
    chkIncludeHead = option("chkIncludeHead", "Include Organisation Head", this);
    Shape1 = optionFrame("Shape1", this);

    Label2 = new QLabel(" Maintenance Options", this);
    Label2->setObjectName("Label2");
    chkDeleteRecords = option("chkDeleteRecords", "Finally delete marked records", this);
    chkRecalRecords = option("chkRecalRecords", "Recall Deleted Records", this);
    chkResetFlags = option("chkResetFlags", "Reset record state flags", this);
    chkAudit = option("chkAudit", "Empty Audit Trail", this);
    chkCompact = option("chkCompact", "Compact Model", this);
    Shape2 = optionFrame("Shape2", this);

    cmdReset = makeButton("cmdReset", "&Reset", this);
    cmdAdd = makeButton("cmdAdd", "Commit", this);
    cmdQuit = makeButton("cmdQuit", "&Quit", this);

    // A fixed window: every control at its place (the options on load, in the screen font).
    place(cmdReset, 120, 3000, 975, 375);
    place(cmdAdd, 3735, 3000, 975, 375);
    place(cmdQuit, 7320, 3000, 975, 375);
    // The titles lie across the top line of their frames: the frame starts at 840 twips, the title
    // at 720 with a height of 255. Filled and raised, they hide the piece of line behind them.
    for (QWidget *title : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2)}) {
        title->setAutoFillBackground(true);
        title->raise();
    }
    setFixedSize(twipsToPixels(8445), twipsToPixels(3615));

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, &QWidget::close);
    // A label does not report double clicks by a signal, so the window watches its events instead.
    lblModel->installEventFilter(this);
    // A key press goes to the control that has the focus, so F1 has to be caught at each control
    // that can hold it.
    for (QWidget *w : QList<QWidget *>{chkExportData, chkIncludeHead, chkDeleteRecords, chkRecalRecords, chkResetFlags,
                                       chkAudit, chkCompact, cmdReset, cmdAdd, cmdQuit})
        w->installEventFilter(this);

    // Comes last because it writes to the labels and measures the boxes and the Quit button, which
    // must all exist and, for the button, be in place.
    Form_Load();
}

void frmExportChanges::Form_Load()
{
    // The screen settings are applied before anything is laid out, since the sizes that `place`
    // asks for depend on the font.
    RestoreFormPosition(this);
    ApplyScreenSettings(this);
    setWindowTitle(MaintainModelRun::caption());
    lblRecentExport->setText(breakablePath(MaintainModelRun::recentExportText()));
    // The path is appended to the caption already in the label, so this method must run only once
    // for a window; a second run would add the path again.
    lblModel->setText(lblModel->text() + ": " + breakablePath(trimSpaces(session().strModelPath)));
    lblAuditClear->setText(MaintainModelRun::auditClearedText());
    placeInfoLabels();
    placeOptions(); // the screen font and translated captions set the boxes' widths
    chkIncludeHead->setEnabled(true);
}

// Needs cmdQuit to have its place already, since its right edge limits the second frame. The
// frames start again from their design size on each call, so a widening does not add up.
void frmExportChanges::placeOptions()
{
    place(Shape1, 420, 840, 3375, 1095);
    place(Label1, 660, 720, 1215, 255);
    place(chkExportData, 1440, 1080);
    place(chkIncludeHead, 960, 1440);
    place(Shape2, 4620, 840, 3375, 2055);
    place(Label2, 4800, 720, 1695, 255);
    // The five boxes stand 360 twips apart, at 1080, 1440, 1800, 2160 and 2520, all within the
    // frame that ends at 2895.
    int top = 1080;
    for (QCheckBox *box : {chkDeleteRecords, chkRecalRecords, chkResetFlags, chkAudit, chkCompact}) {
        place(box, 5160, top);
        top += 360;
    }
    // A caption wider than its frame's design widens the frame towards the window's edge, as far
    // as the buttons reach, so that every option stands inside its frame.
    const int gap = twipsToPixels(120);
    const int edge = cmdQuit->geometry().right();
    for (QFrame *frame : {Shape1, Shape2}) {
        QRect r = frame->geometry();
        for (QCheckBox *box : findChildren<QCheckBox *>()) {
            // A box belongs to a frame by overlapping it, not by a list, so a box that is added or
            // moved is taken into account without a change here.
            if (r.intersects(box->geometry()))
                r.setRight(qMax(r.right(), box->geometry().right() + gap));
        }
        // The first frame stops a gap short of the second: 4620 less 120 gives 4500 twips, against
        // its design edge of 3795. The second may reach the right edge of the Quit button.
        r.setRight(qMin(r.right(), frame == Shape1 ? Shape2->x() - gap : edge));
        frame->setGeometry(r);
    }
}

void frmExportChanges::placeInfoLabels()
{
    // Called again after each change of text, because a longer path may wrap to more lines and
    // need a taller label.
    place(lblModel, 120, 0, 3975, 615);
    place(lblRecentExport, 4320, 0, 3975, 615);
    place(lblAuditClear, 240, 2040, 3975, 255);
}

// Takes a copy of the ticks, so the run works from the state at the moment of the click.
MaintainOptions frmExportChanges::options() const
{
    MaintainOptions o;
    o.exportData = chkExportData->isChecked();
    o.includeHead = chkIncludeHead->isChecked();
    o.recallRecords = chkRecalRecords->isChecked();
    o.deleteRecords = chkDeleteRecords->isChecked();
    o.resetFlags = chkResetFlags->isChecked();
    o.emptyAuditTrail = chkAudit->isChecked();
    o.compact = chkCompact->isChecked();
    return o;
}

void frmExportChanges::cmdAdd_Click()
{
    try {
        MaintainModelRun run(this);
        // The callback is set before the run starts so that labels can change while it is under
        // way. It captures this window, and the run object ends with the block.
        run.labelsChanged = [this] { showRunLabels(); };
        run.run(options());
    } catch (const std::exception &) {
        // What the run's steps do not handle themselves ends the run quietly.
    }
    // Stands after the catch block so that the pointer returns to normal and the labels are
    // refreshed whether the run finished or threw.
    setDefaultMousePointer();
    showRunLabels();
}

// The labels follow the settings that an export or an emptying has just written.
void frmExportChanges::showRunLabels()
{
    // The model label is left out because its text does not depend on a run.
    lblRecentExport->setText(breakablePath(MaintainModelRun::recentExportText()));
    lblAuditClear->setText(MaintainModelRun::auditClearedText());
    placeInfoLabels();
}

void frmExportChanges::cmdReset_Click()
{
    for (QCheckBox *box : {chkResetFlags, chkDeleteRecords, chkExportData, chkCompact, chkIncludeHead})
        box->setChecked(false);
}

void frmExportChanges::OnHelp()
{
    const QString help = QDir(trimSpaces(programFolder())).filePath("help/manfiles.chm");
    // When the help file is not in the program folder, the key does nothing and no message
    // appears.
    if (FileExists(help))
        Shell::openUrl(QUrl::fromLocalFile(help));
}

bool frmExportChanges::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here. Otherwise it would pass from the label to the window,
    // whose own double-click handler would close it a second time.
    if (watched == lblModel && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    if (watched != lblModel && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        OnHelp();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Receives double clicks on the bare window, and those inside the frames but beside the boxes, as
// the frames let the mouse through.
void frmExportChanges::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    close();
}

// The Quit button and both double-click paths call close(), so they all come through here and the
// position is saved in one place.
void frmExportChanges::closeEvent(QCloseEvent *event)
{
    SaveFormPosition(this);
    QWidget::closeEvent(event);
}

} // namespace zerv
