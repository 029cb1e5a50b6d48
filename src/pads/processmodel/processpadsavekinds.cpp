// The savers of the element kinds on the process pad: each kind's master row and its place on
// the model, and the element's link rows towards the processes.

#include "pads/processmodel/processpadsavestore.h"

#include "forms/modules.h"
#include "model/audittrail.h"
#include "model/modelsession.h"
#include "model/readdchecks.h"
#include "organisation/departmentstore.h"
#include "pads/orgchart/orgchartstore.h"
#include "pads/processmodel/processpadsaverows.h"
#include "platform/database.h"
#include "platform/readerkeys.h"
#include "platform/texttools.h"

#include <QScopedValueRollback>
#include <QSet>

namespace zerv {

using namespace padrows;

namespace {

// Fetched from the session at each call and not kept between calls, so the helpers and savers here
// write through whatever writable database the session holds at that moment.
Database &db()
{
    return session().writableDatabase();
}

// A saver that passes "A" in its edit as well as in its new row, as decisions, lane owners and
// lanes do, sets an already edited row back to "A". The other placement savers write "E" on a row
// met again.
const QString kAdded = QStringLiteral("A");
const QString kEdited = QStringLiteral("E");

// The names are taken as Latin-1, and their order is the order of the value list passed beside
// them: value i belongs to field i, so the two lists must grow and shrink together.
QStringList fields(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QLatin1String(n);
    return out;
}

// A list of fields made once where it is named: each lambda is its own type.
template<typename Make>
const QStringList &fieldList(Make make)
{
    // The static belongs to one instantiation of the template, and since two lambdas never share a
    // type, two call sites never share a list. The lambda runs once, on the first call, so it must
    // return constants: anything read from the session or the arguments inside it would be frozen
    // at its first value.
    static const QStringList list = make();
    return list;
}

// Tells the fields that hold a position from those that hold content. A table whose position
// columns are named otherwise must have them added here, or placeEdit would write them even when
// the place is to be kept and placeAsDrawn would not compare them. The match is case-sensitive.
bool isPlaceField(const QString &field)
{
    static const QSet<QString> place = {QStringLiteral("coord_x"), QStringLiteral("coord_y"), QStringLiteral("coordx"),
                                        QStringLiteral("coordy"),  QStringLiteral("startx"),  QStringLiteral("starty"),
                                        QStringLiteral("endx"),    QStringLiteral("endy")};
    return place.contains(field);
}

} // namespace

// Strips the position from an edit when the symbol's place is to be kept, taking name and value
// out together so the lists stay parallel. With the place kept, {coord_x, coord_y, recstate} and
// {120, 80, "E"} become {recstate} and {"E"}; otherwise the edit passes through unchanged.
std::pair<QStringList, QVariantList> ProcessPadSaveStore::placeEdit(const Drawn &drawn, const QStringList &fields,
                                                                    const QVariantList &values)
{
    if (!drawn.placeKept())
        return {fields, values};
    std::pair<QStringList, QVariantList> kept;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (!isPlaceField(fields.at(i))) {
            kept.first << fields.at(i);
            kept.second << values.at(i);
        }
    }
    return kept;
}

// Saves a placement row, choosing the way by where the symbol came from. One read from the file
// may only rewrite a row that is still live, with its place checked against the one drawn; one new
// on the pad is upserted without a check. The answer lets callers audit: Left means nothing was
// written and nothing should be logged.
ProcessPadSaveStore::RowWrite ProcessPadSaveStore::saveRow(const Drawn &drawn, const char *table, const Key &key,
                                                           const std::pair<QStringList, QVariantList> &edit,
                                                           const QStringList &newFields, const QVariantList &newValues)
{
    Database &d = db();
    const Edit written = placeEdit(drawn, edit.first, edit.second);
    if (drawn.isAbsentWhenDrawn())
        return RowWrite::Left; // not live when drawn: it stays as it was
    // A symbol new on the pad has no drawn place to compare with. placeEdit has trimmed the edit
    // but not newFields, so a row inserted here gets its coordinates even when the place is to be
    // kept.
    if (!drawn.isFromFile())
        return padrows::upsert(d, table, key, written.first, written.second, newFields, newValues)
                   ? RowWrite::Added
                   : RowWrite::Rewritten;
    // The callback decides what to write once the row is known. If the stored place is still the
    // drawn one, the full edit goes out together with the values it expects to find. If not, the
    // symbol is noted in m_movedSince and the edit is cut down to its other fields, so the other
    // user's position survives while recstate and the like are still written.
    if (rewriteLive(d, table, key, [&](qint64 rowId) {
            Expected expected;
            if (placeAsDrawn(drawn, table, key, rowId, written.first, expected))
                return CheckedEdit{written, expected};
            m_movedSince.insert(movedName(drawn));
            return CheckedEdit{placeEdit(drawn.keepingPlace(), written.first, written.second), {}};
        }))
        return RowWrite::Rewritten;
    // Reached when rewriteLive rewrote nothing for a symbol that was read from the file. It is
    // noted as gone and not inserted again, so a removal by another user is not undone.
    leftSinceDrawn(drawn);
    return RowWrite::Left;
}

