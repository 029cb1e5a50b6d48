/*
 * Checks duration formatting and conversion, the summing of child process times, file and lock
 * file names, and the helpers that reach the desktop: web addresses, mail, window capture, folders
 * and tool tips. The duration tests write the length of a day into sysconf with setDay, and the
 * functions under test read it from there, so setDay has to come before the call. Where a helper
 * would open an address or show a message, a recorder such as test::OpenedUrls stands in and the
 * test inspects what it caught.
 */
#include "support/modelfixture.h"

#include "forms/controls.h"
#include "forms/duration.h"
#include "forms/systemhelpers.h"
#include "platform/shell.h"

#include <QLabel>
#include <QUrlQuery>

#include <stdexcept>

using namespace zerv;

namespace {

struct HelperFixture : test::OpenModelFixture
{
    void setDay(const QVariant &working, const QVariant &transit = {})
    {
        // The old row goes first so that sysconf holds exactly one, and no earlier case can supply
        // the day length. An empty QVariant is stored as null.
        db().exec("DELETE FROM sysconf");
        db().exec("INSERT INTO sysconf (standardworkingdayhours, standardtransitdayhours) VALUES (?, ?)",
                  {working, transit});
    }
};

// Collects the addresses the shell is asked to open.

} // namespace

TEST_F(HelperFixture, FormatDurationCases)
{
    struct Case
    {
        QVariant working;
        QVariant transit;
        long long seconds;
        int style;
        const char *kind;
        const char *text;
    };
    const long long d1h3m5s30 = 86400 + 3 * 3600 + 5 * 60 + 30;
    const long long d2h1m1s1 = 2 * 86400 + 3600 + 60 + 1;
    // 108000 seconds are 30 hours: 3 days and 6 hours at 8 hours a day, 1 day and 6 hours at 24.
    // At 7.6 hours a day is 27360 seconds, so 3 days leave 25920, which is 7:12:00. Styles 0, 4
    // and -1 share one layout. The texts are compared in full, down to the trailing space in style
    // 2.
    const Case cases[] = {
        {8, {}, 108000, 3, "Standard", "3,6,00,00"},
        {{}, {}, 108000, 3, "Standard", "1,6,00,00"},  // no working day: 24 hours
        {0, {}, 108000, 3, "Standard", "1,6,00,00"},   // none above 0: 24 hours
        {7.6, {}, 108000, 3, "Standard", "3,7,12,00"}, // a day of 7 hours 36 minutes
        {7.5, {}, 1095 * 60, 3, "Standard", "2,3,15,00"},
        {8, 10, 108000, 3, "Transit", "3,0,00,00"},  // the transit day
        {{}, 10, 108000, 3, "Transit", "1,6,00,00"}, // no working day: 24 hours whatever the kind
        {8, {}, 108000, 3, "Transit", "1,6,00,00"},  // no transit day: 24 hours
        {{}, {}, d1h3m5s30, 1, "Standard", "1 day, 3:05:30"},
        {{}, {}, d2h1m1s1, 1, "Standard", "2 days, 1:01:01"},
        {{}, {}, d1h3m5s30, 2, "Standard", "1 day 3hrss,05mins,30secs"},
        {{}, {}, d2h1m1s1, 2, "Standard", "2days,1hr 01min 01sec "},
        {{}, {}, d1h3m5s30, 3, "Standard", "1,3,05,30"},
        {{}, {}, d1h3m5s30, 0, "Standard", "1d 3h 05m 30s"},
        {{}, {}, d1h3m5s30, 4, "Standard", "1d 3h 05m 30s"},
        {{}, {}, d1h3m5s30, -1, "Standard", "1d 3h 05m 30s"},
        {{}, {}, 0, 3, "Standard", "0,0,00,00"},
    };
    for (const Case &c : cases) {
        setDay(c.working, c.transit);
        EXPECT_EQ(FormatDuration(c.seconds, c.style, c.kind), c.text)
            << c.working.toString().toStdString() << " " << c.style;
    }
    db().exec("DELETE FROM sysconf"); // no row at all: 24 hours
    EXPECT_EQ(FormatDuration(108000, 3, "Standard"), "1,6,00,00");
}

