#include "model/currentusers.h"

#include "model/modelsession.h"
#include "model/sessiondetail.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDateTime>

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

} // namespace

void LogOnCurrentUser()
{
    writeCurrentUser(true);
}

void LogOffCurrentUser()
{
    writeCurrentUser(false);
}

} // namespace zerv
