#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace zerv {

// A window that the opener hands its record before showing it (a view of one department, a
// relation window, a report-options window).
class RecordTarget
{
public:
    virtual ~RecordTarget() = default;
    // key: the record's key (a title); context: what the opener says besides it (may be empty).
    virtual void setRecord(const QString &key, const QString &context = {}) = 0;
};

// A window whose record takes several keys (a task: its top process, process and resource); the
// opener hands them all, in the window's order.
class KeysTarget
{
public:
    virtual ~KeysTarget() = default;
    virtual void setKeys(const QStringList &keys) = 0;
};

// Hands the record to the window when it takes one; false when it does not.
bool handRecord(QWidget *window, const QString &key, const QString &context = {});

} // namespace zerv
