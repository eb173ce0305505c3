// The settings table: rows over a class's own and inherited members, rows
// that leave a member alone, and what a state from outside may hold.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/SxPropertySet.h"
#include "layers/LayerSettingsTable.h"

namespace
{
// The members sit in a base class of their own, so the rows for strength and style must work
// through pointers to base members.
struct TableBaseSettings
{
    float strength = 0.0f;
    int style = 0;
};

struct TableOwnerSettings : TableBaseSettings
{
    float depth = 0.0f;
    bool filled = true;
    juce::String finish;
};

LayerSettingsTable<TableOwnerSettings> makeOwnerTable()
{
    LayerSettingsTable<TableOwnerSettings> table;
    // Each row gives the key, the member, the value initialise sets and the value loadRows takes
    // when the key is missing. An empty var in either place means the member is left alone: depth
    // has no load default, filled has no init value.
    table.add("strength", &TableBaseSettings::strength, 0.5f, 0.1f)
        .add("style", &TableBaseSettings::style, 3, 2)
        .add("depth", &TableOwnerSettings::depth, 0.25f, juce::var())
        .add("filled", &TableOwnerSettings::filled, juce::var(), 0)
        .add("finish", &TableOwnerSettings::finish, "Plain", "Plain");
    // Only these two rows are bounded. A new case that stores an extreme depth would not be
    // clamped.
    table.limit("strength", 0.0, 1.0).limit("style", 0, 10);
    return table;
}
} // namespace

TEST(LayerSettingsTable, RowsReachInheritedMembersAndInitValuesMayLeaveThemAlone)
{
    const auto table = makeOwnerTable();
    TableOwnerSettings owner;
    // The struct starts with filled true, so false here shows that initialise neither wrote the
    // member nor reset it.
    owner.filled = false;
    table.initialise(owner);
    EXPECT_FLOAT_EQ(owner.strength, 0.5f);
    EXPECT_EQ(owner.style, 3);
    EXPECT_FLOAT_EQ(owner.depth, 0.25f);
    EXPECT_FALSE(owner.filled) << "no init value: the member is left as it is";
    EXPECT_EQ(owner.finish, "Plain");

    owner.strength = 0.75f;
    owner.style = 7;
    owner.filled = true;
    SxPropertySet set;
    table.saveRows(owner, set);
    // Keys come out in the order the rows were added, inherited members included, and filled is
    // stored as 1 rather than as a word.
    EXPECT_EQ(set.getPairs().getAllKeys().joinIntoString(" "), "strength style depth filled finish");
    EXPECT_EQ(set.getValue("style"), "7");
    EXPECT_EQ(set.getValue("filled"), "1");
}

// What a state read from a file loads, over a layer whose values are all set.
TEST(LayerSettingsTable, LoadingTakesDefaultsKeepsOrClampsWhatTheStateHolds)
{
    struct Case
    {
        const char* name;
        std::function<void(SxPropertySet&)> store;
        float strength;
        int style;
        float depth;
        bool filled;
    };
    const Case cases[] = {
        {"no keys: the defaults, and the rows without one keep their values", [](SxPropertySet&) {}, 0.1f, 2, 0.9f,
         false},
        {"values in range load as they are",
         [](SxPropertySet& s) {
             s.setFloatValue("strength", 0.3f);
             s.setIntValue("style", 4);
             s.setFloatValue("depth", 0.6f);
             s.setIntValue("filled", 0);
         },
         0.3f, 4, 0.6f, false},
        {"numbers beyond the limits are clamped",
         [](SxPropertySet& s) {
             s.setFloatValue("strength", 1.0e9f);
             s.setIntValue("style", -2000000000);
         },
         1.0f, 0, 0.9f, false},
        {"numbers that are not finite load as the default, or keep the value",
         [](SxPropertySet& s) {
             s.setValue("strength", "nan");
             s.setValue("depth", "-inf");
         },
         0.1f, 2, 0.9f, false},
        {"text that is no number reads as 0",
         [](SxPropertySet& s) {
             // Unreadable text counts as a stored 0, not as a missing key, so strength becomes 0.0
             // and not its default 0.1.
             s.setValue("strength", "much");
             s.setValue("style", "many");
         },
         0.0f, 0, 0.9f, false},
    };
    const auto table = makeOwnerTable();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TableOwnerSettings owner;
        // None of these equals an init value or a load default, so a kept value can be told from a
        // written one.
        owner.strength = 0.7f;
        owner.style = 9;
        owner.depth = 0.9f;
        owner.filled = true;
        SxPropertySet set;
        c.store(set);
        table.loadRows(owner, set);
        EXPECT_FLOAT_EQ(owner.strength, c.strength);
        EXPECT_EQ(owner.style, c.style);
        EXPECT_FLOAT_EQ(owner.depth, c.depth);
        EXPECT_EQ(owner.filled, c.filled);
    }
}

TEST(LayerSettingsTable, AnExtendingTableKeepsTheBaseRowsAndTheirLimits)
{
    struct Extended : TableOwnerSettings
    {
        float grain = 0.0f;
    };
    auto table = LayerSettingsTable<Extended>::extending(makeOwnerTable());
    table.add("grain", &Extended::grain, 0.2f, 0.4f).randomFixed("grain", 0.8f);
    Extended owner;
    table.initialise(owner);
    EXPECT_FLOAT_EQ(owner.strength, 0.5f);
    EXPECT_FLOAT_EQ(owner.grain, 0.2f);
    table.randomize(owner);
    EXPECT_FLOAT_EQ(owner.grain, 0.8f);

    SxPropertySet set;
    set.setFloatValue("strength", 5.0f);
    // Only the rows from strength through style are read. The stored 5.0 is clamped to 1.0 by the
    // limit taken over from the base table, while grain would have dropped to its default 0.4 had
    // its row been read.
    table.loadRows(owner, set, "strength", "style");
    EXPECT_FLOAT_EQ(owner.strength, 1.0f);
    EXPECT_FLOAT_EQ(owner.grain, 0.8f) << "rows outside the range are not read";
}
