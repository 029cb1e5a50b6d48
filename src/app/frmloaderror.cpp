/*
 * Shows a fixed explanation of why no model could be opened, with buttons that lead to a web page
 * or a mail and one that closes the window. Building and filling are separate steps: the
 * constructor makes the widgets and wires the buttons, and the warning stays empty until load()
 * has run. The support address and pages are read from the settings at each use, with built-in
 * defaults, so an installation can replace them without a new build.
 */
#include "app/frmloaderror.h"

#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace zerv {

QString frmLoadError::supportMailAddress()
{
    return Settings::value("Support", "TechnicalSupportMail", "support@halvern.example");
}

QString frmLoadError::downloadPage()
{
    return Settings::value("Support", "EngineDownloadPage", "https://www.microsoft.com/download");
}

QString frmLoadError::supportArticle()
{
    return Settings::value("Support", "EngineSupportArticle", "https://support.microsoft.com");
}

frmLoadError::frmLoadError(QWidget *parent)
    : QWidget(parent)
{
    setFixedBorder(this);
    setObjectName("frmLoadError");
    setWindowTitle("Load database error");
    setFormTag(this, "frmLoadError");
    // A twip is 1/1440 inch, so the window is about 5.03 by 4.94 inches; at 96 dots per inch 7245
    // twips make 483 pixels and 7110 make 474.
    setFixedSize(twipsToPixels(7245), twipsToPixels(7110));

    lblWarning = new QLabel(this);
    lblWarning->setObjectName("lblWarning");
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = lblWarning->font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    QPalette red = lblWarning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblWarning->setPalette(red);

    cmdEMail = new QPushButton("&E Mail", this);
    cmdEMail->setObjectName("cmdEMail");
    cmd2002 = new QPushButton("&JET SP6", this);
    cmd2002->setObjectName("cmd2002");
    cmdQuit = new QPushButton("&Quit", this);
    cmdQuit->setObjectName("cmdQuit");

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdEMail);
    buttons->addStretch();
    buttons->addWidget(cmd2002);
    buttons->addStretch();
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblWarning, 1);
    layout->addLayout(buttons);

    connect(cmdEMail, &QPushButton::clicked, this, &frmLoadError::cmdEMailClick);
    connect(cmd2002, &QPushButton::clicked, this, &frmLoadError::cmd2002Click);
    // The parent is looked up at the click, not when the window is built, because the window may
    // be put into a frame in between. With no such frame qobject_cast gives null and the window
    // closes itself.
    connect(cmdQuit, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame around the window is what closes.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    });
}

void frmLoadError::load()
{
    // The window never stores its position; the warning is added after the screen settings so
    // that it stays untranslated.
    RestoreFormPosition(this);
    ApplyScreenSettings(this);
    HideModelMenus();

    const QString lineBreak = "\n";
    // The number after each text is how many line breaks follow it: 2 leaves a blank line before
    // the next text, 1 only starts a new line, and 0 lets the next text run on in the same
    // paragraph, which is why that one ends in a space.
    const QList<std::pair<QString, int>> pieces = {
        {"There has been an unexpected problem opening models.", 2},
        // The two sentences would otherwise run together.
        {"It would appear that some of the support files that the Travonel needs to operate cannot be found. ", 0},
        {"This is not a serious problem, and usually happens on systems where the Microsoft JET engine has not "
         "been installed.",
         2},
        {"We set out deliberately to make our installations as light as possible so as not to conflict with "
         "other applications you may use.",
         2},
        {"This is not a serious problem, to resolve it please do the following.", 2},
        {"For XP, NT and 9x users, we have included the JET installation program in the JET directory of the "
         "Travonel.",
         2},
        {"XP users should load and run both of the files in the JET folder to ensure that all of the requried "
         "JET files are loaded.",
         1},
        {"NT AND 9X users should load and run JET40SP8_9XNT.EXE only.", 2},
        {"if you are not using XP, NT, or 9x, then follow the instructions below.", 2},
        {"a.   Click on JET 4 button.  This will take you to the Microsoft data access down load centre.", 1},
        {"b.   Download and install the Microsoft JET Engine 4 Service Pack for your operating system.", 1},
        {"c.   The Travonel should then load and run.  If it does not, reboot your system", 1},
        {"d.   If the Travonel still fails to run, contact Halvern Software at " + supportMailAddress() + ".", 2},
    };
    QString text;
    // A piece with 2 gets "\n\n" appended, while repeated(0) gives an empty string and adds
    // nothing. The last piece ends in two breaks as well.
    for (const auto &[piece, breaks] : pieces)
        text += piece + lineBreak.repeated(breaks);
    lblWarning->setText(text);
}

QString frmLoadError::warningText() const
{
    return lblWarning->text();
}

void frmLoadError::cmd2002Click()
{
    // openUrl() reports only whether the system took the request. The article is therefore the
    // second choice when no browser could be asked, not when the download page itself fails to
    // load.
    if (!QDesktopServices::openUrl(QUrl(downloadPage())))
        QDesktopServices::openUrl(QUrl(supportArticle()));
}

void frmLoadError::cmdEMailClick()
{
    // The subject goes in as a query item, so QUrl takes care of encoding the space in it when the
    // link is handed to the mail program.
    QUrl mail("mailto:" + supportMailAddress());
    QUrlQuery query;
    query.addQueryItem("subject", "The Travonel");
    mail.setQuery(query);
    QDesktopServices::openUrl(mail);
}

void frmLoadError::OnHelp()
{
    const QString help = QDir(programFolder()).filePath("help/tnlite.chm");
    // Without the help file nothing happens and no message appears. fromLocalFile() makes a proper
    // file URL of the path, which a plain QUrl would misread when the path begins with a drive
    // letter.
    if (FileExists(help))
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

} // namespace zerv
