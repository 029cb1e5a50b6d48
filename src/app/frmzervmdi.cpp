#include "app/frmzervmdi.h"

#include "app/exitapplication.h"
#include "app/frmloaderror.h"
#include "app/frmsplash.h"
#include "app/menus.h"
#include "app/registrations.h"
#include "app/startup.h"
#include "forms/longaction.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/recordview.h"
#include "forms/recordwindow.h"
#include "forms/screensettings.h"
#include "forms/translation.h"
#include "forms/typedwork.h"
#include "forms/windowframe.h"
#include "forms/windowkeys.h"
#include "forms/windowregistry.h"
#include "model/audittrail.h"
#include "model/sessiondetail.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>

namespace zerv {

namespace {

const QKeySequence kCloseChildKey(Qt::CTRL | Qt::Key_F4);

// A status bar panel: its text is the program's state, never a caption to translate or collect.
class StatusPanel : public QFrame
{
public:
    // A panel that shrinks (the model's path) elides its text in the middle, where a narrow
    // window would otherwise lay the panels over each other.
    StatusPanel(QWidget *parent, bool shrinks)
        : QFrame(parent)
        , m_shrinks(shrinks)
    {
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Sunken);
    }
    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        m_text = text;
        if (!m_shrinks)
            setMinimumWidth(fontMetrics().horizontalAdvance(text) + 12);
        setToolTip(m_shrinks ? text : QString());
        update();
    }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(m_text) + 12, fontMetrics().height() + 6};
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter p(this);
        const QRect r = contentsRect().adjusted(4, 0, -4, 0);
        const QString shown = m_shrinks ? fontMetrics().elidedText(m_text, Qt::ElideMiddle, r.width()) : m_text;
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

private:
    QString m_text;
    bool m_shrinks;
};

// The menu bar of this window, once it has one.
MainMenus *menusOf(const QWidget *window)
{
    MainMenus *menus = MainMenus::current();
    return menus && menus->window() == window ? menus : nullptr;
}

void setReferralCaptions(QObject *window)
{
    const QList<std::tuple<const char *, const char *, const char *>> referrals = {
        {"mnuKeyDocOne", "Charter", "Organisation Charter"},
        {"mnuVisionStatement", "Vision", "Vision Statement"},
        {"mnuMissionStatement", "Mission", "Mission Statement"},
    };
    for (const auto &[item, key, fallback] : referrals) {
        if (QAction *a = window->findChild<QAction *>(item))
            a->setText(Settings::value("Referals", key, fallback));
    }
}

} // namespace

frmZervMDI::frmZervMDI(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName("frmZervMDI");
    setWindowTitle("Travonel");
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName("mdiClient");
    m_mdiArea->setBackground(QColor(255, 255, 192));
    // A child window larger than the client area (a second copy's normal-sized window) stays
    // reachable: its title bar and its buttons scroll into view.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    m_mdiArea->viewport()->installEventFilter(this);

    QStatusBar *bar = statusBar();
    bar->setObjectName("stMDI");
    for (int i = 0; i < 3; ++i) {
        auto *panel = new StatusPanel(bar, i == 1);
        panel->setObjectName(QString("stMDIPanel%1").arg(i + 1));
        bar->addWidget(panel, i == 1 ? 1 : 0);
        m_panels.append(panel);
    }
    setStatusPanelText(1, "Organisation Status  ");

    session().view = this;
    setDataPathHolder(&strDataPath);
    // Its menus yield Alt and a letter to the buttons of the window that has the focus.
    ownWindowKeys();
    // Ctrl+F4 closes the active child window, as in other programs of many windows; one holding
    // typed work asks first.
    auto *closeChild = new QShortcut(kCloseChildKey, this);
    closeChild->setObjectName("keyCloseChildWindow");
    connect(closeChild, &QShortcut::activated, m_mdiArea, &QMdiArea::closeActiveSubWindow);
}

frmZervMDI::~frmZervMDI()
{
    if (session().view == this) {
        session().view = nullptr;
        session().remembersModelPath = true;
    }
    if (&zerv::strDataPath() == &strDataPath)
        setDataPathHolder(nullptr);
    if (m_hostsWindows) {
        WindowRegistry::setWindowHost({});
    }
}

void frmZervMDI::buildMenus()
{
    new MainMenus(this);
    WindowRegistry::setWindowHost([this](QWidget *window) {
        QMdiSubWindow *frame = WindowRegistry::addChildWindow(m_mdiArea, window);
        window->show();
        frame->show();
        m_mdiArea->setActiveSubWindow(frame);
    });
    m_hostsWindows = true;
    RegisterSubsystemWindows();
    if (!WindowRegistry::hasMenuCommand("mnuAbout"))
        WindowRegistry::setMenuCommand("mnuAbout", [] {
            MainMenus *menus = MainMenus::current();
            ShowSplashScreen(menus ? menus->window() : nullptr);
        });
}

