#include <gtest/gtest.h>

#include "foundation/SxPlistFile.h"
#include "tests/support/ScratchFolder.h"

namespace
{
juce::StringArray childTexts(const SxPlistFile& plist)
{
    juce::StringArray texts;
    for (const auto* child : plist.getDictionary().getChildIterator())
        texts.add(child->getTagName() + "=" + child->getAllSubText());
    return texts;
}
} // namespace

// Setters append a key element and a typed value element per entry; the
// getters read them back by key and by position, every entry included.
TEST(SxPlistFile, EntriesReadBackByKeyAndByPosition)
{
    SxPlistFile plist;
    plist.setInteger("k", 5);
    plist.setBool("b", true);
    EXPECT_EQ(childTexts(plist), juce::StringArray({"key=k", "integer=5", "key=b", "bool=1"}));
    EXPECT_EQ(plist.getInteger("k"), 5);
    EXPECT_TRUE(plist.getBool("b"));
    // The last entries are reachable by position too.
    EXPECT_EQ(plist.getIntegerAt(0), 5);
    EXPECT_TRUE(plist.getBoolAt(1));
    EXPECT_EQ(plist.getIntegerAt(2), 0);
    EXPECT_EQ(plist.getIntegerAt(-1), 0);

    plist.setFloat("f", 0.1f);
    plist.setFloat("big", 1234567.0f);
    plist.setString("s", "text & <more>");
    plist.setInteger("k", 9); // a second entry under k: the first one wins
    EXPECT_EQ(plist.getDictionary().getChildElement(5)->getAllSubText(), "0.1");
    EXPECT_EQ(plist.getDictionary().getChildElement(7)->getAllSubText(), "1.23457e+06");
    EXPECT_FLOAT_EQ(plist.getFloat("f"), 0.1f);
    EXPECT_FLOAT_EQ(plist.getFloatAt(2), 0.1f);
    EXPECT_EQ(plist.getString("s"), "text & <more>");
    EXPECT_EQ(plist.getStringAt(4), "text & <more>");
    EXPECT_EQ(plist.getInteger("k"), 5);
    EXPECT_EQ(plist.getIntegerAt(5), 9);
    // Missing keys give the defaults.
    EXPECT_EQ(plist.getString("none"), "");
    EXPECT_EQ(plist.getInteger("none"), 0);
    EXPECT_EQ(plist.getFloat("none"), 0.0f);
    EXPECT_FALSE(plist.getBool("none"));
}

// Only key elements are matched: a value whose text equals the key, or a key
// in last place with no value, is never taken for the entry.
TEST(SxPlistFile, OnlyKeysMatch)
{
    SxPlistFile plist;
    plist.setString("a", "b");
    plist.setString("b", "c");
    EXPECT_EQ(plist.getString("b"), "c");
    EXPECT_EQ(plist.getString("c"), "");

    ASSERT_TRUE(plist.loadFromText("<dict><key>x</key><string>y</string><key>y</key></dict>"));
    EXPECT_EQ(plist.getString("x"), "y");
    EXPECT_EQ(plist.getString("y"), "");
    EXPECT_EQ(plist.getStringAt(1), "");
}

TEST(SxPlistFile, BooleanTexts)
{
    struct Case
    {
        const char* texts; // the values of entries under one key, in order
        bool byKey, firstByPosition;
    };
    const Case cases[] = {
        {"1", true, true},         {"0", false, false},       {"TRUE", true, true},   {"fAlSe", false, false},
        {"yes", false, false},     {"yes,true", true, false}, {"2,0,1", false, false}, {"", false, false},
    };
    for (const Case& c : cases)
    {
        juce::String xml = "<dict>";
        for (const auto& text : juce::StringArray::fromTokens(c.texts, ",", ""))
            xml << "<key>v</key><bool>" << text << "</bool>";
        xml << "</dict>";
        SxPlistFile plist;
        ASSERT_TRUE(plist.loadFromText(xml)) << xml;
        EXPECT_EQ(plist.getBool("v"), c.byKey) << xml;
        EXPECT_EQ(plist.getBoolAt(0), c.firstByPosition) << xml;
    }
}

// A standard property list and a bare dictionary load alike; text that does
// not parse or holds no dictionary fails and keeps the dictionary held.
TEST(SxPlistFile, LoadingKeepsTheDictionaryOnFailure)
{
    const juce::String entries = "<key>name</key><string>canvas</string><key>size</key><integer>12</integer>";
    SxPlistFile bare, wrapped;
    ASSERT_TRUE(bare.loadFromText("<dict>" + entries + "</dict>"));
    ASSERT_TRUE(wrapped.loadFromText("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/><dict>" + entries +
                                     "</dict></plist>"));
    EXPECT_EQ(childTexts(bare), childTexts(wrapped));
    EXPECT_EQ(wrapped.getInteger("size"), 12);

    for (const char* bad : {"", "<dict><key>a</key>", "<plist><array/></plist>", "not xml at all",
                            "<!DOCTYPE d [<!ENTITY e \"x\">]><dict><key>&e;</key></dict>"})
    {
        EXPECT_FALSE(wrapped.loadFromText(bad)) << bad;
        EXPECT_TRUE(wrapped.isValid());
        EXPECT_EQ(wrapped.getString("name"), "canvas") << bad;
    }
    EXPECT_FALSE(wrapped.loadFromFile("/nonexistent/folder/file.plist"));
    EXPECT_FALSE(wrapped.loadFromFile(""));
    EXPECT_EQ(wrapped.getInteger("size"), 12);
}

// A saved dictionary is the document element, under the property-list
// document type, and loads back to the same entries; a write that cannot
// happen says so.
TEST(SxPlistFile, SavesAndLoadsBack)
{
    const ScratchFolder scratch;
    SxPlistFile plist;
    plist.setString("title", juce::String::fromUTF8("Stra\xc3\x9f" "e at dusk, a long title that wraps the line"));
    plist.setInteger("count", -3);
    plist.setFloat("opacity", 0.25f);
    plist.setBool("visible", false);
    const juce::File file = scratch.file("settings.plist");
    ASSERT_TRUE(plist.saveToFile(file.getFullPathName()));

    const juce::String text = file.loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_TRUE(text.contains("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\"")) << text;
    EXPECT_TRUE(text.contains("<dict>")) << text;
    EXPECT_FALSE(text.contains("<plist")) << text;

    SxPlistFile loaded;
    ASSERT_TRUE(loaded.loadFromFile(file.getFullPathName()));
    EXPECT_EQ(childTexts(loaded), childTexts(plist));
    EXPECT_EQ(loaded.getInteger("count"), -3);
    EXPECT_FLOAT_EQ(loaded.getFloat("opacity"), 0.25f);
    EXPECT_FALSE(loaded.getBool("visible"));

    EXPECT_FALSE(plist.saveToFile(scratch.file("missing/folder/x.plist").getFullPathName()));
    EXPECT_FALSE(plist.saveToFile(""));
}
