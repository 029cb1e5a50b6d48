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
    // The database engine's error number, 0 when the engine gave none.
    int code() const { return m_code; }
    DbError &withCode(int code)
    {
        m_code = code;
        return *this;
    }

private:
    QString m_message;
    Kind m_kind;
    int m_code = 0;
};

// What the user is told, wherever it happens, when another copy holds the model file longer than
// the busy timeout; it names the file.
inline QString modelBusyText(const QString &path)
{
    return QStringLiteral("The model \"%1\" is busy: another user is saving. Try again in a moment.").arg(path);
}

// What the user is told of a file that holds no model or is damaged.
inline QString notAModelFileText(const QString &path)
{
    return QStringLiteral("\"%1\" is not a model file or is damaged.").arg(path);
}

} // namespace zerv