QStatusBar *frmZervMDI::stMDI() const
{
    return const_cast<frmZervMDI *>(this)->statusBar();
}

QString frmZervMDI::statusPanelText(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? static_cast<StatusPanel *>(m_panels.at(panel - 1))->text()
                                                  : QString();
}

void frmZervMDI::setStatusPanelText(int panel, const QString &text)
{
    if (panel >= 1 && panel <= m_panels.size())
        static_cast<StatusPanel *>(m_panels.at(panel - 1))->setText(text);
}

void frmZervMDI::load(const QString &commandLine)
{
    ModelSession &s = session();
    LibraryScope modules;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Editing is offered only once the load has read the setting, so nothing asks during the open.
    s.setEditAllowed(false);
    s.strSelectedSwimLane.clear();
    s.strShownProcess = "Global";
    s.strParentProcess = "Global";
    s.strCurrentDept = "Global";

    const StartupChoice choice = chooseStartupPath(commandLine,
                                                   Settings::value("Data", "datapath", kNoDefaultFileMarker),
                                                   sampleModelPath());
    m_secondInstance = choice.secondInstance;
    s.remembersModelPath = !choice.secondInstance;
    strDataPath = choice.dataPath;
    if (choice.secondInstance)
        resize(twipsToPixels(11025), twipsToPixels(7275));
    if (choice.rememberSample)
        Settings::setValue("Data", "datapath", trimSpaces(choice.dataPath));
    if (choice.prepare)
        PrepareModelFile(choice.prepareWith);

    if (strDataPath != kNoDefaultFileMarker) {
        OpenModel(strDataPath);
        if (s.boolModelOpen == -1) {
            ShowModelMenus();
            SetKeyDocumentCaptions();
            ReadSpellSetting();
            SetMainCaption();
            WriteAuditTrail(windowTitle(), "Logged on", strDataPath, "Logged on");
        }
    } else {
        HideModelMenus();
        restoreCursor();
        messageBox("Travonel", "No recently opened models!  Please select a model using the Model management utility!",
                   MessageButtons::Ok, MessageIcon::Warning, this);
    }

    if (trimSpaces(Settings::value("Show Splash", "Start Up", "True")) == "True")
        ShowSplashScreen(this, true);
    s.setEditAllowed(Settings::value("Data", "ReadOnly", "False") == "False");
    restoreCursor();
}

void frmZervMDI::showAsLoaded()
{
    if (m_secondInstance) {
        // Wide enough for the whole menu bar: no menu hides behind an overflow mark.
        if (menuBar()->sizeHint().width() > width())
            resize(menuBar()->sizeHint().width(), height());
        showNormal();
    } else {
        showMaximized();
    }
    // The windows of their own shown during the load (the about panel) stay in front of it.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible())
            child->raise();
    }
}

void frmZervMDI::addModelMenu(QMenu *menu, bool enable)
{
    if (!menu)
        return;
    m_modelMenus.append({menu, enable});
    menu->menuAction()->setVisible(m_modelMenusShown);
    if (enable)
        menu->setEnabled(m_modelMenusShown);
}

QList<QMenu *> frmZervMDI::modelMenus() const
{
    QList<QMenu *> menus;
    for (const ModelMenu &m : m_modelMenus) {
        if (m.menu)
            menus.append(m.menu);
    }
    return menus;
}

void frmZervMDI::showModelMenus()
{
    if (MainMenus *menus = menusOf(this))
        menus->showModelMenus();
    for (const ModelMenu &m : m_modelMenus) {
        if (!m.menu)
            continue;
        if (m.enable)
            m.menu->setEnabled(true);
        m.menu->menuAction()->setVisible(true);
    }
    setReferralCaptions(this);
    m_modelMenusShown = true;
    emit modelMenusChanged(true);
}

void frmZervMDI::hideModelMenus()
{
    if (MainMenus *menus = menusOf(this))
        menus->hideModelMenus();
    for (const ModelMenu &m : m_modelMenus) {
        if (!m.menu)
            continue;
        if (m.enable)
            m.menu->setEnabled(false);
        m.menu->menuAction()->setVisible(false);
    }
    m_modelMenusShown = false;
    emit modelMenusChanged(false);
}

void frmZervMDI::SetKeyDocumentCaptions()
{
    struct Spare
    {
        const char *item;
        const char *key;
        const char *empty;
    };
    static const Spare spares[] = {
        {"mnuKeyDocTwo", "Four", "No Key Doc Four"},
        {"mnuKeyDocThree", "Five", "No Key Doc Five"},
        {"mnuKeyDocFour", "Six", "No Key Doc Six"},
        {"mnuKeyDocFive", "Seven", "No Key Doc Seven"},
    };
    for (const Spare &spare : spares) {
        QAction *a = findChild<QAction *>(spare.item);
        if (!a)
            continue;
        a->setVisible(true);
        a->setText(Settings::value("KeyDocuments", spare.key, spare.empty));
        const QString caption = trimSpaces(a->text());
        if (caption == spare.empty || caption == "?") {
            a->setText(spare.empty);
            a->setEnabled(false);
            a->setVisible(false);
        } else {
            a->setEnabled(true);
        }
    }
    setReferralCaptions(this);
}

