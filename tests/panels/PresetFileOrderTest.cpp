/*
 * Checks the name comparison that orders presets and the file sort built on it, including where
 * equal names land and that a folder path ends in a slash.
 */
#include <gtest/gtest.h>

#include "panels/PresetFileOrder.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// Only the sign of a comparison is checked, whatever its size: 7 becomes 1 - 0 = 1 and -3 becomes
// 0 - 1 = -1.
int presetOrderSign(int v)
{
    return (v > 0) - (v < 0);
}
} // namespace

TEST(PresetFileOrder, ComparesNamesNaturallyIgnoringCase)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"a2", "A10", -1},         // numbers by value
        {"Style 10.pre", "style 2.pre", 1},
        {"x007", "x7", 0},         // equal values go on after the runs
        {"x7b", "x007a", 1},
        {"ABC.pre", "abc.pre", 0}, // case is ignored
        {"a1", "a-", -1},          // a digit before any other character
        {"a1", "a ", -1},
        {"a", "ab", -1},           // a prefix first
        {"b", "A10", 1},
        {"99999999999999999999", "100000000000000000000", -1}, // runs longer than any integer
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(presetOrderSign(presetNaturalCompare(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign, since a sort needs that to arrive at one
        // definite order.
        EXPECT_EQ(presetOrderSign(presetNaturalCompare(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(PresetFileOrder, SortsFilesAndKeepsEqualNamesInOrder)
{
    ScratchFolder scratch;
    juce::Array<juce::File> files;
    // Mono.pre and mono.pre compare equal, so they must leave the sort in the order they went in.
    for (auto name : {"b", "A10", "a2", "Mono.pre", "mono.pre"})
        files.add(scratch.file(name));
    sortPresetFiles(files);
    juce::StringArray names;
    for (const auto& f : files)
        names.add(f.getFileName());
    EXPECT_EQ(names.joinIntoString(","), "a2,A10,b,Mono.pre,mono.pre");
    EXPECT_TRUE(presetFolderPath(scratch.folder).endsWith("/"));
}
