#pragma once

#include <QObject>

class QSocketNotifier;

namespace zerv {

// Turns the requests to end the program that come from outside (SIGTERM, SIGINT, SIGHUP: the
// desktop session ending, a shutdown, kill) into a Qt signal on the user-interface thread.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zerv