TEST_F(HelperFixture, DurationHelperKeepsStoredMinutesWhenNothingChanged)
{
    setDay(8);
    struct Case
    {
        double minutes;
        DurationParts parts;
    };
    // With 480 minutes to the day, 545 is 480 + 60 + 5, hence {1, 1, 5, 0}. Both directions are
    // compared exactly, so a value must come back from its parts unchanged.
    const Case cases[] = {
        {0, {0, 0, 0, 0}},    {59, {0, 0, 59, 0}}, {480, {1, 0, 0, 0}},
        {1800, {3, 6, 0, 0}}, {545, {1, 1, 5, 0}}, {90.5, {0, 1, 30, 30}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Duration::fromMinutes(c.minutes), c.parts) << c.minutes;
        EXPECT_EQ(Duration::toMinutes(c.parts), c.minutes) << c.minutes;
    }
    // A fraction the boxes cannot show survives a save of unchanged boxes.
    const double stored = 100.0 / 3.0;
    // A third of 100 minutes shows as 33 minutes 20 seconds. Given the stored value as well,
    // toMinutes hands that back when the parts are still the ones it was shown as, so saving an
    // untouched window does not shift the number by a rounding error.
    DurationParts shown = Duration::fromMinutes(stored);
    EXPECT_EQ(Duration::toMinutes(shown, "Standard", stored), stored);
    // Once a part differs, the stored value no longer counts and the minutes come from the parts:
    // 60 + 33 + 20/60.
    shown.hours += 1;
    EXPECT_DOUBLE_EQ(Duration::toMinutes(shown, "Standard", stored), 60.0 + 33.0 + 20.0 / 60.0);
    // A working day that is not whole hours is shown and saved with the one length.
    setDay(7.5);
    // The day is now 450 minutes: 1095 is two days (900) and 195 minutes, or 3:15, while 449 stays
    // just short of a day.
    const Case halfHours[] = {
        {1095, {2, 3, 15, 0}}, {450, {1, 0, 0, 0}}, {449, {0, 7, 29, 0}}, {0, {0, 0, 0, 0}}, {465.5, {1, 0, 15, 30}},
    };
    for (const Case &c : halfHours) {
        EXPECT_EQ(Duration::fromMinutes(c.minutes), c.parts) << c.minutes;
        EXPECT_EQ(Duration::toMinutes(c.parts), c.minutes) << c.minutes;
    }
    // Days follow the model's working day.
    setDay(QVariant());
    // Without a working day a day has 1440 minutes, so 1800 leaves 360, or 6 hours.
    EXPECT_EQ(Duration::fromMinutes(1800), (DurationParts{1, 6, 0, 0}));
    EXPECT_EQ(Duration::toMinutes({1, 6, 0, 0}), 1800);
}

TEST_F(HelperFixture, SumChildProcessTimes)
{
    // Only "Cut" and "Weld" count, 30 + 12.5. Left out are the negative time, the process that is
    // its own parent, the row with recstate "D", the parent spelt "make", and the child of another
    // parent. "Weld" shows that recstate "E" does not exclude a row.
    const QList<QVariantList> rows = {
        {"Make", "Top", 50, "."},  {"Cut", "Make", 30, "."},  {"Weld", "Make", 12.5, "E"},
        {"Idle", "Make", 0, "."},  {"Back", "Make", -4, "."}, {"Make", "Make", 99, "."},
        {"Gone", "Make", 70, "D"}, {"Paint", "make", 5, "."}, {"Pack", "Ship", 8, "."},
    };
    for (const QVariantList &r : rows)
        db().exec("INSERT INTO process (process_name, parent_process, originaltime, recstate) VALUES (?, ?, ?, ?)", r);
    EXPECT_DOUBLE_EQ(SumChildProcessTimes(" Make "), 42.5);
    // The call also has a side effect that callers can see: it sets the index of the shared
    // rsProcess and leaves it on the process asked for.
    EXPECT_EQ(session().rsProcess.index(), "process_name");
    EXPECT_EQ(session().rsProcess.text("process_name"), "Make");
    EXPECT_DOUBLE_EQ(SumChildProcessTimes("Nobody"), 0);
    EXPECT_EQ(session().rsProcess.text("process_name"), "Back"); // not found: the first row by name
}

