#pragma once

#include "app/modelfiles.h"
#include "support/samplewindowfixture.h"

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace zerv::test {

// The sample behind the real main window, worked by the keyboard alone as a user works it: keys
// go to the window that has the keyboard, modal windows and pop-up menus are answered by keys in
// their own loops.
struct KeyboardFixture : SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        window->resize(1600, 1000);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A key as the user presses it, to the window that has the keyboard. Once a modal window has
    // closed the window system gives the main window the keyboard back.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && !QApplication::activeWindow()) {
            window->activateWindow();
            (void) QTest::qWaitForWindowActive(window.get());
        }
        QTest::keyClick((modal ? modal : window.get())->windowHandle(), Qt::Key(k), mods);
        QCoreApplication::processEvents();
    }
    void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // Tab until the focus is on the control; false when it is never reached.
    bool tabTo(const QString &name)
    {
        for (int i = 0; i < 60 && focusName() != name; ++i)
            key(Qt::Key_Tab);
        return focusName() == name;
    }
    // The name of the control the focus is in: a part without a name of its own goes by the
    // control it is part of.
    static QString focusName()
    {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (!w->objectName().isEmpty())
                return w->objectName();
        }
        return QStringLiteral("nothing");
    }
    // The controls Tab reaches from the focus the window opened with, once round.
    QStringList tabWalk()
    {
        QStringList names{focusName()};
        for (int i = 0; i < 60; ++i) {
            key(Qt::Key_Tab);
            if (focusName() == names.first())
                break;
            names << focusName();
        }
        return names;
    }
    QWidget *front() const
    {
        QMdiSubWindow *sub = area->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // Every window closed, the pads' drawings not saved; the questions that asks are forgotten.
    void closeAll()
    {
        msgs.setDefaultAnswer(AnswerNo);
        area->closeAllSubWindows();
        QCoreApplication::processEvents();
        msgs.clear();
    }

    // Keys for the window that opens next in its own loop (a picker, a pop-up menu), pressed once it
    // is up and has the keyboard; `seen` says which window it was. A window the keys leave open is
    // closed, so that the test goes on.
    void keysForNext(const std::function<void()> &keys, QString *seen = nullptr)
    {
        auto *wait = new QTimer(window.get());
        wait->setInterval(10);
        auto tries = std::make_shared<int>(0);
        QObject::connect(wait, &QTimer::timeout, window.get(), [wait, tries, keys, seen] {
            QWidget *up = QApplication::activePopupWidget();
            if (!up)
                up = QApplication::activeModalWidget();
            if (!up && ++*tries < 500)
                return;
            wait->stop();
            wait->deleteLater();
            if (!up)
                return;
            if (seen)
                *seen = up->objectName();
            // The window system hands a window the keyboard a while after it shows, and until then
            // the focus is still in the window behind. A dialog's own window counts as active while
            // its parent is, so the wait is for it to be the application's active window.
            const QPointer<QWidget> opened(up);
            if (up->windowType() != Qt::Popup)
                (void) QTest::qWaitFor([opened] { return !opened || QApplication::activeWindow() == opened; });
            if (!opened)
                return;
            keys();
            if (QWidget *still = QApplication::activeModalWidget(); still == up)
                still->close();
        });
        wait->start();
    }
    // In a pop-up menu the keys go to the menu itself.
    static void menuKey(int k)
    {
        if (QWidget *menu = QApplication::activePopupWidget())
            QTest::keyClick(menu, Qt::Key(k));
    }

    // The control's viewport shows the focus frame along its edges.
    static bool showsFocusFrame(QWidget *viewport)
    {
        const QColor highlight = viewport->palette().color(QPalette::Active, QPalette::Highlight);
        const QImage shot = viewport->grab().toImage();
        return shot.pixelColor(shot.width() / 2, 1) == highlight && shot.pixelColor(1, shot.height() / 2) == highlight;
    }
};

// The same, on the sample (false) or on a new model as File > New makes it (true).
struct KeyboardFixtureBoth : KeyboardFixture, ::testing::WithParamInterface<bool>
{
    void openModel() override
    {
        if (!GetParam()) {
            KeyboardFixture::openModel();
            return;
        }
        const QString path = folder.filePath("zerv_Fresh.mdb");
        ModelFiles::createModelFile(path, "Fresh Works");
        session().openDatabase(path);
        session().setEditAllowed(true);
    }
};

} // namespace zerv::test
