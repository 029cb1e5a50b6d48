/*
 * Builds a complete example model of a furniture maker in a new database file and deletes that
 * file again if a later step fails. The content sits in constant tables, and the write functions
 * turn their entries into rows through Writer, which works on the record handles of one shared
 * session. Rows refer to one another by title, so a title must be spelled alike wherever it is
 * used. Order matters: committees need the member ids from writePeople, the process models need
 * the row numbers from writeProcesses, and the closing SQL reads rows written earlier. One
 * transaction covers all the writing.
 */
#include "model/samplemodel.h"

#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "model/resourcecost.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/texttools.h"

#include <QDate>
#include <QFile>
#include <QHash>

#include <cmath>
#include <utility>

namespace zerv {

namespace {

using Field = std::pair<QString, QVariant>;
using Fields = QList<Field>;

// Layer of the root of the chart. writeDepartments compares a department's layer with this text to
// find the one row that gets the firm-wide settings, and writeOrganisation gives a department of
// this layer no structure link. The same words stand as the root's parent in kDepartments and as a
// title in org_layers, so the three spellings must stay equal.
const QString kHead = QStringLiteral("ORGANISATIONAL HEAD");
// Every row ships as if the record states had just been reset: nothing is "changed" yet, so an
// export of changes right after installing holds only what the user did.
const QString kClean = QStringLiteral(".");
// These layer names are copied into kDepartments while that table is being built at start-up.
// Objects in one source file are initialised from top to bottom, so the constants must stay above
// the table or it would copy strings that are not yet constructed.
const QString kInternal = QStringLiteral("Internal Dept");
// Treated like an internal department when the structure links are written: the parent is the
// upper end.
const QString kSubBranch = QStringLiteral("Internal Sub Branch");
// Turns the structure link round: for this layer the department itself is the upper end and the
// parent it names is the lower one.
const QString kSupplier = QStringLiteral("Supplier");
// Stands in the supplier field of a resource without a supplier, and in the alternate supplier
// field of every resource of the sample.
const QString kNoSupplier = QStringLiteral("No Supplier!");

// Names and titles are stored cut to 200 characters, then trimmed.
QString name(const QString &text)
{
    // The cut comes before the trim, so a cut that falls just after a space leaves no trailing
    // space behind. The titles are the keys that join the tables, so a title stored through this
    // function should also be passed through it where another row refers to it; otherwise a long
    // title would be cut on one side only.
    return cutTo(text, 200).trimmed();
}

// Same order of steps as name(), with the length chosen for the field. When two tables cut the
// same title at different lengths, the title must fit the shorter one, or the two rows no longer
// match.
QString cut(const QString &text, int length)
{
    return cutTo(text, length).trimmed();
}

// Yes is stored as -1, not 1, so a query that looks for 1 would miss it; testing for a value other
// than 0 works for both. A few department fields, such as declarebenefit and publishwebpages, hold
// plain 1 and 0 instead and do not go through here.
QVariant yesNo(bool value)
{
    return value ? -1 : 0;
}

// Colours are stored as numbers in blue-green-red order (0x00BBGGRR).
constexpr qint64 colour(int red, int green, int blue)
{
    // The parts are neither masked nor clamped, so each must lie from 0 to 255; a larger one would
    // spill into its neighbour's bits. Example: colour(255, 224, 192) is 192 x 65536 + 224 x 256 +
    // 255 = 12640511. Widening to 64 bits before the shift keeps the arithmetic in one type.
    return (qint64(blue) << 16) | (qint64(green) << 8) | qint64(red);
}

// Blue fills the high byte, so navy is 128 x 65536 = 8388608. It is the text colour of the
// departments, stakeholders and committees.
constexpr qint64 kNavy = colour(0, 0, 128);
// Red fills the low byte, so this is plain 255, and green below is 65280. writeKpis swaps the two
// between the lower and the upper band, depending on which end of the scale is the good one.
constexpr qint64 kRed = colour(255, 0, 0);
constexpr qint64 kGreen = colour(0, 255, 0);
// Red and green together, 65535. It colours the middle band of a KPI whichever end of the scale is
// good.
constexpr qint64 kYellow = colour(255, 255, 0);

// Rounding as the windows do it: to the nearest, halves to the even digit.
double roundEven(double value, int decimals = 0)
{
    // The value is scaled so that the wanted digit becomes the units digit: with 2 decimals the
    // scale is 100, and 18.478 becomes 1847.8.
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Rounding down first also suits negative values: -2.5 gives -3 with a rest of 0.5, and as -3
    // is odd it goes up to -2, the even neighbour.
    double whole = std::floor(scaled);
    const double rest = scaled - whole;
    // Decimal halves are often not exact in binary, so a rest within 1e-9 of 0.5 counts as a half.
    // 1.015 x 100 comes out a hair under 101.5; an exact test would give 1.01, while here 101 is
    // odd and the result is 1.02. 1.005 becomes 100.5 in the same way, 100 is even, and the result
    // is 1.
    if (rest > 0.5 + 1e-9 || (std::fabs(rest - 0.5) <= 1e-9 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    // Dividing by the same scale brings the rounded whole back to size; with no decimals the scale
    // is 1 and nothing changes.
    return whole / scale;
}

QString numberText(double value)
{
    // QString::number writes up to six significant digits without trailing zeros, so 8.5 becomes
    // "8.5" and 38 becomes "38". From a million upwards it switches to exponent form; the KPI
    // figures passed here go no higher than 100. The cut to 10 characters comes after the
    // conversion.
    return cut(QString::number(value), 10);
}

// A working day of the sample is 8 hours (its sysconf row); durations are kept in minutes.
constexpr int kDayHours = 8;

// Days here are working days, not calendar days. writeProcesses uses this for the time budget of a
// process, writeProcessModels for the length of a flow between two symbols.
int minutes(int days, int hours, int mins = 0)
{
    // Two days and four hours are (2 x 8 + 4) x 60 = 1200 minutes; thirty days are 14400. The
    // result is an int, ample for the spans in these tables.
    return (days * kDayHours + hours) * 60 + mins;
}

// The one way in which the write functions put rows into the model. It turns a missing table into
// a DbError and keeps no state but a reference to the session, so it must not outlive the session.
// The exception travels up to writeSampleModel, which then drops the whole file.
class Writer
{
public:
    // Marked explicit so that a session is not silently converted into a writer when it is passed
    // to a function.
    explicit Writer(ModelSession &session)
        : m_session(session)
    {
    }

    // Appends one row and returns its row number, the value that set() needs to find the row
    // again. Most callers ignore it; writePeople builds the member id from it, and writeProcesses
    // collects it for the cycle costs.
    qint64 add(const QString &table, const Fields &fields)
    {
        // A reference to the session's own handle, not a copy, so the addNew, setValue and update
        // calls below act on one and the same open record.
        RecordHandle &h = handle(table);
        h.addNew();
        for (const auto &[field, value] : fields)
            h.setValue(field, value);
        // The values are put into the new record first and stored here in one go; an exception
        // while a value is being set means that update() is not reached for this row.
        h.update();
        return h.lastModified();
    }

    // Changes one field of a row that is already stored. It serves values that cannot be known
    // when the row is added: the member id, which contains the row's own number, and the cycle
    // cost, which is summed up from tasks written later.
    void set(const QString &table, qint64 rowId, const QString &field, const QVariant &value)
    {
        RecordHandle &h = handle(table);
        // Positioning comes before edit(), since the edit applies to the handle's current row.
        // Carrying on after a failed move would leave no certain row to change, so the failure is
        // raised with the row and table in its text.
        if (!h.goToRow(rowId))
            throw DbError(QString("The new row %1 of \"%2\" is gone.").arg(rowId).arg(table));
        // The three calls belong together: open the row for editing, change the field, store it.
        h.edit();
        h.setValue(field, value);
        h.update();
    }

private:
    // Looks the table up by name on every call, so callers may switch between tables freely. It
    // returns a reference because a usable handle is guaranteed once the check below has passed.
    RecordHandle &handle(const QString &table)
    {
        RecordHandle *h = m_session.byTable(table);
        // An unknown name and a table that is not open are treated alike. Throwing here, before a
        // record is touched, makes a misspelt table name end the whole build rather than leave a
        // list out unnoticed.
        if (!h || !h->isOpen())
            throw DbError(QString("The sample model has no table \"%1\".").arg(table));
        return *h;
    }

    // Held by reference: writeSampleModel owns the session and creates the writer after it in an
    // inner scope, so the writer goes first.
    ModelSession &m_session;
};

// ---------------------------------------------------------------------------------------------
// Reference lists

void writeReferenceData(Writer &w)
{
    // The working day comes from the same constant that minutes() and timeBase() use, so the
    // stored setting and the computed durations cannot drift apart. The transit day is a separate
    // literal, 24 hours.
    w.add("sysconf", {{"standardworkingdayhours", kDayHours}, {"standardtransitdayhours", 24}});

    // One perspective. The key is written both as the name and as the title shown, so the two are
    // equal in the sample.
    struct Quad
    {
        const char *key;
        const char *desc;
    };
    // The first four keys are the values that KPIs, objectives and score cards hold in their
    // quadrant field, and the corners of the score cards are looked up by them. Renaming one here
    // means renaming it in those tables too. The sample uses neither spare.
    const Quad quads[] = {
        {"Economic", "Money: margins, cash and the cost of what we make."},
        {"Efficient", "How well we turn timber, time and effort into furniture."},
        {"Effective", "What our customers get: quality, delivery and service."},
        {"Evolve", "How we grow: new designs, new skills and new markets."},
        {"Spare 1", "Not in use."},
        {"Spare 2", "Not in use."},
    };
    for (const Quad &q : quads)
        w.add("zervquads",
              {{"tnname", q.key}, {"quadrant_name", q.key}, {"quadrant_desc", q.desc}, {"bitmappath", "."}});

    struct Layer
    {
        const char *title;
        const char *desc;
        bool internal;
    };
    // The titles repeat the layer constants at the top of the file, since departments store the
    // layer by its text. The last layer is offered as a choice; no department of the sample
    // belongs to it. The flag is true for the layers within the organisation itself.
    const Layer layers[] = {
        {"ORGANISATIONAL HEAD", "The organisation itself, the root of the chart", true},
        {"Internal Dept", "A department of the organisation", true},
        {"Internal Sub Branch", "A sub-branch hanging from a department", true},
        {"Supplier", "An outside supplier of goods or services", false},
        {"Purpose", "A purpose element of the organisation chart", false},
    };
    for (const Layer &l : layers)
        w.add("org_layers", {{"layer_title", l.title}, {"layer_desc", l.desc}, {"internal", yesNo(l.internal)}});

    // KPIs refer to these by title, and each of the four is used by at least one KPI in kKpis.
    const std::pair<const char *, const char *> techniques[] = {
        {"Direct Count", "Counted from the works records"},
        {"Ledger Analysis", "Taken from the sales and purchase ledgers"},
        {"Customer Survey", "Questionnaire sent with every delivery"},
        {"Sampling", "Random sample of finished pieces"},
    };
    for (const auto &[title, desc] : techniques)
        w.add("techniques", {{"technique", title}, {"Desc", desc}});

    struct Series
    {
        const char *title;
        const char *desc;
        const char *period;
    };
    // The title is what a KPI and a top process store, and writeKpis puts it in lower case into a
    // sentence such as "Reported weekly.". The rate of 1 with the period gives the interval, for
    // example one week.
    const Series series[] = {
        {"Weekly", "Every working week", "Week"},
        {"Monthly", "Every calendar month", "Month"},
        {"Quarterly", "Every quarter of the financial year", "Quarter"},
        {"Annually", "Once a financial year", "Year"},
    };
    for (const Series &s : series)
        w.add("series", {{"series_name", s.title},
                         {"series_desc", s.desc},
                         {"repeatrate", 1},
                         {"repeatperiod", s.period},
                         {"recstate", kClean}});

    struct Group
    {
        const char *title;
        const char *key;
        const char *desc;
        const char *type;
    };
    // KPIs point to a group by its title. The title is cut to 50 characters here but to 200 in the
    // KPI row, so a new title must stay within 50 for the two to match. The key is limited to 3
    // characters.
    const Group groups[] = {
        {"Customer Results", "1", "What customers think of our furniture and service", "RESULT"},
        {"Financial Results", "2", "Margins, cash and costs", "RESULT"},
        {"Operational Processes", "3", "How the works makes and delivers", "ENABLER"},
        {"People Development", "4", "Skills, training and wellbeing of our staff", "ENABLER"},
    };
    for (const Group &g : groups)
        w.add("analysisgroup", {{"AnalysisGroup", cut(g.title, 50)},
                                {"analysiskey", cut(g.key, 3)},
                                {"groupdesc", g.desc},
                                {"analysisgroupparent", "."},
                                {"analysisgrouptype", g.type},
                                {"islegal", yesNo(false)},
                                {"Weight", 1},
                                {"scoreoffset", 0.15},
                                {"recstate", kClean}});

    // The adoption table in writeObjectives uses these titles as the type of a department's
    // objective and cuts them to the same 50 characters, so the two agree.
    const std::pair<const char *, const char *> objectiveTypes[] = {
        {"Strategic", "Set by the board for the whole firm"},
        {"Operational", "Part of a department's running plan"},
        {"Improvement", "A change project with an end date"},
    };
    for (const auto &[title, desc] : objectiveTypes)
        w.add("objectivetype", {{"objectivetype", cut(title, 50)}, {"type_desc", desc}});

    // Stored by title in the process_type field of each process in kProcesses, where the title is
    // written uncut.
    const std::pair<const char *, const char *> processTypes[] = {
        {"Core", "Makes, sells or delivers furniture to customers"},
        {"Support", "Keeps the core processes running"},
        {"Management", "Plans and steers the firm"},
    };
    for (const auto &[title, desc] : processTypes)
        w.add("process_type", {{"process_type", title}, {"type_desc", desc}});

    // A process stores its code twice, in leanstatus and in Status; the flows between processes
    // use the same three codes. The codes are plain text in those tables, with no check against
    // this list.
    const std::pair<const char *, const char *> statuses[] = {
        {"VA", "Value adding: the customer would pay for this step"},
        {"NVA", "Non value adding: waste to be removed"},
        {"NNVA", "Necessary non value adding: needed, but the customer does not see it"},
    };
    for (const auto &[status, desc] : statuses)
        w.add("tblProcessStatus", {{"Status", status}, {"Desc", desc}, {"recstate", kClean}});

    // The customers of the sample use two of these, ACTIVE and PROSPECT; the others are there for
    // the user to choose. Customer rows cut the code to 20 characters.
    const std::pair<const char *, const char *> customerStatuses[] = {
        {"ACTIVE", "Has ordered in the last twelve months"},
        {"DORMANT", "No order for more than a year"},
        {"LAPSED", "Has told us it buys elsewhere"},
        {"PROSPECT", "Quoted for, not yet ordered"},
    };
    for (const auto &[status, desc] : customerStatuses)
        w.add("tblCustomerStatus", {{"Status", status}, {"Desc", desc}, {"recstate", kClean}});

    // The roles given to committee members in writeCommittees come from this list, but are written
    // as plain text, so a new role there needs its row here as well. Treasurer has no holder in
    // the sample.
    for (const char *role : {"Chair", "Director", "Member", "Secretary", "Treasurer"})
        w.add("committeerole", {{"Role", role}, {"recstate", kClean}});

    struct ResType
    {
        const char *title;
        const char *desc;
        bool material;
    };
    // The material flag here and the one on each entry of kResources describe the same thing
    // twice. They must agree: a resource of type Timber or of type Hardware and Consumables is
    // marked as material there too.
    const ResType resTypes[] = {
        {"Skilled Staff", "People with a trade or profession", false},
        {"Machinery", "Workshop machines and plant", false},
        {"Vehicles", "Vans and the yard forklift", false},
        {"Timber", "Sawn hardwood boards", true},
        {"Hardware and Consumables", "Fixings, finishes and packaging", true},
    };
    for (const ResType &r : resTypes)
        w.add("res_type", {{"res_type", name(r.title)}, {"type_desc", r.desc}, {"israwmaterial", yesNo(r.material)}});
}

// ---------------------------------------------------------------------------------------------
// Departments and the organisation chart

struct Address
{
    // Exactly five lines: the loops that copy an address run from 0 to 4 with no test for an end.
    // A shorter list in a table would leave null pointers in the remaining places, so unknown
    // lines are filled with text.
    const char *lines[5];
    const char *postCode;
};

const Address kWorks = {{"Willow Lane Works", "Willow Lane", "Ashcombe", "Westshire", "United Kingdom"}, "AS4 2WL"};

// The strengths and surroundings of a department with their scores. It is held by pointer from
// Department, which lets a department go without one.
struct Analysis
{
    const char *strengths, *weaknesses, *opportunities, *threats;
    // Scores in the order of the four texts above: strengths, weaknesses, opportunities, threats.
    // writeDepartments picks them by index, so a swapped pair would go unnoticed.
    double swot[4];
    const char *political, *economic, *social, *technological;
    // Again in the order of the texts: political, economic, social, technological.
    double pest[4];
};

// One row of the departments table, suppliers included. Entries are filled by position, so a new
// member must be added at the same place in each entry of kDepartments.
struct Department
{
    const char *title;
    // For a department the one above it, for a supplier the department it supplies, and for the
    // root the name of its own layer. The value is written to Parent in each case;
    // writeOrganisation decides the direction of the link from the layer.
    const char *parent;
    // A QString rather than a plain pointer, so that comparing it with the layer constants
    // compares the text.
    QString layer;
    // Leads the member id of the people in the department: prefix JOI and record number 5 would
    // give JOI/5.
    const char *prefix;
    // Place and size of the box on the organisation chart, written unchanged to the intent fields.
    int x, y, width, height;
    qint64 backColour;
    const char *contact;
    const char *telephone;
    const char *email;
    const char *fax;     // null: not known
    const char *url;     // null: not known
    const char *mission; // null: none held
    const char *description;
    // Must not be null: writeDepartments, writePeople and the supplier loop in writeProcessModels
    // follow it without a test. Several departments share one address.
    const Address *address;
    const Analysis *analysis; // null: not analysed yet
    // Zero means that no budget is held, and the budget fields are then left unset rather than
    // written as 0.
    double budget;
    // May be null, which leaves both centre fields unset. When present it contains the letters CC,
    // from which the profit centre is derived.
    const char *costCentre;
};

const Analysis kHeadAnalysis = {
    "Seventy years of joinery skill; loyal trade customers; FSC certified timber supply.",
    "Relies on two large trade customers; the finishing booth is near the end of its life.",
    "Growing demand for sustainable outdoor furniture; selling direct online.",
    "Rising hardwood prices; cheaper imported furniture in garden centres.",
    {8, 5, 7, 6},
    "Public buyers must favour local and sustainable suppliers.",
    "Garden spending follows consumer confidence and the housing market.",
    "People use their gardens as an outdoor room all year round.",
    "CNC machining and online ordering shorten lead times.",
    {5, 6, 7, 6},
};

const Analysis kProductionAnalysis = {
    "Skilled joiners; CNC router gives repeatable parts.",
    "Finishing is the bottleneck in spring; one delivery van.",
    "A second shift in the peak season; batch planning by design.",
    "Loss of skilled staff to retirement; timber shortages.",
    {7, 6, 6, 5},
    "Health and safety rules on dust and spray finishing.",
    "Energy prices raise the cost of drying and finishing.",
    "Few young people train as joiners.",
    "New water-based finishes dry faster.",
    {4, 5, 6, 7},
};

const Analysis kSalesAnalysis = {
    "Well known to garden centres across Westshire.",
    "Little online presence until last year.",
    "Hotels and councils replacing worn seating.",
    "Price competition from importers.",
    {6, 5, 8, 6},
    "Council tenders need sustainability evidence.",
    "Trade customers buy early in the year on credit.",
    "Buyers want to know where the timber comes from.",
    "Online configurator for made-to-order benches.",
    {5, 5, 7, 7},
};

// Addresses of the two suppliers. They are used twice, for the supplier's own row in departments
// and, found through department(), for the supplier's rows on the process models.
const Address kOakwood = {{"Mill Yard", "Forest Road", "Brackenford", "Westshire", "United Kingdom"}, "AS9 3OT"};
const Address kBrightfix = {{"Unit 12", "Canal Trading Estate", "Ashcombe", "Westshire", "United Kingdom"}, "AS4 8BH"};

// The head, five departments under it, three under those, one sub-branch and two suppliers. Chart
// places keep clear of the title (top 40) and the diagram key (left 80, from top 720 down).
const Department kDepartments[] = {
    {"Sample and Sons",
     "ORGANISATIONAL HEAD",
     "ORGANISATIONAL HEAD",
     "SAS",
     520,
     120,
     200,
     80,
     colour(255, 224, 192),
     "Arthur Sample",
     "01632 960100",
     "office@sampleandsons.example",
     "01632 960101",
     "www.sampleandsons.example",
     "To make hardwood garden furniture that lasts a lifetime, as a family firm that looks after its "
     "people, its customers and its woodland.",
     "Family-owned maker of hardwood garden furniture, founded in 1952 by Walter Sample. Benches, tables, "
     "chairs and planters are made to order in the Ashcombe works and sold to garden centres, hotels, "
     "councils and customers online.",
     &kWorks,
     &kHeadAnalysis,
     2400000,
     "CC100"},
    {"Finance and Administration",
     "Sample and Sons",
     kInternal,
     "FIN",
     100,
     300,
     160,
     80,
     colour(192, 224, 240),
     "Margaret Sample",
     "01632 960110",
     "accounts@sampleandsons.example",
     nullptr,
     nullptr,
     "To keep the firm's money safe, its bills paid and its customers' accounts clear.",
     "Accounts, payroll, credit control, purchasing and the office.",
     &kWorks,
     nullptr,
     180000,
     "CC110"},
    {"Production",
     "Sample and Sons",
     kInternal,
     "PRD",
     320,
     300,
     160,
     80,
     colour(192, 224, 240),
     "Thomas Sample",
     "01632 960120",
     "works@sampleandsons.example",
     nullptr,
     nullptr,
     "To make every piece right first time and deliver it when promised.",
     "Runs the works: plans the production runs, machines, assembles, finishes and delivers the furniture.",
     &kWorks,
     &kProductionAnalysis,
     1250000,
     "CC120"},
    {"Sales and Marketing",
     "Sample and Sons",
     kInternal,
     "SAM",
     540,
     300,
     160,
     80,
     colour(192, 224, 240),
     "Eleanor Sample",
     "01632 960130",
     "sales@sampleandsons.example",
     nullptr,
     nullptr,
     "To find the customers who value furniture built to last, and keep them.",
     "Trade sales to garden centres and hotels, council tenders, the online shop and the catalogue.",
     &kWorks,
     &kSalesAnalysis,
     320000,
     "CC130"},
    {"Design and Development",
     "Sample and Sons",
     kInternal,
     "DES",
     760,
     300,
     160,
     80,
     colour(192, 224, 240),
     "Priya Natarajan",
     "01632 960140",
     "design@sampleandsons.example",
     nullptr,
     nullptr,
     "To design furniture that is comfortable, beautiful and kind to the woodland.",
     "Designs new ranges, builds prototypes and prepares cutting lists and jigs for the works.",
     &kWorks,
     nullptr,
     210000,
     "CC140"},
    {"Human Resources",
     "Sample and Sons",
     kInternal,
     "HR",
     980,
     300,
     160,
     80,
     colour(192, 224, 240),
     "Owen Pritchard",
     "01632 960150",
     "people@sampleandsons.example",
     nullptr,
     nullptr,
     "To recruit, train and keep skilled and safe people.",
     "Recruitment, apprenticeships, training records, health and safety and staff welfare.",
     &kWorks,
     nullptr,
     95000,
     "CC150"},
    {"Workshop Joinery",
     "Production",
     kInternal,
     "JOI",
     230,
     480,
     160,
     80,
     colour(208, 240, 208),
     "David Hartley",
     "01632 960121",
     "joinery@sampleandsons.example",
     nullptr,
     nullptr,
     nullptr,
     "Cuts, machines and joints the hardwood parts on the bench and the CNC router.",
     &kWorks,
     nullptr,
     420000,
     "CC121"},
    {"Finishing and Assembly",
     "Production",
     kInternal,
     "FAA",
     410,
     480,
     160,
     80,
     colour(208, 240, 208),
     "Samuel Okafor",
     "01632 960122",
     "finishing@sampleandsons.example",
     nullptr,
     nullptr,
     nullptr,
     "Assembles the parts, sands, oils and inspects every piece and packs it for delivery.",
     &kWorks,
     nullptr,
     380000,
     "CC122"},
    {"Customer Service",
     "Sales and Marketing",
     kInternal,
     "CUS",
     600,
     480,
     160,
     80,
     colour(208, 240, 208),
     "Grace Whitfield",
     "01632 960131",
     "service@sampleandsons.example",
     nullptr,
     nullptr,
     nullptr,
     "Takes orders, answers questions, books deliveries and handles warranty claims.",
     &kWorks,
     nullptr,
     90000,
     "CC131"},
    {"Timber Yard",
     "Workshop Joinery",
     kSubBranch,
     "TYD",
     230,
     660,
     160,
     40,
     colour(224, 224, 224),
     "David Hartley",
     "01632 960123",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "Covered yard where incoming boards are stacked and seasoned before machining.",
     &kWorks,
     nullptr,
     0,
     nullptr},
    {"Oakwood Timber Merchants",
     "Workshop Joinery",
     kSupplier,
     "OTM",
     30,
     500,
     160,
     40,
     colour(192, 192, 255),
     "Ruth Fenwick",
     "01632 960555",
     "sales@oakwoodtimber.example",
     "01632 960556",
     "www.oakwoodtimber.example",
     nullptr,
     "Timber merchant supplying FSC certified oak and sweet chestnut boards, delivered weekly.",
     &kOakwood,
     nullptr,
     0,
     nullptr},
    {"Brightfix Hardware Supplies",
     "Finishing and Assembly",
     kSupplier,
     "BHS",
     410,
     660,
     160,
     40,
     colour(192, 192, 255),
     "Colin Marsh",
     "01632 960567",
     "orders@brightfix.example",
     "01632 960568",
     "www.brightfix.example",
     nullptr,
     "Stainless steel fixings, hinges, oils and packaging, delivered next day.",
     &kBrightfix,
     nullptr,
     0,
     nullptr},
};

// Replaces a null pointer with the placeholder and passes other texts through, an empty one
// included. The placeholder itself must not be null. No copy is made: the result points to one of
// the two arguments.
const char *text(const char *value, const char *placeholder)
{
    return value ? value : placeholder;
}

void writeDepartments(Writer &w)
{
    // One row per entry, in table order. Fields that have no value in the sample get a placeholder
    // such as "N/K" or "?", except budget and centre fields, which are left unset when they do not
    // apply.
    for (const Department &d : kDepartments) {
        // True for one entry, the root. It turns on declarebenefit and publishwebpages, fills the
        // registration fields that the others hold as "N/K", and raises the purchase limit further
        // down.
        const bool head = d.layer == kHead;
        const Address &a = *d.address;
        // Some fields hold something other than their name suggests: objective_id takes the text
        // of the mission statement, and a department without one gets a sentence saying so.
        Fields f = {
            {"dept_title", name(d.title)},
            {"Parent", name(d.parent)},
            {"layer_desc", d.layer},
            {"recstate", kClean},
            {"docprefix", d.prefix},
            {"objective_id", text(d.mission, "No Mission Statement Held!")},
            {"dept_desc", text(d.description, "No description held!")},
            {"assignbenefit", 0},
            {"declarebenefit", head ? 1 : 0},
            {"publishwebpages", head ? 1 : 0},
            {"deptmodelpath", "?"},
            {"depturl", cut(text(d.url, "N/K"), 250)},
            {"vorrelurl", "No Vorrel URL held!"},
            {"bitmappath", "."},
            {"weblogopath", "."},
            {"locallogopath", "."},
            {"useweblogo", yesNo(false)},
            {"Contact", cut(d.contact, 50)},
            {"post_code", cut(a.postCode, 40)},
            {"telephone", cut(d.telephone, 40)},
            {"fax", cut(text(d.fax, "N/K"), 50)},
            {"e_mail", cut(text(d.email, "N/K"), 50)},
            {"vatno", cut(head ? "GB 999 1952 01" : "N/K", 30)},
            {"RegistrationNo", cut(head ? "01952001" : "N/K", 30)},
            {"siccode", cut(head ? "31090" : "N/K", 30)},
            {"intent_loc_x", d.x},
            {"intent_loc_y", d.y},
            {"intentwide", d.width},
            {"intentheight", d.height},
            {"forecolour", kNavy},
            {"backcolour", d.backColour},
        };
        // Fills address_1 to address_5; the index starts at 0 while the field names start at 1.
        // The names have an underscore here and in customer, but not in member and
        // processsupplier.
        for (int i = 0; i < 5; ++i)
            f.append(Field(QString("address_%1").arg(i + 1), cut(a.lines[i], 50)));
        // A department with an analysis gets its texts and scores. The economic text goes into the
        // field environment, while its score goes into econscore.
        if (const Analysis *an = d.analysis) {
            f += Fields{
                {"strengths", an->strengths},      {"weaknesses", an->weaknesses}, {"opportunities", an->opportunities},
                {"threats", an->threats},          {"strengthscore", an->swot[0]}, {"weaknessscore", an->swot[1]},
                {"opportunityscore", an->swot[2]}, {"threatscore", an->swot[3]},   {"political", an->political},
                {"environment", an->economic},     {"social", an->social},         {"technological", an->technological},
                {"polscore", an->pest[0]},         {"econscore", an->pest[1]},     {"socialscore", an->pest[2]},
                {"techscore", an->pest[3]}};
        } else {
            // Without an analysis the same sixteen fields are still written, eight texts as "?"
            // and eight scores as 0, so both kinds of department fill the same columns.
            for (const char *field : {"strengths", "weaknesses", "opportunities", "threats", "political", "environment",
                                      "social", "technological"})
                f.append(Field(field, "?"));
            for (const char *field : {"strengthscore", "weaknessscore", "opportunityscore", "threatscore", "polscore",
                                      "econscore", "socialscore", "techscore"})
                f.append(Field(field, 0));
        }
        // Nothing has been spent yet, so the balance starts equal to the budget. Production, for
        // example, gets 1250000 in both and a limit of 5000 for one purchase; the root gets a
        // limit of 50000. The timber yard and the suppliers, with a budget of 0, skip this.
        if (d.budget > 0)
            f += Fields{{"budget", d.budget}, {"budgetbalance", d.budget}, {"max_single_purchase", head ? 50000 : 5000}};
        // The profit centre is the cost centre with CC replaced by PC, so CC121 gives PC121. The
        // replacement works on a temporary QString and leaves the table's text alone.
        if (d.costCentre)
            f += Fields{{"cost_centre", d.costCentre}, {"profit_centre", QString(d.costCentre).replace("CC", "PC")}};
        w.add("departments", f);
    }
}

void writeOrganisation(Writer &w)
{
    // Structure links: parent above child; a supplier is the upper end of its link to the
    // department it supplies, a stakeholder of its link to the department it concerns.
    const auto link = [&w](const QString &upper, const QString &lower) {
        // Both ends pass through name(), as the titles of the departments do, so that a link finds
        // its departments by equal text.
        w.add("tblorganisationstructure",
              {{"source_entity", name(upper)}, {"dest_entity", name(lower)}, {"recstate", kClean}});
    };
    // The root matches neither branch and gets no link, so the twelve entries yield eleven links.
    // Production to Workshop Joinery runs from parent to child; Oakwood Timber Merchants to
    // Workshop Joinery runs from the supplier to the department named as its parent.
    for (const Department &d : kDepartments) {
        if (d.layer == kInternal || d.layer == kSubBranch)
            link(d.parent, d.title);
        else if (d.layer == kSupplier)
            link(d.title, d.parent);
    }

    struct Stakeholder
    {
        const char *name;
        const char *desc;
        const char *parent;
        bool inOrg;
        int x, y;
    };
    // The parent must be the title of a department, because it becomes the lower end of the
    // structure link written after the row. The two numbers at the end are the place on the chart.
    const Stakeholder stakeholders[] = {
        {"Family Shareholders", "The Sample family, who own every share of the firm", "Sample and Sons", true, 260, 120},
        {"Local Community", "Neighbours of the works and the schools we take apprentices from", "Human Resources",
         false, 1000, 560},
    };
    for (const Stakeholder &s : stakeholders) {
        // The symbols share one size, 160 by 40, and one colour; place, texts and the flag for
        // being within the organisation differ.
        w.add("stakeholder", {{"stakeholder_name", s.name},
                              {"stakeholder_desc", s.desc},
                              {"Parent", s.parent},
                              {"in_org", yesNo(s.inOrg)},
                              {"coord_x", s.x},
                              {"coord_y", s.y},
                              {"intWidth", 160},
                              {"intHeight", 40},
                              {"forecolour", kNavy},
                              {"backcolour", colour(255, 255, 192)},
                              {"recstate", kClean}});
        link(s.name, s.parent);
    }

    // Talks between departments that are not parent and child, kept in a table of their own and so
    // apart from the structure links. Both ends are department titles.
    w.add("internalcomms",
          {{"source_entity", name("Sales and Marketing")},
           {"dest_entity", name("Design and Development")},
           {"Notes", "Monthly range meeting: what customers ask for and what the designers are working on."},
           {"recstate", kClean}});
    w.add("internalcomms", {{"source_entity", name("Customer Service")},
                            {"dest_entity", name("Finishing and Assembly")},
                            {"Notes", "Warranty claims are passed to the finishing supervisor every Friday."},
                            {"recstate", kClean}});

    // The diagram is named by a text: the chart of the organisation by this word, a process model
    // by the name of its top process, as at the end of writeProcessModels.
    w.add("diagramnotes", {{"diagram", "Organisation"},
                           {"Notes", "Sample and Sons: family makers of hardwood garden furniture since 1952."},
                           {"coordx", 760},
                           {"coordy", 640},
                           {"TextWidth", 360},
                           {"TextHeight", 80}});
}

// ---------------------------------------------------------------------------------------------
// People and committees

struct Person
{
    // The forename and surname together form the key under which writePeople returns the member
    // id, so the pair must be unique within kPeople; a second person of the same name would
    // replace the first in the map.
    const char *title, *forename, *surname, *initials, *postNominals;
    // Must be a title in kDepartments. The department supplies the work address, the telephone
    // number and the prefix of the member id.
    const char *dept;
    const char *seniority;
    // When set, the title of an entry in kResources. It is written as it stands, without a lookup,
    // so a misspelt title would raise no error here.
    const char *resource; // null: not linked to a resource
    bool onBoard;
};

const Person kPeople[] = {
    {"Mr", "Arthur", "Sample", "A J", "N/K", "Sample and Sons", "Managing Director", nullptr, true},
    {"Mrs", "Margaret", "Sample", "M E", "FCA", "Finance and Administration", "Finance Director", nullptr, true},
    {"Mr", "Thomas", "Sample", "T W", "N/K", "Production", "Production Director", nullptr, true},
    {"Ms", "Eleanor", "Sample", "E R", "N/K", "Sales and Marketing", "Sales Director", nullptr, true},
    {"Mr", "David", "Hartley", "D", "N/K", "Workshop Joinery", "Head Joiner", "Master Joiner", false},
    {"Mr", "Samuel", "Okafor", "S O", "N/K", "Finishing and Assembly", "Finishing Supervisor", "Finishing Operative",
     false},
    {"Dr", "Priya", "Natarajan", "P", "PhD", "Design and Development", "Head of Design", "Furniture Designer", false},
    {"Mr", "Owen", "Pritchard", "O G", "N/K", "Human Resources", "HR Manager", nullptr, false},
    {"Miss", "Grace", "Whitfield", "G", "N/K", "Customer Service", "Customer Service Manager", "Sales Adviser", false},
    {"Mrs", "Lucy", "Brennan", "L M", "N/K", "Finance and Administration", "Accounts Supervisor", nullptr, false},
    {"Mr", "Kieran", "Doyle", "K", "N/K", "Production", "Transport Supervisor", "Delivery Driver", false},
    {"Miss", "Hannah", "Sample", "H", "N/K", "Design and Development", "Junior Designer", "Furniture Designer", false},
};

const Department &department(const QString &title)
{
    // Compares whole titles with letter case, from the first entry on. The reference returned
    // points into the constant table and stays valid for the run of the program. Suppliers are
    // entries of this table too, which is why the supplier loop in writeProcessModels can ask for
    // one by name.
    for (const Department &d : kDepartments) {
        if (title == d.title)
            return d;
    }
    // Ends the whole build. A name that does not match a department is a mistake in the tables of
    // this file, and a row with empty address fields would hide it.
    throw DbError(QString("The sample has no department \"%1\".").arg(title));
}

// Writes the key people and returns their member ids by "forename surname".
QHash<QString, QString> writePeople(Writer &w)
{
    // The map is the link to the next step: writeCommittees knows people by name, while the
    // committee rows store the member id.
    QHash<QString, QString> ids;
    for (const Person &p : kPeople) {
        // Found before the row is built, because several of its fields come from the department.
        const Department &d = department(p.dept);
        Fields f = {{"Title", p.title},
                    {"forename", p.forename},
                    {"surname", p.surname},
                    {"Initials", p.initials},
                    {"postnominals", p.postNominals},
                    {"dept_title", name(p.dept)},
                    {"deptseniority", p.seniority},
                    {"postcode", d.address->postCode},
                    {"telephone", d.telephone},
                    {"fax", "N/K"},
                    {"email", QString("%1.%2@sampleandsons.example").arg(p.forename, p.surname).toLower()},
                    {"homepostcode", "N/K"},
                    {"hometelephone", "N/K"},
                    {"homefax", "N/K"},
                    {"homeemail", "N/K"},
                    {"photopath", "."},
                    {"Notes", "."},
                    {"isonboard", yesNo(p.onBoard)},
                    {"recstate", kClean}};
        // The department's address becomes the person's work address, and the five home lines get
        // the placeholder. Field names run from 1 and have no underscore.
        for (int i = 0; i < 5; ++i) {
            f.append(Field(QString("address%1").arg(i + 1), d.address->lines[i]));
            f.append(Field(QString("homeaddress%1").arg(i + 1), "N/K"));
        }
        // Left unset for a person without a linked resource, instead of storing a placeholder that
        // looks like a title.
        if (p.resource)
            f.append(Field("res_desc", name(p.resource)));
        // The row must be stored first, since its number is part of the member id that set() fills
        // in two steps later.
        const qint64 recId = w.add("member", f);
        // The member id is the department's document prefix and the record number, as the tidy-up builds it.
        const QString id = QString("%1/%2").arg(QString(d.prefix).trimmed()).arg(recId);
        // Completes the row just added. With prefix FIN and record number 2 the id would be FIN/2.
        w.set("member", recId, "memberid", id);
        // Keyed by forename, one space and surname, exactly as the committee lists spell their
        // members.
        ids.insert(QString("%1 %2").arg(p.forename, p.surname), id);
    }
    return ids;
}

// Writes the committees, their links to departments and their members. It takes the map from
// writePeople, so the people have to be in the table first.
void writeCommittees(Writer &w, const QHash<QString, QString> &memberIds)
{
    struct Committee
    {
        const char *title, *remit, *desc;
        bool mainBoard;
        int x, y;
        // Titles of the departments the committee is linked to; each one gives two rows, see
        // below.
        QList<const char *> departments;
        QList<std::pair<const char *, const char *>> members; // person, role
    };
    // The members are listed by name with their role. The order in the list counts, because the
    // appointment dates are given out in that order.
    const Committee committees[] = {
        {"Board of Directors",
         "Sets the firm's strategy, approves the budget and the objectives, and watches the KPIs every month.",
         "The four family directors. Meets on the first Tuesday of every month.",
         true,
         780,
         120,
         {"Sample and Sons"},
         {{"Arthur Sample", "Chair"},
          {"Margaret Sample", "Secretary"},
          {"Thomas Sample", "Director"},
          {"Eleanor Sample", "Director"}}},
        {"Health and Safety Committee",
         "Reviews accidents and near misses, dust and spray-booth checks, and the training plan for machine work.",
         "Managers and staff representatives from the works. Meets every quarter.",
         false,
         820,
         480,
         {"Production", "Human Resources", "Workshop Joinery"},
         {{"Thomas Sample", "Chair"},
          {"Owen Pritchard", "Secretary"},
          {"David Hartley", "Member"},
          {"Samuel Okafor", "Member"},
          {"Kieran Doyle", "Member"}}},
    };
    // First appointment, 3 April 2023. The date is kept outside the loop over the committees, so
    // it runs on from one committee to the next.
    QDate appointed(2023, 4, 3);
    for (const Committee &c : committees) {
        // Cut and trimmed once and then used for the committee, its links and its members, so the
        // key is the same text in the four tables.
        const QString title = name(c.title);
        w.add("committee", {{"committee_title", title},
                            {"committee_remit", c.remit},
                            {"committee_desc", c.desc},
                            {"ismainboard", yesNo(c.mainBoard)},
                            {"coord_x", c.x},
                            {"coord_y", c.y},
                            {"intWidth", 160},
                            {"intHeight", 40},
                            {"forecolour", kNavy},
                            {"backcolour", colour(255, 240, 200)},
                            {"recstate", kClean}});
        // The chart stores a committee's link to a department as a structure link as well.
        for (const char *dept : c.departments) {
            // The link that belongs to the committee itself; the row after it draws the same link
            // in the structure, with the committee as the upper end. Both must be written for the
            // two tables to agree.
            w.add("deptcommittee", {{"committee_title", title}, {"dept_title", name(dept)}, {"recstate", kClean}});
            w.add("tblorganisationstructure",
                  {{"source_entity", title}, {"dest_entity", name(dept)}, {"recstate", kClean}});
        }
        for (const auto &[person, role] : c.members) {
            // value() returns an empty string, without an error, for a name that is not in the
            // map, so a name in the list must match a person's forename and surname exactly.
            w.add("committeemember", {{"committee_title", title},
                                      {"memberid", memberIds.value(person)},
                                      {"appointment", role},
                                      {"appointmentdate", QDateTime(appointed, QTime(10, 0))},
                                      {"recstate", kClean}});
            // Each member is appointed a week after the one before. The four of the first
            // committee take 3 to 24 April, the second committee starts on 1 May, and its fifth
            // member gets 29 May 2023.
            appointed = appointed.addDays(7);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// KPIs and score cards

struct Kpi
{
    // The name is the key by which score cards, parent links, resource cards and process models
    // refer to a KPI.
    const char *name;
    const char *dept;
    const char *quadrant;
    const char *type; // "Lead" or "Lag"
    const char *aim;
    const char *formula;
    const char *expressedAs;
    const char *technique;
    const char *series;
    const char *group;
    // Listed from the bad side to the good, between the two ends of the scale. Worst may be larger
    // than best: for Debtor Days they are 55 and 30, with the target 40 between them. writeKpis
    // reads the direction of the scale from that.
    double minimum, worst, target, best, maximum;
    const char *parent; // null: no parent KPI
    const char *status; // "Upper", "Mean" or "Lower"
    // Eight flags filled by position. In the row, survey is written to efqm and asScore to
    // recordasscore; the others go to fields of a similar name.
    bool topLevel, survey, internal, customer, people, society, benchmarked, asScore;
    const char *risk;
    const char *scoreGuide;
};

// A parent is referred to by name, so it may stand after its child: Orders Despatched on Time
// names Customer Satisfaction Score, which comes next. Each quadrant name must have an entry in
// the corner map of writeKpis.
const Kpi kKpis[] = {
    {"Gross Margin on Furniture Sales",
     "Finance and Administration",
     "Economic",
     "Lag",
     "Keep the margin on furniture sold high enough to fund new designs and fair pay.",
     "(Sales - cost of timber, fixings, finish and direct labour) / sales x 100, from the monthly accounts.",
     "Percent",
     "Ledger Analysis",
     "Monthly",
     "Financial Results",
     20,
     30,
     38,
     45,
     55,
     nullptr,
     "Mean",
     true,
     false,
     true,
     false,
     false,
     false,
     true,
     false,
     "Checked against the annual audit; a one-off timber price rise can distort a single month.",
     "Upper at 45% or more, Mean from 30% to 45%, Lower under 30%."},
    {"Debtor Days",
     "Finance and Administration",
     "Economic",
     "Lag",
     "Get paid by trade customers within our 30 day terms.",
     "Trade debtors at month end / credit sales of the last 90 days x 90.",
     "Days",
     "Ledger Analysis",
     "Monthly",
     "Financial Results",
     20,
     55,
     40,
     30,
     90,
     "Gross Margin on Furniture Sales",
     "Mean",
     false,
     false,
     true,
     false,
     false,
     false,
     false,
     false,
     "Council payments run on their own cycle and are shown separately.",
     "Upper at 30 days or fewer, Mean up to 55 days, Lower beyond."},
    {"Timber Yield per Cubic Metre",
     "Workshop Joinery",
     "Efficient",
     "Lead",
     "Turn more of every cubic metre of oak into finished parts.",
     "Volume of finished parts / volume of boards issued to the workshop x 100.",
     "Percent",
     "Direct Count",
     "Weekly",
     "Operational Processes",
     40,
     55,
     62,
     70,
     85,
     "Gross Margin on Furniture Sales",
     "Upper",
     false,
     false,
     true,
     false,
     false,
     true,
     false,
     false,
     "Board volumes are taken from the delivery notes; offcuts sold for firewood do not count as yield.",
     "Upper at 70% or more, Mean from 55% to 70%, Lower under 55%."},
    {"Orders Despatched on Time",
     "Production",
     "Efficient",
     "Lag",
     "Despatch every order on or before the date promised to the customer.",
     "Orders despatched by the promised date / orders despatched x 100.",
     "Percent",
     "Direct Count",
     "Weekly",
     "Operational Processes",
     60,
     85,
     95,
     98,
     100,
     "Customer Satisfaction Score",
     "Mean",
     true,
     false,
     false,
     true,
     false,
     false,
     false,
     false,
     "A date changed at the customer's request counts as the new promised date.",
     "Upper at 98% or more, Mean from 85% to 98%, Lower under 85%."},
    {"Customer Satisfaction Score",
     "Customer Service",
     "Effective",
     "Lag",
     "Know how happy customers are with the furniture and the service, and act on it.",
     "Average score of the questionnaire sent with every delivery, marked 1 to 10.",
     "Score out of 10",
     "Customer Survey",
     "Quarterly",
     "Customer Results",
     1,
     7,
     8.5,
     9.2,
     10,
     nullptr,
     "Upper",
     true,
     true,
     false,
     true,
     false,
     false,
     true,
     true,
     "Only about one customer in four replies; results from fewer than 20 replies are not reported.",
     "Upper at 9.2 or more, Mean from 7 to 9.2, Lower under 7."},
    {"Warranty Returns Rate",
     "Finishing and Assembly",
     "Effective",
     "Lag",
     "Keep faults that reach the customer to a minimum.",
     "Pieces returned or repaired under warranty / pieces delivered in the last 12 months x 100.",
     "Percent",
     "Sampling",
     "Monthly",
     "Customer Results",
     0,
     3,
     1.5,
     0.5,
     10,
     "Customer Satisfaction Score",
     "Mean",
     false,
     false,
     false,
     true,
     false,
     false,
     false,
     false,
     "Damage in transit is counted separately and not as a warranty return.",
     "Upper at 0.5% or less, Mean up to 3%, Lower above 3%."},
    {"New Designs Launched per Year",
     "Design and Development",
     "Evolve",
     "Lead",
     "Bring new designs to the catalogue every year, each made from certified timber.",
     "Count of designs approved for production in the financial year.",
     "Designs",
     "Direct Count",
     "Annually",
     "Operational Processes",
     0,
     2,
     4,
     6,
     10,
     nullptr,
     "Mean",
     true,
     false,
     true,
     false,
     false,
     true,
     false,
     false,
     "A design counts when the board approves it for production, not when it is sketched.",
     "Upper at 6 or more, Mean from 2 to 6, Lower under 2."},
    {"Training Days per Employee",
     "Human Resources",
     "Evolve",
     "Lead",
     "Give every member of staff time to learn and keep their skills up to date.",
     "Days of training recorded / average number of employees in the year.",
     "Days",
     "Direct Count",
     "Quarterly",
     "People Development",
     0,
     2,
     4,
     6,
     12,
     "New Designs Launched per Year",
     "Lower",
     false,
     false,
     true,
     false,
     true,
     false,
     false,
     false,
     "Apprentice college days are counted; toolbox talks under one hour are not.",
     "Upper at 6 days or more, Mean from 2 to 6, Lower under 2."},
};

void writeKpis(Writer &w)
{
    for (const Kpi &k : kKpis) {
        // The direction is not stored in the table but derived. Debtor Days has best 30 and worst
        // 55, so low is good; Gross Margin on Furniture Sales has best 45 and worst 30, so high is
        // good. It decides which end of the scale is green.
        const bool lowIsGood = k.best < k.worst;
        // Start and end of the middle band in rising order, whichever way the scale runs: 30 to 55
        // for Debtor Days, 30 to 45 for the gross margin. Using worst and best directly would turn
        // the band upside down when low is good.
        const double bandStart = std::min(k.worst, k.best);
        const double bandEnd = std::max(k.worst, k.best);
        // Three bands follow from four numbers: minimum to bandStart, bandStart to bandEnd,
        // bandEnd to maximum. The band limits are stored as numbers in rising order. The
        // tolerances are stored as text and by merit instead: upper_tolerance is the best value
        // and lower_tolerance the worst, so for Debtor Days the upper one is 30 and the lower one
        // 55.
        w.add("kpis", {
                          {"Name", name(k.name)},
                          {"effect_date", QDate(2025, 4, 1)},
                          {"end_date", QDate(2028, 3, 31)},
                          {"dept_title", name(k.dept)},
                          {"aim", k.aim},
                          {"quadrant", k.quadrant},
                          {"Type", k.type},
                          {"efqm", yesNo(k.survey)},
                          {"internal", yesNo(k.internal)},
                          {"benchmarked", yesNo(k.benchmarked)},
                          {"customer", yesNo(k.customer)},
                          {"people", yesNo(k.people)},
                          {"society", yesNo(k.society)},
                          {"Formula", k.formula},
                          {"Average", numberText(k.target)},
                          {"upper_tolerance", numberText(k.best)},
                          {"lower_tolerance", numberText(k.worst)},
                          {"expressed_as", cut(k.expressedAs, 150)},
                          {"technique", k.technique},
                          {"series", k.series},
                          {"AnalysisGroup", name(k.group)},
                          {"threshold", yesNo(false)},
                          {"recordasscore", yesNo(k.asScore)},
                          {"anticipatedminimum", numberText(k.minimum)},
                          {"anticipatedmaximum", numberText(k.maximum)},
                          {"badness_check", k.risk},
                          {"kpi_parent", k.parent ? name(k.parent) : QString("?")},
                          {"nextreportdate", QDate(2025, 7, 1)},
                          {"scoreinstructions", k.scoreGuide},
                          {"currentstatus", k.status},
                          {"meanstart", bandStart},
                          {"upperstart", bandEnd},
                          {"uppermeanstart", bandEnd},
                          {"upperupperstart", k.maximum},
                          {"lowermeanstart", k.minimum},
                          {"lowerupperstart", bandStart},
                          {"uppertrigger", bandEnd},
                          {"lowertrigger", bandStart},
                          {"lowercolour", lowIsGood ? kGreen : kRed},
                          {"uppercolour", lowIsGood ? kRed : kGreen},
                          {"averagecolour", kYellow},
                          {"publicscore", yesNo(false)},
                          {"thisisatoplevelindicator", yesNo(k.topLevel)},
                          {"upperscoreimage", "No"},
                          {"averagescoreimage", "No"},
                          {"lowerscoreimage", "No"},
                          {"usemyimages", yesNo(false)},
                          {"xlinkfinance", "?"},
                          {"xlinkefficient", "?"},
                          {"xlinkeffective", "?"},
                          {"xlinkevolve", "?"},
                          {"recstate", kClean},
                      });
        // A KPI with a parent also gets a link row, with sentences built from the names and the
        // child's series, such as "Debtor Days feeds Gross Margin on Furniture Sales." and
        // "Reported monthly.". The parent also stands in the KPI's own row, where a KPI without
        // one holds "?".
        if (k.parent)
            w.add("kpi_link", {{"parent_kpi", name(k.parent)},
                               {"child_kpi", name(k.name)},
                               {"remarks", QString("%1 feeds %2.").arg(k.name, k.parent)},
                               {"datasummary", QString("Reported %1.").arg(QString(k.series).toLower())},
                               {"recstate", kClean}});
    }

    // Score cards: each perspective has its own corner of the card (top, left); a second KPI of the
    // same perspective stands 120 to the right of the first.
    const QHash<QString, std::pair<int, int>> corner = {{"Economic", {120, 240}},
                                                        {"Efficient", {120, 640}},
                                                        {"Effective", {400, 240}},
                                                        {"Evolve", {400, 640}}};
    // One card per department. A KPI may appear on several cards and on the card of a department
    // that does not own it: Production shows Warranty Returns Rate, which belongs to Finishing and
    // Assembly. The order of the names decides which symbol of a perspective stands first.
    const std::pair<const char *, QList<const char *>> cards[] = {
        {"Sample and Sons",
         {"Gross Margin on Furniture Sales", "Orders Despatched on Time", "Customer Satisfaction Score",
          "New Designs Launched per Year"}},
        {"Finance and Administration", {"Gross Margin on Furniture Sales", "Debtor Days"}},
        {"Production", {"Orders Despatched on Time", "Timber Yield per Cubic Metre", "Warranty Returns Rate"}},
        {"Sales and Marketing", {"Gross Margin on Furniture Sales", "Customer Satisfaction Score"}},
        {"Design and Development", {"New Designs Launched per Year"}},
        {"Human Resources", {"Training Days per Employee"}},
        {"Workshop Joinery", {"Timber Yield per Cubic Metre"}},
        {"Finishing and Assembly", {"Warranty Returns Rate"}},
        {"Customer Service", {"Customer Satisfaction Score", "Orders Despatched on Time"}},
    };
    for (const auto &[dept, kpis] : cards) {
        // Counts the symbols placed so far in each perspective of this card. It is created anew
        // for every card; kept across cards, it would push the symbols of later cards further and
        // further to the right.
        QHash<QString, int> used;
        for (const char *kpiName : kpis) {
            // The card row stores the KPI's own perspective, looked up by name. A name that is not
            // in kKpis would leave this empty and the corner lookup at 0, 0, with no error, so the
            // names must match exactly.
            QString quadrant;
            for (const Kpi &k : kKpis) {
                if (kpiName == QString(k.name))
                    quadrant = k.quadrant;
            }
            const auto [top, left] = corner.value(quadrant);
            // The count before the increment, so the first symbol gets 0. On the Production card,
            // Orders Despatched on Time stands at left 640, Timber Yield per Cubic Metre at 760,
            // and Warranty Returns Rate, of another perspective, at 240.
            const int slot = used[quadrant]++;
            // coordx takes the distance from the top and coordy the distance from the left. The
            // weight is shared out equally and rounded: four KPIs get 0.25 each, three get 0.33
            // each, which adds up to 0.99.
            w.add("zerv", {{"Name", name(kpiName)},
                           {"dept_title", name(dept)},
                           {"quadrant", quadrant},
                           {"quad_no", "1"},
                           {"coordx", top},
                           {"coordy", left + 120 * slot},
                           {"weighting", roundEven(1.0 / kpis.size(), 2)},
                           {"recstate", kClean}});
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Objectives

struct Csf
{
    // A success factor of an objective: its title and description, then its effect on each of the
    // four perspectives in the order in which the scores follow.
    const char *title, *description, *economic, *efficient, *effective, *evolve;
    // Economic, efficient, effective, evolve, read by index in writeObjectives.
    int scores[4];
    QDate planned, actual; // an actual date not yet reached is 01/01/1901, "not set"
};

struct Objective
{
    // The name is the key that the factors and the departments' adoptions use. It must not exceed
    // 70 characters, the length kept in the objectives table; the other tables keep up to 200.
    const char *name, *id, *quadrant, *description, *actionPlan, *target;
    bool charter, mission, vision;
    // An actual end that has not been reached is an invalid date, QDate(), and its field is then
    // left unset. This differs from the factors, which store kNotSet.
    QDate plannedStart, plannedEnd, actualStart, actualEnd;
    QList<Csf> csfs;
};

// A real date that is written to the row like the others, so the actual date of a factor is stored
// in every case. The entries of kObjectives copy it while they are built, so it has to stand above
// them.
const QDate kNotSet(1901, 1, 1);

// Each objective has two success factors here, but the loops take a list of any length. The ids
// are stored cut to 5 characters, so a longer one could collide with another.
const Objective kObjectives[] = {
    {"Grow Garden Furniture Sales",
     "OBJ1",
     "Economic",
     "Grow sales by a tenth a year while keeping the margin.",
     "Win two new hotel groups; launch the online configurator; attend the spring garden trade show.",
     "Sales up 10% on last year with a gross margin of at least 38%.",
     false,
     true,
     true,
     QDate(2025, 4, 1),
     QDate(2026, 3, 31),
     QDate(2025, 4, 7),
     QDate(),
     {{"Trade accounts kept",
       "Keep every garden centre account we have.",
       "Repeat trade is most of our income.",
       "Batch orders keep the works busy.",
       "Trade buyers recommend us.",
       "Stable income pays for new designs.",
       {5, 3, 4, 2},
       QDate(2025, 6, 30),
       QDate(2025, 6, 20)},
      {"Online shop orders",
       "Take a fifth of sales through the online shop.",
       "Online orders carry a higher margin.",
       "Orders come with full details, fewer errors.",
       "Customers choose finish and size themselves.",
       "Teaches us to sell direct.",
       {4, 3, 3, 4},
       QDate(2025, 12, 31),
       kNotSet}}},
    {"Reduce Timber Waste",
     "OBJ2",
     "Efficient",
     "Turn more of every board into furniture and sell the offcuts.",
     "Nest parts on the CNC router; plan cutting lists by board length; sell offcuts as kindling.",
     "Timber yield of 70% by March.",
     false,
     false,
     false,
     QDate(2025, 5, 1),
     QDate(2026, 3, 31),
     QDate(2025, 5, 6),
     QDate(),
     {{"Cutting lists nested",
       "Every cutting list is nested before the boards are cut.",
       "Less timber bought per piece.",
       "Fewer cuts and less handling.",
       "No change for the customer.",
       "Joiners learn the nesting software.",
       {4, 5, 1, 3},
       QDate(2025, 9, 30),
       QDate(2025, 9, 12)},
      {"Offcuts sold",
       "Offcuts are bagged and sold rather than skipped.",
       "Small extra income.",
       "Yard kept clear.",
       "Local customers buy kindling.",
       "None.",
       {2, 3, 1, 1},
       QDate(2025, 11, 30),
       kNotSet}}},
    {"Delight Every Customer",
     "OBJ3",
     "Effective",
     "Deliver furniture that is right first time, on the promised day.",
     "Confirm delivery dates by text; final inspection of every piece; call back every complaint within a day.",
     "Customer satisfaction of 9 out of 10 and 95% of orders on time.",
     true,
     true,
     false,
     QDate(2025, 4, 1),
     QDate(2026, 3, 31),
     QDate(2025, 4, 1),
     QDate(),
     {{"Delivery dates kept",
       "Customers get their furniture on the day we promised.",
       "Fewer credit notes.",
       "Van routes planned a week ahead.",
       "The main thing customers remember.",
       "None.",
       {3, 3, 5, 1},
       QDate(2025, 8, 31),
       kNotSet},
      {"Complaints answered in a day",
       "Every complaint gets a call back within one working day.",
       "Keeps accounts we might lose.",
       "Problems reach the works quickly.",
       "Customers feel listened to.",
       "Complaints show where to improve.",
       {2, 2, 5, 3},
       QDate(2025, 6, 30),
       QDate(2025, 6, 2)}}},
    {"Launch a Sustainable Product Range",
     "OBJ4",
     "Evolve",
     "A range of garden furniture made wholly from certified and reclaimed timber.",
     "Design six pieces; prototype and test; approve for production; launch at the spring trade show.",
     "Six new designs in the catalogue by the spring show.",
     true,
     false,
     true,
     QDate(2025, 6, 1),
     QDate(2026, 4, 30),
     QDate(2025, 6, 2),
     QDate(),
     {{"Reclaimed timber source",
       "A steady supply of reclaimed oak is found.",
       "Cheaper than new oak.",
       "Needs extra de-nailing time.",
       "Customers like the story.",
       "Opens a new market.",
       {3, 2, 3, 5},
       QDate(2025, 10, 31),
       kNotSet},
      {"Designs approved",
       "Six designs pass the board's approval.",
       "Price set for margin.",
       "Cutting lists ready for the works.",
       "Tested for comfort and strength.",
       "The range grows.",
       {3, 3, 4, 5},
       QDate(2026, 2, 28),
       kNotSet}}},
    {"Develop Our People",
     "OBJ5",
     "Evolve",
     "Keep our joinery skills in the firm as the older joiners retire.",
     "Take two apprentices a year; pair each with a master joiner; record training days.",
     "Four training days per employee a year.",
     true,
     true,
     false,
     QDate(2025, 4, 1),
     QDate(2027, 3, 31),
     QDate(2025, 9, 1),
     QDate(),
     {{"Apprentices taken on",
       "Two apprentices start every September.",
       "Wages budgeted.",
       "Extra hands in the peak season.",
       "Skills stay with the firm.",
       "The next generation of joiners.",
       {2, 3, 3, 5},
       QDate(2025, 9, 30),
       QDate(2025, 9, 1)},
      {"Training recorded",
       "Every training day is recorded against the person.",
       "None.",
       "Shows gaps quickly.",
       "Certified staff on the machines.",
       "Shows who is ready to move up.",
       {1, 3, 3, 4},
       QDate(2025, 7, 31),
       QDate(2025, 7, 18)}}},
};

void writeObjectives(Writer &w)
{
    struct Adoption
    {
        const char *dept;
        const char *objective;
        const char *type;
    };
    // Which departments take up which objective, and as what type. The order within a department
    // becomes its status_order, and the number of entries per objective decides whether it counts
    // as shared.
    const Adoption adoptions[] = {
        {"Sample and Sons", "Grow Garden Furniture Sales", "Strategic"},
        {"Sample and Sons", "Reduce Timber Waste", "Strategic"},
        {"Sample and Sons", "Delight Every Customer", "Strategic"},
        {"Sample and Sons", "Launch a Sustainable Product Range", "Strategic"},
        {"Sample and Sons", "Develop Our People", "Strategic"},
        {"Finance and Administration", "Grow Garden Furniture Sales", "Operational"},
        {"Sales and Marketing", "Grow Garden Furniture Sales", "Strategic"},
        {"Sales and Marketing", "Delight Every Customer", "Operational"},
        {"Production", "Reduce Timber Waste", "Operational"},
        {"Production", "Delight Every Customer", "Operational"},
        {"Workshop Joinery", "Reduce Timber Waste", "Improvement"},
        {"Customer Service", "Delight Every Customer", "Operational"},
        {"Design and Development", "Launch a Sustainable Product Range", "Strategic"},
        {"Human Resources", "Develop Our People", "Strategic"},
    };
    // Counted before the objectives are written, because each objective's row states whether it is
    // shared. Reduce Timber Waste is adopted by three departments and Launch a Sustainable Product
    // Range by two.
    QHash<QString, int> adopters;
    for (const Adoption &a : adoptions)
        ++adopters[a.objective];

    for (const Objective &o : kObjectives) {
        // Allocated means at least one adopting department, shared means more than one; with a
        // single adopter the row would hold -1 for allocated and 0 for shared. value() gives 0 for
        // an objective that no department has taken up.
        Fields f = {{"objective_name", cut(o.name, 70)},
                    {"objectiveid", cut(o.id, 5)},
                    {"descriptionn", o.description},
                    {"action_plan", o.actionPlan},
                    {"Target", o.target},
                    {"quadrant", o.quadrant},
                    {"plannedstart", o.plannedStart},
                    {"PlannedEnd", o.plannedEnd},
                    {"ActualStart", o.actualStart},
                    {"ischarterbased", yesNo(o.charter)},
                    {"ismissionbased", yesNo(o.mission)},
                    {"isvisionbased", yesNo(o.vision)},
                    {"shared", yesNo(adopters.value(o.name) > 1)},
                    {"allocated", yesNo(adopters.value(o.name) > 0)},
                    {"recstate", kClean}};
        // The titles of the factors are also kept as one text in the objective's row, for example
        // "Cutting lists nested; Offcuts sold". The full factors follow as rows of their own, so a
        // change of title has to reach both.
        QStringList csfText;
        for (const Csf &c : o.csfs)
            csfText.append(c.title);
        f.append(Field("csf", csfText.join("; ")));
        // An invalid date means that the objective is still running, and the field is left out
        // altogether. None of the objectives in the table has an end date yet.
        if (o.actualEnd.isValid())
            f.append(Field("ActualEnd", o.actualEnd));
        w.add("objectives", f);

        // Written after the objective itself and tied to it by name. The loop runs over the same
        // list as the joined text above.
        for (const Csf &c : o.csfs)
            w.add("objectivecsf", {{"objective_name", name(o.name)},
                                   {"CSFTitle", name(c.title)},
                                   {"CSFdescription", c.description},
                                   {"financialimpact", c.economic},
                                   {"efficientimpact", c.efficient},
                                   {"effectiveimpact", c.effective},
                                   {"evolveimpact", c.evolve},
                                   {"economicscore", c.scores[0]},
                                   {"efficientscore", c.scores[1]},
                                   {"effectivescore", c.scores[2]},
                                   {"evolvescore", c.scores[3]},
                                   {"planneddatein", c.planned},
                                   {"actualdatein", c.actual}});
    }

    // Numbers each department's objectives from 1 in the order of the adoption table: a new key
    // starts at 0 and is raised before use. Sales and Marketing gets 1 for Grow Garden Furniture
    // Sales and 2 for Delight Every Customer.
    QHash<QString, int> order;
    for (const Adoption &a : adoptions)
        w.add("dept_objective", {{"dept_title", name(a.dept)},
                                 {"objective_name", name(a.objective)},
                                 {"objective_status", cut(a.type, 50)},
                                 {"status_order", ++order[a.dept]},
                                 {"recstate", kClean}});
}

// ---------------------------------------------------------------------------------------------
// Resources

struct Resource
{
    // The title is the key for tasks, employers and linked people. The supplier may be null; when
    // set it is the title of a supplier in kDepartments.
    const char *title, *type, *notes, *qualifications, *supplier, *dofq, *rate, *partNo;
    // The material flag decides how a task with this resource is written: by quantity per cycle
    // for a material, by time and cost for the rest.
    bool fixedAsset, material;
    // Capitation and maintenance are yearly sums. For the staff entries the whole cost stands in
    // the capitation and maintenance is 0; the materials have 0 in both and a value per unit
    // instead.
    double valueEach, residual, serviceLife, capitation, maintenance;
    // The resource's availability. Zero, as for the materials, means that no time is kept, and no
    // cost per hour or minute is then written.
    double daysPerWeek, weeksPerYear, hoursPerDay;
    double stock, reorderQty, reorderWeeks;
    // Null for the staff entries, which have no storage place; the row then says "N/A".
    const char *binMajor, *binMinor;
};

// Three kinds of entry share this table: staff with a yearly cost and no value, machines and the
// van with value, service life and yearly cost, and materials with value and stock but no time. A
// resource used in a timed task must have days, weeks and hours above 0, or there is no cost per
// minute for it.
const Resource kResources[] = {
    {"Master Joiner",
     "Skilled Staff",
     "Time-served joiner who sets out, cuts and joints the hardwood parts.",
     "City and Guilds Level 3 Bench Joinery; abrasive wheels; safe use of woodworking machines.",
     nullptr,
     "Person",
     "Per hour",
     "N/A",
     false,
     false,
     0,
     0,
     0,
     34000,
     0,
     5,
     46,
     8,
     0,
     0,
     0,
     nullptr,
     nullptr},
    {"Finishing Operative",
     "Skilled Staff",
     "Sands, assembles, oils and inspects the furniture.",
     "Spray booth safety; manual handling.",
     nullptr,
     "Person",
     "Per hour",
     "N/A",
     false,
     false,
     0,
     0,
     0,
     26500,
     0,
     5,
     46,
     8,
     0,
     0,
     0,
     nullptr,
     nullptr},
    {"Furniture Designer",
     "Skilled Staff",
     "Designs new pieces and prepares drawings and cutting lists.",
     "Degree in furniture design; CAD.",
     nullptr,
     "Person",
     "Per hour",
     "N/A",
     false,
     false,
     0,
     0,
     0,
     36000,
     0,
     5,
     46,
     7.5,
     0,
     0,
     0,
     nullptr,
     nullptr},
    {"Sales Adviser",
     "Skilled Staff",
     "Answers customers, takes orders and books deliveries.",
     "No qualification details held!",
     nullptr,
     "Person",
     "Per hour",
     "N/A",
     false,
     false,
     0,
     0,
     0,
     27000,
     0,
     5,
     46,
     7.5,
     0,
     0,
     0,
     nullptr,
     nullptr},
    {"Delivery Driver",
     "Skilled Staff",
     "Drives the van and carries the furniture into place for the customer.",
     "Category C1 driving licence.",
     nullptr,
     "Person",
     "Per hour",
     "N/A",
     false,
     false,
     0,
     0,
     0,
     28000,
     0,
     5,
     46,
     8,
     0,
     0,
     0,
     nullptr,
     nullptr},
    {"CNC Router",
     "Machinery",
     "Three-axis router that cuts the curved and repeated parts.",
     "Operators must hold the router training certificate.",
     nullptr,
     "Machine",
     "Per hour",
     "CNC-3020",
     true,
     false,
     48000,
     6000,
     10,
     4200,
     2500,
     5,
     48,
     8,
     1,
     0,
     0,
     "Workshop",
     "Bay 1"},
    {"Spray Finishing Booth",
     "Machinery",
     "Extracted booth for oiling and spraying finished furniture.",
     "Booth checks recorded weekly.",
     nullptr,
     "Machine",
     "Per hour",
     "SB-400",
     true,
     false,
     22000,
     2000,
     8,
     2500,
     1800,
     5,
     48,
     8,
     1,
     0,
     0,
     "Finishing",
     "Booth"},
    {"Delivery Van",
     "Vehicles",
     "Long-wheelbase van with tail lift.",
     "Category C1 licence to drive.",
     nullptr,
     "Vehicle",
     "Per mile",
     "VAN-01",
     true,
     false,
     31000,
     7000,
     6,
     4000,
     3200,
     5,
     48,
     9,
     1,
     0,
     0,
     "Yard",
     "Gate"},
    {"FSC Oak Boards",
     "Timber",
     "Kiln-dried FSC certified European oak, 27 and 50 mm thick.",
     "No qualification details held!",
     "Oakwood Timber Merchants",
     "Cubic metre",
     "Per cubic metre",
     "OAK-KD-27",
     false,
     true,
     1450,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     12,
     10,
     3,
     "Timber Yard",
     "Bay 2"},
    {"Stainless Steel Fixings",
     "Hardware and Consumables",
     "A4 stainless screws and bolts for outdoor use.",
     "No qualification details held!",
     "Brightfix Hardware Supplies",
     "Box of 200",
     "Per box",
     "A4-5X60",
     false,
     true,
     18.5,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     40,
     25,
     1,
     "Stores",
     "Shelf 4"},
    {"Teak Oil Finish",
     "Hardware and Consumables",
     "Penetrating oil finish for hardwood.",
     "No qualification details held!",
     "Brightfix Hardware Supplies",
     "5 litre tin",
     "Per tin",
     "TO-5L",
     false,
     true,
     42,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     16,
     12,
     1,
     "Stores",
     "Flammables"},
};

// Exact match by title, case included, returning a reference into the constant table.
// writeProcessModels relies on it to learn whether a task's resource is a material.
const Resource &resource(const QString &title)
{
    for (const Resource &r : kResources) {
        if (title == r.title)
            return r;
    }
    // Stops the build for a task whose resource is not in the table, since neither its cost nor
    // its kind could be known.
    throw DbError(QString("The sample has no resource \"%1\".").arg(title));
}

// The resource's time base in minutes: its working week, as the resource costs window keeps it.
double timeBase(const Resource &r)
{
    // Uses the firm's 8-hour day, not the resource's own hours: a five-day resource gets 5 x 8 x
    // 60 = 2400, also for the van with its 9 hours a day.
    return r.daysPerWeek * kDayHours * 60;
}

// The minutes a year the resource is available.
double minutesPerYear(const Resource &r)
{
    // Here the resource's own hours count. Master Joiner: 5 x 46 x 8 x 60 = 110400 minutes.
    // Furniture Designer, with 7.5 hours a day: 103500. The materials give 0. The result is both
    // stored as the available time and used as the divisor of the cost per minute.
    return r.daysPerWeek * r.weeksPerYear * r.hoursPerDay * 60;
}

void writeResources(Writer &w)
{
    // Depreciation is worked out where value, residual value and service life are all above 0, and
    // is 0 otherwise. For the CNC Router it is (48000 - 6000) / 10 = 4200 a year, for the van
    // (31000 - 7000) / 6 = 4000. The test on the service life also keeps the division from having
    // a zero divisor.
    for (const Resource &r : kResources) {
        // The part number is written to two fields, as the supplier's number as well. The time
        // fields and the stock are written even when they are 0, unlike the cost rates further
        // down.
        Fields f = {
            {"res_desc", name(r.title)},
            {"res_notes", r.notes},
            {"parentresource", "No Parent Resource!"},
            {"supplier", r.supplier ? name(r.supplier) : kNoSupplier},
            {"alternatesupplier", kNoSupplier},
            {"qualifications", r.qualifications},
            {"binlocationmajor", r.binMajor ? cut(r.binMajor, 20) : QString("N/A")},
            {"binlocationminor", r.binMinor ? cut(r.binMinor, 20) : QString("N/A")},
            {"valueeach", r.valueEach},
            {"residualvalue", r.residual},
            {"usagecapitation", r.capitation},
            {"maintenance", r.maintenance},
            {"dofq", r.dofq},
            {"res_type", name(r.type)},
            {"res_partno", cut(r.partNo, 200)},
            {"res_supplierno", cut(r.partNo, 200)},
            {"res_lotno", "N/A!"},
            {"isfixedasset", yesNo(r.fixedAsset)},
            {"israwmaterial", yesNo(r.material)},
            {"lgHeight", 0},
            {"lgWidth", 0},
            {"lglength", 0},
            {"servicelife", r.serviceLife},
            {"currentstocklevel", r.stock},
            {"reorderqty", r.reorderQty},
            {"reorderweeks", r.reorderWeeks},
            {"daysperweek", r.daysPerWeek},
            {"weeksperyear", r.weeksPerYear},
            {"HoursPerDay", r.hoursPerDay},
            {"availabletime", minutesPerYear(r)},
            {"res_rate", r.rate},
            {"recstate", kClean},
        };
        // Straight-line depreciation and the hourly rates, computed as the resource window does.
        if (r.valueEach > 0 && r.residual > 0 && r.serviceLife > 0)
            f.append(Field("depreciation", roundEven(roundEven((roundEven(r.valueEach) - roundEven(r.residual))
                                                                   / roundEven(r.serviceLife),
                                                               2))));
        else
            f.append(Field("depreciation", 0));
        // Hours a year as a whole number: Master Joiner 46 x (5 x 8) = 1840, Furniture Designer 46
        // x 37.5 = 1725.
        const double hours = roundEven(roundEven(r.weeksPerYear * (r.daysPerWeek * r.hoursPerDay), 2));
        // Materials have no hours, so this skips both a division by zero and the reading of a cost
        // per minute that does not exist. Their rate and time base fields stay unset.
        if (hours > 0) {
            // For the hourly rate the two sums are rounded to whole units before they are added;
            // the rate per minute below takes them unrounded.
            const double base = roundEven(r.maintenance) + roundEven(r.capitation);
            // Master Joiner: 34000 / 1840 = 18.478, stored as 18.48. The CNC Router, with 2500 +
            // 4200 over 1920 hours, gets 3.49.
            f.append(Field("costperhour", roundEven(base / hours, 2)));
            // perMinute returns no value when there are no minutes, and reading it then would be
            // undefined; the test on the hours above rules that out. The rate is stored unrounded,
            // about 0.308 for the Master Joiner, because a rounded one would add up to a visible
            // error over long tasks.
            f.append(Field("costperminute", *ResourceCost::perMinute(r.maintenance, r.capitation, minutesPerYear(r))));
            f.append(Field("originaltime", timeBase(r)));
        }
        w.add("resources", f);
    }

    // Which department holds which resource. One resource may be held by several: Sales Adviser
    // and FSC Oak Boards each appear twice. writeModelAllocations later adds the pairs that follow
    // from the process models and skips those written here.
    const std::pair<const char *, QList<const char *>> employers[] = {
        {"Workshop Joinery", {"Master Joiner", "CNC Router", "FSC Oak Boards"}},
        {"Finishing and Assembly",
         {"Finishing Operative", "Spray Finishing Booth", "Stainless Steel Fixings", "Teak Oil Finish"}},
        {"Production", {"Delivery Driver", "Delivery Van"}},
        {"Design and Development", {"Furniture Designer"}},
        {"Sales and Marketing", {"Sales Adviser"}},
        {"Customer Service", {"Sales Adviser"}},
        {"Timber Yard", {"FSC Oak Boards"}},
    };
    for (const auto &[dept, resources] : employers) {
        for (const char *res : resources)
            w.add("dept_resource", {{"dept_title", name(dept)}, {"res_desc", name(res)}, {"recstate", kClean}});
    }

    // Resource score cards of the materials: coordx holds the symbol's top, coordy its left.
    w.add("tblResourceCard", {{"Name", name("Timber Yield per Cubic Metre")},
                              {"res_desc", name("FSC Oak Boards")},
                              {"quadrant", "Efficient"},
                              {"quad_no", "1"},
                              {"weighting", 1},
                              {"coordx", 200},
                              {"coordy", 300},
                              {"recstate", kClean}});
    // As on the card above, the perspective is typed in rather than looked up, so it must equal
    // the one the KPI has in kKpis.
    w.add("tblResourceCard", {{"Name", name("Warranty Returns Rate")},
                              {"res_desc", name("Teak Oil Finish")},
                              {"quadrant", "Effective"},
                              {"quad_no", "1"},
                              {"weighting", 1},
                              {"coordx", 200},
                              {"coordy", 300},
                              {"recstate", kClean}});
}

// ---------------------------------------------------------------------------------------------
// Customers

void writeCustomers(Writer &w)
{
    // One customer with five address lines, filled by position. A "?" stands for a detail that is
    // not known.
    struct Customer
    {
        const char *name, *desc, *contact, *status;
        const char *address[5];
        const char *postCode, *phone, *email, *url;
    };
    // The names are the keys for the departments and for the process models, where they are
    // written uncut.
    const Customer customers[] = {
        {"Greenacre Garden Centres",
         "Chain of six garden centres across Westshire; our largest trade account.",
         "Paul Ambler (Buyer)",
         "ACTIVE",
         {"Greenacre House", "Station Road", "Ashcombe", "Westshire", "?"},
         "AS3 7GN",
         "01632 960451",
         "buying@greenacre.example",
         "www.greenacre.example"},
        {"Hollybank Hotels Group",
         "Four country hotels furnishing their terraces and gardens.",
         "Sophie Lund (Facilities)",
         "ACTIVE",
         {"Hollybank Hall", "Lower Hollybank", "Brackenford", "Westshire", "?"},
         "AS9 1HH",
         "01632 960472",
         "facilities@hollybank.example",
         "www.hollybank.example"},
        {"Riverside Borough Council",
         "Parks department replacing benches in the riverside parks.",
         "Parks Manager",
         "PROSPECT",
         {"Town Hall", "Market Square", "Riverside", "Westshire", "?"},
         "AS7 2TH",
         "01632 960488",
         "parks@riverside.example",
         "www.riverside.example"},
        {"Online Retail Customers",
         "Private customers buying through the online shop.",
         "?",
         "ACTIVE",
         {"?", "?", "?", "?", "?"},
         "?",
         "?",
         "shop@sampleandsons.example",
         "www.sampleandsons.example/shop"},
    };
    for (const Customer &c : customers) {
        // The name is cut to 70 characters here but to 100 in dept_customer, so it must stay
        // within 70 for the two to match. The e-mail field holds 30 characters, and the longest
        // address of the sample has 28.
        Fields f = {{"customer", cut(c.name, 70)},
                    {"Description", c.desc},
                    {"Contact", cut(c.contact, 70)},
                    {"Status", cut(c.status, 20)},
                    {"postcode", cut(c.postCode, 15)},
                    {"telno", cut(c.phone, 30)},
                    {"fax", "?"},
                    {"email", cut(c.email, 30)},
                    {"URL", cut(c.url, 200)},
                    {"recstate", kClean}};
        // The lines are cut to 30 characters, shorter than the 50 of a department's address.
        for (int i = 0; i < 5; ++i)
            f.append(Field(QString("address_%1").arg(i + 1), cut(c.address[i], 30)));
        w.add("customer", f);
    }

    // The departments that deal with each customer. Sales and Marketing has all four; further
    // pairs come from the process models in writeModelAllocations.
    const std::pair<const char *, QList<const char *>> served[] = {
        {"Sales and Marketing",
         {"Greenacre Garden Centres", "Hollybank Hotels Group", "Riverside Borough Council", "Online Retail Customers"}},
        {"Customer Service", {"Greenacre Garden Centres", "Hollybank Hotels Group", "Online Retail Customers"}},
        {"Production", {"Greenacre Garden Centres", "Hollybank Hotels Group"}},
    };
    for (const auto &[dept, list] : served) {
        for (const char *customer : list)
            w.add("dept_customer", {{"dept_title", name(dept)}, {"customer", cut(customer, 100)}, {"recstate", kClean}});
    }
}

// ---------------------------------------------------------------------------------------------
// Processes and their models

struct Process
{
    // A top process names itself as its parent, and this is the one sign by which the code tells
    // the two kinds apart. The objective and the department are titles from their own tables.
    const char *name, *parent, *level, *dept, *objective, *type, *status;
    const char *notes, *inputs, *outputs, *controls;
    // Dates without a time; writeProcesses adds 08:00 to the start and 17:00 to the end, and
    // stores them as both the planned and the actual dates.
    QDate start, end;
    // Time allowed in working days and hours, turned into minutes by minutes().
    int days, hours;
    int x, y; // place on the model of the top process
    bool milestone;
};

// The three top processes are named once and used in the tables below as name, as parent and as
// model. Comparisons go through QString, so they test the text and not the pointer.
const char *const kMakeAndDeliver = "Make and Deliver Garden Furniture";
const char *const kDesignRange = "Design New Product Range";
const char *const kCustomerAccounts = "Manage Customer Accounts";

// A top process must come directly before its own sub-processes, because the print order restarts
// at each top process and counts on from there. The position in the table also gives the catalogue
// number, so an entry put in the middle renumbers those after it.
const Process kProcesses[] = {
    {kMakeAndDeliver, kMakeAndDeliver, "Process", "Production", "Grow Garden Furniture Sales", "Core", "VA",
     "From the customer's order to the furniture in the customer's garden.", "Customer orders; oak boards; fixings.",
     "Delivered furniture; invoices raised.", "Weekly production meeting; final inspection.", QDate(2025, 4, 1),
     QDate(2026, 3, 31), 15, 0, 0, 0, false},
    {"Take Customer Order", kMakeAndDeliver, "Procedure", "Customer Service", "Delight Every Customer", "Core", "VA",
     "Orders come by phone, e-mail, the online shop and trade buyers' schedules.", "Customer enquiry; price list.",
     "Confirmed order with delivery date.", "Order checked against the price list.", QDate(2025, 4, 1),
     QDate(2025, 4, 2), 0, 2, 80, 560, false},
    {"Plan Production Run", kMakeAndDeliver, "Procedure", "Production", "Grow Garden Furniture Sales", "Management",
     "NNVA", "Orders are batched into a weekly run every Monday morning.", "Confirmed orders; stock.",
     "Run sheet; cutting lists.", "Run sheet signed by the production director.", QDate(2025, 4, 7), QDate(2025, 4, 7),
     0, 4, 220, 560, false},
    {"Cut and Machine Timber", kMakeAndDeliver, "Procedure", "Workshop Joinery", "Reduce Timber Waste", "Core", "VA",
     "Boards are cut to the nested cutting list and machined on the CNC router.", "Cutting lists; oak boards.",
     "Machined parts.", "First-off check of every batch.", QDate(2025, 4, 8), QDate(2025, 4, 10), 2, 4, 360, 560, false},
    {"Assemble and Finish Furniture", kMakeAndDeliver, "Procedure", "Finishing and Assembly", "Delight Every Customer",
     "Core", "VA", "Parts are jointed, glued, sanded and oiled.", "Machined parts; fixings; oil.", "Finished furniture.",
     "Booth checks; drying times logged.", QDate(2025, 4, 10), QDate(2025, 4, 14), 3, 0, 500, 560, false},
    {"Inspect and Pack", kMakeAndDeliver, "Procedure", "Finishing and Assembly", "Delight Every Customer", "Core",
     "NNVA", "Every piece is inspected against the checklist and wrapped.", "Finished furniture.",
     "Packed furniture with inspection label.", "Inspection checklist signed.", QDate(2025, 4, 14), QDate(2025, 4, 14),
     0, 3, 640, 560, false},
    {"Deliver to Customer", kMakeAndDeliver, "Procedure", "Production", "Delight Every Customer", "Core", "VA",
     "Our own van delivers and places the furniture; trade orders go on pallets.", "Packed furniture; route plan.",
     "Signed delivery note.", "Delivery note signed by the customer.", QDate(2025, 4, 15), QDate(2025, 4, 16), 1, 0,
     780, 560, true},
    {kDesignRange, kDesignRange, "Process", "Design and Development", "Launch a Sustainable Product Range", "Core",
     "VA", "From an idea to a design approved for production.", "Market research; customer feedback.",
     "Approved designs with cutting lists.", "Board approval.", QDate(2025, 6, 1), QDate(2026, 4, 30), 40, 0, 0, 0,
     false},
    {"Research Market Trends", kDesignRange, "Procedure", "Sales and Marketing", "Launch a Sustainable Product Range",
     "Support", "NNVA", "Trade show visits and customer questionnaires.", "Customer feedback; trade press.",
     "Design brief.", "Brief agreed with the head of design.", QDate(2025, 6, 2), QDate(2025, 7, 31), 10, 0, 220, 560,
     false},
    {"Prototype New Design", kDesignRange, "Procedure", "Design and Development", "Launch a Sustainable Product Range",
     "Core", "VA", "Drawings, a full-size prototype and a sitting test.", "Design brief.", "Tested prototype.",
     "Strength and comfort tests recorded.", QDate(2025, 8, 1), QDate(2025, 12, 19), 20, 0, 360, 560, false},
    {"Approve Design for Production", kDesignRange, "Procedure", "Design and Development",
     "Launch a Sustainable Product Range", "Management", "NNVA", "The board approves the design and its price.",
     "Tested prototype; costing.", "Approved design.", "Board minutes.", QDate(2026, 1, 6), QDate(2026, 1, 6), 0, 3,
     500, 560, true},
    {kCustomerAccounts, kCustomerAccounts, "Process", "Finance and Administration", "Grow Garden Furniture Sales",
     "Support", "NNVA", "Invoicing trade customers and collecting what they owe.", "Signed delivery notes.",
     "Paid invoices.", "Monthly aged-debt report.", QDate(2025, 4, 1), QDate(2026, 3, 31), 5, 0, 0, 0, false},
    {"Raise Invoice", kCustomerAccounts, "Activity", "Finance and Administration", "Grow Garden Furniture Sales",
     "Support", "NNVA", "An invoice is raised the day the delivery note comes back.", "Signed delivery note.",
     "Invoice.", "Invoice checked against the order.", QDate(2025, 4, 16), QDate(2025, 4, 16), 0, 1, 280, 560, false},
    {"Chase Overdue Payments", kCustomerAccounts, "Activity", "Finance and Administration",
     "Grow Garden Furniture Sales", "Support", "NVA", "Statements at month end; a call at 35 days.", "Aged-debt report.",
     "Payments received.", "Credit stop at 60 days.", QDate(2025, 5, 21), QDate(2025, 5, 21), 0, 2, 440, 560, false},
};

// Exact match by name over the constant table, for top and sub-processes alike.
const Process &process(const QString &processName)
{
    for (const Process &p : kProcesses) {
        if (processName == p.name)
            return p;
    }
    // An unknown name ends the build instead of yielding a model without an owner.
    throw DbError(QString("The sample has no process \"%1\".").arg(processName));
}

// The department whose model of each top process holds the full picture.
QString modelDepartment(const QString &topProcess)
{
    // The owner is the department of the top process itself: Production for Make and Deliver
    // Garden Furniture, Design and Development for the new range, Finance and Administration for
    // the accounts. An unknown top process makes process() throw.
    return process(topProcess).dept;
}

// Writes the process catalogue and the department models; returns the process rows by name.
QHash<QString, qint64> writeProcesses(Writer &w)
{
    // Row numbers under the plain process name. writeProcessModels uses them to add the cycle cost
    // to a row that is already stored.
    QHash<QString, qint64> rows;
    int printOrder = 0;
    for (const Process &p : kProcesses) {
        const bool top = QString(p.name) == p.parent;
        // Back to 0 at a top process, then 1, 2 and so on. The row of a top process stores 1, and
        // so does its first sub-process; Deliver to Customer, the sixth of its process, stores 6.
        printOrder = top ? 0 : printOrder + 1;
        // Written as both the original time and the remaining balance, since no time has been used
        // yet. Cut and Machine Timber with 2 days and 4 hours gets 1200 minutes.
        const int budget = minutes(p.days, p.hours);
        // The catalogue number is the entry's position, found by subtracting the start of the
        // array from the entry's address and padded to three digits: P001 for the first, P014 for
        // the last. This works because the loop variable is a reference into the array; a copy
        // would have an unrelated address.
        rows[p.name] = w.add("process",
                             {
                                 {"process_name", name(p.name)},
                                 {"parent_process", name(p.parent)}, // a top process is its own parent
                                 {"processlevel", cut(p.level, 20)},
                                 {"decomposed", yesNo(top)},
                                 {"printorder", top ? 1 : printOrder}, // the pad's first symbol after the department
                                 {"catalogueid", cut(QString("P%1").arg(&p - kProcesses + 1, 3, 10, QChar('0')), 20)},
                                 {"dept_title", name(p.dept)},
                                 {"objective_name", name(p.objective)},
                                 {"process_type", p.type},
                                 {"leanstatus", p.status},
                                 {"Status", p.status},
                                 {"Location", top ? "Willow Lane Works" : department(p.dept).title},
                                 {"Notes", p.notes},
                                 {"cost_of_doing", top ? "Labour, timber and van costs of every order." : "?"},
                                 {"cost_of_not_doing", top ? "No furniture, no income." : "?"},
                                 {"drivers", top ? "Customer orders and the spring season." : "?"},
                                 {"Controls", p.controls},
                                 {"inputs", p.inputs},
                                 {"outputs", p.outputs},
                                 {"StartDate", QDateTime(p.start, QTime(8, 0))},
                                 {"enddate", QDateTime(p.end, QTime(17, 0))},
                                 {"actualstartdate", QDateTime(p.start, QTime(8, 0))},
                                 {"actualenddate", QDateTime(p.end, QTime(17, 0))},
                                 {"auditdate",
                                  QDateTime(QDate(2026, 4, 1), QTime(0, 0))}, // review dates fall at midnight
                                 {"publishtoweb", yesNo(false)},
                                 {"makelive", yesNo(true)},
                                 {"flagasmilestone", yesNo(p.milestone)},
                                 {"isauditable", yesNo(top)},
                                 {"usestoreinrequirements", yesNo(false)},
                                 {"usewipinrequirements", yesNo(false)},
                                 {"useintransitinrequirements", yesNo(false)},
                                 {"inventoryrefreshperiod", top ? "Weekly" : "Select"},
                                 {"originaltime", budget},
                                 {"originalbalance", budget},
                                 {"allocateddays", p.days},
                                 {"allocatedhours", p.hours},
                                 {"allocatedminutes", 0},
                                 {"productexitrate", top ? 25 : 0},
                                 {"productexitrateperiod", top ? "Weekly" : "."},
                                 {"series", top ? "Weekly" : "."},
                                 {"achievedProductionRate", top ? 22 : 0},
                                 {"processdefectrate", 0},
                                 {"processyield", 0},
                                 {"defectspermillion", 0},
                                 {"webcontextpath", "."},
                                 {"webmappath", "."},
                                 {"recstate", kClean},
                             });
        // The separate objective row is written for sub-processes; a top process has its objective
        // in its own row alone.
        if (!top)
            w.add("processobjective", {{"process_name", name(p.name)},
                                       {"objective_name", name(p.objective)},
                                       {"parent_process", name(p.parent)}});
    }

    // Each top process has one full model, drawn by its owning department; a department owning a
    // sub-process also has it in its own model of that top process.
    for (const Process &p : kProcesses) {
        // A top process has no symbol of its own on a model; its entries here are the frame for
        // its sub-processes.
        if (QString(p.name) == p.parent)
            continue;
        // The owner of the top process comes first, and the sub-process's own department is added
        // if it is another one. Cut and Machine Timber thus stands on the models of Production and
        // of Workshop Joinery, while Plan Production Run stands once, on that of Production.
        // Without the test below it would be written twice.
        QStringList models = {modelDepartment(p.parent)};
        if (!models.contains(p.dept))
            models.append(p.dept);
        // The place is the same on each of the models. These rows also tell writeModelAllocations
        // which departments hold a model of which top process.
        for (const QString &dept : models)
            w.add("dept_process", {{"dept_title", name(dept)},
                                   {"parent_process", p.parent},
                                   {"process_name", p.name},
                                   {"coord_x", p.x},
                                   {"coord_y", p.y},
                                   {"Notes", QString("%1 runs this step.").arg(p.dept)},
                                   {"recstate", kClean}});
    }
    // Complete by now: the map was filled in the first loop, before the models were written.
    return rows;
}

// A link between two symbols on the model of a top process. The source may be a process, a
// customer or a supplier, given by its name.
struct Flow
{
    // None of these may be null: the loop below looks at the first character of lean and notes
    // without testing the pointer.
    const char *top, *source, *dest, *strand, *lean, *notes;
    int days, hours;
};

void writeProcessModels(Writer &w, const QHash<QString, qint64> &processRows)
{
    // The names at both ends must equal those of the process, customer or supplier rows. The links
    // from the two suppliers are the ones that writeTransitStock later puts stock on.
    const Flow flows[] = {
        {kMakeAndDeliver, "Take Customer Order", "Plan Production Run", "standard", "NNVA",
         "Confirmed orders wait for the Monday run.", 2, 0},
        {kMakeAndDeliver, "Plan Production Run", "Cut and Machine Timber", "standard", "NNVA",
         "Cutting lists go to the workshop.", 0, 2},
        {kMakeAndDeliver, "Cut and Machine Timber", "Assemble and Finish Furniture", "Green", "VA",
         "Parts move on trolleys to finishing.", 0, 1},
        {kMakeAndDeliver, "Assemble and Finish Furniture", "Inspect and Pack", "standard", "VA",
         "Oil must dry overnight before packing.", 1, 0},
        {kMakeAndDeliver, "Inspect and Pack", "Deliver to Customer", "Red", "NVA",
         "Packed pieces wait for the van: the bottleneck in spring.", 2, 0},
        // A customer's, supplier's or KPI's link holds the element first, as the pad saves it.
        {kMakeAndDeliver, "Greenacre Garden Centres", "Take Customer Order", "standard", "VA", "Weekly trade schedule.",
         0, 0},
        {kMakeAndDeliver, "Greenacre Garden Centres", "Deliver to Customer", "standard", "VA", "Pallet delivery.", 0, 4},
        {kMakeAndDeliver, "Hollybank Hotels Group", "Deliver to Customer", "standard", "VA", "Placed on site.", 0, 6},
        {kMakeAndDeliver, "Oakwood Timber Merchants", "Cut and Machine Timber", "standard", "VA",
         "Boards delivered weekly to the timber yard.", 5, 0},
        {kMakeAndDeliver, "Brightfix Hardware Supplies", "Assemble and Finish Furniture", "standard", "VA",
         "Next-day delivery of fixings and oil.", 1, 0},
        {kDesignRange, "Research Market Trends", "Prototype New Design", "standard", "NNVA",
         "Design brief handed over.", 1, 0},
        {kDesignRange, "Prototype New Design", "Approve Design for Production", "Pref", "VA",
         "Prototype shown to the board.", 5, 0},
        {kCustomerAccounts, "Raise Invoice", "Chase Overdue Payments", "standard", "NVA",
         "Invoices fall due at 30 days.", 30, 0},
    };
    for (const Flow &f : flows) {
        // Days and hours are stored as given and also as one total. Two days are 960 minutes here,
        // because a day is a working day of 8 hours.
        const int total = minutes(f.days, f.hours);
        Fields row = {{"parent_process", name(f.top)},   {"dept_title", modelDepartment(f.top)},
                      {"source_entity", f.source},       {"dest_entity", f.dest},
                      {"strandcolour", f.strand},        {"durationdays", f.days},
                      {"durationhours", f.hours},        {"durationminutes", 0},
                      {"durationtotalinminutes", total}, {"recstate", kClean}};
        // An empty text leaves the field unset; the same goes for the notes below.
        if (*f.lean)
            row.append(Field("leanstatus", f.lean));
        if (*f.notes)
            row.append(Field("relnotes", f.notes));
        w.add("process_relations", row);
    }

    // KPIs on the processes they measure, placed on the model (left, top).
    struct Measure
    {
        // Ties a KPI to the process it measures. The delivery flag goes into collect_deliver.
        const char *top, *process, *kpi;
        int x, y;
        bool delivery;
        const char *remarks;
    };
    // Each pair of KPI and process here has a matching link in writeKpiCollectionPoints. A change
    // to one list needs the same change in the other, or the symbol and its link come apart.
    const Measure measures[] = {
        {kMakeAndDeliver, "Take Customer Order", "Customer Satisfaction Score", 40, 360, false,
         "Questionnaire address taken with the order."},
        {kMakeAndDeliver, "Cut and Machine Timber", "Timber Yield per Cubic Metre", 200, 360, false,
         "Board volume booked out each Monday."},
        {kMakeAndDeliver, "Inspect and Pack", "Warranty Returns Rate", 560, 360, true, "Inspection label number kept."},
        {kMakeAndDeliver, "Deliver to Customer", "Orders Despatched on Time", 760, 360, true,
         "Promised date on every delivery note."},
        {kDesignRange, "Approve Design for Production", "New Designs Launched per Year", 640, 360, true,
         "Counted from the board minutes."},
        {kCustomerAccounts, "Chase Overdue Payments", "Debtor Days", 600, 360, true, "From the aged-debt report."},
    };
    // The department is the owner of the model, not that of the KPI: Warranty Returns Rate is
    // stored under Production here although it belongs to Finishing and Assembly.
    for (const Measure &m : measures)
        w.add("process_kpi", {{"process_name", m.process},
                              {"parent_process", name(m.top)},
                              {"Name", m.kpi},
                              {"dept_title", modelDepartment(m.top)},
                              {"coord_x", m.x},
                              {"coord_y", m.y},
                              {"remarks", m.remarks},
                              {"measurementnotes", "."},
                              {"collect_deliver", yesNo(m.delivery)},
                              {"recstate", kClean}});

    // Customers: one row places the symbol on the top process's model, one row per process link.
    struct Served
    {
        // The process is either the top process, for the row that places the symbol, or one of its
        // steps, for a link. The rows in this table belong to the one model of Make and Deliver
        // Garden Furniture.
        const char *process, *customer;
        int x, y;
        const char *service, *cost;
    };
    // The place is repeated in each row of a customer and must be the same, for example 40, 760 in
    // all three rows of Greenacre Garden Centres.
    const Served served[] = {
        {kMakeAndDeliver, "Greenacre Garden Centres", 40, 760, nullptr, nullptr},
        {"Take Customer Order", "Greenacre Garden Centres", 40, 760, "Weekly order schedule confirmed by e-mail.",
         "A third of our trade sales."},
        {"Deliver to Customer", "Greenacre Garden Centres", 40, 760, "Pallet delivery to each garden centre.",
         "A third of our trade sales."},
        {kMakeAndDeliver, "Hollybank Hotels Group", 860, 760, nullptr, nullptr},
        {"Deliver to Customer", "Hollybank Hotels Group", 860, 760, "Furniture placed on the hotel terraces.",
         "Our best reference for other hotels."},
    };
    for (const Served &s : served) {
        Fields row = {{"dept_title", modelDepartment(kMakeAndDeliver)},
                      {"parent_process", name(kMakeAndDeliver)},
                      {"process_name", s.process},
                      {"customer", s.customer},
                      {"coord_x", s.x},
                      {"coord_y", s.y},
                      {"recstate", kClean}};
        // The placing row has neither text and leaves both fields unset. The service is tested for
        // the two of them, so an entry must give both or neither.
        if (s.service)
            row += Fields{{"service_delivered", s.service}, {"cost_of_losing", s.cost}};
        w.add("process_customer", row);
    }

    // Suppliers of the processes, with what they deliver.
    struct Supplies
    {
        // The supplier must be an entry of kDepartments, because its address is taken from there.
        const char *process, *supplier;
        int x, y;
        const char *service, *delivery, *period;
    };
    const Supplies supplies[] = {
        {"Cut and Machine Timber", "Oakwood Timber Merchants", 300, 760, "Kiln-dried FSC oak boards cut to length.",
         "Weekly lorry to the timber yard.", "Weekly"},
        {"Assemble and Finish Furniture", "Brightfix Hardware Supplies", 480, 760,
         "Stainless fixings, hinges and teak oil.", "Next-day courier.", "Weekly"},
    };
    for (const Supplies &s : supplies) {
        // Looks the supplier up among the departments, which throws for an unknown name, and takes
        // its address by reference from the constant tables.
        const Address &a = *department(s.supplier).address;
        Fields row = {{"dept_title", modelDepartment(kMakeAndDeliver)},
                      {"parent_process", name(kMakeAndDeliver)},
                      {"process_name", s.process},
                      {"supplier", s.supplier},
                      {"coord_x", s.x},
                      {"coord_y", s.y},
                      {"servicedescription", s.service},
                      {"deliverydescription", s.delivery},
                      {"deliveryperiod", s.period},
                      {"role_detail", "."},
                      {"sla", "."},
                      {"recstate", kClean}};
        // Lines are cut to 30 characters here, against 50 in the supplier's own row, and the field
        // names have no underscore.
        for (int i = 0; i < 5; ++i)
            row.append(Field(QString("address%1").arg(i + 1), cut(a.lines[i], 30)));
        w.add("processsupplier", row);
    }

    // Resources at work in the processes (tasks), with their cost per cycle.
    struct Task
    {
        // A task: one resource at work in one process. Both are given by their titles, and top
        // names the model that the task is drawn on.
        const char *top, *process, *res, *role;
        // Time and number are used for people and machines, the quantity below for materials. The
        // entries leave the side that does not apply at 0.
        int minutes, count;
        double quantity;
        int x, y;
    };
    const Task tasks[] = {
        {kMakeAndDeliver, "Take Customer Order", "Sales Adviser", "Takes and confirms the order.", 30, 1, 0, 100, 880},
        {kMakeAndDeliver, "Cut and Machine Timber", "Master Joiner", "Sets out, cuts and joints the parts.", 960, 2, 0,
         200, 880},
        {kMakeAndDeliver, "Cut and Machine Timber", "CNC Router", "Cuts the curved and repeated parts.", 480, 1, 0, 300,
         880},
        {kMakeAndDeliver, "Cut and Machine Timber", "FSC Oak Boards", "Raw timber for the run.", 0, 0, 0.8, 400, 880},
        {kMakeAndDeliver, "Assemble and Finish Furniture", "Finishing Operative", "Assembles, sands and oils.", 1440, 2,
         0, 500, 880},
        {kMakeAndDeliver, "Assemble and Finish Furniture", "Spray Finishing Booth", "Oiling and drying.", 480, 1, 0,
         600, 880},
        {kMakeAndDeliver, "Assemble and Finish Furniture", "Stainless Steel Fixings", "Fixings for the run.", 0, 0, 2,
         700, 880},
        {kMakeAndDeliver, "Assemble and Finish Furniture", "Teak Oil Finish", "Oil for the run.", 0, 0, 1, 800, 880},
        {kMakeAndDeliver, "Deliver to Customer", "Delivery Van", "Carries the furniture.", 480, 1, 0, 900, 880},
        {kMakeAndDeliver, "Deliver to Customer", "Delivery Driver", "Drives and places the furniture.", 480, 1, 0, 1000,
         880},
        {kDesignRange, "Prototype New Design", "Furniture Designer", "Draws and builds the prototype.", 4800, 1, 0, 360,
         760},
    };
    // Sums by top process. The process rows exist already, so the totals are written back once the
    // loop is done. A top process with no timed task, such as Manage Customer Accounts, gets no
    // entry, and its cycle cost is left untouched.
    QHash<QString, double> cycleCost;
    for (const Task &t : tasks) {
        // Needed before the row is built: its material flag picks the service text and the kind of
        // figures the task gets. It throws for an unknown title.
        const Resource &r = resource(t.res);
        Fields row = {{"dept_title", modelDepartment(t.top)},
                      {"parent_process", name(t.top)},
                      {"process_name", t.process},
                      {"res_desc", name(t.res)},
                      {"role_detail", t.role},
                      {"sla", r.material ? "Stock kept above the re-order level." : "Available for the whole run."},
                      {"specialskills", r.qualifications},
                      {"coord_x", t.x},
                      {"coord_y", t.y},
                      {"recstate", kClean}};
        if (r.material) {
            // In the resource's own unit, so 0.8 for the oak boards is 0.8 of a cubic metre. A
            // material adds nothing to the cycle cost.
            row.append(Field("qtypercycle", t.quantity));
        } else {
            // The task cost as the tasking window works it out from the resource's cost per minute.
            const double perMinute = *ResourceCost::perMinute(r.maintenance, r.capitation, minutesPerYear(r));
            // One resource's cost is rounded to 0.01 before it is multiplied. Master Joiner: 34000
            // / 110400 x 960 minutes = 295.652, rounded to 295.65, and for two of them 591.30. The
            // rate read just above exists because the resources used in timed tasks have working
            // time; one without it would have no value to read.
            const double total = ResourceCost::forMinutes(perMinute, t.minutes, t.count).total;
            // The minutes are stored whole and again split into clock hours and a rest: 30 gives 0
            // and 30, 960 gives 16 and 0. Both operands are ints, so the division drops the
            // fraction.
            row += Fields{{"AllocatedTime", t.minutes},         {"numberthisprocess", t.count},
                          {"processresourcecost", total},       {"allocatedhours", t.minutes / 60},
                          {"allocatedminutes", t.minutes % 60}, {"cyclesperworkingday", 1}};
            // The seven timed tasks of Make and Deliver Garden Furniture add up to 7.83 + 591.30 +
            // 27.92 + 691.30 + 17.92 + 26.67 + 121.74 = 1484.68. Adding hundredths in binary
            // leaves tiny errors, so the sum is rounded again when it is stored.
            cycleCost[t.top] += total;
        }
        w.add("process_resource", row);
        // Draws the line from the resource to its process, for materials as well. Unlike the flows
        // above it has no duration and no lean status.
        w.add("process_relations", {{"parent_process", name(t.top)},
                                    {"dept_title", modelDepartment(t.top)},
                                    {"source_entity", t.res},
                                    {"dest_entity", t.process},
                                    {"strandcolour", "standard"},
                                    {"recstate", kClean}});
    }
    // The cycle cost of a top process is the sum of its tasks' costs.
    for (auto it = cycleCost.cbegin(); it != cycleCost.cend(); ++it)
        w.set("process", processRows.value(it.key()), "cyclecost", roundEven(it.value(), 2));

    // Filed under the name of the top process, which is how a note finds its model.
    w.add("diagramnotes", {{"diagram", kMakeAndDeliver},
                           {"Notes", "Orders are batched into one production run every Monday."},
                           {"coordx", 480},
                           {"coordy", 160},
                           {"TextWidth", 240},
                           {"TextHeight", 60}});
}

// ---------------------------------------------------------------------------------------------
// KPIs collected at process stages: links from a KPI to the process on the process models

void writeKpiCollectionPoints(Writer &w)
{
    struct Point
    {
        // The KPI comes first and becomes the source of the link, with the process as its
        // destination.
        const char *top, *kpi, *process;
    };
    // The same six pairs as the measures in writeProcessModels, which place the KPI symbols and do
    // not draw their links.
    const Point points[] = {
        {kMakeAndDeliver, "Customer Satisfaction Score", "Take Customer Order"},
        {kMakeAndDeliver, "Timber Yield per Cubic Metre", "Cut and Machine Timber"},
        {kMakeAndDeliver, "Warranty Returns Rate", "Inspect and Pack"},
        {kMakeAndDeliver, "Orders Despatched on Time", "Deliver to Customer"},
        {kDesignRange, "New Designs Launched per Year", "Approve Design for Production"},
        {kCustomerAccounts, "Debtor Days", "Chase Overdue Payments"},
    };
    // Goes into the same table as the flows between processes, under the department that owns the
    // model, and without a duration.
    for (const Point &p : points)
        w.add("process_relations", {{"parent_process", name(p.top)},
                                    {"dept_title", modelDepartment(p.top)},
                                    {"source_entity", p.kpi},
                                    {"dest_entity", p.process},
                                    {"strandcolour", "standard"},
                                    {"recstate", kClean}});
}

// What a save of each department's model writes beside its links: the resources and customers
// drawn on the model (those of the whole Top Process) allocated to the department, and the
// department's suppliers linked to it in the organisation. Written here so that saving a model
// of the sample unchanged adds nothing.
void writeModelAllocations(ModelSession &session)
{
    // The statements run on the same database as the open transaction, so they see the rows
    // written so far, and they are dropped with them if the build fails. They go past Writer
    // because they derive rows from stored ones instead of from a table in this file.
    Database &db = *session.dbModel;
    // Pairs of department and top process. DISTINCT is needed because dept_process has one row for
    // every step on a model. The text is a subquery that both of the next two statements join to.
    const QString models = "(SELECT DISTINCT dept_title, parent_process FROM dept_process)";
    // A department gets the resources of the whole top process, even when it owns a single step.
    // Four departments hold the main model and ten resources work in it, which makes forty pairs;
    // ten of them were written by writeResources and are skipped by NOT EXISTS, so thirty are
    // added. The "." is the same mark as kClean, and the ORDER BY settles the order in which rows
    // are added.
    db.exec("INSERT INTO dept_resource (dept_title, res_desc, recstate) SELECT DISTINCT m.dept_title, r.res_desc, "
            "'.' FROM "
            + models
            + " m JOIN process_resource r ON r.parent_process = m.parent_process "
              "WHERE NOT EXISTS (SELECT 1 FROM dept_resource d WHERE d.dept_title = m.dept_title "
              "AND d.res_desc = r.res_desc) ORDER BY m.dept_title, r.res_desc");
    // DISTINCT matters here as well, since a customer has one row for its symbol and one for each
    // step it is linked to. Production and Customer Service hold both customers already, so
    // Workshop Joinery and Finishing and Assembly gain two rows each.
    db.exec("INSERT INTO dept_customer (dept_title, customer, recstate) SELECT DISTINCT m.dept_title, c.customer, "
            "'.' FROM "
            + models
            + " m JOIN process_customer c ON c.parent_process = m.parent_process "
              "WHERE NOT EXISTS (SELECT 1 FROM dept_customer d WHERE d.dept_title = m.dept_title "
              "AND d.customer = c.customer) ORDER BY m.dept_title, c.customer");
    // Takes the department from the supplier rows themselves, which name the owner of the model.
    // This adds links from both suppliers to Production, beside those to Workshop Joinery and
    // Finishing and Assembly that writeOrganisation made. The supplier stays the upper end.
    db.exec("INSERT INTO tblorganisationstructure (source_entity, dest_entity, recstate) SELECT DISTINCT s.supplier, "
            "s.dept_title, '.' FROM processsupplier s WHERE NOT EXISTS (SELECT 1 FROM tblorganisationstructure o "
            "WHERE o.source_entity = s.supplier AND o.dest_entity = s.dept_title) ORDER BY s.dept_title, s.supplier");
}

} // namespace

// Stock in transit on two links of the main model: boards on their way from the timber merchant,
// fixings and oil from the hardware supplier.
void writeTransitStock(Writer &w)
{
    const struct
    {
        // The source is the supplier and the destination the process, the same two ends as the
        // supplier flows in writeProcessModels, so that each line of stock lies on an existing
        // link.
        const char *source, *dest, *resource;
        // Kept apart because the good items alone count towards the value of a line: the 3 good
        // units of oak at 1450 make 4350, and the one scrapped adds nothing.
        int good, inRepair, scrap;
    } lines[] = {
        {"Oakwood Timber Merchants", "Cut and Machine Timber", "FSC Oak Boards", 3, 0, 1},
        {"Brightfix Hardware Supplies", "Assemble and Finish Furniture", "Stainless Steel Fixings", 12, 0, 0},
        {"Brightfix Hardware Supplies", "Assemble and Finish Furniture", "Teak Oil Finish", 4, 1, 0},
    };
    // The source is written twice, as process_name and as Source. These rows have no recstate
    // field set.
    for (const auto &l : lines)
        w.add("tblProcessInTransitInventory", {{"parent_process", name(kMakeAndDeliver)},
                                               {"process_name", name(l.source)},
                                               {"Source", name(l.source)},
                                               {"Dest", name(l.dest)},
                                               {"res_desc", name(l.resource)},
                                               {"goodinventory", l.good},
                                               {"inrepairinventory", l.inRepair},
                                               {"baddinventory", l.scrap}});
}

// Creates the file, fills it and closes it. The caller gets either a finished model or an
// exception with the new file removed.
void writeSampleModel(const QString &path)
{
    // Stands outside the try on purpose of order: the handler below deletes the path, so if this
    // call throws because a file is already there, that file is left as it was. Moving it inside
    // would delete the existing model.
    ModelFactory::createModel(path); // refuses an existing file
    try {
        // Local to the try block, so on an exception the session is destroyed before the handler
        // runs and no longer exists when the file is deleted.
        ModelSession session;
        session.openDatabase(path);
        {
            // The inner braces end the transaction object's life before the session is closed. It
            // is made before the first row, so the whole content is kept or dropped together.
            Database::Transaction transaction(*session.dbModel);
            Writer w(session);
            writeReferenceData(w);
            writeDepartments(w);
            writeOrganisation(w);
            // writePeople runs first, as its result is an argument of the call: the members are
            // stored and their ids known before a committee row refers to them.
            writeCommittees(w, writePeople(w));
            writeKpis(w);
            writeObjectives(w);
            writeResources(w);
            writeCustomers(w);
            // Again the inner call comes first. It stores the processes and hands over their row
            // numbers, which the models need in order to set the cycle costs.
            writeProcessModels(w, writeProcesses(w));
            writeKpiCollectionPoints(w);
            // Must follow the resources, customers, organisation links and process models. It
            // reads them to find the missing pairs and compares with the existing ones; run
            // earlier, it would add too few rows or rows that are then written a second time.
            writeModelAllocations(session);
            writeTransitStock(w);
            // The last step inside the transaction. An exception in one of the steps above jumps
            // past it, so a half-filled model is not committed.
            transaction.commit();
        }
        // Closing inside the try means that a failure here also removes the file.
        session.closeDatabase();
    } catch (...) {
        // Catches exceptions of every type, since a partly built file must not stay behind
        // whatever the cause; it would also stand in the way of the next attempt, as an existing
        // file is refused.
        QFile::remove(path);
        // Passes the original exception on unchanged, so the caller still sees the table or row
        // named in it.
        throw;
    }
}

} // namespace zerv
