/*
 * Gives the menu commands their shared steps: tests of rows, settings and rights, calls to
 * modules, and the opening of detail windows. Module calls go through runModuleCommand, which
 * turns the module exceptions into a ModuleRun result that showPersonnelRecord and tryRunModule
 * each judge in their own way. A detail window is created and handed its record by newDetailWindow
 * before it is shown; it is then either left open or waited for in a local event loop that
 * ModalEnd stops.
 */
#include "forms/menucommands.h"

#include "forms/formtext.h"
#include "forms/recordtarget.h"
#include "forms/showmessage.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace zerv {

bool isLiveRow(const RecordHandle &handle)
{
    if (!handle.isOpen() || !handle.hasCurrentRow())
        return false;
    const QVariant state = handle.value("recstate");
    // A null state counts as not live, the same as a missing one; the comparison with "D" is
    // exact.
    return state.isValid() && !state.isNull() && state.toString() != QLatin1String("D");
}

bool settingIsTrue(const QString &section, const QString &key, const QString &defaultValue)
{
    // The comparison is case-sensitive after trimming: " True " passes, "true" and "1" do not.
    return trimSpaces(Settings::value(section, key, defaultValue)) == QLatin1String("True");
}

bool personnelAllowed()
{
    // The two defaults differ: with neither setting stored, EditPlan fails but SeePersonnel
    // passes, so the user is let in.
    return settingIsTrue("Data", "EditPlan", "False") || settingIsTrue("Data", "SeePersonnel", "True");
}

bool personnelRightOrTell(bool tell)
{
    if (personnelAllowed())
        return true;
    if (tell)
        tellUser(kAppTitle, QStringLiteral("You do not have permission to view personnel records!"),
                 MessageIcon::Information);
    return false;
}

bool showPersonnelRecord(const QString &memberId, QWidget *window)
{
    RecordHandle &members = session().rsMember;
    if (!members.isOpen() || members.recordCount() <= 0)
        return false;
    // The index has to be chosen before the seek, because the seek compares memberId with the key
    // of the current index. This moves the session's shared rsMember, so its earlier row and index
    // are not kept.
    members.setIndex(QStringLiteral("memberid"));
    members.moveFirst();
    members.seek(QStringLiteral("="), QVariant(memberId));
    if (members.noMatch())
        return false;
    const QVariant forename = members.value("forename");
    const QVariant surname = members.value("surname");
    // Only Failed becomes an exception here. NotInstalled falls through to true, since
    // runModuleCommand has already told the user and the caller must not report a missing member
    // as well.
    if (runModuleCommand(ModuleId::KeyPersonnel,
                         {{"Forename", forename}, {"Surname", surname}, {"DataPath", RefreshDataPath()}},
                         QStringLiteral("ShowPersonnelRecord"), window)
        == ModuleRun::Failed)
        throw ModuleError(QStringLiteral("The key personnel module could not show the record"));
    return true;
}

void tellUser(const QString &title, const QString &text, MessageIcon icon)
{
    setDefaultMousePointer();
    messageBox(title, text, MessageButtons::Ok, icon);
}

ModuleRun runModuleCommand(ModuleId id, const ModuleProperties &properties, const QString &method, QWidget *window)
{
    try {
        RunModule(id, properties, method);
        return ModuleRun::Ran;
    } catch (const ModuleNotInstalled &) {
        // ModuleNotInstalled derives from ModuleError, so its handler has to stand first. Other
        // exceptions, such as the logic_error for a member name the module lacks, pass through to
        // the caller.
        tellModuleNotInstalled(id, window);
        return ModuleRun::NotInstalled;
    } catch (const ModuleError &) {
        setDefaultMousePointer();
        return ModuleRun::Failed;
    }
}

bool tryRunModule(ModuleId id, const ModuleProperties &properties, const QString &method, QWidget *window)
{
    return runModuleCommand(id, properties, method, window) == ModuleRun::Ran;
}

namespace {

// A new instance of the window with its record handed; nullptr when the window is not coded yet.
QWidget *newDetailWindow(const QString &formName, const QStringList &arguments)
{
    QWidget *window = WindowRegistry::newWindow(formName);
    if (!window)
        return nullptr;
    // More keys than a record and its context need a window that takes them all; handing it two
    // of them would show the wrong record.
    if (auto *target = dynamic_cast<KeysTarget *>(window))
        target->setKeys(arguments);
    else if (arguments.size() > 2
             || (!arguments.isEmpty() && !handRecord(window, arguments.at(0), arguments.value(1)))) {
        // The window has not been shown and nobody else has been given it, so it is deleted here
        // before the throw.
        delete window;
        throw std::runtime_error("The window does not take these keys: " + formName.toStdString());
    }
    return window;
}

// Ends the modal wait when the window hides or goes.
class ModalEnd : public QObject
{
public:
    ModalEnd(QWidget *window, QEventLoop *loop)
        : QObject(window)
        , m_loop(loop)
    {
        window->installEventFilter(this);
    }
    // As a child of the window, this object is destroyed with it, so the wait also ends when the
    // window is deleted without hiding first.
    ~ModalEnd() override { m_loop->quit(); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The event is only watched; returning false lets the window handle it as usual.
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop *m_loop;
};

} // namespace

QWidget *openDetailWindow(const QString &formName, const QStringList &arguments)
{
    QWidget *window = newDetailWindow(formName, arguments);
    if (window)
        WindowRegistry::showWindow(window);
    return window;
}

void openDetailWindowModal(const QString &formName, const QStringList &arguments)
{
    QWidget *window = newDetailWindow(formName, arguments);
    if (!window)
        return;
    // The window may be destroyed while the loop runs; the guard then turns null and the clean-up
    // below is skipped.
    QPointer<QWidget> guard(window);
    window->setParent(dynamic_cast<QWidget *>(session().view), Qt::Dialog);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    auto *end = new ModalEnd(window, &loop);
    window->show();
    // A window that closes itself while being shown has already called quit, which has no effect
    // on a loop not yet running. Entering exec then would wait for a hide that has already
    // happened.
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard) {
        // The filter goes at once, while the loop still exists. Left to the window's deferred
        // deletion, its destructor would call quit on a loop that ended with this function.
        delete end;
        guard->deleteLater();
    }
}

void setMenuWindowOrTell(const QString &itemName, const QString &formName, const QString &faultText, MessageIcon icon)
{
    // The command runs long after this function has returned, so the lambda copies the names, the
    // text and the icon.
    WindowRegistry::setMenuCommand(itemName, WindowRegistry::MenuKind::Window,
                                   [=] {
                                       try {
                                           WindowRegistry::openWindow(formName);
                                       } catch (const std::exception &) {
                                           tellUser(QStringLiteral("Travonel"), faultText, icon);
                                       }
                                   },
                                   {formName});
}

QWidget *activeChildWindow()
{
    // The one main window hosts the child windows in its client area.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(top);
        auto *area = main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
        if (!area)
            continue;
        // currentSubWindow still names the child while another program's window has the focus,
        // when activeSubWindow would give null.
        if (QMdiSubWindow *sub = area->currentSubWindow())
            return sub->widget();
    }
    return nullptr;
}

DiagramControl *diagramOf(QWidget *window, const QString &controlName)
{
    return window ? window->findChild<DiagramControl *>(controlName) : nullptr;
}

} // namespace zerv
