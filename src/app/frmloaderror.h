#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zerv {

// Shown when no model could be opened, not even the sample model: says what is missing and how
// to get it, with buttons for the download page, a mail to technical support, and Quit.
class frmLoadError : public QWidget
{
    Q_OBJECT
public:
    explicit frmLoadError(QWidget *parent = nullptr);

    // Places the window (inside the main window once it is one of its children) and fills the warning.
    void load();

    QString warningText() const;
    void OnHelp();

    // Installation values (section "Support" of the settings).
    static QString supportMailAddress();
    static QString downloadPage();
    static QString supportArticle();

private:
    void cmd2002Click();
    void cmdEMailClick();

    QLabel *lblWarning = nullptr;
    QPushButton *cmdEMail = nullptr;
    QPushButton *cmd2002 = nullptr;
    QPushButton *cmdQuit = nullptr;
};

} // namespace zerv
