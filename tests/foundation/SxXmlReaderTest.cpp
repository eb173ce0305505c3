/*
 * Feeds XML text to the checked parser and looks at the tree, or at the null result and reason
 * that come back instead. Well-formed text must keep its elements, attributes and decoded text,
 * and a property set must survive being written and read again. Broken text must give no partial
 * tree, and a property set holding such text as a value must read it as an empty nested set.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/SxPropertySet.h"
#include "platform/SxXmlReader.h"
#include "tests/support/PropertySetPairs.h"

TEST(SxXmlReader, BuildsTheTreeTheReadersUse)
{
    const auto xml = sxParseXml(juce::String::fromUTF8(
        "<?xml version=\"1.0\"?>\n<plist a=\"1 &amp; 2\">\n  <dict><key>k</key><string>caf\xc3\xa9 &lt;x&gt;</string>"
        "<!-- note --><?pi here?><string><![CDATA[<raw>]]></string><empty/></dict>\n</plist>"));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "plist");
    EXPECT_EQ(xml->getStringAttribute("a"), "1 & 2");
    EXPECT_EQ(xml->getNumChildElements(), 1); // whitespace between elements is dropped
    const auto* dict = xml->getFirstChildElement();
    ASSERT_NE(dict, nullptr);
    // The four are key, string, string and empty. The comment and the processing instruction add
    // no child, and the CDATA content stays text instead of becoming a raw element.
    ASSERT_EQ(dict->getNumChildElements(), 4);
    EXPECT_EQ(dict->getChildElement(0)->getAllSubText(), "k");
    EXPECT_EQ(dict->getChildElement(1)->getAllSubText(), juce::String::fromUTF8("caf\xc3\xa9 <x>"));
    EXPECT_EQ(dict->getChildElement(2)->getAllSubText(), "<raw>");
    EXPECT_EQ(dict->getChildElement(3)->getTagName(), "empty");

    // What the framework writes reads back the same, control characters aside.
    SxPropertySet set;
    set.setStringValue("name", juce::String::fromUTF8("\xe2\x82\xac \"q\" <&> tab\there"));
    set.setStringValue("control", juce::String::charToString(1) + "x");
    const auto written = set.createXml()->toString();
    const auto back = sxParseXml(written);
    ASSERT_NE(back, nullptr);
    SxPropertySet read;
    read.restoreFromXml(*back);
    EXPECT_EQ(read.getValue("name"), set.getValue("name"));
    // XML 1.0 has no way to write U+0001, so it comes back as U+FFFD, the three bytes here. The x
    // after them is the ordinary letter that followed.
    EXPECT_EQ(read.getValue("control"), juce::String::fromUTF8("\xef\xbf\xbdx"));
}

// Malformed and hostile texts fail as a whole, with a reason; none of them
// hangs or reads outside its bytes.
TEST(SxXmlReader, MalformedAndHostileTextsFailWhole)
{
    using std::string_literals::operator""s;
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    struct Case
    {
        const char* name;
        // A std::string built with the s suffix keeps its full length. A plain C string would end
        // at the embedded zero and test only the text before it.
        std::string text;
        bool parses;
    };
    // Only the first row parses. The entity expansion would come to just 4 x 8 = 32 characters, so
    // it is refused however small the result.
    const Case cases[] = {
        {"processing instruction before text (hung the old parser)", "<a><?x?>b</a>"s, true},
        {"empty", ""s, false},
        {"not XML", "plain words"s, false},
        {"unclosed element", "<a><b></b>"s, false},
        {"mismatched tags", "<a></b>"s, false},
        {"cut inside a tag", "<a><b"s, false},
        {"cut inside an attribute", "<a x=\"1"s, false},
        {"cut entity", "<a>&am"s, false},
        {"unknown entity", "<a>&nope;</a>"s, false},
        {"cut comment", "<a><!-- x"s, false},
        {"cut CDATA", "<a><![CDATA[x"s, false},
        {"two roots", "<a/><b/>"s, false},
        {"bad UTF-8", "<a>\xc3</a>"s, false},
        {"embedded zero", "<a>x\0y</a>"s, false},
        {"entity expansion", "<!DOCTYPE a [<!ENTITY e \"xxxxxxxx\"><!ENTITY f \"&e;&e;&e;&e;\">]><a>&f;</a>"s, false},
        {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><a>&e;</a>"s, false},
        {"nested too deep", deep, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::String error;
        const auto xml = sxParseXml(c.text.data(), c.text.size(), &error);
        EXPECT_EQ(xml != nullptr, c.parses);
        EXPECT_EQ(error.isEmpty(), c.parses) << error;
    }

    SxXmlLimits small;
    // The root counts towards the limit: a with two b is three elements and passes, while a third
    // b makes four and fails.
    small.maxElements = 3;
    EXPECT_EQ(sxParseXml(juce::String("<a><b/><b/><b/></a>"), nullptr, small), nullptr);
    EXPECT_NE(sxParseXml(juce::String("<a><b/><b/></a>"), nullptr, small), nullptr);
}

// Every reader of nested sets goes through the checked parser.
TEST(SxXmlReader, NestedSetsThatAreNotXmlReadAsEmpty)
{
    SxPropertySet set;
    set.setStringValue("hang", "<a><?x?>b</a>");
    set.setStringValue("cut", "<plist><dict><key>k</key><string>v</str");
    set.setStringValue("entity", "<!DOCTYPE a [<!ENTITY e \"x\">]><plist><dict><key>&e;</key></dict></plist>");
    // The value under hang is well-formed but holds no plist, and missing was never stored. Both
    // must read as empty, just like the broken texts.
    for (const char* key : {"hang", "cut", "entity", "missing"})
    {
        SCOPED_TRACE(key);
        EXPECT_EQ(pairsOf(set.getPropertySetValue(key)), "");
    }
    // Here bad text shows as null, not as an empty object, so callers have to check the pointer.
    EXPECT_EQ(set.getXmlValue("cut"), nullptr);
}
