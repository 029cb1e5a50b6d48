#pragma once

#include "forms/messageseam.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

class QPrinter;
class QProcess;

#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
#include <ostream>

// Readable failures for texts.
void PrintTo(const QString &text, std::ostream *os);

class QWidget;

namespace zerv {
class Database;
}

class QMessageBox;

namespace zerv::test {

// A message box seen by the scripted seam.
struct SeenMessage
{
    QString title;
    QString text;
    MessageButtons buttons;
    MessageIcon icon = MessageIcon::None;
    int closeAfterMs = 0; // a timed box: when it closes by itself
};

// Answers message boxes from a queue (then with the default answer) and records them.
class ScriptedMessages : public MessageSeam
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
             MessageIcon icon) override;
    int showTimed(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons, MessageIcon icon,
                  int closeAfterMs) override;

    void answer(int reply) { m_answers.append(reply); }
    void setDefaultAnswer(int reply) { m_defaultAnswer = reply; }
    const QList<SeenMessage> &seen() const { return m_seen; }
    QString lastText() const { return m_seen.isEmpty() ? QString() : m_seen.last().text; }
    // Every box seen, as "title: text".
    QStringList titledTexts() const
    {
        QStringList all;
        for (const SeenMessage &m : m_seen)
            all.append(m.title + ": " + m.text);
        return all;
    }
    void clear()
    {
        m_seen.clear();
        m_answers.clear();
    }

private:
    QList<int> m_answers;
    QList<SeenMessage> m_seen;
    int m_defaultAnswer = AnswerOk;
};

// Types text into the widget as a keyboard or an input method does, one key per character (any
// script; QTest::keyClicks takes Latin-1 alone).
void typeCharacters(QWidget *widget, const QString &text);

// Answers as ScriptedMessages does, and while each question (a box with more than OK) is up,
// another copy of the program writes to the model (a connection of its own that does not wait for
// a lock), as a user working elsewhere would. Whether each of those writes got through, and whether
// this copy held a write transaction open, in the order of the questions.
class OtherCopyWritesWhileAsked : public ScriptedMessages
{
public:
    OtherCopyWritesWhileAsked(const QString &modelPath, const QString &sql);
    int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
             MessageIcon icon) override;
    QList<bool> written;
    QList<bool> lockedHere;

private:
    QString m_modelPath;
    QString m_sql;
};

// Runs the handler on the real message box once it shows (the real boxes installed meanwhile).
void whenABoxShows(const std::function<void(QMessageBox *)> &handler);

// Records the addresses handed to the desktop (web pages, mail) instead of opening them, for the
// object's lifetime.
struct OpenedUrls
{
    OpenedUrls();
    ~OpenedUrls();
    QList<QUrl> urls;
};

// A temporary folder with the settings store pointed into it for the test's lifetime.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Connections opened while it lives meet another's lock at once instead of waiting for it.
class NoBusyWait
{
public:
    NoBusyWait();
    ~NoBusyWait();
    NoBusyWait(const NoBusyWait &) = delete;
    NoBusyWait &operator=(const NoBusyWait &) = delete;

private:
    int m_before;
};

// A private program folder, the program's own for the object's lifetime.
class TestProgramFolder
{
public:
    explicit TestProgramFolder(const QString &path);
    ~TestProgramFolder();
    QString path() const { return m_path; }
    // Puts a file into it (a module library, say).
    void addFile(const QString &name, const QByteArray &content = "x") const;

private:
    QString m_path;
};

// Every row of every table but those skipped, in a comparable form.
QStringList dumpModel(Database &db, const QStringList &skip = {"tblCurrentUsers"});
// The same without the fields left out (any table's, compared without regard to letter case).
QStringList dumpModel(Database &db, const QStringList &skip, const QStringList &leaveOut);
// What differs between two dumps: "- row" for a row gone or changed, "+ row" for its new form.
QStringList dumpChanges(const QStringList &before, const QStringList &after);
// A digest of every table's rows but the audit trail, the file's identity and the stamps of the
// day (dates a save writes), to pin what a sequence of saves writes.
QString modelDigest(Database &db);

