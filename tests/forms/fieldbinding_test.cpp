// What the bound boxes hand back for saving.
#include "forms/fieldbinding.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace zerv;

namespace {

QVariant handedBack(const QList<QPair<QString, QVariant>> &values, const QString &field)
{
    for (const auto &[name, value] : values) {
        if (name == field)
            return value;
    }
    return QStringLiteral("<not handed back>");
}

// A list still showing its placeholder ("Select") is no choice: it hands back an empty box (which
// stores what the column stores for none), after an Add as after a show, and never the placeholder.
TEST(FieldBindings, AListShowingItsPlaceholderHandsBackNoChoice)
{
    QComboBox level;
    level.setEditable(true);
    level.addItems({"Select", "Process", "Procedure"});
    FieldBindings fields;
    fields.bind(&level, FieldBindingDef{"processlevel", FieldRule::CutTrim, 20, "?"}, "Select");

    RecordValues row;
    row.insert("processlevel", QVariant()); // shown as the placeholder
    fields.show(row);
    ASSERT_EQ(level.currentText(), "Select");
    EXPECT_EQ(handedBack(fields.boxValues(), "processlevel"), "<not handed back>"); // the Null stays

    const struct
    {
        const char *shown;
        QVariant stored;
    } cases[] = {
        {"Select", "?"},
        {" Select ", "?"},
        {"Procedure", "Procedure"},
        {"", "?"},
    };
    for (const auto &c : cases) {
        fields.forgetShown(); // an Add: every box is handed back
        level.setEditText(c.shown);
        EXPECT_EQ(handedBack(fields.storedValues(), "processlevel"), c.stored) << c.shown;
        EXPECT_EQ(handedBack(fields.changedStoredValues(), "processlevel"), c.stored) << c.shown;
    }
}

} // namespace
