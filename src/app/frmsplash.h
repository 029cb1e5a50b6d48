#pragma once

#include <QDialog>
#include <QWidget>

class QLabel;

namespace zerv {

// The window shown while the program starts: no caption, no frame buttons, not in the task bar,
// centred on the screen.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

private:
    QLabel *m_picture = nullptr;
};

// The about panel: the application's title, version, logo and program folder.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    struct Values
    {
        QString appKey;
        QString appTitle;
        QString logoPath;
        QString appPath;
        QString appVersion;
    };
    explicit frmAbout(const Values &values, QWidget *parent = nullptr);
    const Values &values() const { return m_values; }

    // Centred on the main window (on the screen while there is none shown).
    void centreOnParent();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    Values m_values;
    bool m_movedByUser = false;
    bool m_framed = false; // centred with the window manager's frame
};

// "major.minor.revision" of the program.
QString applicationVersionText();
// The values the about panel shows, from the settings and the program folder.
frmAbout::Values aboutValues();
// Shows the about panel, modeless; at start-up it closes by itself after a few seconds.
// Returns the panel (deleted when closed), or nullptr when it could not be shown.
frmAbout *ShowSplashScreen(QWidget *parent = nullptr, bool atStartUp = false);

} // namespace zerv
