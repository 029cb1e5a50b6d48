#pragma once

#include <QString>

#include <stdexcept>

namespace zerv {

// The one error type of the database layer: every failure to open, read or write throws it.
class DbError : public std::runtime_error
{
public:
    enum Kind { General, NotOpen, NoCurrentRow, Conflict, NotADatabase, ReadOnly, Busy };

    explicit DbError(const QString &message, Kind kind = General)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind)
    {}

    QString message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

} // namespace zerv
