/*
 * Checks how departments are saved, renamed, added and read in a model database. A save gets a
 * DepartmentEdit with the new title, the column values and, where wanted, the fields as they were
 * shown; the tests then read back the row, the organisation links and the audit trail. Because
 * other tables refer to a department by its title, a rename has to reach them all or none. Refused
 * and failed saves are checked for leaving nothing behind, and a second Database on the same file
 * plays another user.
 */
#include "deptfixture.h"

#include "organisation/departmentstore.h"
#include "platform/database.h"

using namespace zerv;
using namespace zerv::test;

namespace {

using StoreTest = DeptFixture;

// Builds an edit with a title and column values and leaves the rest at its defaults. Given the
// present title, it makes a plain edit without a rename.
DepartmentEdit renameTo(const QString &title, DeptValues values = {})
{
    DepartmentEdit e;
    e.title = title;
    e.values = std::move(values);
    return e;
}

TEST_F(StoreTest, SaveWithRenameCarriesTheTitleEverywhereInOneAuditedSave)
{
    DepartmentStore::saveDepartment(sales, renameTo("Sales and Marketing", {{"Contact", "Bob Brown"}}),
                                    "Department Record: Sales");

    EXPECT_EQ(deptValue(sales, "dept_title").toString(), "Sales and Marketing");
    EXPECT_EQ(deptValue(sales, "Contact").toString(), "Bob Brown");
    EXPECT_EQ(deptValue(sales, "recstate").toString(), "E");
    // Not one of these tables may keep the old title, or its rows would refer to a department that
    // no longer exists.
    for (const char *table : {"member", "dept_process", "process", "kpis", "dept_objective"})
        EXPECT_EQ(count(QString("SELECT count(*) FROM %1 WHERE dept_title = 'Sales'").arg(table)), 0) << table;
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE dept_title = 'Sales and Marketing'"), 3);
    EXPECT_EQ(deptValue(north, "Parent").toString(), "Sales and Marketing");
    // Each pair is the source and the destination of a link. Sales stands on either side in the
    // model, so both columns must follow the rename.
    EXPECT_EQ(links(), (QList<QVariantList>{{"Head", "Sales and Marketing"},
                                            {"Sales and Marketing", "Sales North"},
                                            {"Timber Co", "Sales and Marketing"}}));
    // The rename is recorded before the edit, and the edit already carries the new title.
    EXPECT_EQ(audit(), (QStringList{"Rename Sales Sales and Marketing", "Edit Sales and Marketing"}));
}

TEST_F(StoreTest, ATitleChangedOnlyInLetterCaseIsRenamed)
{
    // Adding "sales" is refused as a held title, so the check made here must not count the
    // department's own row as a holder.
    DepartmentStore::saveDepartment(sales, renameTo("SALES"), "f");
    EXPECT_EQ(deptValue(sales, "dept_title").toString(), "SALES");
    EXPECT_EQ(count("SELECT count(*) FROM member WHERE dept_title = 'SALES'"), 1);
}

TEST_F(StoreTest, RefusedTitlesChangeNothing)
{
    const struct
    {
        QString title;
        QString message;
    } cases[] = {
        {"   ", "A department must have a title!"},
        {"Timber Co", "Timber Co already exists in your model!"},
        {"timber co ", "timber co already exists in your model as \"Timber Co\"!"},
        {"TIMBER  CO", "TIMBER  CO already exists in your model as \"Timber Co\"!"}, // a run of blanks reads as one
        {"Old Stores", "Old Stores already exists in your model as a deleted record!"},
        {"old  stores", "old  stores already exists in your model as \"Old Stores\", a deleted record!"},
    };
    for (const auto &c : cases) {
        // The same reason must come from the question asked beforehand and from the save itself,
        // so a window may use either one.
        EXPECT_EQ(DepartmentStore::titleRefusal(sales, c.title), c.message) << c.title.toStdString();
        try {
            // The changed contact goes along with each refused title to show that no part of the
            // edit is written.
            DepartmentStore::saveDepartment(sales, renameTo(c.title, {{"Contact", "Changed"}}), "f");
            ADD_FAILURE() << "saved under " << c.title.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(deptValue(sales, "dept_title").toString(), "Sales");
        EXPECT_EQ(deptValue(sales, "Contact").toString(), "Ann Smith");
        EXPECT_EQ(deptValue(sales, "recstate").toString(), ".");
    }
    // A department may keep the title it has: its own row is no clash.
    EXPECT_TRUE(DepartmentStore::titleRefusal(sales, "Sales").isEmpty());
    EXPECT_TRUE(audit().isEmpty());
}

// Another copy's department is found under every spelling that reads as its title, and named
// as it holds it.
TEST_F(StoreTest, AnotherCopysTitleIsRefusedUnderItsOwnSpelling)
{
    // Row 0 stands for a department not yet stored. The title is free at this point, so an answer
    // remembered from this call would make the checks below fail.
    EXPECT_TRUE(DepartmentStore::titleRefusal(0, "STRASSE TEAM").isEmpty());
    {
        // A second connection to the same file makes the change behind the session's back; it
        // closes at the end of the block, before the checks begin.
        Database other(path, Database::OpenMode::ReadWrite);
        other.exec("INSERT INTO departments (dept_title, recstate) VALUES ('Straße Team', 'A')");
    }
    for (const QString typed : {"STRASSE TEAM", "strasse   team", "Stra\u00DFe Team"}) {
        const QString why = DepartmentStore::titleRefusal(0, typed);
        // Case folding reads ß as ss, so all three spellings are the same title. The held spelling
        // is quoted only when it differs from what was typed.
        EXPECT_EQ(why, typed == "Stra\u00DFe Team" ? typed + " already exists in your model!"
                                                   : typed + " already exists in your model as \"Straße Team\"!");
    }
    EXPECT_THROW(DepartmentStore::addDepartment("STRASSE TEAM", {}, "f"), DbError);
    // SQLite's LIKE ignores the case of plain letters, so a second row saved as STRASSE TEAM would
    // be counted too.
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title LIKE 'stra%'"), 1);
}

// Tatweel only stretches an Arabic word: the stretched name is the department already held.
TEST_F(StoreTest, ANameWithTatweelIsTheNameWithout)
{
    DepartmentStore::addDepartment("إدارة الجودة", {}, "f");
    for (const QString typed : {"إدارة الجـودة", "إدارة الجــــودة", "إدارة الجودة"}) {
        EXPECT_EQ(DepartmentStore::titleRefusal(0, typed),
                  typed == "إدارة الجودة" ? typed + " already exists in your model!"
                                          : typed + " already exists in your model as \"إدارة الجودة\"!");
        EXPECT_THROW(DepartmentStore::addDepartment(typed, {}, "f"), DbError);
    }
    // The pattern covers the first word only, and the stretching is in the second, so a stretched
    // duplicate would also be counted.
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title LIKE 'إدارة%'"), 1);
}

TEST_F(StoreTest, AFailureAfterTheRenameLeavesTheModelAsItWas)
{
    // The unknown column makes the save fail once the rename has been carried out. The member row
    // and the child's parent, already changed by then, must return to the old title with the
    // department itself.
    EXPECT_THROW(DepartmentStore::saveDepartment(sales,
                                                 renameTo("Selling", {{"Contact", "Bob"}, {"no_such_column", 1}}), "f"),
                 DbError);
    EXPECT_EQ(deptValue(sales, "dept_title").toString(), "Sales");
    EXPECT_EQ(deptValue(sales, "Contact").toString(), "Ann Smith");
    EXPECT_EQ(count("SELECT count(*) FROM member WHERE dept_title = 'Sales'"), 1);
    EXPECT_EQ(deptValue(north, "Parent").toString(), "Sales");
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(StoreTest, ReadOnlyModelAndDeletedDepartmentAreNotWritten)
{
    session().setEditAllowed(false);
    EXPECT_THROW(DepartmentStore::saveDepartment(sales, renameTo("Sales", {{"Contact", "Bob"}}), "f"), DbError);
    EXPECT_THROW(DepartmentStore::saveChartBox(sales, ChartBox{}, "f"), DbError);
    // Editing is allowed again so that the next refusal is due to the deleted state. The title
    // passed is the row's own, so it is not the reason either.
    session().setEditAllowed(true);
    EXPECT_THROW(DepartmentStore::saveDepartment(stores, renameTo("Old Stores", {{"Contact", "Bob"}}), "f"), DbError);
    EXPECT_EQ(deptValue(sales, "Contact").toString(), "Ann Smith");
    EXPECT_EQ(deptValue(stores, "recstate").toString(), "D");
}

TEST_F(StoreTest, ATypeChangeTurnsRoundEachChildLinkOnce)
{
    link("Head", "Sales"); // a second link to the same parent
    // With no title set, the department keeps the one it has, and only the type changes.
    DepartmentEdit e;
    e.values = {{"layer_desc", " Supplier "}};
    e.reverseLinksOnTypeChange = true;
    DepartmentStore::saveDepartment(sales, e, "f");

    EXPECT_EQ(deptValue(sales, "layer_desc").toString(), "Supplier");
    // Three links pointed at Sales, two from Head and one from Timber Co; each is swapped in place
    // and marked E. The link to Sales North already starts at Sales and stays as it is.
    EXPECT_EQ(links(), (QList<QVariantList>{{"Sales", "Head"},
                                            {"Sales", "Sales North"},
                                            {"Sales", "Timber Co"},
                                            {"Sales", "Head"}}));
    EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure WHERE recstate = 'E'"), 3);
}

TEST_F(StoreTest, TypesThatDoNotChangeTurnNothing)
{
    // Gives Aardvark a link that would visibly turn round if a first type were taken for a change
    // of type.
    link("Head", "Aardvark");
    const struct
    {
        qint64 *row;
        QString typed;
        QString stored;
    } cases[] = {
        {&sales, "  Internal Dept ", "Internal Dept"}, // only blanks differ
        {&sales, "", "?"},                             // empty box
        {&aardvark, "Supplier", "Supplier"},           // no stored type
    };
    for (const auto &c : cases) {
        // Each case asks for the turning, so links that stay put show that the type was judged
        // unchanged: blanks are trimmed before the comparison, and neither an emptied box nor a
        // missing stored type counts.
        DepartmentEdit e;
        e.values = {{"layer_desc", c.typed}};
        e.reverseLinksOnTypeChange = true;
        DepartmentStore::saveDepartment(*c.row, e, "f");
        EXPECT_EQ(deptValue(*c.row, "layer_desc").toString(), c.stored);
    }
    EXPECT_EQ(links(), (QList<QVariantList>{{"Head", "Sales"},
                                            {"Sales", "Sales North"},
                                            {"Timber Co", "Sales"},
                                            {"Head", "Aardvark"}}));
}

TEST_F(StoreTest, BoxesAreStoredByTheirColumnsRules)
{
    // Sixty characters with the leading blank. The contact is cut to 50 first and trimmed
    // afterwards, which leaves 49 letters; trimming first would have left 50.
    const QString sixty = QString(" ") + QString(59, 'c');
    // What an empty box becomes depends on its column: N/K, "?", "." or a whole sentence, while
    // workingdocumentpath stays empty. Blanks are trimmed from strengths but kept in objective_id.
    const struct
    {
        const char *column;
        QVariant box;
        QVariant stored;
    } cases[] = {
        {"Contact", sixty, QString(49, 'c')},
        {"post_code", "", "N/K"},
        {"depturl", QString(260, 'u'), QString(250, 'u')},
        {"objective_id", "", "No Mission Statement Held!"},
        {"objective_id", " keep blanks ", " keep blanks "},
        {"dept_desc", "  ", "No description held!"},
        {"workingdocumentpath", "", ""},
        {"strengths", "  strong  ", "strong"},
        {"threats", "", "?"},
        {"bitmappath", "", "."},
        {"deptmodelpath", "", "?"},
        {"assignbenefit", true, 1},
        {"useweblogo", false, false},
        {"techscore", 55.0, 55.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DepartmentStore::storedValue(c.column, c.box), c.stored) << c.column;
}

TEST_F(StoreTest, ChartBoxIsWrittenMarkedAndAudited)
{
    // A background is stored beforehand because the box below sets none, and saving it must not
    // wipe the old one.
    db().exec("UPDATE departments SET backcolour = 255 WHERE _rowid_ = ?", {sales});
    ChartBox box;
    box.foreColour = 0x00FF0000;
    box.intentLocX = 120;
    box.intentLocY = 40;
    box.intentHeight = 50;
    box.intentWide = 160;
    box.layer = "Supplier";
    DepartmentStore::saveChartBox(sales, box, "Org Chart Colour SelectorSales");
    EXPECT_EQ(deptValue(sales, "forecolour").toInt(), 0x00FF0000);
    EXPECT_EQ(deptValue(sales, "backcolour").toInt(), 255); // no colour chosen: kept
    EXPECT_EQ(deptValue(sales, "intent_loc_x").toDouble(), 120);
    EXPECT_EQ(deptValue(sales, "intent_loc_y").toDouble(), 40);
    EXPECT_EQ(deptValue(sales, "intentheight").toDouble(), 50);
    EXPECT_EQ(deptValue(sales, "intentwide").toDouble(), 160);
    EXPECT_EQ(deptValue(sales, "layer_desc").toString(), "Supplier");
    EXPECT_EQ(deptValue(sales, "recstate").toString(), "E");
    EXPECT_EQ(audit(), QStringList{"Edit Sales"});
}

// The department window's place boxes, like the colour window's, put a box typed onto another
// department's box at the nearest free place and say so; a box left where it was is not moved.
TEST_F(StoreTest, AChartPlaceTypedInTheDepartmentWindowTakesTheNearestFreePlace)
{
    db().exec("UPDATE departments SET intent_loc_x = 100, intent_loc_y = 300 WHERE _rowid_ = ?", {timber});
    // Two boxes are put on the same spot on purpose: saving just a contact for one of them must
    // neither move it nor raise a message.
    db().exec("UPDATE departments SET intent_loc_x = 100, intent_loc_y = 300 WHERE _rowid_ = ?", {north});
    DepartmentStore::saveDepartment(north, renameTo("Sales North", {{"Contact", "Ann"}}), "f");
    EXPECT_EQ(deptValue(north, "intent_loc_y").toInt(), 300) << "an untouched place stays";
    EXPECT_TRUE(msgs.seen().isEmpty());

    DepartmentStore::saveDepartment(sales, renameTo("Sales", {{"intent_loc_x", 100}, {"intent_loc_y", 300}}), "f");
    // A box is taken as 160 wide and 80 high, so the one at 100, 300 covers 100 to 259 across and
    // 300 to 379 down. The new place must lie clear of that area, wherever it is.
    const QRect stored(deptValue(sales, "intent_loc_x").toInt(), deptValue(sales, "intent_loc_y").toInt(), 160, 80);
    EXPECT_FALSE(stored.intersects(QRect(100, 300, 160, 80)));
    EXPECT_EQ(msgs.lastText(), QString("Another department's box stands there: this one is kept at the nearest free "
                                       "place, Org Chart Top %1, Left %2.")
                                   .arg(stored.left())
                                   .arg(stored.top()));
}

TEST_F(StoreTest, ContactCopyAddsOneKeyPersonWithStateAndId)
{
    ContactCopy c;
    c.contact = "  Carol Whitfield ";
    c.address = {"1 High St", "Town"};
    c.postCode = "ab1 2cd and much more text";
    c.deptTitle = QString(210, 'd');
    EXPECT_EQ(DepartmentStore::CopyContactToMember(c, "Location Details Sales"), ContactCopyResult::Added);
    const QList<QVariantList> rows = db().rows(
        "SELECT rec_id, memberid, surname, dept_title, postcode, recstate FROM member WHERE surname LIKE 'Carol%'");
    ASSERT_EQ(rows.size(), 1);
    // The new member's memberid is the same as its rec_id, so the id is known only once the row
    // has its number.
    EXPECT_EQ(rows[0][1].toString(), rows[0][0].toString());
    EXPECT_EQ(rows[0][2].toString(), "Carol Whitfield");
    // Texts too long for the member table are cut, not refused: the title from 210 to 200
    // characters and the postcode to its first 15.
    EXPECT_EQ(rows[0][3].toString(), QString(200, 'd'));
    EXPECT_EQ(rows[0][4].toString(), "ab1 2cd and muc");
    EXPECT_EQ(rows[0][5].toString(), "A");
    // The surname is now on file, so a second copy adds nothing and leaves no audit row.
    EXPECT_EQ(DepartmentStore::CopyContactToMember(c, "f"), ContactCopyResult::AlreadyHeld);
    // Blanks and the usual placeholders count as no contact, so a department without one does not
    // create a member called N/K.
    for (const char *placeholder : {"", "  ", "N/K", "N/A", "?", "."}) {
        c.contact = placeholder;
        EXPECT_EQ(DepartmentStore::CopyContactToMember(c, "f"), ContactCopyResult::NoContact) << placeholder;
    }
    EXPECT_EQ(count("SELECT count(*) FROM member"), 2);
    EXPECT_EQ(audit(), QStringList{"Add Carol Whitfield"});
}

TEST_F(StoreTest, AddDepartmentUnderAFreeTitleOnly)
{
    // A title its links cannot hold whole, or a placeholder, is refused.
    for (const QString &refused : {QString(" ") + QString(205, 'n'), QString(201, 'n'), QString("?"), QString(" . ")})
        EXPECT_THROW(DepartmentStore::addDepartment(refused, {}, "f"), DbError) << refused.toStdString();
    // The longest title tried that is accepted: 200 characters as typed, 199 once trimmed. A
    // department's title is never shortened to fit, unlike the one copied to a member, because
    // other rows refer to it.
    const qint64 row = DepartmentStore::addDepartment(QString(" ") + QString(199, 'n'), {{"Contact", "Dee"}}, "f");
    EXPECT_EQ(deptValue(row, "dept_title").toString(), QString(199, 'n'));
    EXPECT_EQ(deptValue(row, "recstate").toString(), "A");
    EXPECT_EQ(deptValue(row, "Contact").toString(), "Dee");
    EXPECT_THROW(DepartmentStore::addDepartment("sales", {}, "f"), DbError);
    EXPECT_THROW(DepartmentStore::addDepartment(" ", {}, "f"), DbError);
    EXPECT_EQ(audit(), QStringList{"Add " + QString(199, 'n')});
}

TEST_F(StoreTest, GridsListLiveLinksAndDecomposedProcessTimes)
{
    // A deleted link must not appear, so Head is absent from the lines of Sales North below.
    add("tblorganisationstructure", {{"source_entity", "Head"}, {"dest_entity", "Sales North"}, {"recstate", "D"}});
    // With true the list holds the sources of links ending at the department, and with false the
    // destinations of links starting from it.
    EXPECT_EQ(DepartmentStore::reportingLines("Sales North", true), QStringList{"Sales"});
    EXPECT_EQ(DepartmentStore::reportingLines("Sales", false), QStringList{"Sales North"});
    EXPECT_EQ(DepartmentStore::reportingLines("Sales", true), (QStringList{"Head", "Timber Co"}));

    QList<ProcessTimeRow> rows = DepartmentStore::processTimes("Sales");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].process, "Quote");
    // With no working day configured, a day counts as 24 hours, so the 25 hours allocated read as
    // 1 day and 1 hour.
    EXPECT_EQ(std::tuple(rows[0].allocDays, rows[0].allocHours, rows[0].allocMinutes), std::tuple(1LL, 1, 0));
    add("sysconf", {{"standardworkingdayhours", 8}});
    rows = DepartmentStore::processTimes("Sales");
    // With an 8-hour day the same 25 hours are 3 days and 1 hour, as 3 x 8 + 1 = 25. The 10 hours
    // used are 1 day and 2 hours.
    EXPECT_EQ(std::tuple(rows[0].allocDays, rows[0].allocHours, rows[0].allocMinutes), std::tuple(3LL, 1, 0));
    EXPECT_EQ(std::tuple(rows[0].usedDays, rows[0].usedHours, rows[0].usedMinutes), std::tuple(1LL, 2, 0));
}

TEST_F(StoreTest, FindDepartmentPrefersTheLiveRow)
{
    // A second row with the title of the deleted "Old Stores", in other letter case. The search
    // below is spelled like the deleted row and still has to return this one.
    const qint64 again = addDept({{"dept_title", "old stores"}});
    EXPECT_EQ(DepartmentStore::findDepartment(" Old Stores "), again);
    // Finding a department also moves the session's shared department handle to its row.
    EXPECT_EQ(session().rsDepartments.rowId(), again);
    EXPECT_EQ(DepartmentStore::findDepartment("Nowhere"), 0);
}

} // namespace

TEST_F(StoreTest, ReadDepartmentGivesItsColumnsAndLeavesTheHandleOnItsRow)
{
    // Puts the shared handle on the first row, so its place after the read is the work of
    // readDepartment and not left over from an earlier call.
    session().rsDepartments.moveFirst();
    const std::optional<DepartmentRecord> read = DepartmentStore::readDepartment(sales);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rowId, sales);
    EXPECT_EQ(read->title(), "Sales");
    EXPECT_EQ(read->value("contact").toString(), "Ann Smith"); // letter case of the column ignored
    EXPECT_FALSE(read->value("fax").isValid());                // Null
    EXPECT_EQ(session().rsDepartments.rowId(), sales);
    EXPECT_EQ(session().rsDepartments.index(), "title");
    // Row 0 and an id beyond those stored give no record at all, not an empty one, so callers have
    // to test the result before using it.
    EXPECT_FALSE(DepartmentStore::readDepartment(0).has_value());
    EXPECT_FALSE(DepartmentStore::readDepartment(sales + 1000).has_value());
}

