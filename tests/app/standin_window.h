#pragma once

#include <QStringList>
#include <QWidget>

namespace zerv::test {

// Stands in for a window of a later subsystem: takes SetData as those windows do and notes each
// call in the shared log as "frmName(arguments)".
class StandInWindow : public QWidget
{
    Q_OBJECT

public:
    StandInWindow(const QString &formName, QStringList *log)
        : m_log(log)
    {
        setObjectName(formName);
    }

    Q_INVOKABLE void SetData(const QString &first) { note({first}); }
    Q_INVOKABLE void SetData(const QString &first, const QString &second) { note({first, second}); }
    Q_INVOKABLE void SetData(const QString &first, const QString &second, const QString &third)
    {
        note({first, second, third});
    }

private:
    void note(const QStringList &arguments) { m_log->append(objectName() + "(" + arguments.join(", ") + ")"); }

    QStringList *m_log;
};

} // namespace zerv::test
