/*
 * Checks two text helpers used for logging: one strips the word "class" from type names, the other
 * formats elapsed times. Timer output is caught by a temporary logger, and only its fixed part and
 * a generous upper limit are compared, since real durations vary.
 */
#include <gtest/gtest.h>

#include "foundation/SxClassName.h"
#include "foundation/SxTiming.h"
#include "tests/support/CapturingLogger.h"

TEST(ClassNames, StripClassPrefixRemovesEveryClassWordIgnoringCase)
{
    // The match is "class" plus a space, even inside a word: "Subclass Thing" gives "SubThing",
    // while a bare "class" stays.
    const std::pair<const char*, const char*> cases[] = {
        {"class VelumbraEffect", "VelumbraEffect"},
        {"CLASS VelumbraEffect", "VelumbraEffect"},
        {"struct Point", "struct Point"},
        {"Subclass Thing", "SubThing"},
        {"class A<class B>", "A<B>"},
        {"VelumbraEffect", "VelumbraEffect"},
        {"class", "class"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(stripClassPrefix(in), out) << in;
}

namespace
{
} // namespace

TEST(TimingLines, ALineIsTheLabelThenTotalAndSeconds)
{
    // The time is in milliseconds: 1500 prints as 1.500. No space is put after the label.
    EXPECT_EQ(formatTimingLine("Render Complete", 1500), "Render CompleteTotal : 1.500");
    EXPECT_EQ(formatTimingLine("x", 0), "xTotal : 0.000");

    CapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    markTimingStart();
    markTimingStart2();
    logTimingTotal("Generate");
    logTimingTotal2("Render Complete");
    // Detached before the assertions, because a failing ASSERT returns early and the logger is a
    // local object.
    juce::Logger::setCurrentLogger(nullptr);

    ASSERT_EQ(logger.lines.size(), 2);
    EXPECT_TRUE(logger.lines[0].startsWith("GenerateTotal : "));
    EXPECT_TRUE(logger.lines[1].startsWith("Render CompleteTotal : "));
    EXPECT_LT(logger.lines[1].fromFirstOccurrenceOf(": ", false, false).getDoubleValue(), 60.0);
}