void frmZervMDI::CreateMyMenuExtensions()
{
    try {
        if (QAction *about = findChild<QAction *>("mnuAbout"))
            about->setText(TranslateCaption(about->text()));
        CollectFormCaptions(this, false);
    } catch (...) {
    }
}

void frmZervMDI::ReadSpellSetting()
{
    session().boolSpellAsYouType = Settings::value("Spell", "As You Type", "False") == "True" ? -1 : 0;
}

QString frmZervMDI::mainCaption() const
{
    return windowTitle();
}

void frmZervMDI::setMainCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void frmZervMDI::setModelStatusText(const QString &text)
{
    m_modelStatus = text;
    showModelPanel();
}

void frmZervMDI::setReadOnlyMark(bool readOnly)
{
    m_readOnlyMark = readOnly;
    showModelPanel();
}

void frmZervMDI::showModelPanel()
{
    QString text = m_modelStatus;
    if (m_readOnlyMark) {
        if (!text.isEmpty() && !text.endsWith(' '))
            text += ' ';
        text += "(read-only)";
    }
    setStatusPanelText(2, text);
}

void frmZervMDI::setTableStatusText(const QString &text)
{
    setStatusPanelText(3, text);
}

void frmZervMDI::showLoadError()
{
    auto *window = new frmLoadError;
    QMdiSubWindow *frame = m_mdiArea->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    applyFixedBorder(frame);
    window->load();
    frame->show();
}

void frmZervMDI::restoreCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void frmZervMDI::activated()
{
    // The model menus only ever show while a model is open.
    if (session().isOpen())
        ShowModelMenus();
    SetKeyDocumentCaptions();
}

bool frmZervMDI::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        activated();
    return QMainWindow::event(event);
}

bool frmZervMDI::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+F4 is the main window's (see the constructor): a child window's own Close would take
    // it too, and two of them at once would leave it to none. Its menu still names the key.
    if (watched == m_mdiArea->viewport() && event->type() == QEvent::ChildPolished) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(event)->child())) {
            for (QAction *action : sub->actions()) {
                if (action->shortcut() == kCloseChildKey) {
                    action->setShortcut(QKeySequence());
                    action->setText(action->text() + QLatin1Char('\t')
                                    + kCloseChildKey.toString(QKeySequence::NativeText));
                }
            }
        }
    }
    if (watched == m_mdiArea->viewport() && event->type() == QEvent::MouseButtonPress)
        activated();
    return QMainWindow::eventFilter(watched, event);
}

void frmZervMDI::runExitRoutineOnce()
{
    if (m_exitRan)
        return;
    m_exitRan = true;
    ExitApplication();
}

bool frmZervMDI::closeChildWindows()
{
    // A window of records kept above the main window asks as a child window does.
    for (QWidget *above : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const bool holdsRecords = qobject_cast<RecordWindow *>(above) || qobject_cast<RecordView *>(above)
                                  || dynamic_cast<TypedWork *>(above);
        if (holdsRecords && above->isWindow() && above->isVisible() && !above->close())
            return false;
    }
    // The window on top asks first; a Cancel on any window's question ends the round there, so
    // nothing behind it closes.
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::StackingOrder))
        windows.prepend(sub);
    for (const QPointer<QMdiSubWindow> &sub : std::as_const(windows)) {
        if (sub && !sub->close())
            return false;
    }
    return m_mdiArea->subWindowList().isEmpty();
}

void frmZervMDI::closeEvent(QCloseEvent *event)
{
    if (!m_exitRan) {
        // Child windows close first and may keep the program open (unsaved data).
        if (!closeChildWindows()) {
            event->ignore();
            return;
        }
        runExitRoutineOnce();
    }
    event->accept();
    QCoreApplication::quit();
}

void frmZervMDI::exitProgram()
{
    close();
}

void frmZervMDI::endSession()
{
    // Work the user waits for (a save, a print) ends first, its transaction whole: inside it no
    // window may close. Asked again meanwhile, the session still ends once.
    if (LongAction::current()) {
        if (!m_sessionEndWaits) {
            m_sessionEndWaits = true;
            LongAction::afterWork(this, [this] {
                m_sessionEndWaits = false;
                endSession();
            });
        }
        return;
    }
    if (!m_exitRan && !close())
        return;
    hide();
    QCoreApplication::quit();
}

void frmZervMDI::endRun()
{
    if (!m_exitRan) {
        m_mdiArea->closeAllSubWindows();
        runExitRoutineOnce();
    }
}

} // namespace zerv
