#pragma once

#include "model/modelhandles.h"
#include "platform/database.h"

#include <QString>

#include <memory>

namespace zerv {

// The state of the open model, one for the whole program: the database, its path, the open and
// edit flags, and the shared record handles (rsDepartments ...).
class ModelSession : public ModelHandles
{
public:
    static ModelSession &instance();
    ModelSession() = default;
    ModelSession(const ModelSession &) = delete;
    ModelSession &operator=(const ModelSession &) = delete;

    std::unique_ptr<Database> dbModel;
    QString strModelPath = "No Default File";
    int boolModelOpen = 0;      // True -1, False 0
    int boolEditAllowed = 1;    // 1 when the model may be changed

    // Opens the database and every table's handle. Throws DbError; the session is then closed.
    void openDatabase(const QString &path);
    // Closes every handle and the database.
    void closeDatabase();
    bool isOpen() const { return dbModel != nullptr; }
    bool editAllowed() const { return boolEditAllowed != 0; }
};

inline ModelSession &session()
{
    return ModelSession::instance();
}

} // namespace zerv