// Makes sure a master or department row exists, without touching a live one unless liveEdit has
// fields. Rewritten therefore also stands for "was there already, nothing written", and callers
// that audit new rows test for Added alone. A row that is present but not live is never revived or
// doubled here.
ProcessPadSaveStore::RowWrite ProcessPadSaveStore::addRow(const Drawn &drawn, const char *table, const Key &key,
                                                          const QStringList &newFields, const QVariantList &newValues,
                                                          const Edit &liveEdit)
{
    Database &d = db();
    const std::optional<FoundRow> row = foundRow(d, table, key);
    if (row && row->live) {
        if (liveEdit.first.isEmpty())
            return RowWrite::Rewritten;
        if (drawn.isFromFile())
            rewriteChecked(d, table, row->rowId, liveEdit);
        else
            padrows::rewriteRow(d, table, row->rowId, liveEdit.first, liveEdit.second);
        return RowWrite::Rewritten;
    }
    if (drawn.isFromFile()) {
        // Drawn live: another user removed it or marked it deleted since.
        leftSinceDrawn(drawn);
        return RowWrite::Left;
    }
    if (row || drawn.isAbsentWhenDrawn())
        return RowWrite::Left; // marked deleted, or not there when drawn: it stays so
    insert(d, table, newFields, newValues);
    return RowWrite::Added;
}

// Collects names for what the save found missing; saveRow and addRow both come here.
// SaveDecisionSymbol and SaveTextNote add their own wording to the same m_goneSince directly.
void ProcessPadSaveStore::leftSinceDrawn(const Drawn &drawn)
{
    m_goneSince.insert(goneName(drawn));
}

// Answers the stored positions of the rows that share the value of the key's first field, reading
// them once and keeping them for later calls with the same table, fields and scope. The first key
// field therefore sets how much is read: put the one that covers a whole model first, not the one
// that names a single symbol. The positions are as they were when read; later writes do not update
// them, which is what the placed set makes up for.
ProcessPadSaveStore::StoredPlaces &ProcessPadSaveStore::storedPlaces(const char *table, const Key &key,
                                                                     const QStringList &fields)
{
    const QString scope = key.first().value.toString();
    for (StoredPlaces &places : m_storedPlaces) {
        if (qstrcmp(places.table, table) == 0 && places.fields == fields && places.scope == scope)
            return places;
    }
    // A moved save checks thousands of rows: the places of the model's rows are read together, found
    // as the walk finds them.
    StoredPlaces places{table, scope, fields, {}, {}};
    QStringList columns;
    for (const QString &f : places.fields)
        columns << quoted(f);
    // The row id is column 0 and the place fields follow in the order of places.fields, which is
    // why the loop below reads column i + 1 into slot i.
    RawQuery q(db(), QStringLiteral("SELECT _rowid_, %1 FROM \"%2\" WHERE %3")
                         .arg(columns.join(QStringLiteral(", ")), QLatin1String(places.table),
                              trimmedKeyCondition(quoted(QLatin1String(key.first().field)), QStringLiteral("?1"))));
    q.bindText(1, trimSpaces(scope));
    while (q.step()) {
        // Four slots are enough for the widest place written here, a lane's startx, starty, endx
        // and endy. A longer list would be cut off silently by the size test in the loop, so the
        // array has to grow with it.
        std::array<QVariant, 4> values{};
        for (qsizetype i = 0; i < places.fields.size() && i < qsizetype(values.size()); ++i)
            values[size_t(i)] = q.value(int(i) + 1);
        places.rows.insert(q.integer(0), values);
    }
    m_storedPlaces.push_back(std::move(places));
    return m_storedPlaces.back();
}

