/*
 * Exercises the XML form of a property set: writing it, reading it back, and reading damaged
 * input. A filled set is turned into an element tree by createXml, and restoreFromXml reads a tree
 * into another set, directly or after a trip through text or the binary stream. Images share the
 * dictionary with ordinary pairs, as a count followed by a payload and a path per image. Reading
 * turns the payloads back into images and leaves the counts behind as plain pairs. Results are
 * checked through pairsOf, which shows the pairs as "key=value" joined by semicolons, and by
 * comparing pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/PropertySetPairs.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
class CountingSet : public SxPropertySet
{
public:
    void propertyChanged() override { ++changes; }
    int changes = 0;
};

// The child tags and texts of the dictionary, "tag:text" joined by spaces.
juce::String dictOf(const juce::XmlElement& root)
{
    juce::StringArray parts;
    // Just the first child element of the root is looked at; a root without one gives an empty
    // string.
    if (const auto* dict = root.getFirstChildElement())
        for (const auto* child : dict->getChildIterator())
            parts.add(child->getTagName() + ":" + child->getAllSubText());
    return parts.joinIntoString(" ");
}

std::unique_ptr<juce::XmlElement> parse(const char* text)
{
    return juce::parseXML(juce::String(text));
}
} // namespace

TEST(SxPropertySetXml, PairsBecomeKeyAndStringElements)
{
    SxPropertySet set;
    set.setIntValue("a", 1);
    set.setFloatValue("b", 2.0f);
    const auto root = set.createXml();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTagName(), "plist");
    EXPECT_EQ(root->getNumChildElements(), 1);
    EXPECT_EQ(root->getNumAttributes(), 0);
    // A whole float is written without a fraction, so 2.0f becomes "2".
    EXPECT_EQ(dictOf(*root), "key:a string:1 key:b string:2");

    // Writing twice gives the same text and leaves the set as it was.
    const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    EXPECT_EQ(set.createXml()->toString(format), root->toString(format));
    EXPECT_EQ(pairsOf(set), "a=1;b=2");
}

// Position decides the role, not the tag: the first child of each two is the key and the second
// its value, so p and q elements serve as well as key and string. A lone key at the end gets an
// empty value, and a pair with an empty key is dropped without upsetting the pairs after it.
TEST(SxPropertySetXml, ReadingTakesChildrenPairwiseWhateverTheirTags)
{
    struct Case
    {
        const char* xml;
        const char* pairs;
    };
    const Case cases[] = {
        {"<plist><dict><key>a</key><string>1</string><key>b</key><string>2</string></dict></plist>", "a=1;b=2"},
        {"<plist><dict><key>a</key><string>1</string><key>last</key></dict></plist>", "a=1;last="},
        {"<x><y><p>k</p><q>v</q></y></x>", "k=v"},
        {"<plist><dict><key>a&amp;b</key><string>&lt;&gt;</string></dict></plist>", "a&b=<>"},
        {"<plist><dict><key></key><string>skipped</string><key>c</key><string>d</string></dict></plist>", "c=d"},
        {"<plist/>", ""},
        {"<plist><dict/></plist>", ""},
    };
    for (const auto& c : cases)
    {
        CountingSet set;
        // No expected result contains this pair, so reading has to clear the earlier pairs even
        // when the XML brings none.
        set.setStringValue("old", "gone");
        set.changes = 0;
        const auto xml = parse(c.xml);
        ASSERT_NE(xml, nullptr) << c.xml;
        set.restoreFromXml(*xml);
        EXPECT_EQ(pairsOf(set), c.pairs) << c.xml;
    }
}

TEST(SxPropertySetXml, ImagesTravelAsPayloadPairs)
{
    const auto colour = patternImage(3, 2, 5);
    const auto other = patternImage(1, 4, 9);
    const auto mask = patternMask(4, 3, 1);

    SxPropertySet set;
    set.setStringValue("style", "Tache");
    set.addImage(colour.get(), "photo");
    set.addImage(other.get(), "paper");
    set.addAlphaImage(mask.get(), "edge");

    const auto root = set.createXml();
    ASSERT_NE(root, nullptr);
    const auto* dict = root->getFirstChildElement();
    juce::StringArray keys;
    // Keys sit at the even positions, each followed by its value.
    for (int i = 0; i < dict->getNumChildElements(); i += 2)
        keys.add(dict->getChildElement(i)->getAllSubText());
    // Ordinary pairs come first, then the colour images and then the alpha images, each group led
    // by its count and numbered from 0 in the order of adding.
    EXPECT_EQ(keys.joinIntoString(","),
              "style,propertyImageCount,propertyImage0_data,propertyPath0,propertyImage1_data,propertyPath1,"
              "propertyAlphaImageCount,propertyAlphaImage0_data,propertyAlphaPath0");
    EXPECT_EQ(pairsOf(set), "style=Tache"); // the set itself is unchanged

    // Through text and back, as a nested record would travel.
    const auto text = root->toString();
    const auto parsed = juce::parseXML(text);
    ASSERT_NE(parsed, nullptr);

    SxPropertySet back;
    // Starting from failed shows that complete was set by the call.
    SxReadStatus status = SxReadStatus::failed;
    back.restoreFromXml(*parsed, &status);
    EXPECT_EQ(status, SxReadStatus::complete);
    // The payload and path pairs are used up on reading, while the two counts remain as ordinary
    // pairs.
    EXPECT_EQ(pairsOf(back), "style=Tache;propertyImageCount=2;propertyAlphaImageCount=1");
    ASSERT_EQ(back.getNumImages(), 2);
    ASSERT_NE(back.getImage("photo"), nullptr);
    EXPECT_FALSE(sharePixels(back.getImage("photo"), colour.get())); // a decoded copy
    EXPECT_TRUE(back.getImage("photo")->equals(*colour));
    EXPECT_TRUE(back.getImage("paper")->equals(*other));
    EXPECT_EQ(back.getImage("photo")->getReferenceCount(), 1); // the set holds the only one
    const auto* maskBack = back.getAlphaImage("edge");
    ASSERT_NE(maskBack, nullptr);
    ASSERT_EQ(maskBack->getWidth(), 4);
    // The 4 by 3 mask holds one byte per pixel, so 12 bytes cover it; comparing them as one run
    // relies on rows stored without gaps.
    EXPECT_EQ(std::memcmp(maskBack->getData(), mask->getData(), 12), 0);
}

TEST(SxPropertySetXml, NestedRecordWithImagesSurvivesTheBinaryForm)
{
    const auto colour = patternImage(2, 2, 3);
    const auto mask = patternMask(2, 1, 4);
    SxPropertySet record;
    record.setFloatValue("scale", 0.5f);
    record.addImage(colour.get(), "sticker");
    record.addAlphaImage(mask.get(), "shape");

    SxPropertySet layer;
    ASSERT_TRUE(layer.setPropertySetValue("placement", record));
    // The record, images included, is now one value under "placement", and the layer goes through
    // the binary form with it.
    const auto bytes = layer.writeToMemory();

    SxPropertySet loaded;
    // With false the stream reads straight from bytes instead of copying them, so bytes has to
    // outlive it.
    juce::MemoryInputStream in(bytes, false);
    ASSERT_EQ(loaded.readFromStream(in), SxReadStatus::complete);
    const auto back = loaded.getPropertySetValue("placement");
    EXPECT_EQ(back.getValue("scale"), "0.5");
    ASSERT_NE(back.getImage("sticker"), nullptr);
    EXPECT_TRUE(back.getImage("sticker")->equals(*colour));
    ASSERT_NE(back.getAlphaImage("shape"), nullptr);
    EXPECT_EQ(back.getAlphaImage("shape")->getData()[1], mask->getData()[1]);
}

TEST(SxPropertySetXml, RestoringKeepsImagesAlreadyListed)
{
    const auto colour = patternImage(2, 2, 1);
    SxPropertySet source;
    source.addImage(colour.get(), "p");
    const auto root = source.createXml();

    const auto mine = patternImage(1, 1, 2);
    SxPropertySet target;
    // Both sets use the path "p"; the image listed here must win over the one decoded from the
    // XML.
    target.addImage(mine.get(), "p");
    target.restoreFromXml(*root);
    EXPECT_EQ(target.getNumImages(), 1);
    // The decoded one was freed (LeakSanitizer checks).
    EXPECT_TRUE(sharePixels(target.getImage("p"), mine.get()));
    // One reference is held by mine and one by the target's list.
    EXPECT_EQ(mine->getReferenceCount(), 2);
}

TEST(SxPropertySetXml, ImageTooLargeFailsTheWholeRecord)
{
    SxHeld<SxImageRgbaBytes> wide(new SxImageRgbaBytes(40000, 1));
    SxPropertySet record;
    record.addImage(wide.get(), "ORIG_IMAGE");
    // An image that cannot be written gives null for the whole record, not XML with that image
    // left out.
    EXPECT_EQ(record.createXml(), nullptr);

    SxPropertySet owner;
    owner.setStringValue("placement", "before");
    // The failure is passed on as false before the stored value is replaced, so the earlier text
    // under the same key survives.
    EXPECT_FALSE(owner.setPropertySetValue("placement", record));
    EXPECT_EQ(owner.getValue("placement"), "before");
}

// Damaged image pairs inside the XML: counts from outside are bounded by the
// pairs present, bad payloads give no image, and the status says so.
TEST(SxPropertySetXml, MalformedImagePairsAreReported)
{
    struct Case
    {
        const char* name;
        const char* xml;
        int colourImages;
        SxReadStatus status;
    };
    // A count above the payloads present, or a payload that does not decode, reports truncated. A
    // negative or non-numeric count means no images and is still complete. The number before the
    // dot in a payload is its claimed length: "2000000000.AAAA" claims two billion bytes, yet four
    // base64 characters carry 24 bits, or 3 bytes.
    const Case cases[] = {
        {"huge count, no payloads",
         "<plist><dict><key>propertyImageCount</key><string>2147483647</string></dict></plist>", 0,
         SxReadStatus::truncated},
        {"negative count", "<plist><dict><key>propertyImageCount</key><string>-4</string></dict></plist>", 0,
         SxReadStatus::complete},
        {"count not a number", "<plist><dict><key>propertyImageCount</key><string>many</string></dict></plist>", 0,
         SxReadStatus::complete},
        {"bad base64 length",
         "<plist><dict><key>propertyImageCount</key><string>1</string>"
         "<key>propertyImage0_data</key><string>2000000000.AAAA</string>"
         "<key>propertyPath0</key><string>p</string></dict></plist>",
         0, SxReadStatus::truncated},
        {"negative base64 length",
         "<plist><dict><key>propertyAlphaImageCount</key><string>1</string>"
         "<key>propertyAlphaImage0_data</key><string>-1.AAAA</string></dict></plist>",
         0, SxReadStatus::truncated},
        {"huge alpha count", "<plist><dict><key>propertyAlphaImageCount</key><string>99999999</string></dict></plist>",
         0, SxReadStatus::truncated},
    };
    for (const auto& c : cases)
    {
        const auto xml = parse(c.xml);
        ASSERT_NE(xml, nullptr) << c.name;
        SxPropertySet set;
        SxReadStatus status = SxReadStatus::failed;
        set.restoreFromXml(*xml, &status);
        EXPECT_EQ(set.getNumImages(), c.colourImages) << c.name;
        EXPECT_EQ(set.getNumAlphaImages(), 0) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        // Payload and path pairs must not stay behind as ordinary properties, even when they gave
        // no image.
        EXPECT_FALSE(set.containsKey("propertyImage0_data")) << c.name;
        EXPECT_FALSE(set.containsKey("propertyPath0")) << c.name;
    }

    // A count above the images present keeps the images that are there.
    const auto colour = patternImage(1, 1, 0);
    SxPropertySet source;
    source.addImage(colour.get(), "p");
    auto root = source.createXml();
    auto* dict = root->getFirstChildElement();
    // The source has no ordinary pairs, so child 1 is the value of the image count, and its first
    // child is the text node. The count goes from 1 to 3 while one payload exists: image 0 is
    // kept, and the missing ones make the status truncated.
    dict->getChildElement(1)->getFirstChildElement()->setText("3");
    SxPropertySet set;
    SxReadStatus status = SxReadStatus::complete;
    set.restoreFromXml(*root, &status);
    EXPECT_EQ(set.getNumImages(), 1);
    EXPECT_EQ(status, SxReadStatus::truncated);
}
