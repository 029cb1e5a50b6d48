#pragma once

#include "support/modelfixture.h"

namespace zerv::test {

// "Café Beta" (the é one character) and names a reader reads as it: in capitals, its accent
// decomposed, in full-width letters, with a line break for the blank.
inline const QString kCafeBeta = QStringLiteral("Caf\u00E9 Beta");
inline QStringList cafeBetaLookAlikes()
{
    return {QStringLiteral("CAF\u00C9 BETA"), QStringLiteral("Cafe\u0301 Beta"),
            QStringLiteral("\uFF23\uFF41\uFF46\u00E9 \uFF22\uFF45\uFF54\uFF41"), QStringLiteral("Caf\u00E9\r\nBeta")};
}

// A text's UTF-8 bytes in hex, to tell look-alikes apart in a failure.
inline std::string hexOf(const QString &text)
{
    return text.toUtf8().toHex().toStdString();
}

// One live record of each kind the record windows and stores write, and a second copy of the
// program: a connection of its own on the same model file.
//   KPI Margin (technique Survey, series Monthly) with its data status on Sales' Order model;
//   objective Grow with its CSF Speed; process Pack; resource Drill; customer Greenacre; committee
//   Board; department Sales; the link from Pack to Ship; techniques Survey, periods Monthly; analysis group Results; process
//   type Assembly; objective type Expansion. Links: Sales adopts Grow, runs Pack and holds a lane in
//   Pack's model; in the model of Make, Pack serves Greenacre, uses Drill, is measured by Margin and
//   is supplied by Acme; Margin drives Profit. Make's decision OR1 chooses Pack; Sales holds Drill in
//   Make's model (special skills) and a note on its link to Finance; A1 sits on Board; Pack holds
//   stock of Drill; Margin is on Sales' score card; Pack's
//   child Seal holds the defect Leak.
struct DataRulesFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        for (const char *q : {"Economic", "Efficient", "Effective", "Evolve", "Spare 1", "Spare 2"})
            add("zervquads", {{"quadrant_name", q}, {"tnname", q}, {"bitmappath", "."}});
        add("techniques", {{"technique", "Survey"}, {"Desc", "Asked"}});
        add("series", {{"series_name", "Monthly"}, {"series_desc", "Each month"}, {"recstate", "."}});
        add("kpis", {{"Name", "Margin"},
                     {"Formula", "Sales less costs"},
                     {"aim", "Earn"},
                     {"technique", "Survey"},
                     {"series", "Monthly"},
                     {"recordasscore", false},
                     {"people", false},
                     {"recstate", "."}});
        add("process_kpi", {{"dept_title", "Sales"},
                            {"parent_process", "Order"},
                            {"Name", "Margin"},
                            {"remarks", "Kept"},
                            {"collect_deliver", true},
                            {"recstate", "."}});
        add("objectives", {{"objective_name", "Grow"}, {"descriptionn", "More"}, {"recstate", "."}});
        add("objectivecsf", {{"objective_name", "Grow"},
                             {"CSFTitle", "Speed"},
                             {"CSFdescription", "Fast"},
                             {"financialimpact", "Less cost"},
                             {"economicscore", 1}});
        add("process_relations", {{"source_entity", "Pack"},
                                  {"dest_entity", "Ship"},
                                  {"relnotes", "By van"},
                                  {"leanstatus", "LIVE"},
                                  {"durationdays", 1},
                                  {"durationtotalinminutes", 1440},
                                  {"recstate", "."}});
        add("process", {{"process_name", "Pack"},
                        {"catalogueid", "C1"},
                        {"Status", "LIVE"},
                        {"Controls", "Checked"},
                        {"cost_of_doing", "Some"},
                        {"recstate", "."}});
        add("resources",
            {{"res_desc", "Drill"}, {"res_partno", "P1"}, {"res_type", "Tool"}, {"res_lotno", "L1"}, {"recstate", "."}});
        add("customer", {{"customer", "Greenacre"},
                         {"telno", "1"},
                         {"postcode", "AB1"},
                         {"Description", "Good"},
                         {"Status", "GOLD"},
                         {"recstate", "."}});
        add("committee", {{"committee_title", "Board"},
                          {"committee_remit", "Rules"},
                          {"ismainboard", 0},
                          {"committee_desc", "Meets"},
                          {"forecolour", 0},
                          {"recstate", "."}});
        add("departments", {{"dept_title", "Sales"}, {"dept_desc", "Sells"}, {"recstate", "."}});
        add("analysisgroup", {{"AnalysisGroup", "Results"}, {"AnalysisKey", "RES"}, {"recstate", "."}});
        add("tblCustomerStatus", {{"Status", "GOLD"}, {"Desc", "Best"}, {"recstate", "."}});
        add("tblProcessStatus", {{"Status", "LIVE"}, {"Desc", "Running"}, {"recstate", "."}});
        add("process_type", {{"process_type", "Assembly"}, {"type_desc", "Put together"}});
        add("objectivetype", {{"objectivetype", "Expansion"}, {"type_desc", "Grow the business"}});
        add("dept_objective", {{"dept_title", "Sales"},
                               {"objective_name", "Grow"},
                               {"objective_status", "Strategic"},
                               {"status_order", 1},
                               {"recstate", "."}});
        add("dept_process",
            {{"dept_title", "Sales"}, {"process_name", "Pack"}, {"Notes", "Packs"}, {"coord_x", 10}, {"recstate", "."}});
        add("tblSwimLaneOwner", {{"parent_process", "Pack"},
                                 {"dept_title", "Sales"},
                                 {"swimlanenotes", "Lane"},
                                 {"coordx", 10},
                                 {"recstate", "."}});
        add("process_customer", {{"parent_process", "Make"},
                                 {"process_name", "Pack"},
                                 {"customer", "Greenacre"},
                                 {"service_delivered", "Boxes"},
                                 {"cost_of_losing", "Much"},
                                 {"recstate", "."}});
        add("process_resource", {{"parent_process", "Make"},
                                 {"process_name", "Pack"},
                                 {"res_desc", "Drill"},
                                 {"role_detail", "Drills"},
                                 {"sla", "Daily"},
                                 {"AllocatedTime", 60},
                                 {"numberthisprocess", 1},
                                 {"recstate", "."}});
        add("kpi_link", {{"parent_kpi", "Margin"},
                         {"child_kpi", "Profit"},
                         {"remarks", "Drives"},
                         {"datasummary", "Monthly"},
                         {"recstate", "."}});
        add("process_kpi", {{"parent_process", "Make"},
                            {"process_name", "Pack"},
                            {"Name", "Margin"},
                            {"remarks", "Watched"},
                            {"measurementnotes", "Counted"},
                            {"recstate", "."}});
        add("processsupplier", {{"parent_process", "Make"},
                                {"process_name", "Pack"},
                                {"supplier", "Acme"},
                                {"servicedescription", "Boxes"},
                                {"deliverydescription", "Van"},
                                {"deliveryperiod", "Monthly"},
                                {"address1", "1 Road"},
                                {"recstate", "."}});
        add("process", {{"process_name", "Seal"}, {"parent_process", "Pack"}, {"recstate", "."}});
        add("tblProcessDefectList", {{"process_name", "Seal"},
                                     {"parent_process", "Pack"},
                                     {"defecttitle", "Leak"},
                                     {"defectnotes", "Drips"},
                                     {"anticipateddefectscore", 2},
                                     {"defectscore", 1}});
        add("zerv", {{"Name", "Margin"}, {"dept_title", "Sales"}, {"weighting", 1}, {"recstate", "."}});
        add("tblprocess_or", {{"process_name", "Make"},
                              {"or_name", "OR1"},
                              {"or_title", "Which way"},
                              {"preferedoption", "Pack"},
                              {"Description", "Choose"},
                              {"influencingfactors", "Cost"},
                              {"recstate", "."}});
        add("process_resource", {{"dept_title", "Sales"},
                                 {"parent_process", "Make"},
                                 {"res_desc", "Drill"},
                                 {"role_detail", "Operates"},
                                 {"specialskills", "Certified"},
                                 {"recstate", "."}});
        add("internalcomms",
            {{"source_entity", "Sales"}, {"dest_entity", "Finance"}, {"Notes", "Weekly"}, {"recstate", "."}});
        add("committeemember",
            {{"committee_title", "Board"}, {"memberid", "A1"}, {"appointment", "Chair"}, {"recstate", "."}});
        add("tblProcessInventory", {{"parent_process", "Make"},
                                    {"process_name", "Pack"},
                                    {"res_desc", "Drill"},
                                    {"goodinventory", 4},
                                    {"inrepairinventory", 1},
                                    {"baddinventory", 0}});
    }

    // The row of the table whose key column holds the key.
    qint64 rowOf(const QString &table, const QString &keyColumn, const QString &key)
    {
        return db().scalar("SELECT _rowid_ FROM \"" + table + "\" WHERE \"" + keyColumn + "\" = ?", {key}).toLongLong();
    }
    QVariant valueOf(const QString &table, qint64 row, const QString &column)
    {
        return db().scalar("SELECT \"" + column + "\" FROM \"" + table + "\" WHERE _rowid_ = ?", {row});
    }
    // What another copy of the program commits meanwhile.
    void otherCopyWrites(const QString &table, qint64 row, const QString &column, const QVariant &value)
    {
        Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE \"" + table + "\" SET \"" + column + "\" = ? WHERE _rowid_ = ?", {value, row});
    }
};

} // namespace zerv::test