// Answers whether the save may write a new position over the stored one, and fills expected with
// the stored values so that the write can be made conditional on them. False means that someone
// else has moved the symbol since it was drawn.
bool ProcessPadSaveStore::placeAsDrawn(const Drawn &drawn, const char *table, const Key &key, qint64 rowId,
                                       const QStringList &fields, Expected &expected)
{
    QStringList place;
    for (const QString &f : fields) {
        if (isPlaceField(f))
            place << f;
    }
    // Empty when placeEdit has already taken the position out, or when the edit never had one.
    // There is then nothing to compare, and the stored places need not be read.
    if (place.isEmpty())
        return true;
    StoredPlaces &places = storedPlaces(table, key, place);
    // A row accepted earlier in the save is not compared again. A resource linked to two processes
    // meets the same process_resource row twice: after the first write the places read beforehand
    // are out of date, and expecting them on the second would make the save mistake its own move
    // for another user's.
    if (places.placed.contains(rowId))
        return true;
    if (const auto stored = places.rows.constFind(rowId); stored != places.rows.cend()) {
        // Drawn at 120, 80 with 120, 95 stored, the first field agrees and the second does not, so
        // the answer is false. By then expected holds the first pair already; saveRow drops it and
        // passes an empty one, and any other caller must do the same.
        for (qsizetype i = 0; i < place.size() && i < qsizetype(stored->size()); ++i) {
            // Both as the drawing read them: a number, or none.
            if (drawn.place().value(place.at(i)) != storedNumber(stored->at(size_t(i))))
                return false;
            expected.first << place.at(i);
            expected.second << stored->at(size_t(i));
        }
    }
    // A row id that is not among the stored places also arrives here. With nothing to compare it
    // is accepted, and expected stays empty.
    places.placed.insert(rowId);
    return true;
}

// --- KPIs

void ProcessPadSaveStore::SaveKPISymbol(const Drawn &record, const QString &perspective, const QString &name)
{
    Database &d = db();
    // The perspective as the model titles it, else its key word; read only for a new KPI.
    const auto quadrant = [&] {
        // A title that is blank or only spaces is passed over by the query, so the key word itself
        // is used in that case as well as when no row matches.
        const QVariant title = d.scalar("SELECT quadrant_name FROM zervquads WHERE "
                                            + trimmedKeyCondition("tnname", "?1")
                                            + " AND trim(IFNULL(quadrant_name, '')) <> '' LIMIT 1",
                                        {perspective});
        return title.isValid() ? trimSpaces(title.toString()) : perspective;
    };
    const Key key = {{"Name", name}};
    // A spare KPI is marked edited; a deleted one stays deleted.
    const Edit spare = perspective.startsWith(QLatin1String("Spare")) ? Edit{{QStringLiteral("recstate")}, {kEdited}}
                                                                      : Edit{};
    // The empty field lists can never be inserted. addRow gets as far as an insert only when no
    // row has the key and the record is not from the file, and this condition rules out that pair.
    // What remains is to mark a live spare KPI or to note a vanished one.
    if (foundRow(d, "kpis", key) || record.isFromFile()) {
        addRow(record, "kpis", key, {}, {}, spare);
        return;
    }
    const QString unknown = QStringLiteral("?");
    addRow(record, "kpis", key, fieldList([] {
               return fields({"Name", "dept_title", "quadrant", "xlinkfinance", "xlinkeffective", "xlinkefficient",
                              "xlinkevolve", "kpi_parent", "recstate"});
           }),
           {name, dept(), quadrant(), unknown, unknown, unknown, unknown, unknown, kAdded});
    audit(QStringLiteral("KPIs"), name, QStringLiteral("Add"));
}

// The department is not part of the key and is written only with a new row. When a second
// department saves the same KPI on the same process and Top Process, the position changes but
// dept_title stays that of the first.
void ProcessPadSaveStore::SaveProcessKPI(const Drawn &drawn, const QString &kpi, const QString &process, int left,
                                         int top)
{
    Database &d = db();
    const QString parent = session().strParentProcess;
    // One row per Top Process, process and KPI, whichever department saved it first.
    const RowWrite written = saveRow(
        drawn, "process_kpi", {{"parent_process", parent}, {"process_name", process}, {"Name", kpi}},
        {fieldList([] {
             return fields({"coord_x", "coord_y", "recstate"});
         }),
         {left, top, kEdited}},
        fieldList([] {
            return fields({"process_name", "Name", "parent_process", "dept_title", "coord_x", "coord_y", "recstate"});
        }),
        {process, kpi, parent, dept(), left, top, kAdded});
    // Leaving here keeps a link that was not written from setting the process's milestone flag or
    // appearing in the audit trail.
    if (written == RowWrite::Left)
        return;
    const bool added = written == RowWrite::Added;
    if (assumeProcessKPI())
        rewrite(d, "process", {{"process_name", process}}, {QStringLiteral("flagasmilestone")}, {true});
    audit(QStringLiteral("Process KPI"), process, kpi, added ? QStringLiteral("Add") : QStringLiteral("Edit"));
}

// --- Customers