TEST(SystemHelpers, FileNamesAndLockFiles)
{
    struct Case
    {
        const char *path;
        const char *name;
    };
    // The name is what follows the last backslash, slash or drive colon, after trimming. A path
    // with none of these gives "Not Allocated", but one that ends in a separator gives an empty
    // name.
    const Case cases[] = {
        {"C:\\docs\\plan.doc", "plan.doc"},
        {"C:plan.doc", "plan.doc"},
        {"plan.doc", "Not Allocated"},
        {"C:\\docs\\", ""},
        {"", "Not Allocated"},
        {" /home/ann/plan.doc ", "plan.doc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetFileNameFromPath(c.path), c.name) << c.path;
    EXPECT_EQ(GetLockFileName("/models/zerv_Sample.mdb"), "/models/zerv_Sample.ldb");
    // The last three characters are replaced whatever they are, so "abc" becomes just "ldb", and a
    // shorter text has nothing to replace and throws.
    EXPECT_EQ(GetLockFileName("abc"), "ldb");
    EXPECT_THROW(GetLockFileName("ab"), std::invalid_argument);
}

TEST(SystemHelpers, OpenUrlKeepsTheSchemeAndOpensOnlyWebAddresses)
{
    struct Case
    {
        const char *address;
        const char *opened;
    };
    const Case cases[] = {
        {"www.example.com", "http://www.example.com"},
        {" http://example.com/a ", "http://example.com/a"},
        {"https://example.com", "https://example.com"}, // no "http://https://"
        {"HTTPS://Example.com", "https://example.com"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"ftp://example.com", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"?", nullptr},
        {"   ", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        test::OpenedUrls shell;
        // The wait cursor is set beforehand to show that OpenURL clears it on the refused
        // addresses too, not just after opening one.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        OpenURL(c.address);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.address;
        if (c.opened) {
            ASSERT_EQ(shell.urls.size(), 1) << c.address;
            EXPECT_EQ(shell.urls.first().toString(), c.opened);
        } else {
            EXPECT_TRUE(shell.urls.isEmpty()) << c.address;
        }
    }
}

TEST(SystemHelpers, MailNotCodedAndCapture)
{
    test::OpenedUrls shell;
    EXPECT_TRUE(SendEMail(" ann@example.com "));
    ASSERT_EQ(shell.urls.size(), 1);
    const QUrl mail = shell.urls.first();
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), "ann@example.com");
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Travonel EMail");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "This message has been generated by the Travonel");

    test::ScriptedMessages msgs;
    ShowNotCodedMessage();
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.seen().first().title, "General System Message");
    EXPECT_EQ(msgs.lastText(), "Sorry this option not coded yet!");

    QLabel window("capture");
    window.resize(120, 80);
    // The window is never shown. The part asked for, 50 by 40 from (10, 10), lies within its 120
    // by 80, so the picture must have just that size.
    const QPixmap picture = CaptureWindowPicture(&window, true, 10, 10, 50, 40);
    EXPECT_EQ(picture.size(), QSize(50, 40));
}

TEST(SystemHelpers, SpecialFoldersAndBalloonTips)
{
    EXPECT_EQ(GetSpecialFolderPath(nullptr, FolderProfile), QDir::toNativeSeparators(QDir::homePath()));
    EXPECT_FALSE(GetSpecialFolderPath(nullptr, FolderDesktop).isEmpty());
    EXPECT_TRUE(GetSpecialFolderPath(nullptr, 0x7fff).isEmpty());

    test::TestFolder folder;
    QLabel a("a");
    EXPECT_TRUE(AttachBalloonTips({{&a, "Left click to close down screen"}})); // default "True"
    EXPECT_EQ(a.toolTip(), "Left click to close down screen");
    // The setting is matched as text, not read as a boolean: lower-case "true" switches the tips
    // off just as "False" does.
    for (const char *value : {"False", "true", "Yes"}) {
        Settings::setValue("Data", "UseToolTips", value);
        QLabel b("b");
        EXPECT_FALSE(AttachBalloonTips({{&b, "tip"}})) << value;
        EXPECT_TRUE(b.toolTip().isEmpty());
    }
}
