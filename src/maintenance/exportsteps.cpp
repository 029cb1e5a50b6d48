/*
 * Builds the fixed, ordered table of steps that tells an export which tables to copy, which of
 * their rows to take and which fields to write. Nothing is copied here: makeSteps only fills in
 * descriptions, and exportSteps hands out one shared, unchangeable list of them. Most of a step
 * comes from the helper `step`, which splits blank-separated name lists; the rarer settings are
 * added to a step before it joins the list. Main tables are mostly taken by record state, while
 * link tables are mostly taken whole and thinned by their keys.
 */
#include "maintenance/exportsteps.h"

namespace zerv {

namespace {

// Skipping empty parts makes "" an empty list rather than a list with one empty name, which is how
// a step without keys comes about. It also means that a name containing a blank cannot be given.
QStringList split(const char *fields)
{
    return QString::fromLatin1(fields).split(' ', Qt::SkipEmptyParts);
}

// Sets what nearly every step needs. The fields lastOfKey, expressions and walkIndex keep their
// empty defaults, and the few steps that use them are changed after this call.
ExportStep step(const char *copy, const char *table, ExportStep::Rows rows, const char *fields, const char *keys = "",
                bool trimmedKeys = false)
{
    ExportStep s;
    s.copy = QString::fromLatin1(copy);
    s.table = QString::fromLatin1(table);
    s.rows = rows;
    s.fields = split(fields);
    s.keys = split(keys);
    s.trimmedKeys = trimmedKeys;
    return s;
}

// Long field lists are made of adjacent string literals, which the compiler joins without a
// separator, so each piece except the last must end in a blank: without it "profit_centre" and
// "cost_centre" would become one name. Steps of the same copy stand next to each other.
QList<ExportStep> makeSteps()
{
    using R = ExportStep::Rows;
    QList<ExportStep> steps;

    // The step is a named variable because its expressions have to be filled in before it is
    // appended; the list holds a copy, so later changes to the variable would be lost.
    ExportStep departments
        = step("ExportDepartments", "departments", R::ChangedBelowHead,
               "dept_title dept_desc layer_id lateral_left Contact address_1 address_2 address_3 address_4 address_5 "
               "lateral_right post_code telephone fax objective_id e_mail budget budgetbalance docprefix profit_centre "
               "cost_centre dept_level intent_loc_y intent_loc_x intentheight intentwide longEnt_id layer_desc "
               "max_single_purchase Parent fin_notes purpose depturl spreadpath political environment social "
               "technological strengths weaknesses opportunities threats siccode RegistrationNo vatno recstate");
    // The export's diagram places departments below the organisation's own.
    departments.expressions.insert("intent_loc_y", "coalesce(\"intent_loc_y\" + 1000, 1000)");
    // This coordinate is not shifted: a stored 400 stays 400, and only Null becomes 1000. The
    // other one moves by 1000, so 250 is written as 1250, while Null plus 1000 is Null again and
    // falls back to 1000.
    departments.expressions.insert("intent_loc_x", "coalesce(\"intent_loc_x\", 1000)");
    steps << departments;

    // The parent process is part of the key, so a process of the same name under two parents in
    // one department gives two rows. Without it only the first would be exported.
    steps << step("ExportDeptLinks", "dept_process", R::Every,
                  "dept_title process_name parent_process coord_x coord_y recstate",
                  "dept_title parent_process process_name")
          << step("ExportDeptLinks", "dept_customer", R::Every, "dept_title customer recstate", "dept_title customer");

    // Committees and members have no keys, so each changed row is exported. The three tables
    // between them are taken whatever their state, and their keys keep repeated rows out.
    steps << step("ExportCommittees", "committee", R::Changed,
                  "committee_title committee_desc committee_remit coord_x coord_y ismainboard recstate")
          << step("ExportCommittees", "committeemember", R::Every,
                  "committee_title memberid appointment appointmentdate enddate ismainboard recstate",
                  "committee_title memberid")
          << step("ExportCommittees", "committeerole", R::Every, "Role recstate", "Role")
          << step("ExportCommittees", "deptcommittee", R::Every, "committee_title dept_title recstate",
                  "committee_title dept_title")
          << step("ExportCommittees", "member", R::Changed,
                  "forename surname Initials Title postnominals address1 address2 address3 address4 address5 "
                  "postcode telephone fax email dept_title res_desc Notes photopath homeaddress1 homeaddress2 "
                  "homeaddress3 homeaddress4 homeaddress5 homepostcode hometelephone homefax homeemail memberid "
                  "isonboard recstate");

    // The only step that trims the record state before judging it: a state of ". " counts as
    // unchanged here, while the plain Changed rule compares it untrimmed.
    steps << step("ExportCustomers", "customer", R::ChangedTrimmed,
                  "customer address_1 address_2 address_3 address_4 address_5 postcode telno fax email "
                  "Description URL recstate");

    // The key has a direction: a link from A to B and one from B to A are two keys, and both are
    // exported.
    steps << step("ExportInternalComms", "internalcomms", R::Every, "source_entity dest_entity Notes recstate",
                  "source_entity dest_entity");

    ExportStep kpiLinks = step("ExportKPILinks", "kpi_link", R::Every,
                               "parent_kpi child_kpi remarks datasummary recstate", "parent_kpi child_kpi");
    // Of several rows for one pair a single row is exported, with these three fields from the
    // last. Rows with the remarks "first", "second" and "third" give one row saying "third". The
    // names must also stand in the field list above.
    kpiLinks.lastOfKey = split("remarks datasummary recstate");
    steps << kpiLinks;

    ExportStep kpis = step("ExportKPIs", "kpis", R::Changed,
                           "Name effect_date end_date Formula dept_title aim quadrant Average upper_tolerance "
                           "lower_tolerance technique expressed_as threshold series kpi_parent badness_check "
                           "recstate efqm internal benchmarked customer people society recordasscore "
                           "anticipatedmaximum anticipatedminimum");
    // The index fixes the order in which the rows are walked. It stays set on the shared handle
    // afterwards, so later users of that handle meet it too.
    kpis.walkIndex = "name";
    steps << kpis;

    // The objective's description is "descriptionn" in every opened model.
    steps << step("ExportObjectives", "objectives", R::Changed,
                  "objective_name descriptionn quadrant allocated shared csf action_plan Target recstate")
          << step("ExportObjectives", "dept_objective", R::Every,
                  "objective_name dept_title objective_status status_order recstate", "dept_title objective_name");

    // Process links are told apart by their process as well, as the windows that write them do.
    steps << step("ExportProcesses", "process", R::Changed,
                  "process_name dept_title Time process_type Period Location parent_process Notes actual "
                  "cost_of_doing cost_of_not_doing drivers Controls inputs outputs decomposed isauditable "
                  "auditdate objective_name StartDate enddate actualstartdate actualenddate series "
                  "nooftimesinseries cyclecost recstate")
          << step("ExportProcesses", "process_kpi", R::Every,
                  "process_name parent_process Name dept_title coord_x coord_y remarks measurementnotes "
                  "collect_deliver recstate",
                  "parent_process process_name Name", true);

    // Rows that name no real customer are left out before the keys are compared, so they cannot
    // take the place of a row that does.
    steps << step("ExportProcessCustomers", "process_customer", R::NamedCustomer,
                  "dept_title parent_process coord_x coord_y customer process_name service_delivered "
                  "cost_of_losing recstate",
                  "parent_process process_name customer");

    // The closing `true` sets trimmedKeys, as it does for process_kpi; the other steps leave it
    // off.
    steps << step("ExportProcessRelations", "process_relations", R::Every,
                  "dept_title parent_process dest_entity source_entity recstate",
                  "parent_process dest_entity source_entity", true)
          << step("ExportProcessResources", "process_resource", R::Every,
                  "dept_title parent_process coord_x coord_y res_desc process_name sla role_detail specialskills "
                  "qtypercycle allocatedhours allocatedminutes cyclesperworkingday recstate",
                  "dept_title parent_process res_desc")
          << step("ExportProcessSuppliers", "processsupplier", R::Every,
                  "dept_title parent_process coord_x coord_y supplier process_name sla role_detail address1 "
                  "address2 address3 address4 address5 deliverydescription deliveryperiod servicedescription "
                  "recstate",
                  "dept_title parent_process process_name supplier");

    // The resources themselves go by record state without keys; their department links are taken
    // whole, one row for each pair of department and resource.
    steps << step("ExportResources", "resources", R::Changed,
                  "res_desc res_rate res_type res_notes dofq qualifications maintenance res_partno res_lotno "
                  "res_supplierno HoursPerDay daysperweek usagerate usagecapitation depreciation valueeach "
                  "reorderweeks reorderqty currentstocklevel supplier alternatesupplier binlocationmajor "
                  "binlocationminor parentresource servicelife israwmaterial isfixedasset residualvalue recstate")
          << step("ExportResources", "dept_resource", R::Every, "res_desc dept_title recstate", "dept_title res_desc");

    // Score card rows are told apart by KPI and department, as the card saves them.
    steps << step("ExportScorecardRows", "zerv", R::Every,
                  "dept_title Name quadrant quad_no weighting recstate coordx coordy", "Name dept_title");

    // The three steps carry three copy names, so a message about one of them names its own table's
    // copy. The resource card is keyed like the score card, with the resource in place of the
    // department.
    steps << step("ExportStakeholders", "stakeholder", R::Changed,
                  "stakeholder_name stakeholder_desc in_org Parent coord_x coord_y recstate")
          << step("ExportOrganisationStructure", "tblorganisationstructure", R::Every,
                  "source_entity dest_entity Notes recstate", "source_entity dest_entity")
          << step("ExportResourceCards", "tblResourceCard", R::Every,
                  "res_desc Name quadrant quad_no weighting coordx coordy recstate", "Name res_desc");

    // Without keys nothing is merged, so entries that are alike in every field are all exported.
    steps << step("ExportAuditTrail", "tblAuditTrail", R::Every,
                  "dateofmodifcation Form recordkey amendmenttype UserName computerName operation");

    // The register is exported whole and the album only where changed. Neither has keys, so one
    // document linked in two places keeps both rows.
    steps << step("ExportDocuments", "tblDocumentRegister", R::Every,
                  "dateontomodel LinkedTo DocumentName documentpath DocumentType documentreference "
                  "documentsynopsis publishtoweb linkedby docversion recstate")
          << step("ExportDocuments", "tblPhotoAlbum", R::Changed,
                  "dateontomodel LinkedTo DocumentName DocumentType photopath ismainpicture picturedescription "
                  "recstate linkedby");

    // No keys here either: two changes between the same donating and receiving sides are separate
    // rows and must both arrive.
    steps << step("ExportBudgetChanges", "tblOrgBudget", R::Changed,
                  "donating budgetcode receiving amount recstate dateofchange enteredby Notes")
          << step("ExportBudgetChanges", "tblBudgetCode", R::Changed, "budgetcode budgettitle Notes");
    return steps;
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The initialisation of a local static is thread-safe in C++.
const QList<ExportStep> &exportSteps()
{
    static const QList<ExportStep> steps = makeSteps();
    return steps;
}

} // namespace zerv
