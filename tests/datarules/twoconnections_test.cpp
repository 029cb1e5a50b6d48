// Two copies of the program on one model: what the other copy commits after a window showed the
// record is never overwritten, and a save writes back only the fields the user changed.

#include "datarulesfixture.h"

#include "committees/committeestore.h"
#include "committees/frmcommittee.h"
#include "committees/frmcommitteeshow.h"
#include "customers/analysisgroupstore.h"
#include "customers/customerstore.h"
#include "customers/frmcustomer.h"
#include "customers/frmcustviews.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "kpi/frmind.h"
#include "kpi/kpidetailstore.h"
#include "kpi/kpidetailwindows.h"
#include "kpi/kpistore.h"
#include "kpi/kpisupportstore.h"
#include "objectives/frmobjective.h"
#include "objectives/frmobjectivecsf.h"
#include "objectives/objectivestore.h"
#include "organisation/departmentstore.h"
#include "organisation/deptrelationsstore.h"
#include "organisation/frmdept.h"
#include "organisation/frmdeptcolour.h"
#include "organisation/frmdeptnotes.h"
#include "organisation/frmdeptobjshow.h"
#include "organisation/frmdeptviews.h"
#include "pads/orgchart/frmdeptrelshow.h"
#include "pads/strategymap/decisionstore.h"
#include "pads/strategymap/frmkpilink.h"
#include "pads/strategymap/frmporcessorshow.h"
#include "pads/strategymap/frmprocesskpi.h"
#include "pads/strategymap/frmprocesssupplier.h"
#include "pads/strategymap/strategymapstore.h"
#include "platform/grid.h"
#include "processes/frmprocess.h"
#include "processes/frmprocessdef.h"
#include "processes/frmprocessdefectlist.h"
#include "processes/frmprocessdesc.h"
#include "processes/frmprocesskeydates.h"
#include "processes/frmprocessobjective.h"
#include "processes/frmprocessrelshow.h"
#include "processes/frmprocessshow.h"
#include "processes/keydatesstore.h"
#include "processes/processinventorystore.h"
#include "processes/processlookupstore.h"
#include "processes/processmeasurestore.h"
#include "processes/processstore.h"
#include "resources/frmresource.h"
#include "resources/frmresourceshow.h"
#include "resources/frmresourceskills.h"
#include "resources/frmresourcetask.h"
#include "resources/resourcedetailstore.h"
#include "resources/resourcestore.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <functional>
#include <memory>

using namespace zerv;
using namespace zerv::test;

