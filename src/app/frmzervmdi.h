#pragma once

#include "model/modelsession.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMenu;
class QStatusBar;

namespace zerv {

// The main window: every other window opens inside its client area; its menus lead into the
// system. It is the model session's view (menus, caption, status bar, load error window).
class frmZervMDI : public QMainWindow, public SessionView
{
    Q_OBJECT
public:
    explicit frmZervMDI(QWidget *parent = nullptr);
    ~frmZervMDI() override;

    // The model path chosen at start-up; "No Default File" when there is none.
    QString strDataPath = "No Default File";

    // Builds the menu bar, wires every subsystem's windows and menu items, and makes this window
    // the host of the child windows. Called once, before the load.
    void buildMenus();

    // The load: start values, the choice of the model (commandLine is what follows the program's
    // name), the open, the captions, the "Logged on" audit row and the edit flag.
    void load(const QString &commandLine);
    // Shows the window as the load decided: maximised, or normal-sized for a second copy.
    void showAsLoaded();
    bool isSecondInstance() const { return m_secondInstance; }

    QMdiArea *mdiArea() const { return m_mdiArea; }
    QStatusBar *stMDI() const;
    // Panels counted from 1: 1 "Organisation Status  ", 2 the model, 3 the table of the active window.
    QString statusPanelText(int panel) const;
    void setStatusPanelText(int panel, const QString &text);

    // The menus that belong to an open model. The menu bar registers them here; with enable set
    // they are also disabled while no model is open, otherwise only hidden.
    void addModelMenu(QMenu *menu, bool enable = true);
    QList<QMenu *> modelMenus() const;
    bool modelMenusShown() const { return m_modelMenusShown; }

    // Key Documents menu items from the settings (found by their object names, mnuKeyDocOne ...).
    void SetKeyDocumentCaptions();
    // Collects the captions of every menu item into the screen-caption translation table.
    void CreateMyMenuExtensions();
    void ReadSpellSetting();

    // File, Exit: ends the program as closing the window does (child windows close first).
    void exitProgram();
    // The desktop session ends or the program is asked to quit (a quit signal): once the work the
    // user waits for has ended, as File, Exit (a window's Cancel keeps the program).
    void endSession();
    // The event loop has ended without Exit: the exit routine runs whatever the child windows say.
    void endRun();
    bool exitRoutineRan() const { return m_exitRan; }

    // SessionView
    void showModelMenus() override;
    void hideModelMenus() override;
    QString mainCaption() const override;
    void setMainCaption(const QString &caption) override;
    void setModelStatusText(const QString &text) override;
    void setTableStatusText(const QString &text) override;
    void showLoadError() override;
    void restoreCursor() override;
    // Panel 2 carries "(read-only)" after the model while the model cannot be changed.
    void setReadOnlyMark(bool readOnly) override;

signals:
    // After the model menus were shown (true) or hidden (false): the menu bar completes its items.
    void modelMenusChanged(bool shown);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void activated();
    void runExitRoutineOnce();
    // Closes the child windows, the top one first; false as soon as one stays open.
    bool closeChildWindows();
    void showModelPanel();

    struct ModelMenu
    {
        QPointer<QMenu> menu;
        bool enable;
    };

    QMdiArea *m_mdiArea = nullptr;
    QList<QWidget *> m_panels;
    QList<ModelMenu> m_modelMenus;
    bool m_modelMenusShown = false;
    bool m_secondInstance = false;
    bool m_exitRan = false;
    bool m_sessionEndWaits = false;
    bool m_hostsWindows = false;
    QString m_modelStatus;
    bool m_readOnlyMark = false;
};

} // namespace zerv