void ProcessPadSaveStore::SaveCustomerSymbol(const Drawn &record, const Drawn &derived, const QString &name)
{
    // A customer marked deleted stays so; no second row is added.
    if (addRow(record, "customer", {{"customer", name}}, fieldList([] {
                   return fields({"customer", "recstate"});
               }),
               {name, kAdded})
        == RowWrite::Added)
        audit(QStringLiteral("Customer"), name, QStringLiteral("Add"));
    // Judged by its own row and its own Drawn, whatever happened to the customer row above. A
    // customer already known to the model but new to this department gets just this row and its
    // audit line.
    if (addRow(derived, "dept_customer", {{"dept_title", dept()}, {"customer", name}}, fieldList([] {
                   return fields({"dept_title", "customer", "recstate"});
               }),
               {dept(), name, kAdded})
        == RowWrite::Added)
        audit(QStringLiteral("Dept Customer"), dept(), name, QStringLiteral("Add"));
}

// The row is matched by Top Process, process and customer. The department goes in with a new row
// only, so saving from another department moves the same row instead of adding a second.
void ProcessPadSaveStore::SaveProcessCustomer(const Drawn &drawn, const QString &process, const QString &customer,
                                              int left, int top)
{
    const QString parent = session().strParentProcess;
    // Service and cost texts of a row met again are kept.
    const RowWrite written = saveRow(drawn, "process_customer",
                                     {{"parent_process", parent}, {"process_name", process}, {"customer", customer}},
                                     {fieldList([] {
                                          return fields({"coord_x", "coord_y", "recstate"});
                                      }),
                                      {left, top, kEdited}},
                                     fieldList([] {
                                         return fields({"process_name", "customer", "parent_process", "dept_title",
                                                        "coord_x", "coord_y", "recstate"});
                                     }),
                                     {process, customer, parent, dept(), left, top, kAdded});
    if (written != RowWrite::Left)
        audit(QStringLiteral("Process Customer"), process, customer,
              written == RowWrite::Added ? QStringLiteral("Add") : QStringLiteral("Edit"));
}

// --- Suppliers: a department of the layer "Supplier" reporting to the pad's department

void ProcessPadSaveStore::SaveSupplier(const Drawn &record, const Drawn &derived, const QString &name)
{
    Database &d = db();
    const QString parent = trimSpaces(session().strCurrentDept);
    // A department of that title, of any kind and also one marked deleted, is the supplier.
    if (!record.isFromFile() && !found(d, "departments", {{"dept_title", name}})) {
        // The order matters: writeRows before the check and forgetRows after it, so that neither
        // the check nor the walk works from rows the other has changed. The answer is held in add
        // so that forgetRows runs whether or not the supplier may be added.
        writeRows();
        const bool add = mayAdd(CheckNewDepartment(name));
        // The re-add check and the department store write beside the walk's rows.
        forgetRows();
        if (add)
            addSupplier(name, parent);
    }
    // The pad's link of a supplier to its department carries no record state.
    addRow(derived, "tblorganisationstructure", {{"dest_entity", parent}, {"source_entity", name}}, fieldList([] {
               return fields({"source_entity", "dest_entity"});
           }),
           {name, parent});
}

// Creates the department row for a supplier that has none, with filler texts in the descriptive
// fields. SaveSupplier calls it only after finding no department of that title and getting leave
// from mayAdd; it makes neither check itself.
void ProcessPadSaveStore::addSupplier(const QString &name, const QString &parent)
{
    const QString unknown = QStringLiteral("?");
    const DeptValues values = {
        {QStringLiteral("objective_id"), QStringLiteral("No Mission Held")},
        {QStringLiteral("dept_desc"), QStringLiteral("No Description Held!")},
        {QStringLiteral("layer_desc"), QStringLiteral("Supplier")},
        {QStringLiteral("Contact"), QStringLiteral(".")},
        {QStringLiteral("address_1"), QStringLiteral(".")},
        {QStringLiteral("address_2"), unknown},
        {QStringLiteral("address_3"), unknown},
        {QStringLiteral("address_4"), unknown},
        {QStringLiteral("address_5"), unknown},
        {QStringLiteral("post_code"), unknown},
        {QStringLiteral("telephone"), unknown},
        {QStringLiteral("fax"), unknown},
        {QStringLiteral("e_mail"), unknown},
        {QStringLiteral("depturl"), QStringLiteral("N/K")},
        {QStringLiteral("social"), QStringLiteral("No Social background notes held!")},
        {QStringLiteral("political"), QStringLiteral("No Political background notes held!")},
        {QStringLiteral("environment"), QStringLiteral("No Environment background notes held!")},
        {QStringLiteral("technological"), QStringLiteral("No Technological background notes held!")},
        {QStringLiteral("intent_loc_x"), 1000},
        {QStringLiteral("intent_loc_y"), 1000},
        {QStringLiteral("strengths"), QStringLiteral("No Strengths analysis!")},
        {QStringLiteral("weaknesses"), QStringLiteral("No Weakness analysis held!")},
        {QStringLiteral("opportunities"), QStringLiteral("No Opportunity analysis held!")},
        {QStringLiteral("threats"), QStringLiteral("No threat analysis held held!")},
    };
    // The store hands back the new row's id, and the statement below uses it to set the parent,
    // budget and document prefix on exactly that row, not on whatever shares its title.
    const qint64 row = DepartmentStore::addDepartment(name, values, caption(), QStringLiteral("Dept (Supplier)"));
    db().exec("UPDATE departments SET Parent = ?, budget = 0, docprefix = '?' WHERE _rowid_ = ?", {parent, row});
    // The department was written outside the walk's own rows, so what was looked up before must
    // not answer for it afterwards.
    forgetRows();
}

