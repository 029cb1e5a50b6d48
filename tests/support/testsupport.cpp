/*
 * Shared helpers for tests that need the process, the model or the windows in a certain state.
 * Several classes replace a process-wide setting or hook in the constructor and put a value back
 * in the destructor, so their lifetime is the span of the change. Models are compared as lists of
 * text rows, which the digest and the change list build on. The window helpers work on real
 * widgets through events, and the PDF and halted-writer helpers run other programs and wait for
 * them.
 */
#include "support/testsupport.h"

#include "platform/database.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/systeminfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

// googletest finds this by argument-dependent lookup, so it has to stay in QString's own
// namespace, the global one.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zerv::test {

AsAnotherUser::AsAnotherUser()
{
    m_wasRoot = geteuid() == 0;
    if (!m_wasRoot)
        return;
    // Asked with size 0, getgroups only returns the number of groups; the second call fills the
    // list.
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(qMax(count, 0)));
    if (count > 0 && getgroups(count, groups.data()) == count) {
        for (gid_t g : groups)
            m_groups.append(g);
    }
    // The user id goes last: once it isn't root's, the calls that change the groups would be
    // refused. Only the effective ids change, so the way back to root stays open.
    m_active = setgroups(0, nullptr) == 0 && setegid(kUser) == 0 && seteuid(kUser) == 0;
    EXPECT_TRUE(m_active) << "could not act as another user";
}

AsAnotherUser::~AsAnotherUser()
{
    // Asks whether the test began as root, not whether the switch worked, so a switch that failed
    // halfway is undone as well.
    if (!m_wasRoot)
        return;
    std::vector<gid_t> groups(m_groups.begin(), m_groups.end());
    // The reverse order: root's user id first, since setting the group and the group list needs
    // it.
    if ((geteuid() != 0 && seteuid(0) != 0) || setegid(0) != 0 || setgroups(groups.size(), groups.data()) != 0)
        ADD_FAILURE() << "could not come back from acting as another user";
}

OpenedUrls::OpenedUrls()
{
    // The opener holds a pointer to this object, so the object must stay where it was made.
    // Returning true tells the caller that the address was opened.
    Shell::setOpener([this](const QUrl &url) {
        urls.append(url);
        return true;
    });
}

OpenedUrls::~OpenedUrls()
{
    Shell::setOpener({});
}

ScriptedMessages::ScriptedMessages()
{
    MessageSeam::install(this);
}

ScriptedMessages::~ScriptedMessages()
{
    // Installs null, not the seam that stood before, so these objects don't nest.
    MessageSeam::install(nullptr);
}

int ScriptedMessages::show(QWidget *, const QString &title, const QString &text, MessageButtons buttons,
                           MessageIcon icon)
{
    m_seen.append({title, text, buttons, icon});
    // A queued answer goes to the next box of whatever kind: with one answer queued, an OK box
    // that comes first uses it up and the question after it gets the default.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // A plain OK box without a queued answer ignores setDefaultAnswer.
    if (buttons == MessageButtons::Ok)
        return AnswerOk;
    return m_defaultAnswer;
}

int ScriptedMessages::showTimed(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                                MessageIcon icon, int closeAfterMs)
{
    // show is virtual, so a derived class's version also runs for timed boxes. It must append to
    // m_seen, because the next step fills in the last entry.
    const int answer = show(parent, title, text, buttons, icon);
    m_seen.last().closeAfterMs = closeAfterMs;
    return answer;
}

OtherCopyWritesWhileAsked::OtherCopyWritesWhileAsked(const QString &modelPath, const QString &sql)
    : m_modelPath(modelPath)
    , m_sql(sql)
{
}