namespace {

// The detail windows ---------------------------------------------------------------------------

// One detail window: the record it is opened for, the box the user types into and the column that
// box writes, and a shown column the user leaves alone, which the other copy sets to a value a
// write-back would alter (a tick stored as 1, blanks a box trims, text longer than the box); or the
// other copy changes the typed column itself.
struct WindowCase
{
    // GoogleTest uses this as the last part of the test's name, so it must be unique within the
    // suite and hold letters, digits or underscores, without blanks or hyphens.
    std::string name;
    // The test looks the row number up from these before the window opens and uses it for its
    // later column reads and writes. The row found must be the one the window shows; where a table
    // is keyed by several columns, this one column has to be enough to pick the right row in the
    // fixture's data.
    QString table, keyColumn, key;
    // After the save the column is read back as text and compared with typed, so typed has to be
    // spelled as the stored value reads: 180 and not 180.0 for a number.
    QString typedColumn, typed;
    // This must be a column the typed edit does not write. If it were, the second half of the test
    // would meet a refusal where it expects the save to go through.
    QString untouchedColumn;
    // Compared as a variant and not as text or after trimming, so blanks at the ends and decimal
    // places count: 2.5 that came back as 3, or "  Costly  " that came back as "Costly", fails the
    // case.
    QVariant otherValue;
    std::function<QWidget *()> open; // made, handed its record and loaded
    // Returns whether the window really went into edit mode. The test asserts on it, since typing
    // into a window that is still browsing would prove nothing about the save.
    std::function<bool(QWidget *)> edit;
    // May return null when the case sets both type and typedText; otherwise typing or reading back
    // would hand a null box to the control helpers.
    std::function<QWidget *(QWidget *)> box;
    // Returns true when the save went through and false when it was refused. The test relies on
    // both answers, so a case whose save function returns nothing has to work the result out from
    // the window's state.
    std::function<bool(QWidget *)> save;
    std::function<bool(QWidget *)> editing;
    // A window whose typed value is no box's text (a grid cell): how it is typed and read back.
    std::function<void(QWidget *, const QString &)> type = {};
    // typeInto and typedIn choose separately between these functions and box. Setting one of the
    // two and not the other leaves the other direction going through box.
    std::function<QString(QWidget *)> typedText = {};
    // What the other copy writes into the typed column when it changes that one.
    QVariant theirs = QStringLiteral("Written by the other copy");
};

// Puts the case's value into the window as the user would. A case with its own type function takes
// precedence over its box, which is how a case made by one of the helpers below can be switched to
// a grid cell or a number control.
void typeInto(const WindowCase &c, QWidget *w)
{
    if (c.type)
        c.type(w, c.typed);
    else
        setControlText(c.box(w), c.typed);
}

// The counterpart of typeInto, used after a refused save to show that the user's input is still in
// the window.
QString typedIn(const WindowCase &c, QWidget *w)
{
    return c.typedText ? c.typedText(w) : controlText(c.box(w));
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// WindowCase. Without it a failure would print the bytes of the struct instead of the case's name.
void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}

// Makes a window that is opened for one key and, where needed, a context such as the department.
// The caller owns the result; in DetailWindows the fixture's window pointer takes it over.
template<typename W>
W *view(const QString &key, const QString &context = {})
{
    auto *w = new W;
    // The record has to be set before load, because load takes no key of its own.
    w->setRecord(key, context);
    w->load();
    return w;
}

// Builds the case for windows that offer editView, saveView and isEditing. W has to be named at
// the call, because it cannot be deduced from a lambda. The casts are unchecked, so `open` must
// make exactly a W.
template<typename W>
WindowCase recordView(std::string name, QString table, QString keyColumn, QString key, QString typedColumn,
                      QString untouchedColumn, QVariant otherValue, std::function<QWidget *()> open,
                      std::function<QWidget *(W *)> box)
{
    // The values follow the order of the fields in WindowCase, so a field added in the middle of
    // the struct has to be added here and in the other helpers as well. The members after editing
    // keep their defaults, and a case that needs others changes them through cases.back() after it
    // is added.
    return {std::move(name),
            table,
            keyColumn,
            key,
            typedColumn,
            QStringLiteral("Typed by this user"),
            untouchedColumn,
            otherValue,
            std::move(open),
            [](QWidget *w) { return static_cast<W *>(w)->editView(); },
            [box](QWidget *w) { return box(static_cast<W *>(w)); },
            [](QWidget *w) { return static_cast<W *>(w)->saveView(); },
            [](QWidget *w) { return static_cast<W *>(w)->isEditing(); }};
}

// A window made, handed its record by `give` and shown.
template<typename W>
std::function<QWidget *()> shownWith(std::function<void(W *)> give)
{
    // `give` is captured by copy, because the opener runs long after this function has returned,
    // and runs twice in one test. It is called before show, so the window already has its keys
    // when it appears.
    return [give] {
        auto *w = new W;
        give(w);
        w->show();
        return w;
    };
}

// A window made, handed its keys and loaded.
template<typename W>
std::function<QWidget *()> loadedWithKeys(QStringList keys)
{
    // The order of the keys is the one the window's setKeys expects and differs between windows:
    // the resource task case passes process model, process, resource, while the special skills
    // case passes resource, department, process model.
    return [keys] {
        auto *w = new W;
        w->setKeys(keys);
        w->load();
        return w;
    };
}

// A link notes window of the cause-and-effect map, opened for its keys.
template<typename W>
WindowCase mapLinkView(std::string name, QString table, QString keyColumn, QString key, QString typedColumn,
                       QString untouchedColumn, QVariant otherValue, std::function<void(W *)> setKeys,
                       std::function<QWidget *(W *)> box)
{
    // These windows are opened with show and not just loaded, because their edit state is read
    // from the visibility of the Save button. In Qt a child widget counts as visible only while
    // its window is shown, so an unshown window would look as if it never entered edit mode.
    return {std::move(name),
            table,
            keyColumn,
            key,
            typedColumn,
            QStringLiteral("Typed by this user"),
            untouchedColumn,
            otherValue,
            shownWith<W>(setKeys),
            [](QWidget *w) {
                // editLink's own result is not used; whether editing began is read from the Save
                // button, the same sign the editing function of the case uses after a refused
                // save.
                static_cast<W *>(w)->editLink();
                return static_cast<W *>(w)->cmdSave->isVisible();
            },
            [box](QWidget *w) { return box(static_cast<W *>(w)); },
            [](QWidget *w) { return static_cast<W *>(w)->saveLink(); },
            [](QWidget *w) { return static_cast<W *>(w)->cmdSave->isVisible(); }};
}

// A window with edit and save functions of its own, and isEditing().
template<typename W>
WindowCase ownSaveView(std::string name, QString table, QString keyColumn, QString key, QString typedColumn,
                       QString untouchedColumn, QVariant otherValue, std::function<QWidget *()> open, void (W::*edit)(),
                       bool (W::*save)(), std::function<QWidget *(W *)> box)
{
    // The edit and save functions arrive as member pointers, so one helper serves windows that
    // name them differently, such as editDecision and saveDecision or editNotes and saveNotes. The
    // save must return bool, as the test tells a refusal by it.
    return {std::move(name),
            table,
            keyColumn,
            key,
            typedColumn,
            QStringLiteral("Typed by this user"),
            untouchedColumn,
            otherValue,
            std::move(open),
            [edit](QWidget *w) {
                (static_cast<W *>(w)->*edit)();
                // The edit function returns void, so success is taken from the state it leaves
                // behind.
                return static_cast<W *>(w)->isEditing();
            },
            [box](QWidget *w) { return box(static_cast<W *>(w)); },
            [save](QWidget *w) { return (static_cast<W *>(w)->*save)(); },
            [](QWidget *w) { return static_cast<W *>(w)->isEditing(); }};
}

// A main record window showing its first record, edited and saved through its buttons.
template<typename W>
WindowCase recordWindow(std::string name, QString table, QString keyColumn, QString key, QString typedColumn,
                        QString untouchedColumn, QVariant otherValue, std::function<QWidget *(W *)> box)
{
    // Clicks a button and reports whether the window then is in the expected state. A refused save
    // leaves the window in Edit where Browse is expected, so the answer is false. A click on a
    // disabled button does nothing in Qt, so that shows up as false too.
    const auto clicked = [](QWidget *w, const char *button, RecordWindow::State after) {
        static_cast<W *>(w)->button(QString::fromLatin1(button))->click();
        return static_cast<W *>(w)->state() == after;
    };
    // No message or return value of the save is needed here: the move from Edit to Browse counts
    // as saved, and staying in Edit as refused.
    return {std::move(name),
            table,
            keyColumn,
            key,
            typedColumn,
            QStringLiteral("Typed by this user"),
            untouchedColumn,
            otherValue,
            [] {
                // No key is passed, so the key given to recordWindow must name the record the
                // window shows first. With another key the other copy would write to a row that is
                // not on screen, and the expected refusal would not come.
                auto *w = new W;
                w->load();
                return w;
            },
            [clicked](QWidget *w) { return clicked(w, "cmdEdit", RecordWindow::State::Edit); },
            [box](QWidget *w) { return box(static_cast<W *>(w)); },
            [clicked](QWidget *w) { return clicked(w, "cmdSave", RecordWindow::State::Browse); },
            [](QWidget *w) { return static_cast<W *>(w)->state() == RecordWindow::State::Edit; }};
}

// The row of Grow in the department objectives list.
int growRow(QWidget *w)
{
    // The row is searched again at each call and not remembered, so typing and reading back both
    // reach Grow wherever it stands in the list at that moment.
    const Grid *grid = static_cast<frmDeptObjShow *>(w)->grdDeptObjective;
    for (int r = 0; r < grid->rows(); ++r) {
        if (grid->cellText(r, 0) == QLatin1String("Grow"))
            return r;
    }
    // The callers pass the result straight on to the grid, so the case depends on the fixture
    // giving the Sales department the objective Grow.
    return -1;
}

// GoogleTest calls this while it registers the tests, before a fixture has set up a model. Windows
// may therefore be made, and the session or the database touched, only inside the lambdas, which
// run during the test itself.
std::vector<WindowCase> windowCases()
{
    // Changes made through cases.back() apply to the case added last, so they must stay directly
    // behind the push_back they belong to.
    std::vector<WindowCase> cases;
    // As an example of the whole path: the first round leaves "Written by the other copy" in
    // Formula and the save is refused. In the second round the window opens on that text, the
    // other copy sets recordasscore to 1, and the save must leave "Typed by this user" in Formula
    // and 1 in recordasscore.
    cases.push_back(recordView<frmKPIMethod>(
        "KpiMethod", "kpis", "Name", "Margin", "Formula", "recordasscore", 1,
        [] { return view<frmKPIMethod>("Margin", "Margin"); }, [](frmKPIMethod *w) { return w->txtKPIMethod; }));
    cases.push_back(recordView<KpiScoreGuide>(
        "KpiScoreGuide", "kpis", "Name", "Margin", "aim", "people", 1,
        [] {
            // Spelled out instead of using view, because this class takes a name in its
            // constructor while view makes its window without arguments.
            auto *w = new KpiScoreGuide(QStringLiteral("frmKPIScoreGuide"));
            w->setRecord("Margin", "Margin");
            w->load();
            return w;
        },
        [](KpiScoreGuide *w) { return w->txtKPIDesc; }));
    cases.push_back(recordView<frmKPIDataStatus>(
        "KpiDataStatus", "process_kpi", "Name", "Margin", "remarks", "collect_deliver", 1,
        [] {
            auto *w = new frmKPIDataStatus;
            // This record is found by three values, more than the key and context that view can
            // hand over. The row looked up by Name alone must be the one these three values lead
            // to.
            w->SetData("Sales", "Order", "Margin");
            w->load();
            return w;
        },
        [](frmKPIDataStatus *w) { return w->txtKPIDesc; }));
    // Written out in full because the window has editCSF and saveCSF and reports its mode through
    // state(), so none of the helpers fits. It gets its record through setRecord and is then
    // shown, with no load call here.
    cases.push_back(
        {"ObjectiveCsf", "objectivecsf", "CSFTitle", "Speed", "CSFdescription", "Typed by this user", "financialimpact",
         "  Costs rise  ",
         [] {
             auto *w = new frmObjectiveCSF;
             w->setRecord("Grow", "Speed");
             w->show();
             return w;
         },
         [](QWidget *w) { return static_cast<frmObjectiveCSF *>(w)->editCSF(); },
         [](QWidget *w) -> QWidget * { return static_cast<frmObjectiveCSF *>(w)->txtCSFNotes; },
         [](QWidget *w) { return static_cast<frmObjectiveCSF *>(w)->saveCSF(); },
         [](QWidget *w) { return static_cast<frmObjectiveCSF *>(w)->state() == frmObjectiveCSF::State::Edit; }});
    cases.push_back(recordView<frmProcessShow>(
        "ProcessShow", "process", "process_name", "Pack", "catalogueid", "Status", " live ",
        [] { return view<frmProcessShow>("Pack"); }, [](frmProcessShow *w) { return w->txtCatalogueID; }));
    cases.back().typed = QStringLiteral("C-9"); // the catalogue number holds 20
    cases.push_back(recordView<frmProcessDef>(
        "ProcessDef", "process", "process_name", "Pack", "cost_of_doing", "Controls", QString(""),
        [] { return view<frmProcessDef>("Pack"); }, [](frmProcessDef *w) { return w->txtCostOfDoing; }));
    // The exit rate box shows whole numbers: 2.5 written back would be changed.
    cases.push_back(recordView<frmProcessKeyDates>(
        "ProcessKeyDates", "process", "process_name", "Pack", "Notes", "productexitrate", 2.5,
        [] { return view<frmProcessKeyDates>("Pack"); }, [](frmProcessKeyDates *w) { return w->txtProcessDesc; }));
    cases.push_back(recordView<frmProcessObjective>(
        "ProcessObjective", "process", "process_name", "Pack", "objective_name", "Status", " live ",
        [] { return view<frmProcessObjective>("Pack"); }, [](frmProcessObjective *w) { return w->cboObjectives; }));
    // The day boxes show whole days: 2.5 written back would be changed.
    cases.push_back(recordView<frmProcessRelShow>(
        "ProcessLink", "process_relations", "source_entity", "Pack", "relnotes", "durationdays", 2.5,
        [] { return view<frmProcessRelShow>("Pack", "Ship"); }, [](frmProcessRelShow *w) { return w->txtNotes; }));
    // The rate boxes show two decimals: 2.555 written back would be changed.
    cases.push_back(
        {"ProcessDefectMeasures", "process", "process_name", "Pack", "achievedProductionRate", "7", "productexitrate",
         2.555, shownWith<frmProcessDefectList>([](frmProcessDefectList *w) { w->SetData("Pack"); }),
         [](QWidget *w) {
             // The edit is started by the window's own button, and a click returns nothing, so
             // isEditing tells whether it worked.
             auto *list = static_cast<frmProcessDefectList *>(w);
             list->cmdEdit->click();
             return list->isEditing();
         },
         [](QWidget *w) -> QWidget * {
             // The measure is a composite control, so the text is typed into the line edit inside
             // it. findChild searches the children at any depth and gives null if there is none.
             return static_cast<frmProcessDefectList *>(w)->pvnachievedProductionRate->findChild<QLineEdit *>();
         },
         [](QWidget *w) {
             auto *list = static_cast<frmProcessDefectList *>(w);
             // Leaving edit mode is the sign of a completed save; a refusal keeps the window
             // editing and so yields false.
             list->cmdSave->click();
             return !list->isEditing();
         },
         [](QWidget *w) { return static_cast<frmProcessDefectList *>(w)->isEditing(); }});
    // The column holds a number, so the default text for the other copy is replaced by one. It
    // must also differ from the typed 7, or a save over the other copy's value could not be told
    // from a refused one.
    cases.back().theirs = 9;
    cases.push_back(recordView<frmResourceShow>(
        "ResourceShow", "resources", "res_desc", "Drill", "res_partno", "res_lotno", " L7 ",
        [] { return view<frmResourceShow>("Drill"); }, [](frmResourceShow *w) { return w->txtPartNo; }));
    cases.push_back(recordView<frmCustShow>(
        "CustShow", "customer", "customer", "Greenacre", "telno", "postcode", "AB12 3CDXYZ",
        [] { return view<frmCustShow>("Greenacre"); }, [](frmCustShow *w) { return w->txtTelNo; }));
    cases.push_back(recordView<frmCustDescription>(
        "CustDescription", "customer", "customer", "Greenacre", "Description", "Status", " silver ",
        [] { return view<frmCustDescription>("Greenacre"); }, [](frmCustDescription *w) { return w->txtCustDesc; }));
    cases.push_back(recordView<frmCommitteeShow>(
        "CommitteeShow", "committee", "committee_title", "Board", "committee_remit", "ismainboard", 1,
        [] { return view<frmCommitteeShow>("Board"); }, [](frmCommitteeShow *w) -> QWidget * { return w->textBox(); }));
    cases.push_back(recordView<frmCommitteeDescShow>(
        "CommitteeDescShow", "committee", "committee_title", "Board", "committee_desc", "forecolour", 255,
        [] { return view<frmCommitteeDescShow>("Board"); },
        [](frmCommitteeDescShow *w) -> QWidget * { return w->textBox(); }));
    // The type chosen in the list of the department's objectives.
    cases.push_back(
        {"DeptObjectives", "dept_objective", "objective_name", "Grow", "objective_status", "Principal", "status_order",
         3, shownWith<frmDeptObjShow>([](frmDeptObjShow *w) { w->SetData("Sales"); }),
         [](QWidget *w) {
             // edit() is followed by a look at the state, since that is what tells whether the
             // list can be typed into.
             static_cast<frmDeptObjShow *>(w)->edit();
             return static_cast<frmDeptObjShow *>(w)->state() == frmDeptObjShow::State::Edit;
         },
         [](QWidget *) -> QWidget * { return nullptr; },
         [](QWidget *w) { return static_cast<frmDeptObjShow *>(w)->save(); },
         [](QWidget *w) { return static_cast<frmDeptObjShow *>(w)->state() == frmDeptObjShow::State::Edit; },
         [](QWidget *w, const QString &type) {
             // Column 2 of the grid is the one that stands for objective_status; column 0 holds
             // the objective's name, by which growRow finds the line.
             static_cast<frmDeptObjShow *>(w)->grdDeptObjective->setCell(growRow(w), 2, type);
         },
         [](QWidget *w) { return static_cast<frmDeptObjShow *>(w)->grdDeptObjective->cellText(growRow(w), 2); }});
    cases.push_back(recordView<frmDeptProcessDescription>(
        "DeptProcessNotes", "dept_process", "process_name", "Pack", "Notes", "coord_x", 250,
        [] { return view<frmDeptProcessDescription>("Sales", "Pack"); },
        [](frmDeptProcessDescription *w) -> QWidget * { return w->textBox(); }));
    cases.push_back(recordView<frmDeptSwimLaneNotes>(
        "SwimLaneNotes", "tblSwimLaneOwner", "parent_process", "Pack", "swimlanenotes", "coordx", 250,
        [] { return view<frmDeptSwimLaneNotes>("Sales", "Pack"); },
        [](frmDeptSwimLaneNotes *w) -> QWidget * { return w->textBox(); }));
    // Blanks around the other text, which a write-back would trim.
    cases.push_back(recordView<frmCustStatus>(
        "CustomerLink", "process_customer", "process_name", "Pack", "service_delivered", "cost_of_losing", "  Costly  ",
        [] {
            // Opened by process model, process and customer. SetData must come before load, which
            // reads the link for these three.
            auto *w = new frmCustStatus;
            w->SetData("Make", "Pack", "Greenacre");
            w->load();
            return w;
        },
        [](frmCustStatus *w) -> QWidget * { return w->txtServiceDelivered; }));
    // The count box shows whole resources: 2.5 written back would be changed.
    cases.push_back(recordView<frmResourceTask>("ResourceTask", "process_resource", "process_name", "Pack",
                                                "role_detail", "numberthisprocess", 2.5,
                                                loadedWithKeys<frmResourceTask>({"Make", "Pack", "Drill"}),
                                                [](frmResourceTask *w) -> QWidget * { return w->txtResourceTask; }));
    // The link is looked up in the table by its parent KPI alone, while the window is opened for
    // both ends, Margin and Profit. The fixture's data must therefore lead both to the same link.
    cases.push_back(mapLinkView<frmKPILink>(
        "KpiLink", "kpi_link", "parent_kpi", "Margin", "remarks", "datasummary", "  Monthly  ",
        [](frmKPILink *w) { w->SetData("Margin", "Profit"); },
        [](frmKPILink *w) -> QWidget * { return w->txtRemarks; }));
    cases.push_back(mapLinkView<frmProcessKPI>(
        "ProcessKpiLink", "process_kpi", "process_name", "Pack", "remarks", "measurementnotes", "Theirs",
        [](frmProcessKPI *w) { w->SetData("Make", "Pack", "Margin"); },
        [](frmProcessKPI *w) -> QWidget * { return w->txtRemarks; }));
    // Longer than the address box holds, with blanks: a write-back would cut and trim it.
    cases.push_back(mapLinkView<frmProcessSupplier>(
        "SupplierLink", "processsupplier", "supplier", "Acme", "servicedescription", "address1",
        "  1 High Street, Longtown, Countyshire  ", [](frmProcessSupplier *w) { w->SetData("Make", "Pack", "Acme"); },
        [](frmProcessSupplier *w) -> QWidget * { return w->txtServiceDescription; }));
    // A tick stored as 5, which a write-back would store as a plain tick.
    cases.push_back(recordView<frmDeptShow>(
        "DeptDescription", "departments", "dept_title", "Sales", "dept_desc", "publishwebpages", 5,
        [] { return view<frmDeptShow>("Sales"); }, [](frmDeptShow *w) -> QWidget * { return w->txtDeptDesc; }));
    // Blanks around the other text, which a write-back would trim.
    cases.push_back(ownSaveView<frmPorcessorShow>("Decision", "tblprocess_or", "or_name", "OR1", "Description",
                                                  "influencingfactors", "  Costs rise  ",
                                                  shownWith<frmPorcessorShow>(
                                                      [](frmPorcessorShow *w) { w->SetData("Make", "OR1"); }),
                                                  &frmPorcessorShow::editDecision, &frmPorcessorShow::saveDecision,
                                                  [](frmPorcessorShow *w) -> QWidget * { return w->txtNotes; }));
    // A line break the text box would store as a bare line feed.
    cases.push_back(recordView<frmResourceSpecialSkills>(
        "SpecialSkills", "process_resource", "dept_title", "Sales", "specialskills", "role_detail", "Runs\r\nit",
        [] {
            // The process model the pad last worked on.
            session().strCurrentDept = "Sales";
            // The session is shared state, so it is set inside the opener: it is in place before
            // the window is made, and is set again for the second opening of the test.
            session().strParentProcess = "Make";
            // loadedWithKeys returns an opener, not a window; the empty parentheses at the end run
            // it at once.
            return loadedWithKeys<frmResourceSpecialSkills>({"Drill", "Sales", "Make"})();
        },
        [](frmResourceSpecialSkills *w) -> QWidget * { return w->txtSpecialSkills; }));
    // The other copy writes the pair's key in other letters, which the window looks up regardless.
    cases.push_back(ownSaveView<frmDeptRelShow>("DeptLinkNotes", "internalcomms", "dest_entity", "Finance", "Notes",
                                                "source_entity", "SALES",
                                                shownWith<frmDeptRelShow>(
                                                    [](frmDeptRelShow *w) { w->SetData("Sales", "Finance"); }),
                                                &frmDeptRelShow::editNotes, &frmDeptRelShow::saveNotes,
                                                [](frmDeptRelShow *w) -> QWidget * { return w->txtNotes; }));
    // The size boxes show whole numbers: 2.5 written back would be changed.
    cases.push_back(recordView<frmDeptColour>(
        "ChartBoxColours", "departments", "dept_title", "Sales", "intentwide", "intentheight", 2.5,
        [] { return view<frmDeptColour>("Sales"); }, [](frmDeptColour *w) -> QWidget * { return w->PVWidth; }));
    // Replaces the helper's text, which a number control cannot hold. 180 is whole, so it reads
    // back from the control and from the column as the same text.
    cases.back().typed = QStringLiteral("180");
    // The value is set on the control directly, as a number, and not as text through its box.
    cases.back().type = [](QWidget *w, const QString &typed) {
        static_cast<frmDeptColour *>(w)->PVWidth->setValue(typed.toDouble());
    };
    cases.back().typedText = [](QWidget *w) {
        // Turned back into text because typedIn compares strings; a value of 180 gives "180",
        // matching typed.
        return QString::number(static_cast<frmDeptColour *>(w)->PVWidth->value());
    };
    // A number for a number column, and different from 180, so that the refused save can be
    // recognised by 99 still being there.
    cases.back().theirs = 99;
    // The stock grid shows whole quantities: 2.5 written back would be changed.
    cases.push_back(
        {"StockLines", "tblProcessInventory", "res_desc", "Drill", "goodinventory", "5", "baddinventory", 2.5,
         [] { return view<frmProcessDef>("Pack"); },
         [](QWidget *w) { return static_cast<frmProcessDef *>(w)->editView(); },
         [](QWidget *) -> QWidget * { return nullptr; },
         [](QWidget *w) { return static_cast<frmProcessDef *>(w)->saveView(); },
         [](QWidget *w) { return static_cast<frmProcessDef *>(w)->isEditing(); },
         [](QWidget *w, const QString &typed) {
             // Row 0 has to be the line for Drill, the one whose table row the other copy changes.
             // With more stock lines in the fixture the row would have to be searched for, as
             // growRow does.
             static_cast<frmProcessDef *>(w)->grdInventory->setCell(0, frmProcessDef::Good, typed);
         },
         [](QWidget *w) { return static_cast<frmProcessDef *>(w)->grdInventory->cellText(0, frmProcessDef::Good); }});
    // As with the other number columns, the default text would not suit goodinventory; 9 differs
    // from the typed 5.
    cases.back().theirs = 9;
    // The appointment typed in the committee's members grid; the grid shows the date without its time.
    cases.push_back(recordWindow<frmCommittee>("CommitteeMembers", "committeemember", "memberid", "A1", "appointment",
                                               "appointmentdate", "2024-01-02 10:30:00",
                                               [](frmCommittee *) -> QWidget * { return nullptr; }));
    // Replaces the edit step from recordWindow: the members tab is brought to the front before
    // Edit is clicked, so that the edit applies to the members grid and not to the committee's own
    // fields.
    cases.back().edit = [](QWidget *w) {
        auto *c = static_cast<frmCommittee *>(w);
        c->tabCommittee->setCurrentIndex(frmCommittee::MembersTab);
        c->button("cmdEdit")->click();
        return c->state() == RecordWindow::State::Edit;
    };
    // recordWindow was given a box function that returns null for this case, so both type and
    // typedText are needed. Row 0 has to be member A1.
    cases.back().type = [](QWidget *w, const QString &typed) {
        static_cast<frmCommittee *>(w)->grdCommitteeMember->setCell(0, frmCommittee::ColAppointment, typed);
    };
    cases.back().typedText = [](QWidget *w) {
        return static_cast<frmCommittee *>(w)->grdCommitteeMember->cellText(0, frmCommittee::ColAppointment);
    };
    // The main record windows: a tick stored as 5, blanks around a text and a number with more places
    // than its box shows, each left alone by an edit of another field.
    cases.push_back(recordWindow<frmDept>("DeptWindow", "departments", "dept_title", "Sales", "dept_desc", "useweblogo",
                                          5, [](frmDept *w) -> QWidget * { return w->txtDeptDesc; }));
    cases.push_back(recordWindow<frmCommittee>("CommitteeWindow", "committee", "committee_title", "Board",
                                               "committee_remit", "ismainboard", 5,
                                               [](frmCommittee *w) -> QWidget * { return w->txtRemit; }));
    cases.push_back(recordWindow<frmObjective>("ObjectiveWindow", "objectives", "objective_name", "Grow",
                                               "descriptionn", "ischarterbased", 5,
                                               [](frmObjective *w) -> QWidget * { return w->txtObjectiveDesc; }));
    cases.push_back(recordWindow<frmInd>("KpiWindow", "kpis", "Name", "Margin", "Formula", "currentstatus", "  Green  ",
                                         [](frmInd *w) -> QWidget * { return w->txtIndFormula; }));
    cases.push_back(recordWindow<frmResource>("ResourceWindow", "resources", "res_desc", "Drill", "res_notes",
                                              "res_lotno", " L7 ",
                                              [](frmResource *w) -> QWidget * { return w->txtResResNotes; }));
    // An empty text the window shows as a note stays empty.
    cases.push_back(recordWindow<frmResource>("ResourceWindowEmptyText", "resources", "res_desc", "Drill", "res_notes",
                                              "qualifications", QString(""),
                                              [](frmResource *w) -> QWidget * { return w->txtResResNotes; }));
    cases.push_back(recordWindow<frmCustomer>("CustomerWindow", "customer", "customer", "Greenacre", "telno", "Status",
                                              " GOLD ", [](frmCustomer *w) -> QWidget * { return w->txtTelNo; }));
    cases.push_back(recordWindow<frmProcess>("ProcessWindow", "process", "process_name", "Pack", "Notes",
                                             "productexitrate", 2.555,
                                             [](frmProcess *w) -> QWidget * { return w->txtNotes; }));
    return cases;
}

// Runs one case per test, each on the fixture's model. The window is a member and not a local, so
// that it is also removed when an ASSERT leaves the test early.
struct DetailWindows : DataRulesFixture, ::testing::WithParamInterface<WindowCase>
{
    // Owns the window the case's opener made; the opener returns a plain pointer and keeps no hold
    // on it.
    std::unique_ptr<QWidget> window;
    void TearDown() override
    {
        // The window goes before the fixture is torn down, so it cannot outlive the model it was
        // opened on.
        window.reset();
        DataRulesFixture::TearDown();
    }
};

// Three saves are tried in a row: one that must be refused, one that must go through beside the
// other copy's change, and one straight after it. Each builds on what the one before left in the
// table.
TEST_P(DetailWindows, AnotherCopysChangeToTheTypedFieldIsRefusedAndOneToAnotherFieldIsKept)
{
    const WindowCase &c = GetParam();
    // Taken once, before anything is changed. The row number stays usable even when the other copy
    // rewrites a key column, as in the case that turns "Sales" into "SALES".
    const qint64 row = rowOf(c.table, c.keyColumn, c.key);
    ASSERT_GT(row, 0);
    // Kept to show that the refused save wrote nothing at all, not even a field that had no
    // conflict.
    const QVariant untouchedBefore = valueOf(c.table, row, c.untouchedColumn);
    const int rowsBefore = count("SELECT count(*) FROM \"" + c.table + "\"");

    // The window shows the record, the user edits it, the other copy changes the same field
    // meanwhile: refused, as another user's change.
    window.reset(c.open());
    // Everything after this depends on the edit having started, hence an ASSERT; the checks after
    // a save are EXPECTs, so that one run shows each of them that fails.
    ASSERT_TRUE(c.edit(window.get()));
    typeInto(c, window.get());
    // The write comes after the window has read its record. Done earlier, the window would simply
    // show the new value and there would be no conflict to find.
    otherCopyWrites(c.table, row, c.typedColumn, c.theirs);
    // Cleared so that the text checked below can only come from this save and not from opening or
    // editing the window.
    msgs.clear();
    EXPECT_FALSE(c.save(window.get()));
    EXPECT_TRUE(msgs.lastText().contains("changed by another user")) << msgs.lastText().toStdString();
    EXPECT_TRUE(c.editing(window.get()));
    EXPECT_EQ(typedIn(c, window.get()), c.typed); // the typed text is kept
    // This row still holds the other copy's value after the refusal, and the second window will
    // read it as its starting point.
    EXPECT_EQ(valueOf(c.table, row, c.typedColumn), c.theirs);
    EXPECT_EQ(valueOf(c.table, row, c.untouchedColumn), untouchedBefore);

    // Shown again; the other copy changes another field: the save goes on, and the field left
    // alone keeps exactly what the other copy wrote.
    window.reset(c.open());
    // The new window is made before reset deletes the old one, so for a moment both exist, the old
    // one still in edit mode with its refused text. Opening a window must therefore not depend on
    // the previous one being gone.
    ASSERT_TRUE(c.edit(window.get()));
    typeInto(c, window.get());
    // The typed column was last changed in the first round, before this window read it, so it is
    // no conflict now. What has changed since is just the other column, which this edit does not
    // touch.
    otherCopyWrites(c.table, row, c.untouchedColumn, c.otherValue);
    msgs.clear();
    EXPECT_TRUE(c.save(window.get())) << msgs.lastText().toStdString();
    // Compared as text, since some of the typed columns hold numbers: a stored 7 has to match the
    // typed "7".
    EXPECT_EQ(valueOf(c.table, row, c.typedColumn).toString(), c.typed);
    // Fails if the window wrote its own view of the column back, for instance a tick stored as 5
    // that became 1, or 2.555 rounded to the two decimals its box shows.
    EXPECT_EQ(valueOf(c.table, row, c.untouchedColumn), c.otherValue);
    // The save must update the row it was opened on. If it no longer recognised the row, for
    // instance after its key was written in other letters, it could add a second one, and the
    // column checks above would not notice.
    EXPECT_EQ(count("SELECT count(*) FROM \"" + c.table + "\""), rowsBefore);

    // The window's own save is no other user's change: it saves again.
    ASSERT_TRUE(c.edit(window.get()));
    // Nothing is typed this time. The window has to take over what it just saved as its new
    // starting values; if it still compared with those from before its own save, it would find the
    // typed column changed and refuse.
    msgs.clear();
    EXPECT_TRUE(c.save(window.get())) << msgs.lastText().toStdString();
    EXPECT_EQ(valueOf(c.table, row, c.typedColumn).toString(), c.typed);
}

// The case's name ends up in the full test name, for example
// Windows/DetailWindows.AnotherCopysChangeToTheTypedFieldIsRefusedAndOneToAnotherFieldIsKept/KpiMethod,
// which can be given to a test filter to run a single window.
INSTANTIATE_TEST_SUITE_P(Windows, DetailWindows, ::testing::ValuesIn(windowCases()),
                         [](const ::testing::TestParamInfo<WindowCase> &info) { return info.param.name; });

// The score guide opened for a department also shows the KPI's weighting on its score card.
TEST_F(DataRulesFixture, ScoreGuideRefusesAWeightingAnotherCopyChangedSinceShown)
{
    // The weighting lives in the table zerv and not with the KPI itself, so this conflict is
    // outside what the KpiScoreGuide case covers.
    const qint64 entry = rowOf("zerv", "Name", "Margin");
    KpiScoreGuide w(QStringLiteral("frmKPIScoreGuide"));
    w.setRecord("Margin", "Sales");
    w.load();
    // The context is the department here, where the KpiScoreGuide case passes the KPI's name
    // again. Without a weighting on show the rest of the test would have nothing to compare, so
    // this is asserted first.
    ASSERT_TRUE(w.showsWeighting());
    ASSERT_TRUE(w.editView());
    // The three values must differ in the right places: the user types 2 and the other copy stores
    // 3, so the checks at the end can tell which of the two is in the box and which in the table.
    w.pvnWeighting->setValue(2);
    otherCopyWrites("zerv", entry, "weighting", 3);
    msgs.clear();
    EXPECT_FALSE(w.saveView());
    EXPECT_TRUE(msgs.lastText().contains("changed by another user")) << msgs.lastText().toStdString();
    EXPECT_TRUE(w.isEditing());
    EXPECT_EQ(w.pvnWeighting->value(), 2); // the typed weighting is kept
    EXPECT_EQ(valueOf("zerv", entry, "weighting").toDouble(), 3);
}

// The store saves ------------------------------------------------------------------------------

// One store save: the record it is given, read as a window would show it (prepare returns the
// save to run with what it read), and a column the save writes, which the other copy changes
// before the save runs.
struct StoreCase
{
    // Also the visible end of the test's name, with the same limits as in WindowCase: unique, and
    // made of letters, digits or underscores.
    std::string name;
    // The first three find the row the other copy changes. That row need not be the one handed to
    // the save: a weighting, a link or a stock line is often saved by its keys, and such a case
    // ignores the row number.
    QString table, keyColumn, key, otherColumn;
    QVariant otherValue;
    // Split in two so that the other copy can write between reading and saving. The returned
    // function runs after prepare has ended, so it must hold what was read by value; a reference
    // to a local of prepare would be dangling by then.
    std::function<std::function<void()>(qint64 row)> prepare;
};

// Same purpose as the one for WindowCase: a failure names the case instead of showing raw bytes.
void PrintTo(const StoreCase &c, std::ostream *os)
{
    *os << c.name;
}

// Built before a fixture exists, like windowCases, so reading the model is left to the prepare
// functions. In most cases the save writes "Mine" where the other copy wrote "Theirs", which makes
// a wrong winner easy to see in a failure.
std::vector<StoreCase> storeCases()
{
    using Run = std::function<void()>;
    // Gives back a function and reads nothing yet. The row is read when, say, kpiShown(row) is
    // called inside a prepare function, which is before the other copy writes.
    const auto shownOf = [](const QString &table) { return [table](qint64 row) { return rowAsShown(table, row); }; };
    const auto kpiShown = shownOf("kpis");
    const auto processShown = shownOf("process");
    const auto resourceShown = shownOf("resources");
    const auto customerShown = shownOf("customer");
    const auto committeeShown = shownOf("committee");
    // The key dates of Pack, renamed when a new name is given.
    const auto keyDates = [=](const std::optional<QString> &newName) {
        // Captures newName by copy, since the reference it comes from is gone when the test runs.
        return [=](qint64 row) -> Run {
            KeyDatesSave save;
            // Without a new name the process keeps the name it has. With "Packed" the save carries
            // name "Packed" and, below, renameFrom "Pack".
            save.name = newName.value_or("Pack");
            save.fields = {{"Notes", "Mine"}};
            save.shown = processShown(row);
            // Set only for a rename; an empty optional says that the name stays.
            const std::optional<QString> renameFrom = newName ? std::optional<QString>("Pack") : std::nullopt;
            return [=] { KeyDatesStore::saveProcess(row, save, "f", renameFrom); };
        };
    };
    return {
        {"KpiSave", "kpis", "Name", "Margin", "Formula", "Theirs",
         [=](qint64 row) -> Run {
             // This save gets the row number and the name, while the next case goes through the
             // name alone; both have to compare with the same kind of reading.
             const auto shown = kpiShown(row);
             return [=] { KpiStore::saveKpi(row, "Margin", {{"Formula", "Mine"}}, "f", shown); };
         }},
        {"KpiDetailFields", "kpis", "Name", "Margin", "Formula", "Theirs",
         [=](qint64 row) -> Run {
             const auto shown = kpiShown(row);
             return [=] { KpiDetailStore::saveKpiFields("Margin", {{"Formula", "Mine"}}, "f", shown); };
         }},
        {"ScoreCardWeighting", "zerv", "Name", "Margin", "weighting", 3,
         [=](qint64) -> Run {
             // The row passed in belongs to zerv, so the KPI's own row is looked up here. The
             // other copy changes just the weighting, so the KPI's values still match and the
             // refusal has to come from comparing the weighting read on the line below.
             const auto shown = kpiShown(KpiStore::findKpi("Margin"));
             const double weighting = KpiDetailStore::weighting("Margin", "Sales");
             return [=] {
                 // Filled in by the save. It is local to the run, as the save is expected to throw
                 // and the result is not looked at.
                 WeightingSave saved;
                 KpiDetailStore::saveScoreGuide("Margin", {}, "f", "Sales", 2.0, &saved, shown, weighting);
             };
         }},
        {"KpiDataStatus", "process_kpi", "Name", "Margin", "remarks", "Theirs",
         [](qint64) -> Run {
             const auto shown = KpiDetailStore::readDataStatus("Sales", "Order", "Margin");
             return [=] { KpiDetailStore::saveDataStatus("Sales", "Order", "Margin", "Mine", true, "f", shown); };
         }},
        {"Technique", "techniques", "technique", "Survey", "Desc", "Theirs",
         [](qint64 row) -> Run {
             // Read through the same store that saves it, so the values compared are those this
             // store itself hands to its callers.
             const auto shown = KpiSupportStore::read(SupportTable::Techniques, row);
             return [=] { KpiSupportStore::saveEntry(SupportTable::Techniques, row, "Survey", "Mine", shown); };
         }},
        {"Perspective", "zervquads", "tnname", "Spare 1", "quadrant_desc", "Theirs",
         [](qint64 row) -> Run {
             const auto shown = KpiSupportStore::read(SupportTable::Perspectives, row);
             return [=] { KpiSupportStore::savePerspective(row, "Spare 1", "Mine", ".", shown); };
         }},
        {"Objective", "objectives", "objective_name", "Grow", "action_plan", "Theirs",
         [=](qint64 row) -> Run {
             // Just the name and the action plan are given; the other values keep their defaults.
             // The name stays "Grow", so that the case is about the changed plan and not about a
             // rename.
             const auto shown = rowAsShown("objectives", row);
             ObjectiveValues values;
             values.name = "Grow";
             values.actionPlan = "Mine";
             return [=] { ObjectiveStore::SaveEditedObjective(row, values, "f", shown); };
         }},
        {"ObjectiveCsf", "objectivecsf", "CSFTitle", "Speed", "CSFdescription", "Theirs",
         [](qint64 row) -> Run {
             const auto shown = ObjectiveStore::readCsf(row);
             CsfValues values;
             values.title = "Speed";
             values.notes = "Mine";
             return [=] { ObjectiveStore::updateCsf(row, values, shown); };
         }},
        {"Process", "process", "process_name", "Pack", "Notes", "Theirs",
         [=](qint64 row) -> Run {
             ProcessEdit edit;
             edit.name = "Pack";
             edit.values = {{"Notes", "Mine"}};
             edit.shown = processShown(row);
             return [=] { ProcessStore::saveProcess(row, edit, "f"); };
         }},
        {"ProcessFields", "process", "process_name", "Pack", "catalogueid", "Theirs",
         [=](qint64 row) -> Run {
             const auto shown = processShown(row);
             return [=] { ProcessMeasureStore::saveProcessFields(row, {{"catalogueid", "Mine"}}, "f", shown); };
         }},
        {"ProcessImpact", "process", "process_name", "Pack", "cost_of_doing", "Theirs",
         [=](qint64 row) -> Run {
             // The empty list stands for no stock lines, so this case covers the process's own
             // fields; the StockLines case at the end does the reverse.
             const auto shown = processShown(row);
             return [=] { ProcessInventoryStore::saveImpact(row, {{"cost_of_doing", "Mine"}}, {}, "f", shown); };
         }},
        {"ProcessKeyDates", "process", "process_name", "Pack", "Notes", "Theirs", keyDates(std::nullopt)},
        // Refused before the new name reaches the process, its links or its objective.
        {"ProcessKeyDatesRename", "process", "process_name", "Pack", "Notes", "Theirs", keyDates("Packed")},
        {"ProcessLink", "process_relations", "source_entity", "Pack", "relnotes", "Theirs",
         [](qint64) -> Run {
             // What was shown has two parts here, the link's row and its transit lines, and both
             // are read before the other copy writes.
             LinkSave save;
             save.notes = "Mine";
             save.transit.days = 1;
             save.shown = LinkShown{ProcessLookupStore::readLink("Pack", "Ship"),
                                    ProcessLookupStore::transitLines("Pack", "Ship")};
             return [=] { ProcessLookupStore::saveLink("Pack", "Ship", save); };
         }},
        {"SupportedObjectives", "process", "process_name", "Pack", "objective_name", "Theirs",
         [=](qint64 row) -> Run {
             const auto shown = processShown(row);
             return [=] { ProcessLookupStore::saveSupportedObjectives("Pack", QString("Grow"), {"Grow"}, shown); };
         }},
        {"DefectMeasures", "process", "process_name", "Pack", "achievedProductionRate", 9,
         [=](qint64 row) -> Run {
             // Mine is 7 and the other copy's value is 9, both numbers for a number column.
             DefectMeasuresSave save;
             save.achieved = 7;
             save.shown = processShown(row);
             return [=] { ProcessMeasureStore::saveDefectMeasures("Pack", save); };
         }},
        // Moved to the parent process with the values the edit window showed.
        {"ElevateDefect", "tblProcessDefectList", "defecttitle", "Leak", "defectnotes", "Theirs",
         [](qint64) -> Run {
             // The defect's values are passed twice: dereferenced as the values to move, and as
             // the reading to compare with. Reading it must succeed, since it is dereferenced
             // without a test.
             const auto shown = ProcessMeasureStore::readDefect("Seal", "Leak");
             return [=] { ProcessMeasureStore::elevateDefect("Seal", *shown, shown); };
         }},
        {"ReviewDate", "process", "process_name", "Pack", "auditdate", "2020-01-01",
         [=](qint64 row) -> Run {
             const auto shown = processShown(row);
             return [=] { ProcessMeasureStore::setReviewDate(row, QDate(2026, 6, 3), shown); };
         }},
        {"ProcessType", "process_type", "process_type", "Assembly", "process_type", "Theirs",
         [](qint64 row) -> Run {
             // The key column is also the one the other copy changes, which works because the row
             // number was found beforehand. constFirst needs a list that is not empty, and its
             // first entry must be the row being changed.
             const TypeEntry shown = ProcessMeasureStore::processTypes().constFirst();
             return [=] { ProcessMeasureStore::updateProcessType(row, TypeChange{"Assembled", std::nullopt, shown}); };
         }},
        {"ObjectiveType", "objectivetype", "objectivetype", "Expansion", "objectivetype", "Theirs",
         [](qint64 row) -> Run {
             // The same arrangement as for the process types: the title itself is changed on both
             // sides, to "Growth" here and "Theirs" there, and the entry read first must be the
             // row passed in.
             const TypeEntry shown = ProcessMeasureStore::objectiveTypes().constFirst();
             return [=] { ProcessMeasureStore::saveObjectiveType(row, TypeChange{"Growth", std::nullopt, shown}); };
         }},
        {"ProcessStatusWord", "tblProcessStatus", "Status", "LIVE", "Desc", "Theirs",
         [](qint64 row) -> Run {
             const auto shown = rowAsShown("tblProcessStatus", row);
             return [=] { ProcessLookupStore::updateStatus(row, "LIVE", "Mine", shown); };
         }},
        {"Resource", "resources", "res_desc", "Drill", "res_partno", "Theirs",
         [=](qint64 row) -> Run {
             const auto shown = resourceShown(row);
             return [=] { ResourceStore::saveResource(row, "Drill", {{"res_partno", "Mine"}}, "f", shown); };
         }},
        {"ResourceDetail", "resources", "res_desc", "Drill", "res_partno", "Theirs",
         [=](qint64 row) -> Run {
             const auto shown = resourceShown(row);
             return [=] { ResourceDetailStore::saveResource("Drill", {{{"res_partno", "Mine"}}, {}, {}}, "f", shown); };
         }},
        {"Customer", "customer", "customer", "Greenacre", "telno", "Theirs",
         [=](qint64 row) -> Run {
             const auto shown = customerShown(row);
             return [=] { CustomerStore::saveCustomer(row, "Greenacre", {{"telno", "Mine"}}, "f", shown); };
         }},
        {"CustomerOwnWindow", "customer", "customer", "Greenacre", "telno", "Theirs",
         [=](qint64 row) -> Run {
             const auto shown = customerShown(row);
             return [=] { CustomerStore::saveOwnCustomer(row, "Greenacre", {{"telno", "Mine"}}, "f", shown); };
         }},
        {"CustomerStatusWord", "tblCustomerStatus", "Status", "GOLD", "Desc", "Theirs",
         [](qint64 row) -> Run {
             const auto shown = rowAsShown("tblCustomerStatus", row);
             return [=] { CustomerStore::updateStatus(row, "GOLD", "Mine", shown); };
         }},
        {"AnalysisGroup", "analysisgroup", "AnalysisGroup", "Results", "groupdesc", "Theirs",
         [](qint64 row) -> Run {
             const auto shown = rowAsShown("analysisgroup", row);
             AnalysisGroupEdit edit;
             edit.title = "Results";
             edit.key = "RES";
             edit.description = "Mine";
             return [=] { AnalysisGroupStore::saveGroup(row, edit, shown); };
         }},
        {"Committee", "committee", "committee_title", "Board", "committee_remit", "Theirs",
         [=](qint64 row) -> Run {
             const auto shown = committeeShown(row);
             return [=] { CommitteeStore::saveCommittee(row, "Board", {{"committee_remit", "Mine"}}, "f", shown); };
         }},
        {"CommitteeRemit", "committee", "committee_title", "Board", "committee_remit", "Theirs",
         [=](qint64 row) -> Run {
             // The remit is saved by the committee's name; the row number serves only to read what
             // was shown.
             const auto shown = committeeShown(row);
             return [=] { CommitteeStore::saveRemit("Board", QString("Mine"), std::nullopt, "f", shown); };
         }},
        {"CommitteeDescription", "committee", "committee_title", "Board", "committee_desc", "Theirs",
         [=](qint64 row) -> Run {
             const auto shown = committeeShown(row);
             return [=] {
                 CommitteeStore::saveDescription("Board", QString("Mine"), std::nullopt, std::nullopt, "f", shown);
             };
         }},
        {"Department", "departments", "dept_title", "Sales", "Contact", "Theirs",
         [](qint64 row) -> Run {
             DepartmentEdit edit;
             edit.values = {{"Contact", "Mine"}};
             edit.shown = rowAsShown("departments", row);
             return [=] { DepartmentStore::saveDepartment(row, edit, "f"); };
         }},
        {"DeptObjectives", "dept_objective", "objective_name", "Grow", "objective_status", "Theirs",
         [](qint64) -> Run {
             // value(0) gives a default entry when the list is empty instead of stopping the
             // program. The reading used is that of the link between Sales and the objective, not
             // of the objective.
             const auto shown = DeptRelationsStore::deptObjectives("Sales").value(0).link;
             return [=] { DeptRelationsStore::saveDeptObjectives("Sales", {{"Grow", "Principal", shown}}); };
         }},
        {"DeptProcessNotes", "dept_process", "process_name", "Pack", "Notes", "Theirs",
         [](qint64) -> Run {
             const auto shown = DeptRelationsStore::deptProcessNotes("Sales", "Pack")->row;
             return [=] { DeptRelationsStore::saveDeptProcessNotes("Sales", "Pack", QVariant("Mine"), shown); };
         }},
        // Shown without a link: the one there now was added by the other copy.
        {"DeptProcessNotesShownWithoutLink", "dept_process", "process_name", "Pack", "coord_x", 250,
         [](qint64) -> Run {
             // An empty RecordValues says that the window looked and found no link, so it is the
             // link's existence that must be refused. That is why the changed column can be
             // coord_x, which this save of the notes does not write.
             return [] { DeptRelationsStore::saveDeptProcessNotes("Sales", "Pack", QVariant("Mine"), RecordValues()); };
         }},
        {"SwimLaneNotes", "tblSwimLaneOwner", "parent_process", "Pack", "swimlanenotes", "Theirs",
         [](qint64) -> Run {
             const auto shown = DeptRelationsStore::swimLaneNotes("Sales", "Pack")->row;
             return [=] { DeptRelationsStore::saveSwimLaneNotes("Sales", "Pack", QVariant("Mine"), shown); };
         }},
        {"CustomerLink", "process_customer", "process_name", "Pack", "service_delivered", "Theirs",
         [](qint64) -> Run {
             // Only the link's reading is given, as no status is saved; the next case adds the
             // customer's.
             CustomerLinkSave save;
             save.serviceDelivered = "Mine";
             save.shownLink = CustomerStore::readLink("Make", "Pack", "Greenacre")->row;
             return [=] { CustomerStore::saveLink("Make", "Pack", "Greenacre", "Sales", save); };
         }},
        // The status goes into the customer, which the other copy changed.
        {"CustomerLinkStatus", "customer", "customer", "Greenacre", "Status", "Theirs",
         [=](qint64 row) -> Run {
             // The link itself has not changed, so shownLink matches and the refusal must come
             // from shownCustomer. The save must then leave the link alone too, which the
             // comparison of the whole model checks.
             CustomerLinkSave save;
             save.status = "SILVER";
             save.shownLink = CustomerStore::readLink("Make", "Pack", "Greenacre")->row;
             save.shownCustomer = customerShown(row);
             return [=] { CustomerStore::saveLink("Make", "Pack", "Greenacre", "Sales", save); };
         }},
        {"ResourceTask", "process_resource", "process_name", "Pack", "role_detail", "Theirs",
         [](qint64) -> Run {
             TaskEdit edit;
             edit.roleDetail = "Mine";
             // The reading is made in two steps, from the three keys to the row and from there to
             // the fields. The result is dereferenced, so the fixture must hold this task.
             edit.shown = ResourceStore::readTask(ResourceStore::findTask("Make", "Pack", "Drill"))->fields;
             return [=] { ResourceStore::saveTask({"Make", "Pack", "Drill"}, edit, "Sales", "f"); };
         }},
        {"KpiLink", "kpi_link", "parent_kpi", "Margin", "remarks", "Theirs",
         [](qint64) -> Run {
             const auto shown = StrategyMapStore::kpiLinkNotes("Margin", "Profit").row;
             return
                 [=] { StrategyMapStore::saveKpiLinkNotes("Margin", "Profit", QString("Mine"), std::nullopt, shown); };
         }},
        {"ProcessKpiLink", "process_kpi", "process_name", "Pack", "remarks", "Theirs",
         [](qint64) -> Run {
             // The reading comes back through the last two arguments. `found` is not checked: with
             // no link there would be no row, and the test's own row check would have stopped it
             // earlier.
             bool found = false;
             RecordValues shown;
             StrategyMapStore::processKpiNotes("Make", "Pack", "Margin", &found, &shown);
             return [=] {
                 StrategyMapStore::saveProcessKpiNotes("Make", "Pack", "Margin", "Sales", QString("Mine"), shown);
             };
         }},
        {"SupplierLink", "processsupplier", "supplier", "Acme", "servicedescription", "Theirs",
         [](qint64) -> Run {
             SupplierLinkSave save;
             save.serviceDescription = "Mine";
             save.shown = StrategyMapStore::supplierLink("Make", "Pack", "Acme").row;
             return [=] { StrategyMapStore::saveSupplierLink("Make", "Pack", "Acme", "Sales", save); };
         }},
        {"Decision", "tblprocess_or", "or_name", "OR1", "Description", "Theirs",
         [](qint64) -> Run {
             DecisionEdit edit;
             edit.description = "Mine";
             edit.shown = DecisionStore::readDecision("Make", "OR1").row;
             return [=] { DecisionStore::saveDecision("Make", "OR1", edit, true); };
         }},
        // Shown without a row: the one there now was added by the other copy.
        {"DecisionShownWithoutRow", "tblprocess_or", "or_name", "OR1", "influencingfactors", "Theirs",
         [](qint64) -> Run {
             // As with the department's process notes, the empty reading means that no row was
             // there when the window opened. It differs from leaving shown unset, so this line
             // must stay even though it assigns nothing but an empty value.
             DecisionEdit edit;
             edit.description = "Mine";
             edit.shown = RecordValues();
             return [=] { DecisionStore::saveDecision("Make", "OR1", edit, true); };
         }},
        {"SpecialSkills", "process_resource", "dept_title", "Sales", "specialskills", "Theirs",
         [](qint64) -> Run {
             // The order here is department, process model, resource, unlike the key list of the
             // window for the same record.
             const SkillsKeys keys{"Sales", "Make", "Drill"};
             const auto shown = ResourceDetailStore::readSkills(keys)->row;
             return [=] { ResourceDetailStore::saveSkills(keys, QVariant(), QVariant("Mine"), "f", shown); };
         }},
        {"ChartBox", "departments", "dept_title", "Sales", "intentwide", 99,
         [](qint64 row) -> Run {
             // The width is a number: 180 from this save against 99 from the other copy.
             ChartBox box;
             box.intentWide = 180;
             box.shown = rowAsShown("departments", row);
             return [=] { DepartmentStore::saveChartBox(row, box, "f"); };
         }},
        {"CommitteeMembers", "committeemember", "memberid", "A1", "appointment", "Theirs",
         [](qint64) -> Run {
             // The member's own row is the reading; it is taken from the first member of Board,
             // which must be A1 for the two to belong together.
             CommitteeMemberEdit edit{"A1", QString("Mine"), std::nullopt,
                                      CommitteeStore::members("Board").value(0).row};
             return [=] { CommitteeStore::saveMembers("Board", {edit}, "f"); };
         }},
        {"StockLines", "tblProcessInventory", "res_desc", "Drill", "goodinventory", 9,
         [=](qint64) -> Run {
             // The row passed in is the stock line's, so the process is looked up separately. No
             // process fields are saved and its reading still matches, so the refusal has to come
             // from entry.shown: 5 is to be stored where 1 line now says 9.
             const qint64 process = ProcessStore::findProcess("Pack");
             const auto shown = processShown(process);
             StockEntry entry;
             entry.resource = "Drill";
             entry.good = 5;
             entry.inRepair = 1;
             entry.shown = ProcessInventoryStore::stock("Pack").value(0).row;
             return [=] { ProcessInventoryStore::saveImpact(process, {}, {entry}, "f", shown); };
         }},
    };
}

// Needs no members of its own, since these cases open no window.
struct StoreSaves : DataRulesFixture, ::testing::WithParamInterface<StoreCase>
{};

// The store is called directly, so a refusal arrives as an exception and not as a message box.
// That the whole model is compared makes this stricter than the window test, which looks at two
// columns and the row count.
TEST_P(StoreSaves, AChangeAnotherCopyCommittedToAFieldTheSaveWritesIsRefused)
{
    const StoreCase &c = GetParam();
    const qint64 row = rowOf(c.table, c.keyColumn, c.key);
    ASSERT_GT(row, 0);
    // Reads the record now; nothing is saved until the returned function is called below.
    const std::function<void()> save = c.prepare(row);
    otherCopyWrites(c.table, row, c.otherColumn, c.otherValue);
    // Taken after the other copy's write, so that this write belongs to the expected state and
    // just the save's own traces would show up as a difference.
    const QStringList before = dumpModel(db());
    // Caught by hand because both the kind and the text of the error are checked. An exception of
    // another type is not caught here, and GoogleTest reports it as a failure.
    try {
        save();
        ADD_FAILURE() << "saved over the other copy's change";
    } catch (const DbError &e) {
        // The kind matters as well as the text: an unrelated database error would also leave the
        // model unchanged, and would otherwise pass for a refusal.
        EXPECT_EQ(e.kind(), DbError::Conflict) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("changed by another user")) << e.message().toStdString();
    }
    // Covers tables the case does not name, such as links or an objective that a rename would have
    // reached before the conflict was found.
    EXPECT_EQ(dumpModel(db()), before); // nothing written, the other copy's change kept
    EXPECT_EQ(valueOf(c.table, row, c.otherColumn), c.otherValue);
}

