/*
 * Runs byte strings through the three functions of SxTextBytes, with the length passed on its own
 * so that zero bytes and cut-off sequences reach them. The strict pair must agree on what is
 * UTF-8, and the Latin-1 variant must still give text where they refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/SxTextBytes.h"

TEST(SxTextBytes, OnlyWellFormedUtf8BecomesText)
{
    using std::string_literals::operator""s;
    struct Case
    {
        const char* name;
        std::string bytes;
        bool valid;
    };
    // The refused cases sit right beside the limits: f4 8f bf bf is U+10FFFF, while f4 90 80 80
    // would be U+110000. A zero byte is refused too, although UTF-8 allows it.
    const Case cases[] = {
        {"empty", ""s, true},
        {"ASCII", "plain text"s, true},
        {"2, 3 and 4 bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e"s, true},
        {"largest code point", "\xf4\x8f\xbf\xbf"s, true},
        {"2-byte cut at the end", "ab\xc3"s, false},
        {"3-byte cut at the end", "ab\xe2\x82"s, false},
        {"4-byte cut at the end", "ab\xf0\x9d\x84"s, false},
        {"overlong 2-byte", "\xc1\xbf"s, false},
        {"overlong 3-byte", "\xe0\x9f\xbf"s, false},
        {"overlong 4-byte", "\xf0\x8f\xbf\xbf"s, false},
        {"lone continuation", "a\x80"s, false},
        {"lead followed by ASCII", "\xc3z"s, false},
        {"surrogate", "\xed\xb0\x80"s, false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80"s, false},
        {"0xf8", "\xf8\x88\x80\x80\x80"s, false},
        {"0xfc", "\xfc\x84\x80\x80\x80\x80"s, false},
        {"0xfe", "\xfe"s, false},
        {"0xff", "\xff"s, false},
        {"embedded zero", "a\0b"s, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sxIsValidUtf8(c.bytes.data(), c.bytes.size()), c.valid);
        // Starts non-empty, so a refusal that left the old text standing would be noticed.
        juce::String text("stale");
        EXPECT_EQ(sxTextFromUtf8(c.bytes.data(), c.bytes.size(), text), c.valid);
        EXPECT_EQ(text.toStdString(), c.valid ? c.bytes : std::string());
    }

    // The length is the exact length: a valid sequence beyond it is not read.
    const std::string cut = "\xe2\x82\xac";
    EXPECT_FALSE(sxIsValidUtf8(cut.data(), 2));
}

TEST(SxTextBytes, InvalidBytesCanBeReadAsLatin1)
{
    using std::string_literals::operator""s;
    EXPECT_EQ(sxTextFromUtf8OrLatin1("caf\xc3\xa9", 5), juce::String::fromUTF8("caf\xc3\xa9"));
    EXPECT_EQ(sxTextFromUtf8OrLatin1("caf\xe9", 4), juce::String::fromUTF8("caf\xc3\xa9"));
    // The s suffix keeps all six bytes; a plain literal would end at the zero. The expected text
    // stops there, with ff read as U+00FF.
    const auto zero = "ab\xff\0cd"s;
    EXPECT_EQ(sxTextFromUtf8OrLatin1(zero.data(), zero.size()), juce::String::fromUTF8("ab\xc3\xbf"));
}
