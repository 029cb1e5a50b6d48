// The floor of the program's exit, timed beside it by tools/time_exit.sh: a bare main window on the
// model that, closed, makes the exit's one write (the user's row of tblCurrentUsers marked logged
// off, and with EXIT_FLOOR_AUDIT=1 the "Logged off" audit row too) in one synced transaction, and
// ends.
//
//   [EXIT_FLOOR_AUDIT=1] build/tools/exit_floor <model>
#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>

#include <sqlite3.h>

#include <cstdio>

namespace {

class FloorWindow : public QMainWindow
{
public:
    FloorWindow(sqlite3 *db, bool audit)
        : m_db(db)
        , m_audit(audit)
    {
        // Found by the timing scripts as the program's main window is.
        setWindowTitle(QStringLiteral("Travonel for the exit floor"));
        resize(829, 485);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        const char *audit = m_audit
                                ? "INSERT INTO tblAuditTrail (dateofmodifcation, Form, recordkey, amendmenttype, "
                                  "UserName, computerName, operation) VALUES (datetime('now'), 'Travonel', 'model', "
                                  "'Logged off', 'user', 'host', 'Logged off');"
                                : "";
        const QByteArray sql
            = QByteArray("BEGIN IMMEDIATE;") + audit
              + "UPDATE tblCurrentUsers SET loggedin = 0, lastlogindate = datetime('now') WHERE _rowid_ = "
                "(SELECT min(_rowid_) FROM tblCurrentUsers); COMMIT;";
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "exit_floor: %s\n", error);
            sqlite3_free(error);
        }
        event->accept();
    }

private:
    sqlite3 *m_db;
    bool m_audit;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: exit_floor <model>\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "exit_floor: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_busy_timeout(db, 5000);
    int rc = 0;
    {
        FloorWindow window(db, qEnvironmentVariableIntValue("EXIT_FLOOR_AUDIT") == 1);
        window.show();
        rc = app.exec();
    }
    sqlite3_close(db);
    return rc;
}