// The tests are named after their cases, for example
// Stores/StoreSaves.AChangeAnotherCopyCommittedToAFieldTheSaveWritesIsRefused/KpiSave.
INSTANTIATE_TEST_SUITE_P(Stores, StoreSaves, ::testing::ValuesIn(storeCases()),
                         [](const ::testing::TestParamInfo<StoreCase> &info) { return info.param.name; });

// The type look-ups ----------------------------------------------------------------------------

// One page of the type look-ups: the box the user types into and its column, and the column the
// other copy changes meanwhile, to a value a write-back would alter (blanks the title box trims,
// a Null the description box shows as a placeholder).
struct TypeCase
{
    std::string name;
    // The index of the tab: 0 is the page of the process types and 1 that of the objective types.
    // typedBox relies on this to choose its box.
    int page;
    // Just the title column differs between the two tables; the description is type_desc in both.
    QString table, titleColumn;
    // Decides which field the user types into; the other copy then changes the remaining one, so
    // one flag fixes both sides.
    bool typesTitle;
    // An invalid variant stands for Null, and keepsOtherValue treats it so.
    QVariant otherValue;
};

void PrintTo(const TypeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Unlike the other two suites this one has a single window class, so the fixture works out the
// boxes and columns from the parameter instead of taking functions from it.
struct TypeLookups : DataRulesFixture, ::testing::WithParamInterface<TypeCase>
{
    std::unique_ptr<frmProcessDesc> window;
    void TearDown() override
    {
        // Closed before the model goes, also when the test stopped at an ASSERT.
        window.reset();
        DataRulesFixture::TearDown();
    }
    QWidget *typedBox() const
    {
        const bool process = GetParam().page == 0;
        if (GetParam().typesTitle)
            return process ? window->txtProcessType : window->txtObjectiveType;
        // The cast gives both sides of the conditional one common type, QWidget pointer; the other
        // side then converts by itself.
        return process ? static_cast<QWidget *>(window->txtProcessDesc) : window->txtTypeDesc;
    }
    // This and otherColumn are mirror images: for ProcessTypeTitle the typed column is
    // process_type and the other one type_desc, and for ProcessTypeDescription the reverse.
    QString typedColumn() const { return GetParam().typesTitle ? GetParam().titleColumn : QString("type_desc"); }
    QString otherColumn() const { return GetParam().typesTitle ? QString("type_desc") : GetParam().titleColumn; }
    // The other copy's value is still there, exactly (a Null as Null).
    bool keepsOtherValue(qint64 row)
    {
        // A Null is tested with isNull rather than by equality, so that the case does not depend
        // on how a database Null compares with an invalid variant.
        const QVariant now = valueOf(GetParam().table, row, otherColumn());
        return GetParam().otherValue.isValid() ? now == GetParam().otherValue : now.isNull();
    }
    // Must return void because it uses ASSERT. A failing ASSERT leaves just this function; the
    // test goes on, but is marked as failed.
    void openAndEdit(const QString &typed)
    {
        // The page is chosen before Edit is clicked, so that the edit starts on the entry the case
        // is about.
        window->TabProcess->setCurrentIndex(GetParam().page);
        window->cmdEdit->click();
        ASSERT_TRUE(window->isEditing());
        setControlText(typedBox(), typed);
    }
};

TEST_P(TypeLookups, AnotherCopysChangeIsRefusedAndAnUntouchedFieldIsNeverWrittenBack)
{
    const TypeCase &c = GetParam();
    // Takes a row without a condition, which is clear because the table holds a single one; the
    // count at the end of the test confirms that.
    const qint64 row = db().scalar("SELECT _rowid_ FROM \"" + c.table + "\"").toLongLong();
    const QString typed = "Typed by me";
    // Needed for the check that the refused save left the typed column as it was.
    const QVariant typedBefore = valueOf(c.table, row, typedColumn());
    window = std::make_unique<frmProcessDesc>();
    window->show();

    openAndEdit(typed);
    // The other copy changes the field the user did not type into, and still the save is refused.
    // This is stricter than the detail windows, where such a change lets the save go on.
    otherCopyWrites(c.table, row, otherColumn(), c.otherValue);
    msgs.clear();
    window->cmdSave->click();
    EXPECT_TRUE(msgs.lastText().contains("changed by another user")) << msgs.lastText().toStdString();
    EXPECT_TRUE(window->isEditing());
    EXPECT_EQ(controlText(typedBox()), typed); // the typed text is kept
    EXPECT_EQ(valueOf(c.table, row, typedColumn()), typedBefore);
    // A window that wrote both of its boxes back would fail here: it would trim "  Bought in  ",
    // or replace the Null by what its description box shows.
    EXPECT_TRUE(keepsOtherValue(row));

    // Cancel shows the other copy's change; made again, the edit saves and leaves that field alone.
    window->cmdCancel->click();
    EXPECT_FALSE(window->isEditing());
    // The same window is used again, so the values the second edit starts from must come from what
    // Cancel read, and not from the first edit.
    openAndEdit(typed);
    msgs.clear();
    window->cmdSave->click();
    // The save button returns nothing, so leaving edit mode is the sign of success; the last
    // message is printed to explain a refusal.
    EXPECT_FALSE(window->isEditing()) << msgs.lastText().toStdString();
    EXPECT_EQ(valueOf(c.table, row, typedColumn()).toString(), typed);
    EXPECT_TRUE(keepsOtherValue(row));
    EXPECT_EQ(count("SELECT count(*) FROM \"" + c.table + "\""), 1);
}

// Two pages times two fields. In the title cases the other copy empties the description to Null;
// in the description cases it puts blanks around the title. Either way the untouched box shows
// something other than what is stored, so a needless write-back is caught.
INSTANTIATE_TEST_SUITE_P(
    Pages, TypeLookups,
    ::testing::Values(TypeCase{"ProcessTypeDescription", 0, "process_type", "process_type", false, "  Bought in  "},
                      TypeCase{"ProcessTypeTitle", 0, "process_type", "process_type", true, QVariant()},
                      TypeCase{"ObjectiveTypeDescription", 1, "objectivetype", "objectivetype", false, "  Bigger  "},
                      TypeCase{"ObjectiveTypeTitle", 1, "objectivetype", "objectivetype", true, QVariant()}),
    [](const ::testing::TestParamInfo<TypeCase> &info) { return info.param.name; });

} // namespace
