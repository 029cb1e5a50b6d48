// A resource's score card with 2,000 KPIs placed on it, on a large model: drawn, and saved with
// nothing changed, each against its floor measured in the same run: the diagram control's own
// build of the same symbols plus one indexed read per card row; and one indexed statement per
// card row, in one transaction. Prints the medians and the ratios.
//
//   build-<you>/bench/resourcecard_bench [runs]
#include "../tools/largemodel.h"

#include "forms/messageprompt.h"
#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/settings.h"
#include "resources/frmresourcescorecard.h"
#include "printedmessages.h"
#include "mediantime.h"

#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zerv;

namespace {


constexpr int kCardRows = 2000;



// The busy resource: measurable, with 2,000 live KPIs placed on its card in a grid.
QString addCard(Database &db)
{
    const QString resource =
        db.scalar("SELECT res_desc FROM resources WHERE trim(recstate) <> 'D' ORDER BY _rowid_ LIMIT 1").toString();
    const QList<QVariantList> kpis = db.rows(
        "SELECT Name, quadrant FROM kpis WHERE trim(recstate) <> 'D' ORDER BY _rowid_ LIMIT " + QString::number(kCardRows));
    Database::Transaction transaction(db);
    db.exec("UPDATE resources SET israwmaterial = -1 WHERE res_desc = ?", {resource});
    for (int i = 0; i < kpis.size(); ++i)
        db.exec("INSERT INTO tblResourceCard (Name, res_desc, quadrant, coordx, coordy, recstate) "
                "VALUES (?, ?, ?, ?, ?, 'A')",
                {kpis.at(i).at(0), resource, kpis.at(i).at(1), 100 + (i / 40) * 100, 100 + (i % 40) * 100});
    transaction.commit();
    return resource;
}

std::vector<DiagramSymbolSpec> capture(DiagramControl &control)
{
    std::vector<DiagramSymbolSpec> out;
    for (DiagramSymbol *s : control.symbols())
        out.push_back({s->className(), s->text(), s->userName(), s->userId(), s->left(), s->top(), s->width(),
                       s->height()});
    return out;
}

// One indexed read per card row of the resource.
void readCardRows(Database &db, const QString &resource)
{
    const QList<QVariantList> keys =
        db.rows("SELECT _rowid_ FROM tblResourceCard WHERE res_desc = ? COLLATE NOCASE", {resource});
    SQLite::Statement &read = db.prepare("SELECT * FROM tblResourceCard WHERE _rowid_ = ?");
    for (const QVariantList &key : keys) {
        read.reset();
        read.bind(1, static_cast<int64_t>(key.at(0).toLongLong()));
        read.executeStep();
    }
}

// One statement per card row, seeking the row by its unique index, in one transaction.
void writeCardRows(Database &db, const QString &resource, const std::vector<DiagramSymbolSpec> &symbols)
{
    Database::Transaction transaction(db);
    SQLite::Statement &write = db.prepare("UPDATE tblResourceCard SET coordx = ?, coordy = ?, recstate = 'E' "
                                          "WHERE Name = ? COLLATE NOCASE AND res_desc = ? COLLATE NOCASE");
    const std::string res = resource.toStdString();
    for (const DiagramSymbolSpec &s : symbols) {
        if (s.userId >= frmResourceScoreCard::KeyIdBase)
            continue;
        write.reset();
        write.bind(1, s.top);
        write.bind(2, s.left);
        write.bind(3, s.text.toStdString());
        write.bind(4, res);
        write.exec();
    }
    transaction.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings
    PrintedMessages boxes;
    MessageSeam::install(&boxes);
    MessagePrompt::installForProgram();

    QTemporaryDir dir;
    const QString path = dir.filePath("large.mdb");
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::Spec spec;
    spec.departments = 1000;
    spec.processes = 4000;
    spec.kpis = 4000;
    spec.resources = 500;
    spec.links = 40000;
    largemodel::makeLargeModel(path, spec);
    session().openDatabase(path);
    session().setEditAllowed(true);
    Database &db = *session().dbModel;
    const QString resource = addCard(db);

    frmResourceScoreCard card;
    card.load();
    card.chooseResource(resource);
    const std::vector<DiagramSymbolSpec> drawn = capture(*card.idoResourceCard);
    std::printf("Score card of one resource: %d card rows, %zu symbols drawn\n",
                db.scalar("SELECT count(*) FROM tblResourceCard WHERE res_desc = ?", {resource}).toInt(), drawn.size());

    std::vector<double> draw, drawFloor, save, saveFloor;
    for (int i = 0; i < runs; ++i) {
        draw.push_back(timeIt([&] { card.chooseResource(resource); }));
        drawFloor.push_back(timeIt([&] {
            DiagramControl floor;
            readCardRows(db, resource);
            for (const DiagramSymbolSpec &s : drawn)
                floor.addSymbol(s);
        }));
        save.push_back(timeIt([&] { card.saveCard(); }));
        saveFloor.push_back(timeIt([&] { writeCardRows(db, resource, drawn); }));
    }
    const double d = median(draw), df = median(drawFloor), s = median(save), sf = median(saveFloor);
    std::printf("  drawing   %8.3f ms, floor %8.3f ms, ratio %.2f\n", d, df, d / df);
    std::printf("  saving    %8.3f ms, floor %8.3f ms, ratio %.2f\n", s, sf, s / sf);
    session().closeDatabase();
    MessageSeam::install(nullptr);
    return 0;
}