// Here the department is part of the key, unlike for KPIs and customers, so two departments
// placing the same supplier on the same process keep separate rows and positions. The audit line
// reads "Edit" for a new link as well as for a rewritten one.
void ProcessPadSaveStore::SaveProcessSupplier(const Drawn &drawn, const QString &process, const QString &supplier,
                                              int left, int top)
{
    const QString parent = session().strParentProcess;
    if (saveRow(drawn, "processsupplier",
                {{"parent_process", parent}, {"dept_title", dept()}, {"process_name", process}, {"supplier", supplier}},
                {fieldList([] {
                     return fields({"coord_x", "coord_y", "recstate"});
                 }),
                 {left, top, kEdited}},
                fieldList([] {
                    return fields(
                        {"process_name", "supplier", "parent_process", "dept_title", "coord_x", "coord_y", "recstate"});
                }),
                {process, supplier, parent, dept(), left, top, kAdded})
        != RowWrite::Left)
        audit(QStringLiteral("Process Supplier"), process, supplier, QStringLiteral("Edit"));
}

// --- Resources

void ProcessPadSaveStore::SaveResourceSymbol(const Drawn &record, const Drawn &derived, const QString &name)
{
    // A resource marked deleted is neither restored nor added again.
    if (addRow(record, "resources", {{"res_desc", name}}, fieldList([] {
                   return fields({"res_desc", "recstate"});
               }),
               {name, kAdded})
        == RowWrite::Added)
        audit(QStringLiteral("REsource"), name, QStringLiteral("Add"));
    // Runs whatever became of the resource row above, so a resource the model already has is still
    // linked to a department that uses it for the first time.
    if (addRow(derived, "dept_resource", {{"dept_title", dept()}, {"res_desc", name}}, fieldList([] {
                   return fields({"dept_title", "res_desc", "recstate"});
               }),
               {dept(), name, kAdded})
        == RowWrite::Added)
        audit(QStringLiteral("Dept Resource"), dept(), name, QStringLiteral("Add"));
}

// The process is written only when the row is added. Linking a resource first to process P1 and
// then to P2 leaves one row that names P1, with the position of the later save. Both writes are
// audited as "Add", the second under P2.
void ProcessPadSaveStore::SaveProcessResource(const Drawn &drawn, const QString &process, const QString &resource,
                                              int left, int top)
{
    const QString parent = session().strParentProcess;
    // One row serves a resource within one Top Process, whatever process it was first saved for.
    if (saveRow(drawn, "process_resource", {{"parent_process", parent}, {"res_desc", resource}},
                {fieldList([] {
                     return fields({"coord_x", "coord_y", "recstate"});
                 }),
                 {left, top, kEdited}},
                fieldList([] {
                    return fields(
                        {"process_name", "res_desc", "parent_process", "dept_title", "coord_x", "coord_y", "recstate"});
                }),
                {process, resource, parent, dept(), left, top, kAdded})
        != RowWrite::Left)
        audit(QStringLiteral("Process Resource"), process, resource, QStringLiteral("Add"));
}

// --- IS/IT systems

void ProcessPadSaveStore::SaveISITSymbol(const Drawn &record, const QString &title)
{
    Database &d = db();
    // A system read from the file, or one whose title is found in tblISIT, needs no new master
    // row. The check below is thus asked only for titles that are new to the table.
    if (record.isFromFile() || found(d, "tblISIT", {{"Title", title}}))
        return;
    writeRows();
    const bool add = mayAdd(CheckNewISIT(title));
    // Called before the answer is looked at, because the check may have written either way. addRow
    // then looks for the title afresh.
    forgetRows();
    if (!add)
        return;
    // The coordinates 1000, 1000 belong to the master row alone. The symbol's position on the pad
    // is stored by SaveProcessIT in tblProcessIT.
    addRow(record, "tblISIT", {{"Title", title}}, fieldList([] {
               return fields({"Title", "coordx", "coordy", "recstate"});
           }),
           {title, 1000, 1000, kAdded});
    audit(QStringLiteral("IT System"), title, QStringLiteral("Add"));
}

