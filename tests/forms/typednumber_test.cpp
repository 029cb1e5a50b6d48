// A number box reads a number as the user typed it, rounded to the places it shows as the digits
// read, or refuses it with a message at the save; it never takes another number than the one typed.
#include "forms/typednumber.h"
#include "forms/controls.h"
#include "forms/fieldbinding.h"
#include "forms/numberornone.h"
#include "platform/dberror.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest/QtTest>

#include <gtest/gtest.h>

#include <optional>

using namespace zerv;
using namespace zerv::test;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedKingdom);

TEST(TypedNumber, ReadsTheNumberTypedRoundedAsItsDigitsReadOrNone)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale french(QLocale::French, QLocale::France);
    const QLocale indian(QLocale::English, QLocale::India);
    const struct
    {
        const char *typed;
        int places;
        std::optional<double> read;
        const QLocale *locale = &kEnglish;
    } cases[] = {
        {"1,234.567", 2, 1234.57},
        {"1.005", 2, 1.01},
        {"-1.005", 2, -1.01},
        {"0.125", 2, 0.13},
        {"9.995", 2, 10.0},
        {"1234.5", 2, 1234.5},
        {"  12 ", 0, 12},
        {".5", 2, 0.5},
        {"5.", 2, 5},
        {"+7", 2, 7},
        {"-1,000,000", 2, -1e6},
        {"-0", 2, 0},
        {"1.23456789", -1, 1.23456789},
        {"2.5", 0, 3},
        {"1,234.", 2, 1234},
        {"1e5", 2, {}},
        {"1,2,3", 2, {}},
        {"12,34", 2, {}},
        {"1,234,56", 2, {}},
        {",123", 2, {}},
        {"1.2.3", 2, {}},
        {"12-", 2, {}},
        {"--1", 2, {}},
        {"- 1", 2, {}},
        {"1 000", 2, {}},
        {"0x10", 2, {}},
        {"inf", 2, {}},
        {"nan", 2, {}},
        {"abc", 2, {}},
        {"", 2, {}},
        {".", 2, {}},
        {"-", 2, {}},
        {"1.234,5", 2, 1234.5, &german},
        {"1,005", 2, 1.01, &german},
        {"1.2.3", 2, {}, &german},
        {"1 234,5", 2, 1234.5, &french},
        {"1\u202F234,5", 2, 1234.5, &french},
        {"1\u00A0234,5", 2, 1234.5, &french},
        // Three, then two: only that grouping or none.
        {"1,50,000.00", 2, 150000, &indian},
        {"2,50,000.00", 2, 250000, &indian},
        {"12,34,56,789", 2, 123456789, &indian},
        {"1,234", 2, 1234, &indian},
        {"12,345", 2, 12345, &indian},
        {"250000", 2, 250000, &indian},
        {"-1,00,000.005", 2, -100000.01, &indian},
        {"2,500,00.00", 2, {}, &indian},
        {"250,000.00", 2, {}, &indian},
        {"1,234,567", 2, {}, &indian},
        {"1,2,345", 2, {}, &indian},
        {"123,45,678", 2, {}, &indian},
        {",50,000", 2, {}, &indian},
        {"1,50,00", 2, {}, &indian},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(readTypedNumber(typed, *c.locale, c.places), c.read)
            << c.typed << " in " << c.locale->name().toStdString();
    }
}

TEST(TypedNumber, ANumberFieldStoresANumberOrRefusesTheText)
{
    const FieldBindingDef def{"maintenance", FieldRule::Number};
    EXPECT_EQ(storedValue(def, 12.5), QVariant(12.5));
    EXPECT_EQ(storedValue(def, QString("1,234.5")), QVariant(1234.5));
    EXPECT_EQ(storedValue(def, QString("  ")), QVariant(0.0));
    EXPECT_FALSE(storedValue(def, QVariant()).isValid());
    for (const char *text : {"abc", "1e5", "1,2,3"})
        EXPECT_THROW(storedValue(def, QString(text)), DbError) << text;
}