int OtherCopyWritesWhileAsked::show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                                    MessageIcon icon)
{
    if (buttons != MessageButtons::Ok) {
        lockedHere << Database::writeTransactionOpen();
        try {
            // Has to come before the connection, which takes its timeout on opening. Without it a
            // lock held by this copy would be waited for in vain, as the same thread holds it.
            NoBusyWait noWait;
            Database other(m_modelPath, Database::OpenMode::ReadWrite);
            other.exec(m_sql);
            written << true;
        } catch (const DbError &) {
            // A DbError of whatever cause counts as not written, so mistaken SQL looks the same as
            // a lock.
            written << false;
        }
    }
    // The answer comes after the write, so the asking code goes on with the model already changed.
    return ScriptedMessages::show(parent, title, text, buttons, icon);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

TestFolder::TestFolder()
{
    QDir(m_dir.path()).mkpath("settings");
    Settings::useFolder(m_dir.filePath("settings"));
}

TestFolder::~TestFolder()
{
    // Points the store away before m_dir removes the folder, back to the same scratch store main
    // sets up.
    Settings::useFolder(QDir(QDir::tempPath()).filePath("zerv-test-settings"));
}

NoBusyWait::NoBusyWait()
    : m_before(Database::busyTimeout())
{
    Database::setBusyTimeout(0);
}

NoBusyWait::~NoBusyWait()
{
    // Puts back the timeout found at the start, so these may be nested.
    Database::setBusyTimeout(m_before);
}

TestProgramFolder::TestProgramFolder(const QString &path)
    : m_path(path)
{
    QDir().mkpath(path);
    setProgramFolder(path);
}

TestProgramFolder::~TestProgramFolder()
{
    // Only the setting is undone; the folder and its files stay on disk.
    setProgramFolder(QString());
}

void TestProgramFolder::addFile(const QString &name, const QByteArray &content) const
{
    QFile file(QDir(m_path).filePath(name));
    if (!file.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << name.toStdString();
        return;
    }
    file.write(content);
}

QStringList dumpModel(Database &db, const QStringList &skip)
{
    return dumpModel(db, skip, {});
}

QStringList dumpModel(Database &db, const QStringList &skip, const QStringList &leaveOut)
{
    QStringList out;
    // Tables by name and rows by key give a fixed order, so two dumps can be compared line by
    // line.
    for (const QVariantList &t : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const QString table = t.value(0).toString();
        if (skip.contains(table, Qt::CaseInsensitive))
            continue;
        // With fields left out the row key tells the rows apart.
        QStringList columns{leaveOut.isEmpty() ? "*" : "rowid"};
        // Field 1 of table_info is the column's name. With recstate left out, departments is read
        // as rowid,"dept_title","Parent" and so on; with nothing left out the loop adds no column
        // and "*" stands alone.
        for (const QVariantList &c : db.rows(QString("PRAGMA table_info(\"%1\")").arg(table))) {
            if (!leaveOut.isEmpty() && !leaveOut.contains(c.at(1).toString(), Qt::CaseInsensitive))
                columns << '"' + c.at(1).toString() + '"';
        }
        for (const QVariantList &row :
             db.rows(QString("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(columns.join(','), table))) {
            QStringList cells;
            // A null is spelled out so that it differs from an empty text.
            for (const QVariant &v : row)
                cells.append(v.isValid() ? v.toString() : "<null>");
            out.append(table + ": " + cells.join("|"));
        }
    }
    return out;
}

// A row whose field goes from A to B gives "- T: 1|A" and "+ T: 1|B", with the lines for old rows
// before those for new ones. Sets are compared, so a change in how often an identical row occurs,
// or in order alone, doesn't show.
QStringList dumpChanges(const QStringList &before, const QStringList &after)
{
    const QSet<QString> was(before.cbegin(), before.cend());
    const QSet<QString> is(after.cbegin(), after.cend());
    QStringList out;
    for (const QString &row : before) {
        if (!is.contains(row))
            out << "- " + row;
    }
    for (const QString &row : after) {
        if (!was.contains(row))
            out << "+ " + row;
    }
    return out;
}

QString modelDigest(Database &db)
{
    // The file's identity is random: a copy of one model has another.
    const QStringList rows = dumpModel(db, {"tblCurrentUsers", "tblAuditTrail", "tblModelIdentity"},
                                       {"StartDate", "enddate"});
    // Row keys are part of the dump here, so the same rows saved under other keys give another
    // digest.
    return QString::fromLatin1(QCryptographicHash::hash(rows.join('\n').toUtf8(), QCryptographicHash::Sha1).toHex());
}

QStringList controlsOutOfSight(QWidget *window)
{
    // Up to the area the window lives in: the child window's frame and the area's viewport cut too.
    QWidget *top = window;
    if (QWidget *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        top = frame;
        if (auto *area = qobject_cast<QMdiSubWindow *>(frame)->mdiArea())
            top = area->viewport();
    }
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Unnamed widgets and those with Qt's internal "qt_" names can't be usefully reported, and
        // hidden ones aren't meant to be seen.
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || !w->isVisible())
            continue;
        QRect r = w->rect();
        // The rectangle is moved into each parent's coordinates in turn: a control 50 wide at x =
        // 80 in a panel 120 wide reaches to 130 and is reported. The first parent that cuts it
        // ends the climb, so a control is listed once per widget.
        for (QWidget *p = w; p != top && p->parentWidget(); p = p->parentWidget()) {
            r.translate(p->pos());
            const QRect inside = p->parentWidget()->rect();
            if (!inside.contains(r)) {
                out.append(w->objectName());
                break;
            }
        }
    }
    return out;
}

QString programFolder()
{
    return QStringLiteral(ZERV_PROGRAM_DIR);
}

QString sampleModelPath()
{
    return QStringLiteral(ZERV_TEST_SAMPLE);
}

std::unique_ptr<QProcess> startHaltedWriter(const QStringList &args, bool privateFiles)
{
    auto child = std::make_unique<QProcess>();
    child->setProgram(QDir(QCoreApplication::applicationDirPath()).filePath("haltedwriter"));
    child->setArguments(args);
    // Runs in the child before the program starts, so the test's own umask stays as it is. With
    // 077 a file asked for with mode 0666 gets 0600.
    if (privateFiles)
        child->setChildProcessModifier([] { ::umask(077); });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child->setProcessEnvironment(env);
    child->start();
    if (!child->waitForStarted(10000))
        return nullptr;
    // Ends at the first full line, when the child ends, or after 60 seconds without output.
    while (!child->canReadLine() && child->waitForReadyRead(60000)) {
    }
    // Returning null destroys the QProcess, which kills the child; a caller that drops the
    // returned pointer ends the writer in the same way.
    if (child->readLine().trimmed() != "halted")
        return nullptr;
    return child;
}

std::function<bool(QPrinter &, QWidget *)> pdfPrinterTo(const QString &path)
{
    // The path is captured by value, as the function may be called after the argument is gone.
    return [path](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
}

QStringList pdfPages(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // A missing tool, a timeout and an unreadable file all give the same empty list.
    if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return {};
    // Ligatures the fonts draw ("ﬀ") read as their letters.
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput())
                            .normalized(QString::NormalizationForm_KC)
                            .split(QLatin1Char('\f'));
    // Every page ends with a form feed, the last one too.
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

// Unlike pdfPages this keeps pdftotext's default layout order, leaves ligatures as single
// characters and keeps the form feeds between pages.
QString pdfTextAsHeld(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

bool readsWholeRightToLeft(const QString &text, const QString &name)
{
    const qsizetype at = text.indexOf(name);
    // Two characters are the least that can show a direction.
    if (at < 0 || name.size() < 2)
        return false;
    QTextLayout layout(text, QGuiApplication::font());
    layout.beginLayout();
    // The line is given no width, so the text isn't broken over several lines.
    layout.createLine();
    layout.endLayout();
    // Where each character is drawn: the middle of its glyphs.
    const auto centre = [&](qsizetype i) {
        const QList<QGlyphRun> runs = layout.glyphRuns(int(i), 1);
        QRectF box;
        for (const QGlyphRun &run : runs)
            box |= run.boundingRect();
        return box.center().x();
    };
    const qsizetype end = at + name.size();
    qreal low = centre(at);
    qreal high = low;
    for (qsizetype i = at; i < end; ++i) {
        // Spaces are left out of the name's extent.
        if (text.at(i).isSpace())
            continue;
        low = std::min(low, centre(i));
        high = std::max(high, centre(i));
    }
    // Right to left means that the last character is drawn to the left of the first.
    if (!(centre(end - 1) < centre(at)))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only letters of left-to-right scripts are held to their side; digits, spaces and signs
        // around the name aren't tested.
        if (text.at(i).direction() != QChar::DirL)
            continue;
        // In "ab NAME cd" the centres of a and b may not lie right of the name's leftmost centre,
        // nor those of c and d left of its rightmost.
        if ((i < at && centre(i) > low) || (i >= end && centre(i) < high))
            return false;
    }
    return true;
}

void bringForward(QMdiSubWindow *frame)
{
    frame->mdiArea()->setActiveSubWindow(frame);
}

QMdiSubWindow *frameOf(QWidget *window)
{
    return qobject_cast<QMdiSubWindow *>(window->parentWidget());
}

namespace {

void tellApplicationState(Qt::ApplicationState state)
{
    QEvent change(state == Qt::ApplicationActive ? QEvent::ApplicationActivate : QEvent::ApplicationDeactivate);
    // sendEvent delivers at once, so the handlers have run when this returns.
    QCoreApplication::sendEvent(qApp, &change);
    QApplicationStateChangeEvent stateChange(state);
    QCoreApplication::sendEvent(qApp, &stateChange);
}

} // namespace

void anotherProgramComesForward()
{
    tellApplicationState(Qt::ApplicationInactive);
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
}

void thisProgramComesBack(QWidget *window)
{
    tellApplicationState(Qt::ApplicationActive);
    // Activation belongs to top-level windows, so for a child window its main window is made
    // active.
    QApplication::setActiveWindow(window->window());
    QCoreApplication::processEvents();
}

Workspace::Workspace(QWidget *window)
    : m_area(std::make_unique<QMdiArea>())
    , m_window(window)
{
    m_area->resize(1400, 1000);
    m_frame = m_area->addSubWindow(window);
    m_other = m_area->addSubWindow(new QWidget);
    m_area->show();
    m_frame->show();
    m_other->show();
    // Child windows become active only in an active window.
    m_area->activateWindow();
    (void) QTest::qWaitForWindowActive(m_area.get());
    // The other window was shown last, so the one under test is brought to the front explicitly.
    m_area->setActiveSubWindow(m_frame);
}

Workspace::~Workspace()
{
    // m_window turns null if the test deleted the window, and a window moved elsewhere is left
    // alone. One still in the frame is taken out first, or it would be deleted with the area.
    if (m_window && m_window->parentWidget() == m_frame) {
        m_frame->setWidget(nullptr);
        m_window->setParent(nullptr);
    }
}

void Workspace::bringBack()
{
    // The other window goes first because activating the window that is already active would
    // change nothing.
    m_area->setActiveSubWindow(m_other);
    bringForward(m_frame);
}

void typeCharacters(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units and must go as one key: an
        // emoji between two letters has size 4 but makes three key events.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
        i += units - 1;
    }
}

// Call this before the box opens: a modal box blocks its caller, and the timer then fires from the
// box's own event loop.
void whenABoxShows(const std::function<void(QMessageBox *)> &handler)
{
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, handler] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box that never shows (a test already failing) leaves no poll behind for later tests.
        if (box || clock->hasExpired(30000)) {
            // Stopped before the handler runs, so a handler that runs an event loop isn't entered
            // again. After 30 seconds without a box the poll ends and the handler isn't called.
            poll->stop();
            poll->deleteLater();
            delete clock;
            if (box)
                handler(box);
        }
    });
    poll->start(10);
}

} // namespace zerv::test
