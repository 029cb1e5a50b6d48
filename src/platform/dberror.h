#pragma once

#include <QString>

#include <stdexcept>

namespace zerv {

// The one error type of the database layer: every failure to open, read or write throws it.
class DbError : public std::runtime_error
{
public:
    // Cancelled: the user gave up (waiting for a model another copy holds alone).
    enum Kind { General, NotOpen, NoCurrentRow, Conflict, NotADatabase, ReadOnly, Busy, Cancelled };

    explicit DbError(const QString &message, Kind kind = General)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_kind(kind)
    {
    }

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

// What the user is told, wherever it happens, when another copy or another program holds the model
// file longer than the busy timeout (reading it may be enough to keep a write out); it names the file.
inline QString modelBusyText(const QString &path)
{
    return QStringLiteral("The model \"%1\" is busy: another user or program is using it. Try again in a moment.")
        .arg(path);
}

// What the user is told when a write finds the disk full.
inline QString diskFullText(const QString &path)
{
    return QStringLiteral("The disk is full: \"%1\" could not be written.").arg(path);
}

// Why something failed, in words for the user: a database error's own message, else what the
// error says of itself.
inline QString failureReason(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

// What the user is told of a file that holds no model or is damaged.
inline QString notAModelFileText(const QString &path)
{
    return QStringLiteral("\"%1\" is not a model file or is damaged.").arg(path);
}

} // namespace zerv