// The symbol a user puts in the settings file, as the README says, is the money boxes' own.
TEST(TypedNumber, MoneyBoxesTakeTheSymbolTheSettingsFileHolds)
{
    TestFolder folder;
    Settings::setValue("Data", "CurrencySymbol", "£");
    {
        QFile file(folder.filePath("settings/ZERV.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Data]\nCurrencySymbol=¥\n").toUtf8());
        // The store reads its file again when its size or time has changed; the sizes are the
        // same, and both writes can fall within one tick of the clock.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    }
    Settings::sync();
    CurrencyBox box;
    EXPECT_EQ(box.prefix(), "¥");
}

// A window of two boxes on two tab pages, typed into as a user does.
struct TypedBoxes : ::testing::Test
{
    void SetUp() override
    {
        window.resize(400, 200);
        auto *layout = new QVBoxLayout(&window);
        auto *tabs = new QTabWidget;
        layout->addWidget(tabs);
        money = makeCurrencyBox("curMaintenance");
        count = makeNumberBox("pvnCount", 0, 1000, 0);
        const std::pair<TypedNumberBox *, const char *> labelled[] = {{money, "Yearly Maint &Cost:"},
                                                                      {count, "Number Of Resources"}};
        for (const auto &[box, label] : labelled) {
            box->setLocale(kEnglish);
            auto *page = new QWidget;
            (new QFormLayout(page))->addRow(label, box);
            tabs->addTab(page, box->objectName());
        }
        this->tabs = tabs;
        money->setValue(500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Types into the money box and leaves it for the other page, as a user does.
    void typeAndLeave(const QString &text) { typeInto(money, text); }
    // Types into one of the boxes in place of its text and leaves it for the other's page.
    void typeInto(TypedNumberBox *box, const QString &text)
    {
        TypedNumberBox *other = box == money ? static_cast<TypedNumberBox *>(count) : money;
        tabs->setCurrentIndex(box == money ? 0 : 1);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeCharacters(box, text);
        tabs->setCurrentIndex(box == money ? 1 : 0);
        other->setFocus();
    }

    QWidget window;
    QTabWidget *tabs = nullptr;
    CurrencyBox *money = nullptr;
    NumberBox *count = nullptr;
    ScriptedMessages msgs;
};

TEST_F(TypedBoxes, ATypedFigureIsTakenRoundedOrKeptAsTypedAndRefusedAtTheSave)
{
    const struct
    {
        const char *typed;
        std::optional<double> taken; // none: refused, the text typed kept
        const char *message = "";
    } cases[] = {
        {"1,234.567", 1234.57},
        {"1.005", 1.01},
        {"", 0},
        {"1e5",
         {},
         "\"1e5\" is not an amount \"Yearly Maint Cost\" takes: type digits, after \"£\" or without it, "
         "with at most one \".\" and \",\" only as this locale groups digits, as in 1,234,567, or none at all."},
        {"1,2,3", {}, "\"1,2,3\" is not an amount"},
        {"-100", {}, "\"-100\" is not taken: \"Yearly Maint Cost\" cannot be negative."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        money->setValue(500);
        msgs.clear();
        typeAndLeave(QString::fromUtf8(c.typed));
        if (c.taken) {
            EXPECT_EQ(money->value(), *c.taken);
            EXPECT_EQ(money->text(), "£" + kEnglish.toString(*c.taken, 'f', 2));
            EXPECT_TRUE(checkTypedNumbers(&window));
            EXPECT_TRUE(msgs.seen().isEmpty());
            continue;
        }
        EXPECT_EQ(money->text(), "£" + QString::fromUtf8(c.typed)); // never another number shown
        EXPECT_FALSE(checkTypedNumbers(&window));
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_TRUE(msgs.lastText().startsWith(QString::fromUtf8(c.message))) << msgs.lastText().toStdString();
        // The box comes to the front with the focus, its text kept for mending.
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(money->hasFocus());
        EXPECT_EQ(money->text(), "£" + QString::fromUtf8(c.typed));
    }
}

TEST_F(TypedBoxes, InIndiaAFigureIsTypedInThatGroupingOrNone)
{
    const QLocale indian(QLocale::English, QLocale::India);
    money->setLocale(indian);
    count->setLocale(indian);
    money->setValue(150000);
    EXPECT_EQ(money->text(), "£1,50,000.00");
    EXPECT_TRUE(checkTypedNumbers(&window));

    // The box by its label, and what it takes: this locale's grouping or none.
    const char *const refused = "is not %1 \"%2\" takes: type digits%3, with at most one \".\" and \",\" only "
                                "as this locale groups digits, as in 12,34,567, or none at all.";
    const struct
    {
        TypedNumberBox *box;
        const char *typed;
        std::optional<double> taken; // none: refused, the text typed kept
        const char *shown = "";
    } cases[] = {
        {money, "1,50,000.00", 150000, "£1,50,000.00"},
        {money, "2,50,000.00", 250000, "£2,50,000.00"},
        {money, "250000", 250000, "£2,50,000.00"},
        {money, "12,34,567.891", 1234567.89, "£12,34,567.89"},
        {money, "2,500,00.00", {}},
        {money, "250,000.00", {}},
        {count, "1,000", 1000, "1,000"},
        {count, "1000", 1000, "1,000"},
        {count, "10,00", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        money->setValue(500);
        count->setValue(3);
        msgs.clear();
        const QString prefix = c.box->prefix();
        typeInto(c.box, QString::fromUtf8(c.typed));
        if (c.taken) {
            EXPECT_EQ(c.box->value(), *c.taken);
            EXPECT_EQ(c.box->text(), QString::fromUtf8(c.shown));
            EXPECT_TRUE(checkTypedNumbers(&window));
            EXPECT_TRUE(msgs.seen().isEmpty());
            continue;
        }
        EXPECT_EQ(c.box->text(), prefix + QString::fromUtf8(c.typed));
        EXPECT_FALSE(checkTypedNumbers(&window));
        ASSERT_EQ(msgs.seen().size(), 1);
        const QString expected = c.box == money ? QString::fromUtf8(refused).arg("an amount", "Yearly Maint Cost",
                                                                                 ", after \"£\" or without it")
                                                : QString::fromUtf8(refused).arg("a number", "Number Of Resources", "");
        EXPECT_EQ(msgs.lastText(), QStringLiteral("\"%1\" %2").arg(QString::fromUtf8(c.typed), expected));
        EXPECT_TRUE(c.box->hasFocus());
    }
}

// As users type money in each locale: the box's own symbol before the figure, full-width forms from
// an input method, and "." and "," where the locale's own separators are other characters.
TEST_F(TypedBoxes, EachLocaleTakesMoneyAsItsUsersTypeIt)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale indian(QLocale::English, QLocale::India);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QLocale arabic(QLocale::Arabic, QLocale::SaudiArabia);
    const struct
    {
        const QLocale *locale;
        const char *symbol;
        bool inMoney; // else the box of counts (0 to 1,000, whole)
        const char *typed;
        std::optional<double> taken; // none: refused with the message
        const char *message = "";
    } cases[] = {
        {&japanese, "¥", true, "¥360,000", 360000},
        {&japanese, "¥", true, "￥360,000", 360000},
        {&japanese, "¥", true, "¥ 360000", 360000},
        {&japanese, "£", true, "１２，５００，０００", 12500000},
        {&japanese, "£", true, "£１２，５００，０００.５", 12500000.5},
        {&japanese, "£", false, "１２.５", 13},
        {&japanese, "£", false, "７００", 700},
        {&japanese,
         "£",
         true,
         "¥12,500,000",
         {},
         "\"¥12,500,000\" is not an amount \"Yearly Maint Cost\" takes: its amounts are in £ (the \"CurrencySymbol\" "
         "setting), not ¥; type digits, after \"£\" or without it, with at most one \".\" and \",\" only as this "
         "locale groups digits, as in 1,234,567, or none at all."},
        {&british, "£", true, "£1,234.50", 1234.5},
        {&british, "£", true, "$12", {}, "\"$12\" is not an amount \"Yearly Maint Cost\" takes: its amounts are in £"},
        {&british, "£", true, "££12", {}, "\"£12\" is not an amount"},
        {&indian, "£", true, "£1,50,000", 150000},
        {&german, "€", true, "€1.234,5", 1234.5},
        {&german, "€", true, "1,234.5", {}, "\"1,234.5\" is not an amount"},
        {&arabic, "£", true, "125,000", 125000},
        {&arabic, "£", true, "12500.5", 12500.5},
        {&arabic, "£", true, "١٢٥٬٠٠٠", 125000},
        {&arabic, "£", true, "١٢٥٠٠٫٥", 12500.5},
        {&arabic, "£", true, "£125,000.75", 125000.75},
        {&arabic, "£", false, "1,000", 1000},
        {&arabic,
         "£",
         true,
         "12.500,5",
         {},
         "\"12.500,5\" is not an amount \"Yearly Maint Cost\" takes: type digits, after \"£\" or without it, with "
         "at most one \"٫\" (or \".\") and \"٬\" (or \",\") only as this locale groups digits, as in ١٬٢٣٤٬٥٦٧, "
         "or none at all."},
        {&arabic, "£", false, "1,0000", {}, "\"1,0000\" is not a number \"Number Of Resources\" takes:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.locale->name().toStdString());
        TypedNumberBox *box = c.inMoney ? static_cast<TypedNumberBox *>(money) : count;
        money->setLocale(*c.locale);
        count->setLocale(*c.locale);
        money->setSymbol(QString::fromUtf8(c.symbol));
        money->setValue(500);
        count->setValue(3);
        msgs.clear();
        typeInto(box, QString::fromUtf8(c.typed));
        if (c.taken) {
            EXPECT_EQ(box->value(), *c.taken);
            EXPECT_EQ(box->text(), box->prefix() + box->textFromValue(*c.taken));
            EXPECT_TRUE(checkTypedNumbers(&window));
            EXPECT_TRUE(msgs.seen().isEmpty());
            continue;
        }
        EXPECT_FALSE(checkTypedNumbers(&window));
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_TRUE(msgs.lastText().startsWith(QString::fromUtf8(c.message))) << msgs.lastText().toStdString();
        EXPECT_EQ(box->text(), box->prefix() + QString::fromUtf8(c.typed)); // kept for mending
    }
}

TEST_F(TypedBoxes, AFigureShownIsNeverRefusedAndABoxOfCountsKeepsItsRange)
{
    // A stored negative amount shows, and the save takes it as shown.
    money->setValue(-100);
    EXPECT_EQ(money->text(), "£-100.00");
    EXPECT_TRUE(checkTypedNumbers(&window));

    tabs->setCurrentIndex(1);
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, "1001");
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_EQ(count->text(), "1001");
    EXPECT_FALSE(checkTypedNumbers(&window));
    EXPECT_EQ(msgs.lastText(), "\"1001\" is not taken: \"Number Of Resources\" lies between 0 and 1,000.");
    // Showing a figure (Cancel, another record) puts it in place of the text refused.
    count->setValue(3);
    EXPECT_EQ(count->text(), "3");
    EXPECT_TRUE(checkTypedNumbers(&window));

    // A box that may hold no number takes an empty text as none.
    allowNoNumber(count);
    count->selectAll();
    QTest::keyClick(count, Qt::Key_Delete);
    money->setFocus();
    EXPECT_EQ(numberOrNone(count), std::nullopt);
    EXPECT_TRUE(checkTypedNumbers(&window));
}

} // namespace