// The controls of a shown window that cannot be seen whole: each named widget shown in it whose
// rectangle its parents cut, up to the window's frame and the area that holds it. Empty when every
// control shows.
QStringList controlsOutOfSight(QWidget *window);

// Brings a child window to the front through its workspace, as the user's click on it does.
void bringForward(QMdiSubWindow *frame);
// The child-window frame a window stands in, or null.
QMdiSubWindow *frameOf(QWidget *window);

// Another program's window comes to the front, as the window system tells the program under a
// window manager: the application turns inactive (ApplicationDeactivate, then the state change) and
// its active window is deactivated. thisProgramComesBack then brings the program and its window
// back to the front. (QGuiApplication::applicationState() itself follows only the window system.)
void anotherProgramComesForward();
void thisProgramComesBack(QWidget *window);

// A workspace on screen holding a window beside another child window, so that the window can come
// back to the front as a user brings it there. The window is handed back, parentless, at the end.
class Workspace
{
public:
    explicit Workspace(QWidget *window);
    ~Workspace();
    // The other child window to the front, then the window again.
    void bringBack();
    QMdiArea *area() const { return m_area.get(); }

private:
    std::unique_ptr<QMdiArea> m_area;
    QPointer<QWidget> m_window;
    QMdiSubWindow *m_frame = nullptr;
    QMdiSubWindow *m_other = nullptr;
};

// While it lives, a test run by root makes, opens and removes files as another, unprivileged user
// would (user and group 65534, no other groups): a colleague sharing a folder. Run by anyone else it
// changes nothing, and active() is false.
class AsAnotherUser
{
public:
    AsAnotherUser();
    ~AsAnotherUser();
    AsAnotherUser(const AsAnotherUser &) = delete;
    AsAnotherUser &operator=(const AsAnotherUser &) = delete;
    bool active() const { return m_active; }
    static constexpr unsigned kUser = 65534;

private:
    bool m_wasRoot = false;
    bool m_active = false;
    QList<unsigned> m_groups;
};

// The bytes of a file as they are now; "(unreadable)" when it cannot be read.
QByteArray fileBytes(const QString &path);

// Whether a sanitizer owns the allocator in this build: it keeps freed memory back to catch its
// use, so what is resident tells nothing of what the program gives back.
constexpr bool sanitizerOwnsTheAllocator()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// The program folder of the build (the executable and the files shipped beside it).
QString programFolder();

// A printer choice that sends the print to the PDF file at path, as a print dialog's OK would.
std::function<bool(QPrinter &, QWidget *)> pdfPrinterTo(const QString &path);
// The tests' own sample model, written by the build beside the test programs: never the program
// folder's, which is the user's to change. Tests copy it before they open it.
QString sampleModelPath();

// A copy of the program's work stopped in the middle (tests/support/haltedwriter.cpp), started with
// those arguments; null unless it said it has halted there. With privateFiles its files are
// readable by its own user alone, as a strict umask has it.
std::unique_ptr<QProcess> startHaltedWriter(const QStringList &args, bool privateFiles = false);

// The text of a PDF file page by page, in the order it was drawn (poppler's pdftotext); empty when
// it cannot be read.
QStringList pdfPages(const QString &path);
// The text of a PDF file as its text layer holds it, compatibility forms (ligatures, radicals)
// not read back as letters; empty when it cannot be read.
QString pdfTextAsHeld(const QString &path);

// Whether name, set into text, reads whole where text is laid out as one line in the program's
// font: right to left, its first letter at its right and its last character (a digit, a sign) at
// its left, and the words before and after it on their own sides of it. False when text does not
// hold name.
bool readsWholeRightToLeft(const QString &text, const QString &name);

} // namespace zerv::test