// Keyed by department as well as by process and title, so each department keeps its own position
// for the system. Added and rewritten rows are both audited as "Edit".
void ProcessPadSaveStore::SaveProcessIT(const Drawn &drawn, const QString &process, const QString &title, int left,
                                        int top)
{
    const QString parent = session().strParentProcess;
    if (saveRow(drawn, "tblProcessIT",
                {{"parent_process", parent}, {"dept_title", dept()}, {"process_name", process}, {"Title", title}},
                {fieldList([] {
                     return fields({"coord_x", "coord_y", "recstate"});
                 }),
                 {left, top, kEdited}},
                fieldList([] {
                    return fields(
                        {"process_name", "Title", "parent_process", "dept_title", "coord_x", "coord_y", "recstate"});
                }),
                {process, title, parent, dept(), left, top, kAdded})
        != RowWrite::Left)
        audit(QStringLiteral("Process IT"), process, title, QStringLiteral("Edit"));
}

// --- Stakeholders and stores: placed on the Top Process's model as a whole

void ProcessPadSaveStore::SaveStakeholderSymbol(const Drawn &record, const QString &name)
{
    // No edit is given, so a stakeholder that is already there stays untouched. Neither this row
    // nor the placement below is written to the audit trail.
    addRow(record, "stakeholder", {{"stakeholder_name", name}}, fieldList([] {
               return fields({"stakeholder_name", "recstate"});
           }),
           {name, kAdded});
}

// The arguments come top first, the reverse of the link savers above, but the columns do not: top
// 80 and left 120 are stored as coordx 120 and coordy 80. The parameter hides the method of the
// same name, hence this->top() for the Top Process.
void ProcessPadSaveStore::SaveProcessStakeholder(const Drawn &drawn, const QString &name, int top, int left)
{
    // A placement marked deleted comes back with the symbol drawn again.
    saveRow(drawn, "tblProcessStakeholder", {{"parent_process", this->top()}, {"stakeholder_name", name}},
            {fieldList([] {
                 return fields({"coordx", "coordy", "recstate"});
             }),
             {left, top, kEdited}},
            fieldList([] {
                return fields({"dept_title", "parent_process", "stakeholder_name", "coordx", "coordy", "recstate"});
            }),
            {dept(), this->top(), name, left, top, kAdded});
}

void ProcessPadSaveStore::SaveStoreSymbol(const Drawn &record, const QString &name)
{
    // The store list is the stores module's: kept only where that module is installed.
    if (!ModulePresent(ModuleId::Stores))
        return;
    addRow(record, "tblStore", {{"storetitle", name}}, fieldList([] {
               return fields({"storetitle", "recstate"});
           }),
           {name, kAdded});
}

// Unlike the store's master row, the placement does not depend on the stores module and is written
// without it. Top comes before left here too, while coordx still takes left.
void ProcessPadSaveStore::SaveProcessStore(const Drawn &drawn, const QString &name, int top, int left)
{
    saveRow(drawn, "tblProcessStore", {{"parent_process", this->top()}, {"storetitle", name}},
            {fieldList([] {
                 return fields({"coordx", "coordy", "recstate"});
             }),
             {left, top, kEdited}},
            fieldList([] {
                return fields({"dept_title", "parent_process", "storetitle", "coordx", "coordy", "recstate"});
            }),
            {dept(), this->top(), name, left, top, kAdded});
}

// --- Decisions and documents

