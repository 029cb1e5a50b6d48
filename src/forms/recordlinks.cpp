/*
 * Carries out the link buttons of record windows by passing a record's title or address to a
 * library module, the mail program, the browser or another window. Each routine first sifts out
 * values that name nothing, then makes its call and turns a failure into a message, a fallback or
 * silence. The sifting differs on purpose of use: isAbsent rejects Null, blank and "?" together,
 * while composeMail, openWebAddress and openRelationWindow test Null by itself because they treat
 * the other cases differently. Most paths that reach outside end by restoring the mouse pointer.
 */
#include "forms/recordlinks.h"

#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/recordtarget.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "forms/windowregistry.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QWidget>

namespace zerv::RecordLinks {

namespace {

const QString kNoFile = QStringLiteral("No Default File");
// The maker's web host, handed to the web page launcher.
const QString kWebHost = QStringLiteral("www.halvernsoftware.co.uk");

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

} // namespace

QString dataPath()
{
    return trimSpaces(Settings::value("Data", "datapath", kNoFile));
}

QString modelFolder()
{
    // Passed on as stored, whereas dataPath trims its value.
    return Settings::value("Data", "modelpath", kNoFile);
}

bool isAbsent(const QVariant &value)
{
    if (isNull(value))
        return true;
    // Trimmed before both tests, so "  " and " ? " count as absent too.
    const QString t = trimSpaces(value.toString());
    return t.isEmpty() || t == QLatin1String("?");
}

void openDocuments(const QVariant &title, const QString &recordKind, const QString &errorText, int errorStyle,
                   QWidget *parent)
{
    if (isAbsent(title))
        return;
    // Only ModuleRun::Failed is answered with errorText; any other result passes without a message
    // from here.
    if (runModuleCommand(ModuleId::DocumentLibrary,
                         {{"DataPath", dataPath()},
                          {"RecordKind", recordKind},
                          {"RecordName", trimSpaces(title.toString())}},
                         "ShowDocuments", parent)
        == ModuleRun::Failed)
        ShowMessage(kAppKey, kAppTitle, errorText, errorStyle, parent);
}

void openImages(const QVariant &title, QWidget *parent)
{
    if (isAbsent(title))
        return;
    if (runModuleCommand(ModuleId::ImageLibrary,
                         {{"DataPath", dataPath()}, {"SubjectName", trimSpaces(title.toString())}}, "ShowImages", parent)
        == ModuleRun::Failed)
        ShowMessage(kAppKey, kAppTitle, Support::reportFault(), StyleInformation, parent);
}

void composeMail(const QVariant &address, const QString &absentText, const QString &errorText, int errorStyle,
                 QWidget *parent)
{
    // toString gives an empty text for a Null, so trimming ahead of the Null test does no harm.
    // The test must stay, because an empty text alone goes on to compose a mail.
    const QString trimmed = trimSpaces(address.toString());
    if (isNull(address) || trimmed == QLatin1String("?") || trimmed == QLatin1String(".")) {
        if (!absentText.isEmpty())
            messageBox(kAppTitle, absentText, MessageButtons::Ok, MessageIcon::None, parent);
        return;
    }
    if (!OpenNewMail(trimmed)) {
        // Restored ahead of the message as well as at the end, so the box does not open under a
        // busy pointer.
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, errorText, errorStyle, parent);
    }
    setDefaultMousePointer();
}

void launchWebPage(const QVariant &address, bool fallBackToBrowser, QWidget *parent)
{
    if (messageBox(kAppTitle, QStringLiteral("The Travonel will need to connect to the internet.  Is this OK?"),
                   MessageButtons::YesNo, MessageIcon::Question, parent)
        != AnswerYes)
        return;
    // Comes after the question, so agreeing to connect with an absent address opens nothing.
    if (isAbsent(address))
        return;
    const QString page = trimSpaces(address.toString());
    try {
        // A failure arrives as an exception, and fallBackToBrowser decides whether it leads to the
        // browser or to a message.
        RunModule(ModuleId::WebPageLauncher, {{"Host", kWebHost}, {"PagePath", page}}, "OpenPage");
    } catch (const std::exception &e) {
        // Without a browser to fall back to, a missing launcher is said, not passed over.
        if (fallBackToBrowser)
            OpenURL(page);
        else
            toldModuleNotInstalled(e, parent);
    }
    setDefaultMousePointer();
}

void showDemonstration(QWidget *parent)
{
    // Three arguments select the other overload, so this does not call itself.
    showDemonstration(parent,
                      QStringLiteral("To view the demonstration, the Travonel will need to connect to the internet.  "
                                     "Is this OK?"),
                      QStringLiteral("/demos/screens/standardscreens.htm"));
}

void showDemonstration(QWidget *parent, const QString &question, const QString &pagePath)
{
    if (messageBox(kAppTitle, question, MessageButtons::YesNo, MessageIcon::Question, parent) != AnswerYes)
        return;
    // Host and path are joined with nothing between them, so pagePath must begin with a slash. The
    // launcher takes the two parts separately; only the browser fallback uses the joined text.
    const QString page = kWebHost + pagePath;
    try {
        RunModule(ModuleId::WebPageLauncher, {{"Host", kWebHost}, {"PagePath", page}}, "OpenPage");
    } catch (const std::exception &) {
        OpenURL(page);
    }
    setDefaultMousePointer();
}

void openWebAddress(const QVariant &address, const QString &nullText, const QString &emptyText, QWidget *parent)
{
    // isAbsent would not do here, since Null, empty and "?" each get a different answer.
    if (isNull(address)) {
        ShowInfo(nullText, parent);
        return;
    }
    const QString trimmed = trimSpaces(address.toString());
    if (trimmed.isEmpty()) {
        ShowInfo(emptyText, parent);
        return;
    }
    if (trimmed == QLatin1String("?"))
        return;
    // Only http and https addresses open; one without a scheme is taken as http.
    OpenURL(trimmed);
    setDefaultMousePointer();
}

void openRelationWindow(const QString &formName, const QVariant &title)
{
    // Only a Null stops here: an empty title or "?" still opens a window.
    if (isNull(title))
        return;
    try {
        QWidget *window = WindowRegistry::newWindow(formName);
        if (!window)
            return;
        const QString t = title.toString();
        // Handed over before the window is shown, so the record is there when its show event runs.
        // The title goes untrimmed, unlike the one given to the libraries.
        handRecord(window, t, t);
        WindowRegistry::showWindow(window);
    } catch (const std::exception &) {
    }
    // Also reached after a caught exception, so a window that fails to open does not leave a busy
    // pointer behind.
    setDefaultMousePointer();
}

} // namespace zerv::RecordLinks