// Two copies of the program: A shows the department, B saves a change, A saves: A is refused and
// B's change stays.
TEST_F(StoreTest, ASaveOverAnotherUsersChangeSinceShownIsRefused)
{
    // This snapshot has to be taken before B writes: the save compares the stored row with it to
    // notice the change.
    const std::optional<DepartmentRecord> shown = DepartmentStore::readDepartment(sales);
    ASSERT_TRUE(shown);
    {
        Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE departments SET dept_desc = 'B wrote this' WHERE rowid = ?", {sales});
    }
    DepartmentEdit edit;
    edit.values = {{"dept_desc", "A's stale box"}, {"Contact", "A"}};
    edit.shown = shown->fields;
    try {
        DepartmentStore::saveDepartment(sales, edit, "f");
        ADD_FAILURE() << "saved";
    } catch (const DbError &e) {
        // The kind sets a conflict apart from other database errors, so a caller can offer to show
        // the row again.
        EXPECT_EQ(e.kind(), DbError::Conflict);
    }
    EXPECT_EQ(deptValue(sales, "dept_desc").toString(), "B wrote this");
    // Nobody else touched the contact, yet it is not written either: the save is refused as a
    // whole.
    EXPECT_NE(deptValue(sales, "Contact").toString(), "A");
    EXPECT_TRUE(audit().isEmpty());

    // Shown afresh, the save goes through.
    edit.shown = DepartmentStore::readDepartment(sales)->fields;
    DepartmentStore::saveDepartment(sales, edit, "f");
    // The same boxes now replace B's text. The check only asks whether the row still matches what
    // was shown, not whether the new text differs from it.
    EXPECT_EQ(deptValue(sales, "dept_desc").toString(), "A's stale box");
}
