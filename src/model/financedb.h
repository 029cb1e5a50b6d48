#pragma once

#include "platform/database.h"
#include "platform/recordhandle.h"

#include <memory>
#include <vector>

namespace zerv {

// The separate finance database "TNFinance.mdb" in the model folder and its handles. Once opened
// it stays open for the run; rsBudgetCode and rsOrgBudget of the model session then stand on its
// tables until the next model open.
class FinanceSession
{
public:
    static FinanceSession &instance();

    std::unique_ptr<Database> dbFinance;
    RecordHandle rsFinYear;
    RecordHandle rsFinSTP;
    RecordHandle rsFinBen;
    RecordHandle rsSTP;
    RecordHandle rsThisBudget;
    RecordHandle rsCapExpenditure;

    // Forgets every finance handle and database (tests).
    void reset();

private:
    friend void OpenFinanceDatabase();
    // Databases of earlier opens that a handle still stands on.
    std::vector<std::unique_ptr<Database>> m_earlier;
};

// Opens the finance database when the file exists; a table it lacks leaves its handle as it was.
void OpenFinanceDatabase();

} // namespace zerv
