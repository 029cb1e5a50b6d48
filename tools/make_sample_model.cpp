// Writes the sample model shipped in the program folder: make_sample_model <output file>.
#include "model/modelidentity.h"
#include "model/samplemodel.h"
#include "platform/database.h"
#include "platform/dberror.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_sample_model <output file>\n");
        return 2;
    }
    const QString path = args.at(1);
    // Written beside the old one first, so that a failed run leaves the last good sample in place.
    const QString fresh = path + ".new";
    QFile::remove(fresh);
    try {
        zerv::writeSampleModel(fresh);
        // The sample knows which model it is under the name it is shipped as.
        zerv::Database db(fresh, zerv::Database::OpenMode::ReadWrite);
        zerv::ModelIdentities::write(db, zerv::ModelIdentities::fresh(path));
    } catch (const zerv::DbError &e) {
        std::fprintf(stderr, "make_sample_model: %s\n", qPrintable(e.message()));
        return 1;
    }
    QFile::remove(path);
    if (!QFile::rename(fresh, path)) {
        std::fprintf(stderr, "make_sample_model: cannot write %s\n", qPrintable(path));
        QFile::remove(fresh);
        return 1;
    }
    return 0;
}
