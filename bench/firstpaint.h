#pragma once

// A window's first paint, for benchmarks timed to the moment a window has shown itself.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Notes the first paint of a widget.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *watched) { watched->installEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Shows the window and lets events through until the watched widget has painted.
inline void showUntilPainted(QWidget *window, QWidget *watched)
{
    FirstPaint paint(watched);
    window->show();
    while (!paint.painted)
        QCoreApplication::processEvents();
}
