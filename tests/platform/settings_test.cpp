#include "platform/settings.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace zerv;

namespace {

// The settings' clock, moved by the test and put back as it was.
struct GivenClock
{
    GivenClock()
    {
        Settings::setClock([this] { return ms; });
    }
    ~GivenClock() { Settings::setClock({}); }
    qint64 ms = QDateTime::currentMSecsSinceEpoch();
};

} // namespace

TEST(Settings, ReadsDefaultsAndStoresValuesInTheTestFolder)
{
    test::TestFolder folder;
    EXPECT_EQ(Settings::value("Data", "datapath", "No Default File"), "No Default File");
    Settings::setValue("Data", "datapath", "/tmp/x.mdb");
    EXPECT_EQ(Settings::value("Data", "datapath", "No Default File"), "/tmp/x.mdb");
    Settings::setPositionValue("frmDept", "1,2,3,4");
    EXPECT_EQ(Settings::positionValue("frmDept"), "1,2,3,4");
    EXPECT_TRUE(QFile::exists(folder.filePath("settings/ZERV.ini")));
    EXPECT_TRUE(QFile::exists(folder.filePath("settings/HalvernApp.ini")));
}

// One store per file: what one part of the program writes, another reads at once, also through a
// settings object of its own on the same file; the file holds each change as soon as it is made.
TEST(Settings, OneStorePerFileIsSharedByEveryReaderAndWriter)
{
    test::TestFolder folder;
    EXPECT_EQ(Settings::value("Data", "SeeDeletedRecords", "False"), "False");
    Settings::setValue("Data", "SeeDeletedRecords", "True");
    EXPECT_EQ(Settings::applicationValue("ZERV", "Data", "SeeDeletedRecords"), "True");
    EXPECT_EQ(QSettings(folder.filePath("settings/ZERV.ini"), QSettings::IniFormat).value("Data/SeeDeletedRecords"),
              "True");

    // Two writers of the window positions: this store and a settings object of another part.
    Settings::setPositionValue("frmDept", "1,2,3,4");
    QSettings(folder.filePath("settings/HalvernApp.ini"), QSettings::IniFormat)
        .setValue("FormPosition/frmInd", "5,6,7,8");
    EXPECT_EQ(Settings::positionValue("frmInd"), "5,6,7,8");
    Settings::setPositionValue("frmInd", "9,10,11,12");
    const QSettings other(folder.filePath("settings/HalvernApp.ini"), QSettings::IniFormat);
    EXPECT_EQ(other.value("FormPosition/frmDept"), "1,2,3,4");
    EXPECT_EQ(other.value("FormPosition/frmInd"), "9,10,11,12");

    Settings::remove("Data", "SeeDeletedRecords");
    EXPECT_EQ(Settings::value("Data", "SeeDeletedRecords", "False"), "False");

    // Another folder is another store: nothing of this one is seen there.
    test::TestFolder second;
    EXPECT_EQ(Settings::positionValue("frmDept"), "");
}

// A change another copy of the program writes to the file is read on the next sync, which the
// store makes by itself once a second has gone since its last.
TEST(Settings, ReadsAChangeAnotherCopyWroteToTheFile)
{
    test::TestFolder folder;
    GivenClock clock;
    Settings::setValue("Data", "CurrencySymbol", "£");
    EXPECT_EQ(Settings::value("Data", "CurrencySymbol"), "£");
    // Reads in between come from the store, not from the file each time.
    ASSERT_TRUE(QFile::remove(folder.filePath("settings/ZERV.ini")));
    EXPECT_EQ(Settings::value("Data", "CurrencySymbol"), "£");
    const auto writeFile = [&](const QByteArray &text) {
        // Written past the program's settings objects, as another process does.
        QFile file(folder.filePath("settings/ZERV.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    writeFile("[Data]\nCurrencySymbol=EUR\n");
    Settings::sync();
    EXPECT_EQ(Settings::value("Data", "CurrencySymbol"), "EUR");

    writeFile("[Data]\nCurrencySymbol=USD\nFont=Arial\n");
    clock.ms += 1000;
    EXPECT_EQ(Settings::value("Data", "CurrencySymbol"), "EUR");
    clock.ms += 1;
    EXPECT_EQ(Settings::value("Data", "CurrencySymbol"), "USD");
    EXPECT_EQ(Settings::value("Data", "Font"), "Arial");
}

#include "platform/systeminfo.h"

// A kill can leave the settings' lock file behind, empty or naming a process on no host of ours; a
// start then finds the lock free at once. One that a running copy holds stays.
TEST(Settings, ALockLeftByADeadProgramNeverHoldsAStart)
{
    const struct
    {
        const char *name;
        QByteArray left;
        bool live;
        bool free;
    } cases[] = {
        {"empty", QByteArray(), false, true},
        {"naming a process elsewhere", "424242\nzerv\nanother-host\n", false, true},
        {"held by a running copy", QByteArray(), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::TestFolder folder;
        const QString lock = folder.filePath("settings/ZERV.ini.lock");
        QLockFile runningCopy(lock);
        if (c.live) {
            ASSERT_TRUE(runningCopy.tryLock(0));
        } else {
            QFile left(lock);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
            left.write(c.left);
            left.close();
            // Left by a kill a while ago.
            ASSERT_TRUE(left.open(QIODevice::ReadWrite));
            ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(Settings::value("Data", "datapath", "none"), "none");
        QLockFile writer(lock);
        EXPECT_EQ(writer.tryLock(0), c.free);
        writer.unlock();
        if (c.free) {
            Settings::setValue("Data", "datapath", "/tmp/x.mdb");
            EXPECT_EQ(QSettings(folder.filePath("settings/ZERV.ini"), QSettings::IniFormat).value("Data/datapath"),
                      "/tmp/x.mdb");
        }
    }
}

// A lock file no program holds may be one a copy has just made and is about to hold: it is left
// while it is younger than a fifth of a second, and goes once it is that old.
TEST(Settings, ALockMadeAMomentAgoIsLeftForTheCopyThatMadeIt)
{
    test::TestFolder folder;
    const QString file = folder.filePath("settings/ZERV.ini");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("settings")));
    QFile lock(file + ".lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    const QDateTime made = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 10);
    ASSERT_TRUE(lock.setFileTime(made, QFileDevice::FileModificationTime));
    lock.close();
    GivenClock clock;
    for (const auto &[age, removed] : {std::pair(0, false), std::pair(199, false), std::pair(200, true)}) {
        clock.ms = made.toMSecsSinceEpoch() + age;
        EXPECT_EQ(Settings::removeDeadLock(file), removed) << age;
        EXPECT_EQ(QFile::exists(lock.fileName()), !removed) << age;
    }
}

TEST(SystemInfo, FileExistsAndMonthLastDay)
{
    test::TestFolder folder;
    QFile f(folder.filePath("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(f.fileName()));
    EXPECT_FALSE(FileExists(folder.path()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(folder.filePath("missing")));
    EXPECT_EQ(MonthLastDay(2, 2024), QDate(2024, 2, 29));
    EXPECT_EQ(MonthLastDay(2, 2023), QDate(2023, 2, 28));
    EXPECT_EQ(MonthLastDay(12, 2023), QDate(2023, 12, 31));
    EXPECT_EQ(MonthLastDay(4, 2023), QDate(2023, 4, 30));
}
