/*
 * Keeps one row per user name in the model's current-users table and works out from it who else is
 * logged on. Logging on and logging off share one writer and differ only in the flag it stores.
 * Both readers run the same query and pass the rows to one filter, but one lets database errors
 * out while the other opens the file read-only and turns them into an empty list.
 */
#include "model/currentusers.h"

#include "model/modelsession.h"
#include "model/sessiondetail.h"
#include "platform/database.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <QFile>

namespace zerv {

namespace {

void writeCurrentUser(bool loggedIn)
{
    const QString user = cutTo(trimSpaces(GetWindowsUserName()), 200);
    const QString machine = trimSpaces(GetMachineName());
    RecordHandle &rs = session().rsCurrentUsers;
    bool found = false;
    if (rs.recordCount() > 0) {
        rs.setIndex("username");
        rs.moveFirst();
        rs.seek("=", user);
        found = !rs.noMatch();
    }
    // The search is by user name alone, so a log-on from a second computer overwrites the machine
    // of the first.
    found ? rs.edit() : rs.addNew();
    rs.setValue("UserName", user);
    rs.setValue("currentmachine", machine);
    rs.setValue("loggedin", loggedIn);
    rs.setValue("lastlogindate", QDateTime::currentDateTime());
    rs.setValue("recstate", found ? "E" : "A");
    try {
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    rs.idle();
}

constexpr char kLoggedOnSql[] = "SELECT UserName, currentmachine, loggedin FROM tblCurrentUsers";

QStringList othersAmong(const QList<QVariantList> &rows)
{
    // Cut to 200 characters as the writer does, otherwise a longer name would not match its own
    // stored row.
    const QString me = cutTo(GetWindowsUserName().trimmed(), 200);
    const QString machine = GetMachineName().trimmed();
    QStringList others;
    for (const QVariantList &row : rows) {
        // A null flag converts to 0 and counts as logged off, while any other number, -1 as well
        // as 1, counts as logged on.
        if (row.value(2).toInt() == 0)
            continue;
        const QString user = row.value(0).toString().trimmed();
        const QString at = row.value(1).toString().trimmed();
        if (user.compare(me, Qt::CaseInsensitive) == 0 && at.compare(machine, Qt::CaseInsensitive) == 0)
            continue;
        others.append(at.isEmpty() ? user : QString("%1 on %2").arg(user, at));
    }
    return others;
}

} // namespace

QStringList otherUsersLoggedOn(Database &model)
{
    return othersAmong(model.rows(kLoggedOnSql));
}

QStringList otherUsersLoggedOnNow(const QString &modelFile)
{
    QList<QVariantList> rows;
    try {
        // No busy timeout: a copy replacing the file holds it, and this is asked while a window waits.
        SQLite::Database db(QFile::encodeName(modelFile).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, kLoggedOnSql);
        while (query.executeStep())
            rows.append({columnVariant(query, 0), columnVariant(query, 1), columnVariant(query, 2)});
    } catch (const SQLite::Exception &) {
        return {};
    }
    return othersAmong(rows);
}

void LogOnCurrentUser()
{
    writeCurrentUser(true);
}

void LogOffCurrentUser()
{
    writeCurrentUser(false);
}

} // namespace zerv