void ProcessPadSaveStore::SaveDecisionSymbol(const Drawn &drawn, const QString &name, const QString &title, int left,
                                             int top, const QString &drawnTitle)
{
    // Every save from the pad leaves the decision "A"; the decision window's fields are kept, and so
    // is the title while the symbol still shows the one it was drawn with, or another user has
    // retitled it since.
    const QString parent = this->top();
    // The Top Process goes into process_name in this table; there is no parent_process field. The
    // edit takes its own copy of the shared field list, so removing or_title further down does not
    // affect later calls.
    Edit edit = {fieldList([] {
                     return fields({"process_name", "or_name", "or_title", "coord_x", "coord_y", "recstate"});
                 }),
                 {parent, name, title, left, top, kAdded}};
    // A symbol drawn as "Approve" and still showing "Approve" leaves or_title out of the edit, so
    // a title changed elsewhere in the meantime survives. With no drawn title there is nothing to
    // compare, and the pad's title is written.
    bool keepTitle = !drawnTitle.isEmpty() && storedName(drawnTitle) == title;
    if (!keepTitle && !drawnTitle.isEmpty()) {
        // Retitled here: written only over the title drawn, never over another user's.
        Database &d = db();
        // When no row is found the title stays in the edit, and saveRow decides whether there is
        // anything to write.
        if (const auto row = foundRow(d, "tblprocess_or", {{"process_name", parent}, {"or_name", name}})) {
            const QString stored = trimSpaces(
                d.scalar(QStringLiteral("SELECT or_title FROM tblprocess_or WHERE _rowid_ = ?"), {row->rowId})
                    .toString());
            // Drawn as "Approve", changed on the pad to "Accept", but stored by now as "Sign off":
            // the stored title stays and the refusal is noted. Had the table still held "Approve",
            // "Accept" would be written.
            if (stored != storedName(drawnTitle)) {
                keepTitle = true;
                m_goneSince.insert(QStringLiteral("the title of \"%1\"").arg(trimSpaces(drawnTitle)));
            }
        }
    }
    if (keepTitle) {
        // or_title is in the list built above, so the index is valid. The same index must go from
        // both lists, or the values after it would land in the wrong columns.
        const qsizetype at = edit.first.indexOf(QStringLiteral("or_title"));
        edit.first.removeAt(at);
        edit.second.removeAt(at);
    }
    // The new-row list keeps the title even when the edit has lost it, so a decision that has to
    // be inserted is not left without one.
    saveRow(drawn, "tblprocess_or", {{"process_name", parent}, {"or_name", name}}, edit, fieldList([] {
                return fields({"process_name", "or_name", "or_title", "coord_x", "coord_y", "recstate"});
            }),
            {parent, name, title, left, top, kAdded});
}

// Saves a document placed on the model as a whole, with the Top Process itself in LinkedTo. The
// register row comes first and decides: when it is left alone, the method returns before
// tblDocumentList, so a document that was not placed is not listed either.
void ProcessPadSaveStore::SaveDocumentSymbol(const Drawn &drawn, const Drawn &derived, const QString &name, int left,
                                             int top)
{
    const QString parent = this->top();
    if (saveRow(drawn, "tblDocumentRegister", {{"LinkedTo", parent}, {"DocumentName", name}},
                {fieldList([] {
                     return fields({"LinkedTo", "DocumentName", "coordx", "coordy", "recstate"});
                 }),
                 {parent, name, left, top, kEdited}},
                fieldList([] {
                    return fields({"LinkedTo", "DocumentName", "coordx", "coordy", "recstate"});
                }),
                {parent, name, left, top, kAdded})
        == RowWrite::Left)
        return;
    addRow(derived, "tblDocumentList", {{"DocumentName", name}}, fieldList([] {
               return fields({"DocumentName", "recstate"});
           }),
           {name, kAdded});
}

// The link of a document to one element, kept in the same register as SaveDocumentSymbol's rows.
// These rows also carry the department and Top Process, and all four fields make up the key, so
// one document can hang on several elements, each with its own position.
void ProcessPadSaveStore::SaveProcessDocument(const Drawn &drawn, const QString &linkedTo, const QString &document,
                                              int left, int top)
{
    const QString parent = session().strParentProcess;
    const RowWrite written = saveRow(
        drawn, "tblDocumentRegister",
        {{"dept_title", dept()}, {"parent_process", parent}, {"LinkedTo", linkedTo}, {"DocumentName", document}},
        {fieldList([] {
             return fields({"coordx", "coordy", "recstate"});
         }),
         {left, top, kEdited}},
        fieldList([] {
            return fields({"LinkedTo", "DocumentName", "parent_process", "dept_title", "coordx", "coordy", "recstate"});
        }),
        {linkedTo, document, parent, dept(), left, top, kAdded});
    if (written != RowWrite::Left)
        audit(QStringLiteral("Process Document"), linkedTo, document,
              written == RowWrite::Added ? QStringLiteral("Add") : QStringLiteral("Edit"));
}

// --- Lanes and lane owners: x holds the top edge, y the left edge

void ProcessPadSaveStore::SaveLaneOwnerSymbol(const Drawn &drawn, const QString &name, int top, int left)
{
    const QString parent = this->top();
    // Top 40 and left 300 are stored as coordx 40 and coordy 300, the other way round from the
    // symbols above. Reading and writing must agree on this, so the order cannot be changed here
    // alone.
    saveRow(drawn, "tblSwimLaneOwner", {{"parent_process", parent}, {"dept_title", dept()}, {"laneowner", name}},
            {fieldList([] {
                 return fields({"coordx", "coordy", "recstate"});
             }),
             {top, left, kAdded}},
            fieldList([] {
                return fields({"parent_process", "dept_title", "laneowner", "coordx", "coordy", "recstate"});
            }),
            {parent, dept(), name, top, left, kAdded});
}

