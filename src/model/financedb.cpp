/*
 * Opens the finance database from the model folder and points the finance handles, and two budget
 * handles of the model session, at its tables. Handles refer to a database they do not own, so a
 * replaced database is kept for as long as one of them still stands on it.
 */
#include "model/financedb.h"

#include "model/modelsession.h"
#include "model/schema.h"
#include "model/sessiondetail.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDir>

namespace zerv {

FinanceSession &FinanceSession::instance()
{
    static FinanceSession theFinance;
    return theFinance;
}

void FinanceSession::reset()
{
    // The handles are closed before the databases they point to are destroyed.
    for (RecordHandle *h : {&rsFinYear, &rsFinSTP, &rsFinBen, &rsSTP, &rsThisBudget, &rsCapExpenditure})
        h->close();
    dbFinance.reset();
    m_earlier.clear();
}

void OpenFinanceDatabase()
{
    FinanceSession &f = FinanceSession::instance();
    ModelSession &s = session();
    const QString folder = Settings::value("Data", "modelpath", programFolder());
    const QString path = QDir(folder).filePath("TNFinance.mdb");
    if (!FileExists(path))
        return;
    try {
        const QString current = trimSpaces(s.strModelPath);
        if (current == kNoDefaultFileMarker || current.isEmpty()) {
            s.strModelPath = sampleModelPath();
            Settings::setValue("Data", "datapath", trimSpaces(s.strModelPath));
        }
    } catch (...) {
    }
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(path, Database::OpenMode::ReadWrite);
    } catch (...) {
        // A failed open leaves the handles and the finance database in use as they were.
        return;
    }
    const QList<std::pair<const char *, RecordHandle *>> handles = {
        {"tblFinYear", &f.rsFinYear},       {"tblBudgetCode", &s.rsBudgetCode},
        {"tblOrgBudget", &s.rsOrgBudget},   {"tblFinSTP", &f.rsFinSTP},
        {"tblFinBen", &f.rsFinBen},         {"tblstp", &f.rsSTP},
        {"tblThisBudget", &f.rsThisBudget}, {"tblCapExpenditure", &f.rsCapExpenditure},
    };
    for (const auto &[table, handle] : handles) {
        RecordHandle opened(db.get(), financeSchema().table(table));
        if (opened.isOpen())
            *handle = opened;
    }
    // A handle left on an earlier finance database keeps that database alive.
    if (f.dbFinance) {
        bool stillUsed = false;
        // If the new file lacks tblstp, for example, rsSTP still points into the old database,
        // which then has to outlive this call.
        for (const auto &[table, handle] : handles)
            stillUsed = stillUsed || (handle->isOpen() && handle->database() == f.dbFinance.get());
        if (stillUsed)
            f.m_earlier.push_back(std::move(f.dbFinance));
    }
    // This comes last because the assignment destroys the old database unless it was moved to
    // m_earlier above.
    f.dbFinance = std::move(db);
}

} // namespace zerv
