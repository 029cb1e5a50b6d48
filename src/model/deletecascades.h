#pragma once

// The delete, recall and purge cascades: marking a record deleted ("D") together with the rows
// that name it, recalling it ("."), and deleting it for good, for every kind of record, plus the
// model-wide purge of marked records and recall of deleted records.
//
// Every cascade works on session(): it runs in one transaction and either completes or leaves
// the model as it was and tells the user. Nothing is written while the model is read-only
// (the session not writable): the cascade then asks nothing and returns Declined. The audit rows that a
// final delete writes itself ("Delete", "FinalDel") are written after the commit; the caller
// writes its own rows ("FlagDel", "Restore") only when the result is Done.
//
// Keys are compared as the stored rows hold them: some steps compare exactly, others with
// leading and trailing blanks removed; letter case counts, except in finding a record's own row,
// where a row spelt exactly like the key is preferred to one that differs in letter case only.
//
// Afterwards the handles that other windows seek without setting an index stand on their usual
// index: rsDepartments "title", rsProcess "process_name" (first row), rsKPIs "name",
// rsResources "description", rsObjectives "objective_name", rsCustomer and rsCommittee on their
// key index (on the recalled or restored row), rsAnalysisGroup "analysisgroup",
// rsStakeholder "stakeholder_name". Other handles keep their index; set it before a seek.

#include "model/cascaderesult.h"

#include <QString>

namespace zerv {

// Whether a cascade that asks the user asks itself, or its caller has already asked (one
// question per action).
enum class Confirm { AskUser, AlreadyAsked };

// The Parent of the department row that heads the organisation, which no cascade marks or
// purges. The type "ORGANISATIONAL HEAD" (layer_desc) alone does not make a department the head.
inline constexpr const char *kOrganisationHeadMarker = "ORGANISATIONAL HEAD";

// Departments: asks "Are you sure you want to delete <title> "; the recall asks "Are you sure
// you want to recall displayed data?". The organisation head is refused with a message.
CascadeResult DeleteDepartment(const QString &title, Confirm confirm = Confirm::AskUser);
CascadeResult RecallDepartment(const QString &title, Confirm confirm = Confirm::AskUser);
CascadeResult PurgeDepartment(const QString &title, Confirm confirm = Confirm::AskUser);

// Processes: no question (the callers ask).
CascadeResult DeleteProcess(const QString &name);
CascadeResult PurgeProcess(const QString &name);

// Objectives: ask "Are you sure you want to delete|recall <name>?".
CascadeResult DeleteObjective(const QString &name, Confirm confirm = Confirm::AskUser);
CascadeResult RecallObjective(const QString &name, Confirm confirm = Confirm::AskUser);
CascadeResult PurgeObjective(const QString &name, Confirm confirm = Confirm::AskUser);
// The delete's question alone, for a caller that must ask before it opens its own transaction.
bool ConfirmDeleteObjective(const QString &name);

// KPIs, resources and customers: no question (the callers ask).
CascadeResult DeleteKPI(const QString &name);
CascadeResult PurgeKPI(const QString &name);
CascadeResult DeleteResource(const QString &description);
CascadeResult RecallResource(const QString &description);
CascadeResult PurgeResource(const QString &description);
CascadeResult DeleteCustomer(const QString &name);
CascadeResult RecallCustomer(const QString &name);
CascadeResult PurgeCustomer(const QString &name);

// Committees: ask "Are you sure you want to delete|restore <title> ".
CascadeResult PurgeCommittee(const QString &title, Confirm confirm = Confirm::AskUser);
CascadeResult RestoreCommittee(const QString &title, Confirm confirm = Confirm::AskUser);

// Analysis groups: ask "Are you sure you want to delete|recall <name> ".
CascadeResult DeleteAnalysisGroup(const QString &name, Confirm confirm = Confirm::AskUser);
CascadeResult RecallAnalysisGroup(const QString &name, Confirm confirm = Confirm::AskUser);

// Organisation chart: the stakeholder purge asks "Are you sure you want to delete <name>?";
// the marks of a money flow (both directions), an IS/IT system and an IS/IT relation ask nothing.
CascadeResult PurgeStakeholder(const QString &name, Confirm confirm = Confirm::AskUser);
CascadeResult DeleteMoneyFlow(const QString &firstTitle, const QString &secondTitle);
CascadeResult DeleteISIT(const QString &title);
CascadeResult DeleteISITLink(const QString &sourceTitle, const QString &destTitle);

// Model maintenance. The purge of marked records asks once for each marked department,
// objective and committee unless perRecord is AlreadyAsked; a record answered No stays marked.
// Neither asks the maintenance window's own questions.
CascadeResult PurgeMarkedRecords(Confirm perRecord = Confirm::AskUser);
// recalled: how many rows were brought back.
CascadeResult RecallDeletedRecords(int *recalled = nullptr);

} // namespace zerv
