#pragma once

// The cascades of each kind of record over the keys loaded into a Run. They ask nothing and show
// nothing; the public cascades (deletecascades.h) wrap them in questions and a transaction.

#include "model/deletecascades_sql.h"

namespace zerv::cascade {

enum class Op { Mark, Recall, Purge };

// Departments (keys: titles). The money flows live in the budget tables, which may stand in
// another database: departmentBudget runs on that database's Run.
void departments(Run &r, Op op);
void departmentBudget(Run &r, Op op);

// Processes (keys: process names): Mark or Purge.
void processes(Run &r, Op op);

// Objectives (keys: objective names). Marking and purging go on into the processes of the
// objective, so the Run's keys are process names afterwards. A purge closes its own audit rows.
void objectives(Run &r, Op op);

// KPIs (Mark or Purge), resources and customers (any), committees (Recall or Purge),
// analysis groups (Mark or Recall).
void kpis(Run &r, Op op);
void resources(Run &r, Op op);
void customers(Run &r, Op op);
void committees(Run &r, Op op);
void analysisGroups(Run &r, Op op);

// Purges stakeholders with their process and organisation-structure links; writes the
// "Delete" audit row only when withAudit.
void stakeholders(Run &r, bool withAudit);

// Marks the first money flow of each direction between the two titles.
void moneyFlow(Run &r, const QString &first, const QString &second);

// The titles of the departments that head the organisation (Parent "ORGANISATIONAL HEAD"; the
// type in layer_desc makes no head), trimmed.
QStringList organisationHeads(Database &db);
// Whether the key names one of them (blanks and letter case aside).
bool namesHead(const QStringList &heads, const QString &key);

} // namespace zerv::cascade