// A lane is known by its start name within the Top Process. Giving it another end rewrites the
// same row, and since laneendname is not a place field, the new end is written even when the
// position is kept or someone else has moved the lane.
void ProcessPadSaveStore::SaveSwimLane(const Drawn &drawn, const QString &start, int startTop, int startLeft,
                                       const QString &end, int endTop, int endLeft)
{
    const QString parent = this->top();
    saveRow(drawn, "tblSwimLane", {{"parent_process", parent}, {"lanestartname", start}},
            {fieldList([] {
                 return fields({"laneendname", "startx", "starty", "endx", "endy", "recstate"});
             }),
             {end, startTop, startLeft, endTop, endLeft, kAdded}},
            fieldList([] {
                return fields({"parent_process", "dept_title", "lanestartname", "laneendname", "startx", "starty",
                               "endx", "endy", "recstate"});
            }),
            {parent, dept(), start, end, startTop, startLeft, endTop, endLeft, kAdded});
}

// --- Text notes: kept by their text

void ProcessPadSaveStore::SaveTextNote(const Drawn &drawn, const QString &text, int left, int top, int width,
                                       int height, const QString &storedText)
{
    Database &d = db();
    const QString diagram = session().strParentProcess;
    // A drawn note rewrites the rows of the text it was drawn with, its new text included; a new
    // one meets the rows of its own text.
    const bool edited = !trimSpaces(storedText).isEmpty();
    // The text to search for. A note drawn as "Check stock" and changed to "Check stock daily" is
    // looked up under "Check stock" and then given the new text; a note with no stored text is
    // looked up under its own.
    const QString sought = trimSpaces(edited ? storedText : text);
    const QString told = QLatin1Char('"') + sought + QLatin1Char('"');
    const QString ofDiagram = trimmedKeyCondition(QStringLiteral("diagram"), QStringLiteral("?1"), true);
    // Writes the text without the position and answers how many rows matched. For a new note it
    // sets Notes to itself, which changes nothing but still counts the row, and that count is what
    // stops a second copy from being inserted below.
    const auto keepPlace = [&] {
        return d.exec("UPDATE diagramnotes SET Notes = CASE WHEN ?2 THEN ?3 ELSE Notes END WHERE " + ofDiagram
                          + " AND trim(Notes) = ?4",
                      {trimSpaces(diagram), edited, text, sought});
    };
    int changed = 0;
    if (drawn.placeKept()) {
        changed = keepPlace();
    } else {
        // A drawn note is moved only from where the pad drew it: another user's place is kept.
        const PadStoredPlace &place = drawn.place();
        // Only a note that was read from the file and has a stored text has a drawn place worth
        // checking. For others ?9 is false, and the condition on the position falls away.
        const bool checked = edited && drawn.isFromFile();
        // A missing value becomes a null, which the statement compares with IS. With = a note
        // stored without a width would match nothing and be taken for one that had been moved.
        const auto was = [&](const char *field) -> QVariant {
            const std::optional<qint64> value = place.value(QString::fromLatin1(field));
            return value ? QVariant(*value) : QVariant();
        };
        changed
            = d.exec("UPDATE diagramnotes SET Notes = CASE WHEN ?2 THEN ?3 ELSE Notes END, coordx = ?4, coordy = ?5, "
                     "TextWidth = ?6, TextHeight = ?7 WHERE "
                         + ofDiagram
                         + " AND trim(Notes) = ?8 AND (NOT ?9 OR "
                           "(coordx IS ?10 AND coordy IS ?11 AND TextWidth IS ?12 AND TextHeight IS ?13))",
                     {trimSpaces(diagram), edited, text, left, top, width, height, sought, checked, was("coordx"),
                      was("coordy"), was("TextWidth"), was("TextHeight")});
        // Tells a moved note from a vanished one. Drawn at 100, 50 but stored at 300, 50, it fails
        // the checked update; keepPlace then finds it by text, stores the new text and leaves the
        // position, and the note is reported as moved. If keepPlace matches nothing either,
        // control goes on to the gone case.
        if (changed == 0 && checked && keepPlace() > 0) {
            m_movedSince.insert(told);
            return;
        }
    }
    if (changed > 0)
        return;
    // The text it was drawn with is no longer on the diagram, because the note was removed or
    // reworded elsewhere. It is reported and not inserted, which would bring it back or put a
    // second version beside the reworded one.
    if (edited) {
        m_goneSince.insert(told);
        return;
    }
    // Reached only by a new note whose text matched no row of this diagram. Diagram and text are
    // stored as given, spaces included, while the lookups above compare them trimmed.
    insert(d, "diagramnotes", fieldList([] {
               return fields({"diagram", "Notes", "coordx", "coordy", "TextWidth", "TextHeight"});
           }),
           {diagram, text, left, top, width, height});
}

} // namespace zerv
