/*
 * Tests the resource pack from both ends: packs made by SxResourcePackWriter are read back through
 * SxResourcePack and the process-wide functions, while packs assembled by hand give the reader
 * exact bytes, including broken ones. The hand-made route runs from entryKeys through addGroup and
 * rawPack to writeRaw, whose file is then opened as a pack. A pack reads its index on first use,
 * so many tests ask for entries without calling loadIndex. Output blocks often start with known
 * text, which shows whether a read replaced, extended or left them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/SxPropertySet.h"
#include "foundation/SxStartup.h"
#include "foundation/SxXorScramble.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxJraFormat.h"
#include "image/SxResourcePack.h"
#include "image/SxResourcePackWriter.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Equal names give the same file. A test can therefore hold its own juce::File while
// writeFixturePack writes to that path, and a loop can reuse one file for its cases.
juce::File tempFile(const juce::String& name)
{
    return testProcessFolder().getChildFile(name);
}

// The translucent and clear pixels would expose a trip through premultiplied colour. Red 200 at
// alpha 100 would shrink to 78 and come back as 198 or 199, and the colour under alpha 0 would be
// lost.
SxImageRgbaBytes makeSheet()
{
    SxImageRgbaBytes sheet(3, 2);
    sheet.setPixel(SxRgbaPixel::fromArgb(255, 10, 20, 30), 0, 0);
    sheet.setPixel(SxRgbaPixel::fromArgb(100, 200, 150, 50), 1, 0);
    sheet.setPixel(SxRgbaPixel::fromArgb(0, 90, 80, 70), 2, 0); // colour under zero alpha kept
    sheet.setPixel(SxRgbaPixel::fromArgb(1, 255, 255, 255), 0, 1);
    return sheet;
}

// Values run from 0 to 190 (3 * 60 + 2 * 5), so they fit a byte, and no two of the twelve are
// equal. Swapped axes or a shifted row therefore cannot pass the comparison.
std::unique_ptr<SxImageAlphaByte> makePaper()
{
    auto paper = std::make_unique<SxImageAlphaByte>(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            paper->setValue(x, y, static_cast<std::uint8_t>(x * 60 + y * 5));
    return paper;
}

// A pack with every kind of entry the writer offers.
juce::File writeFixturePack(bool scrambled, const juce::String& fileName)
{
    // GoogleTest's ASSERT macros need a function that returns void, so this helper uses EXPECT and
    // carries on after a failure.
    SxResourcePackWriter writer(scrambled);
    EXPECT_TRUE(writer.addImage("Brushes_02", "Brushes_06.png", makeSheet()));
    EXPECT_TRUE(writer.addText("Brushes_02", "Brushes_06_Atlas.xml", "<atlas frames=\"4\"/>"));
    // Null with size 0 makes a real entry of no bytes: it is counted in its group and reads back
    // successfully as an empty block.
    EXPECT_TRUE(writer.addBytes("Brushes_02", "empty.bin", nullptr, 0));
    // The name is stored whole, backslash included, yet the round trip also finds this entry as
    // "Paper", without folder and extension.
    EXPECT_TRUE(writer.addAlphaImage("Papers", "a\\Paper.png", *makePaper()));
    SxPropertySet settings;
    settings.setStringValue("Title", "Linen");
    settings.setIntValue("Grain", 7);
    EXPECT_TRUE(writer.addPropertySet("Papers", "Linen.xml", settings));
    // These options are set after the Papers entries, but their group is expected right behind
    // Brushes_02 and ahead of Papers.
    EXPECT_TRUE(writer.setOption("Brushes_02", "size", "12"));
    EXPECT_TRUE(writer.setOption("Brushes_02", "depth", "3"));

    const juce::File file = tempFile(fileName);
    EXPECT_TRUE(writer.writeToFile(file));
    return file;
}

// A pack built by hand: header, entry bytes, index length, index.
juce::MemoryBlock rawPack(const juce::MemoryBlock& entryArea, const SxPropertySet& index,
                          std::int64_t offsetHighBits = 0, std::int64_t lengthHighBits = 0)
{
    // With ten entry bytes the header holds 18, the length field fills bytes 18 to 25 and the
    // index starts at 26. Tests that patch a finished pack rely on these positions.
    const juce::MemoryBlock indexBytes = index.writeToMemory();
    juce::MemoryOutputStream out;
    // The offset counts from the start of the file, so it includes the 8 bytes of the header
    // itself. The extra bits are ORed in and leave the real value readable in the low half as long
    // as they sit above bit 31.
    out.writeInt64(static_cast<std::int64_t>(8 + entryArea.getSize()) | offsetHighBits);
    out.write(entryArea.getData(), entryArea.getSize());
    out.writeInt64(static_cast<std::int64_t>(indexBytes.getSize()) | lengthHighBits);
    out.write(indexBytes.getData(), indexBytes.getSize());
    return out.getMemoryBlock();
}

// A group's XML value, as the index stores it.
void addGroup(SxPropertySet& index, const juce::String& group, const juce::StringPairArray& keys)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller runs on
    // with the group absent.
    SxPropertySet list;
    for (int i = 0; i < keys.size(); ++i)
        list.setStringValue(keys.getAllKeys()[i], keys.getAllValues()[i]);
    ASSERT_TRUE(index.setPropertySetValue(group, list));
}

juce::StringPairArray entryKeys(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    // False makes the key names case-sensitive; a JUCE pair array ignores case by default. A key
    // given twice would keep only its last value.
    juce::StringPairArray keys(false);
    for (const auto& p : pairs)
        keys.set(p.first, p.second);
    return keys;
}

juce::File writeRaw(const juce::MemoryBlock& bytes, const juce::String& name)
{
    const juce::File file = tempFile(name);
    // File::create leaves an existing file as it is. Without this delete, the empty-file case
    // would still see the bytes of the case before it, which uses the same name.
    file.deleteFile();
    // JUCE's replaceWithData deletes the file when given no bytes, and the pack would then count
    // as missing instead of damaged. An empty file has to be created explicitly.
    EXPECT_TRUE(bytes.isEmpty() ? file.create().wasOk() : file.replaceWithData(bytes.getData(), bytes.getSize()));
    return file;
}

// Searches by length and not as a C string, because a pack holds zero bytes from its header
// onwards.
bool containsBytes(const juce::MemoryBlock& block, const char* text)
{
    const char* begin = static_cast<const char*>(block.getData());
    const char* end = begin + block.getSize();
    return std::search(begin, end, text, text + std::strlen(text)) != end;
}

// The block has no terminating zero, so its size has to bound the text.
juce::String bytesAsText(const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8(static_cast<const char*>(block.getData()), static_cast<int>(block.getSize()));
}
} // namespace

//==============================================================================
class SxResourcePackRoundTrip : public testing::TestWithParam<bool>
{
};

TEST_P(SxResourcePackRoundTrip, EveryLoaderReadsWhatTheWriterWrote)
{
    const bool scrambled = GetParam();
    const juce::File file = writeFixturePack(scrambled, scrambled ? "scrambled.bin" : "plain.bin");
    SxResourcePack pack(file);

    ASSERT_TRUE(pack.loadIndex());
    EXPECT_EQ(pack.getState(), SxResourcePackState::loaded);
    // The version is stored in plain packs too, as 0, so the list of groups below is the same for
    // both runs.
    EXPECT_EQ(pack.getVersion(), scrambled ? 1 : 0);

    // Index: groups in the order written, the version and options as groups too.
    juce::StringArray groupNames;
    for (const auto& g : pack.getGroups())
        groupNames.add(g.groupName);
    EXPECT_EQ(groupNames, juce::StringArray({"binaryFileVersion", "Brushes_02", "Brushes_02_optionData", "Papers"}));
    EXPECT_EQ(pack.getEntryCount("Brushes_02"), 3);
    // A plain value in the index is a group without entries. An unknown group also gives 0, so a
    // count alone does not tell the two apart.
    EXPECT_EQ(pack.getEntryCount("binaryFileVersion"), 0);
    EXPECT_EQ(pack.getEntryCount("Unknown"), 0);
    EXPECT_EQ(pack.getEntryNames("Papers", true), juce::StringArray({"a\\Paper.png", "Linen.xml"}));
    EXPECT_EQ(pack.getEntryNames("Papers", false), juce::StringArray({"Paper", "Linen"}));

    // Images.
    std::unique_ptr<SxImageRgbaBytes> sheet(pack.loadRgba("Brushes_02", "Brushes_06"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->equals(makeSheet()));
    const juce::Image framework = pack.loadImage("Brushes_02", "Brushes_06.png");
    EXPECT_TRUE(framework.isValid());
    EXPECT_EQ(framework.getWidth(), 3);
    std::unique_ptr<SxImageAlphaByte> paper(pack.loadAlpha("Papers", "Paper"));
    ASSERT_NE(paper, nullptr);
    const auto expectedPaper = makePaper();
    ASSERT_EQ(paper->getWidth(), 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(paper->getValue(x, y), expectedPaper->getValue(x, y));
    EXPECT_EQ(pack.loadRgba("Brushes_02", "Brushes_06_Atlas"), nullptr); // text is no image
    EXPECT_FALSE(pack.loadImage("Brushes_02", "empty.bin").isValid());

    // Bytes: read replaces, append appends.
    juce::MemoryBlock atlas("old", 3);
    ASSERT_TRUE(pack.readBytes("Brushes_02", "Brushes_06_Atlas.xml", atlas));
    EXPECT_EQ(bytesAsText(atlas), "<atlas frames=\"4\"/>");
    juce::MemoryBlock appended("old ", 4);
    ASSERT_TRUE(pack.appendBytes("Brushes_02", "Brushes_06_Atlas", appended));
    EXPECT_EQ(bytesAsText(appended), "old <atlas frames=\"4\"/>");
    // The "x" has to go: reading an empty entry succeeds and leaves a block of size 0, whereas a
    // failed read would leave the block untouched.
    juce::MemoryBlock empty("x", 1);
    EXPECT_TRUE(pack.readBytes("Brushes_02", "empty.bin", empty));
    EXPECT_EQ(empty.getSize(), 0u);

    // A property-set entry.
    juce::MemoryBlock linenBytes;
    ASSERT_TRUE(pack.readBytes("Papers", "Linen.xml", linenBytes));
    // The writer stored the set as XML text, so it is parsed and restored here instead of being
    // read by a loader of its own.
    const auto linenXml = juce::XmlDocument::parse(bytesAsText(linenBytes));
    ASSERT_NE(linenXml, nullptr);
    SxPropertySet linen;
    linen.restoreFromXml(*linenXml);
    EXPECT_EQ(linen.getValue("Title"), "Linen");
    EXPECT_EQ(linen.getIntValue("Grain"), 7);

    // Options, and the cached loaders lending one image per key.
    EXPECT_EQ(pack.getOption("Brushes_02", "size"), "12");
    EXPECT_EQ(pack.getOption("Brushes_02", "depth"), "3");
    SxImageRgbaBytes* cached = pack.getCachedRgba("Brushes_02", "Brushes_06");
    ASSERT_NE(cached, nullptr);
    // The second request must come back with the pixels of the first, not with a newly decoded
    // copy.
    EXPECT_TRUE(sharePixels(pack.getCachedRgba("Brushes_02", "Brushes_06"), cached));
    SxImageAlphaByte* cachedPaper = pack.getCachedAlpha("Papers", "Paper");
    ASSERT_NE(cachedPaper, nullptr);
    EXPECT_TRUE(sharePixels(pack.getCachedAlpha("Papers", "Paper"), cachedPaper));
    EXPECT_EQ(pack.getCachedRgba("Papers", "Missing"), nullptr);

    // On disk, a scrambled pack hides its entries.
    juce::MemoryBlock raw;
    ASSERT_TRUE(file.loadFileAsData(raw));
    EXPECT_EQ(containsBytes(raw, "<atlas frames"), !scrambled);
    // The upper-case letters come from the signature that starts a PNG file. The names in the
    // index end in lower-case ".png", so they cannot satisfy this search.
    EXPECT_EQ(containsBytes(raw, "PNG"), !scrambled);
    EXPECT_TRUE(containsBytes(raw, "Brushes_06_Atlas.xml")); // the index is never scrambled
    file.deleteFile();
}

// testing::Bool() runs the test with false and with true. Each run writes a file of its own name,
// so neither run reads the other's pack.
INSTANTIATE_TEST_SUITE_P(PlainAndScrambled, SxResourcePackRoundTrip, testing::Bool());

TEST(SxResourcePackWriterTest, RefusesWhatItCannotWriteFaithfully)
{
    // A refused call must leave the writer usable and unchanged. Of all the add calls here only
    // the two accepted a.txt entries count at the end, one in G and one in H.
    SxResourcePackWriter writer(false);
    EXPECT_TRUE(writer.addText("G", "a.txt", "a"));
    EXPECT_FALSE(writer.addText("G", "a.txt", "again")); // same name in the group
    EXPECT_TRUE(writer.addText("H", "a.txt", "other group"));
    EXPECT_FALSE(writer.addText("", "b.txt", "no group"));
    EXPECT_FALSE(writer.addImage("G", "none.png", SxImageRgbaBytes()));
    // Options are kept as one text that is split into tokens, with quotes holding a value
    // together. A quote inside a value would upset that split, and a name of two words could never
    // match a single token.
    EXPECT_FALSE(writer.setOption("G", "quote", "a \"b\""));
    EXPECT_FALSE(writer.setOption("G", "two words", "v"));
    EXPECT_FALSE(writer.addFile("G", tempFile("no-such-file.png")));
    EXPECT_EQ(writer.getNumEntries(), 2);

    // A value with spaces stays one token.
    EXPECT_TRUE(writer.setOption("G", "label", "two words"));
    const juce::File file = tempFile("options.bin");
    ASSERT_TRUE(writer.writeToFile(file));
    SxResourcePack pack(file);
    // The quotes that keep the value in one token are part of what getOption returns, so a caller
    // has to expect them.
    EXPECT_EQ(pack.getOption("G", "label"), "\"two words\"");
    file.deleteFile();
}

//==============================================================================
TEST(SxResourcePackTest, EntriesAreFoundByStoredNameOrShortNameExactly)
{
    // BRUSH, THING and DOT lie end to end. Locations count from the start of the file, so they are
    // 8, 8 + 5 = 13 and 13 + 5 = 18.
    juce::MemoryBlock area;
    area.append("BRUSHTHINGDOT", 13);
    SxPropertySet index;
    addGroup(index, "G",
             entryKeys({{"Count", "3"},
                        {"Name0", "Brush.png"}, {"Location0", "8"}, {"Size0", "5"},
                        {"Name1", "a\\Thing.png"}, {"Location1", "13"}, {"Size1", "5"},
                        {"Name2", ".png"}, {"Location2", "18"}, {"Size2", "3"}}));
    SxResourcePack pack(writeRaw(rawPack(area, index), "names.bin"));

    struct Case
    {
        const char* request;
        const char* expected; // null: not found
    };
    // An entry answers to exactly two names: the stored one, and the one without folder and
    // extension. Half-shortened forms such as "Thing.png" or "a\Thing" match neither, and case
    // matters.
    const Case cases[] = {
        {"Brush.png", "BRUSH"}, {"Brush", "BRUSH"},       {"brush.png", nullptr},   {"brush", nullptr},
        {"Thing", "THING"},     {"a\\Thing.png", "THING"}, {"Thing.png", nullptr},   {"a\\Thing", nullptr},
        {".png", "DOT"},        {"", nullptr},
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock out("unchanged", 9);
        EXPECT_EQ(pack.readBytes("G", c.request, out), c.expected != nullptr) << c.request;
        EXPECT_EQ(bytesAsText(out), c.expected != nullptr ? c.expected : "unchanged") << c.request;
    }
    // Cutting the extension from ".png" would leave an empty name, so the whole name serves as its
    // short name. That is also why asking for "" finds nothing.
    EXPECT_EQ(pack.getEntryNames("G", false), juce::StringArray({"Brush", "Thing", ".png"}));
    EXPECT_FALSE(pack.readBytes("g", "Brush", area)); // group names are exact too
}

TEST(SxResourcePackTest, NonXmlValuesAreGroupsWithOptionText)
{
    SxPropertySet index;
    index.setStringValue("Text", "abc");
    // A space, a tab and a line break all separate tokens, so this text reads as size, 12, depth,
    // 3.
    index.setStringValue("Tools_optionData", "size 12\tdepth\n3");
    index.setStringValue("Empty", "");
    SxResourcePack pack(writeRaw(rawPack({}, index), "options.bin"));

    ASSERT_TRUE(pack.loadIndex());
    const auto groups = pack.getGroups();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].count, 0);
    EXPECT_EQ(groups[0].optionText, "abc");
    EXPECT_EQ(groups[2].optionText, "");

    struct Case
    {
        const char* option;
        const char* value;
    };
    // The scan moves one token at a time, so a value also works as a name.
    for (const Case c : {Case{"size", "12"}, Case{"depth", "3"}, Case{"12", "depth"}, Case{"3", ""},
                         Case{"missing", ""}})
        EXPECT_EQ(pack.getOption("Tools", c.option), c.value) << c.option;
    // getOption looks in the group whose name ends in _optionData. The index has no
    // Text_optionData, so the text "abc" under Text itself is not searched.
    EXPECT_EQ(pack.getOption("Text", "abc"), ""); // not an option group
}

TEST(SxResourcePackTest, VersionDecidesScrambling)
{
    juce::MemoryBlock area("ABCD", 4);
    // Only a number above 0 means scrambled. A missing version, 0, a negative number and "junk",
    // which JUCE's getIntValue turns into 0, all leave the bytes as stored.
    for (const char* version : {"", "0", "-1", "1", "2", "junk"})
    {
        SxPropertySet index;
        if (*version != 0)
            index.setStringValue("binaryFileVersion", version);
        addGroup(index, "G", entryKeys({{"Count", "1"}, {"Name0", "e"}, {"Location0", "8"}, {"Size0", "4"}}));
        SxResourcePack pack(writeRaw(rawPack(area, index), "version.bin"));
        juce::MemoryBlock out;
        ASSERT_TRUE(pack.readBytes("G", "e", out)) << version;
        juce::MemoryBlock expected(area);
        // The entry lies in the file unscrambled. A pack that claims version 1 or 2 must still run
        // it through the XOR step, so the expected bytes are the plain ones passed through
        // xorBytes.
        if (juce::String(version).getIntValue() > 0)
            xorBytes(sxScrambleKey, expected.getData(), expected.getSize());
        EXPECT_EQ(out, expected) << version;
    }
}

TEST(SxResourcePackTest, OnlyTheLow32BitsOfOffsetAndLengthCount)
{
    SxPropertySet index;
    addGroup(index, "G", entryKeys({{"Count", "1"}, {"Name0", "e"}, {"Location0", "8"}, {"Size0", "2"}}));
    // The header becomes 0x70000000A, whose low 32 bits are still the real offset 10 (8 + 2). The
    // length field likewise gains a bit at position 40 above its true value.
    const auto bytes = rawPack(juce::MemoryBlock("hi", 2), index, std::int64_t(7) << 32, std::int64_t(1) << 40);
    SxResourcePack pack(writeRaw(bytes, "highbits.bin"));
    juce::MemoryBlock out;
    ASSERT_TRUE(pack.readBytes("G", "e", out));
    EXPECT_EQ(bytesAsText(out), "hi");
}

TEST(SxResourcePackTest, NegativeIndexLengthReadsToTheEnd)
{
    SxPropertySet index;
    addGroup(index, "G", entryKeys({{"Count", "1"}, {"Name0", "e"}, {"Location0", "8"}, {"Size0", "2"}}));
    juce::MemoryBlock bytes = rawPack(juce::MemoryBlock("hi", 2), index);
    const std::int64_t minusOne = -1;
    // A length of -1 stands for everything up to the end of the file. As the index is the last
    // part of the pack, the group is still found complete.
    bytes.copyFrom(&minusOne, 10, 8); // the length field after the 2 entry bytes
    SxResourcePack pack(writeRaw(bytes, "negative-length.bin"));
    EXPECT_EQ(pack.getEntryCount("G"), 1);
}

//==============================================================================
// Damaged packs: the index is refused, or the entry is, with nothing read.
TEST(SxResourcePackTest, DamagedPacksFailClearly)
{
    const juce::MemoryBlock area("0123456789", 10);
    auto indexWith = [](const juce::StringPairArray& keys) {
        SxPropertySet index;
        addGroup(index, "G", keys);
        return index;
    };
    // This entry covers the whole ten-byte area, so the undamaged pack is valid and each case
    // below spoils a single thing.
    const SxPropertySet good =
        indexWith(entryKeys({{"Count", "1"}, {"Name0", "e"}, {"Location0", "8"}, {"Size0", "10"}}));
    const juce::MemoryBlock goodPack = rawPack(area, good);

    struct IndexCase
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    // The length field is unchanged and now promises five bytes more than the file holds.
    juce::MemoryBlock truncated(goodPack.getData(), goodPack.getSize() - 5);
    juce::MemoryBlock offsetPastEnd(goodPack);
    const std::int64_t farOffset = 1 << 20;
    offsetPastEnd.copyFrom(&farOffset, 0, 8);
    juce::MemoryBlock lengthPastEnd(goodPack);
    // This is still positive as a signed 32-bit number, so it tests the bound and does not fall
    // under the rule that a negative length reads to the end.
    const std::int64_t hugeLength = 0x7fff0000;
    lengthPastEnd.copyFrom(&hugeLength, 18, 8);
    juce::MemoryBlock offsetIntoHeader(goodPack);
    // Offset 0 would make the header double as the length field, which would then read 0 and look
    // like a valid empty index.
    const std::int64_t zero = 0;
    offsetIntoHeader.copyFrom(&zero, 0, 8);

    const IndexCase indexCases[] = {
        {"truncated index", truncated},
        {"index offset past the end", offsetPastEnd},
        {"index length past the end", lengthPastEnd},
        {"index offset inside the header", offsetIntoHeader},
        {"shorter than a header", juce::MemoryBlock("short", 5)},
        {"empty file", juce::MemoryBlock()},
    };
    for (const auto& c : indexCases)
    {
        SCOPED_TRACE(c.what);
        SxResourcePack pack(writeRaw(c.bytes, "damaged.bin"));
        EXPECT_FALSE(pack.loadIndex());
        EXPECT_EQ(pack.getState(), SxResourcePackState::damaged);
        EXPECT_TRUE(pack.getProblem().contains("damaged"));
        juce::MemoryBlock out("unchanged", 9);
        EXPECT_FALSE(pack.readBytes("G", "e", out));
        EXPECT_EQ(bytesAsText(out), "unchanged");
        EXPECT_EQ(pack.loadRgba("G", "e"), nullptr);
    }

    struct EntryCase
    {
        const char* what;
        const char* location;
        const char* size;
    };
    // 4294967304 is 2^32 + 8. Cut to 32 bits it would be the valid location 8, so a location is
    // judged at full width, unlike the offset in the header. "ten" must not pass as 0 either,
    // because an entry of size 0 is legal and would read successfully.
    const EntryCase entryCases[] = {
        {"entry past the end", "8", "1000"},
        {"entry starting past the end", "5000", "1"},
        {"negative size", "8", "-5"},
        {"negative location", "-8", "10"},
        {"location beyond 32 bits", "4294967304", "10"},
        {"size that is no number", "8", "ten"},
    };
    for (const auto& c : entryCases)
    {
        SCOPED_TRACE(c.what);
        const SxPropertySet index =
            indexWith(entryKeys({{"Count", "1"}, {"Name0", "e"}, {"Location0", c.location}, {"Size0", c.size}}));
        SxResourcePack pack(writeRaw(rawPack(area, index), "bad-entry.bin"));
        // A bad location or size does not spoil the index. The pack loads, and the entry is
        // refused only when it is asked for.
        ASSERT_TRUE(pack.loadIndex());
        juce::MemoryBlock out("unchanged", 9);
        EXPECT_FALSE(pack.readBytes("G", "e", out));
        EXPECT_FALSE(pack.appendBytes("G", "e", out));
        EXPECT_EQ(bytesAsText(out), "unchanged");
        EXPECT_EQ(pack.loadAlpha("G", "e"), nullptr);
        EXPECT_FALSE(pack.loadImage("G", "e").isValid());
    }
}

TEST(SxResourcePackTest, CountIsBoundedByTheKeysItHas)
{
    const juce::MemoryBlock area("0123456789", 10);
    for (const char* count : {"2000000000", "99999999999999999999", "-3"})
    {
        SCOPED_TRACE(count);
        SxPropertySet index;
        addGroup(index, "G", entryKeys({{"Count", count}, {"Name0", "e"}, {"Location0", "8"}, {"Size0", "10"}}));
        SxResourcePack pack(writeRaw(rawPack(area, index), "count.bin"));
        // The group has four keys, Count among them, and the entry count may not exceed that
        // number. A loop over the entries thus stays short even when Count says two billion.
        EXPECT_LE(pack.getEntryCount("G"), 4);
        EXPECT_EQ(pack.getEntryNames("G", true).size(), pack.getEntryCount("G"));
        juce::MemoryBlock out;
        // 2000000000 fits a signed 32-bit number, whose limit is 2147483647, so the one real entry
        // stays reachable. The twenty-digit count and the negative one give no readable entry.
        EXPECT_EQ(pack.readBytes("G", "e", out), juce::String(count) == "2000000000");
    }
}

TEST(SxResourcePackTest, MissingPackIsTriedAgainOnNextUse)
{
    const juce::File file = tempFile("appears-later.bin");
    // Clears any leftover, as the test must begin without the file.
    file.deleteFile();
    SxResourcePack pack(file);
    EXPECT_EQ(pack.getEntryCount("Brushes_02"), 0);
    EXPECT_EQ(pack.getState(), SxResourcePackState::missing);
    EXPECT_TRUE(pack.getEntryNames("Brushes_02", true).isEmpty());
    EXPECT_EQ(pack.loadRgba("Brushes_02", "Brushes_06"), nullptr);
    EXPECT_EQ(pack.getOption("Brushes_02", "size"), "");
    juce::MemoryBlock out("unchanged", 9);
    EXPECT_FALSE(pack.readBytes("Brushes_02", "Brushes_06_Atlas", out));
    EXPECT_EQ(bytesAsText(out), "unchanged");

    // This writes to the path the pack object already holds. The same object must now find the
    // file, so the missing state may not be remembered as final.
    writeFixturePack(false, "appears-later.bin");
    EXPECT_EQ(pack.getEntryCount("Brushes_02"), 3);
    EXPECT_EQ(pack.getState(), SxResourcePackState::loaded);
    file.deleteFile();
}

//==============================================================================
namespace
{
} // namespace

TEST(SxProcessResourcePackTest, FreeFunctionsServeThePackChosenBeforeStartUp)
{
    const juce::File file = writeFixturePack(true, "process.bin");
    // The file is chosen before the Scoped object exists, so that start-up meets this pack and not
    // the default one.
    setResourcePackFile(file);
    const SxStartup::Scoped started;

    EXPECT_EQ(getResourcePackState(), SxResourcePackState::loaded);
    EXPECT_EQ(getResourcePackEntryCount("Brushes_02"), 3);
    EXPECT_EQ(getResourcePackEntryNames("Brushes_02", false),
              juce::StringArray({"Brushes_06", "Brushes_06_Atlas", "empty"}));
    std::unique_ptr<SxImageRgbaBytes> sheet(loadResourcePackRgba("Brushes_02", "Brushes_06"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->equals(makeSheet()));
    std::unique_ptr<SxImageAlphaByte> paper(loadResourcePackAlpha("Papers", "Paper"));
    ASSERT_NE(paper, nullptr);
    EXPECT_TRUE(loadResourcePackImage("Brushes_02", "Brushes_06").isValid());

    juce::MemoryBlock description("stale", 5);
    readResourcePackBytes("Brushes_02", "Brushes_06_Atlas", description);
    EXPECT_EQ(bytesAsText(description), "<atlas frames=\"4\"/>");
    appendResourcePackBytes("Brushes_02", "Brushes_06_Atlas", description);
    // A missing entry adds nothing, so the text is there twice: once from the read that replaced
    // "stale" and once from the append before this line.
    appendResourcePackBytes("Brushes_02", "Missing", description);
    EXPECT_EQ(bytesAsText(description), "<atlas frames=\"4\"/><atlas frames=\"4\"/>");
    readResourcePackBytes("Brushes_02", "Missing", description);
    // The failed read kept the earlier content, two copies of 19 bytes each.
    EXPECT_EQ(description.getSize(), 38u);

    SxImageRgbaBytes* cached = getCachedResourcePackRgba("Brushes_02", "Brushes_06");
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(sharePixels(getCachedResourcePackRgba("Brushes_02", "Brushes_06"), cached));
    EXPECT_NE(getCachedResourcePackAlpha("Papers", "Paper"), nullptr);
    EXPECT_EQ(getResourcePackOption("Brushes_02", "depth"), "3");
    // Shutdown frees the index and the cached images (LeakSanitizer checks).
}

TEST(SxProcessResourcePackTest, MissingPackIsReportedOnceAtStartUp)
{
    CapturingLogger logger;
    // JUCE does not take ownership of the logger, so it has to be unset before the local object
    // goes out of scope. That happens ahead of the ASSERT below, which could leave the test early.
    juce::Logger::setCurrentLogger(&logger);
    const juce::File missing = tempFile("no-such-pack.bin");
    missing.deleteFile();
    setResourcePackFile(missing);
    {
        // The inner block ends the process services before the lines are counted. The single line
        // allowed therefore covers start-up, the three requests and shutdown together.
        const SxStartup::Scoped started;
        EXPECT_EQ(getResourcePackState(), SxResourcePackState::missing);
        EXPECT_EQ(getResourcePackEntryCount("Brushes_02"), 0);
        EXPECT_EQ(loadResourcePackRgba("Brushes_02", "Brushes_06"), nullptr);
    }
    juce::Logger::setCurrentLogger(nullptr);
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].contains(missing.getFullPathName()));
}

TEST(SxProcessResourcePackTest, DefaultPackLiesBesideTheExecutable)
{
    // Only the path is checked, so no pack has to exist there. On macOS currentApplicationFile is
    // the application bundle, which puts the pack beside the bundle and not inside it.
    const juce::File pack = getDefaultResourcePackFile();
    EXPECT_EQ(pack.getFileName(), "Tessarine.bin");
    EXPECT_EQ(pack.getParentDirectory(),
              juce::File::getSpecialLocation(juce::File::currentApplicationFile).getParentDirectory());
}

TEST(SxResourcePackTest, JraEntriesDecodeLikeTheOtherFormats)
{
    // Both pixels are opaque because JUCE keeps ARGB images premultiplied. With alpha 255 the
    // colours survive exactly and can be compared without tolerance.
    juce::Image image(juce::Image::ARGB, 2, 1, true);
    image.setPixelAt(0, 0, juce::Colour::fromRGBA(10, 20, 30, 255));
    image.setPixelAt(1, 0, juce::Colour::fromRGBA(200, 100, 50, 255));
    juce::MemoryOutputStream jra;
    ASSERT_TRUE(RAWJuceImageFormat().writeImageToStream(image, jra));

    SxResourcePackWriter writer(true);
    ASSERT_TRUE(writer.addBytes("Thumbnail_Edges", "Edge_01.jra", jra.getData(), jra.getDataSize()));
    const juce::File file = tempFile("jra.bin");
    ASSERT_TRUE(writer.writeToFile(file));

    SxResourcePack pack(file);
    std::unique_ptr<SxImageRgbaBytes> loaded(pack.loadRgba("Thumbnail_Edges", "Edge_01"));
    ASSERT_NE(loaded, nullptr);
    // The alpha moves from last place in fromRGBA to first in fromArgb: (200, 100, 50, 255) is the
    // same colour as (255, 200, 100, 50).
    EXPECT_EQ(loaded->getPixel(1, 0), SxRgbaPixel::fromArgb(255, 200, 100, 50));
    file.deleteFile();
}

// The index is outside text: a text that is not UTF-8 walked the framework's
// UTF-8 code past its bytes, and an XML group that loops the framework's
// parser (a 60-byte pack) hung every program at start.
TEST(SxResourcePackTest, IndexTextIsCheckedBeforeItIsRead)
{
    using std::string_literals::operator""s;
    // With no entries the length field follows the header at byte 8, and the index starts at 16.
    // The index is passed as raw bytes because these cases need text that is not valid UTF-8.
    const auto packOf = [](const std::string& indexBytes) {
        juce::MemoryOutputStream out;
        out.writeInt64(8);
        out.writeInt64(static_cast<std::int64_t>(indexBytes.size()));
        out.write(indexBytes.data(), indexBytes.size());
        return out.getMemoryBlock();
    };
    // The index begins with its number of values, low byte first, followed by each name and value
    // ended by a zero. The s suffix keeps those zeros inside the string.
    const std::string count1 = "\x01\x00\x00\x00"s;
    // In turn: a value that stops after the first byte of a three-byte character, a name that
    // stops inside a two-byte one, and a five-byte form that UTF-8 does not allow.
    for (const auto& index : {count1 + "G\0abc\xe2\0"s, count1 + "G\xc3\0v\0"s, count1 + "G\0\xf8\x88\x80\x80\x80\0"s})
    {
        SxResourcePack pack(writeRaw(packOf(index), "utf8.bin"));
        EXPECT_FALSE(pack.loadIndex());
        EXPECT_EQ(pack.getState(), SxResourcePackState::damaged);
        EXPECT_TRUE(pack.getProblem().contains("not UTF-8"));
    }

    struct Case
    {
        const char* what;
        const char* value;
        int entries;
    };
    // Each value has to come out as a group without entries. In the entity case, expanding &e;
    // would have supplied a Count of 1.
    const Case cases[] = {
        {"processing instruction before text", "<a><?x?>b</a>", 0},
        {"cut off", "<plist><dict><key>Count</key><string>1</str", 0},
        {"entity declarations", "<!DOCTYPE a [<!ENTITY e \"1\">]><a><dict><key>Count</key><string>&e;</string></dict></a>",
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SxPropertySet index;
        index.setStringValue("G", c.value);
        // A sound group beside the bad one shows that the refusal is limited to a single group and
        // the rest of the index stays usable.
        index.setStringValue("H_optionData", "size 12");
        SxResourcePack pack(writeRaw(rawPack({}, index), "xml.bin"));
        ASSERT_TRUE(pack.loadIndex());
        EXPECT_EQ(pack.getEntryCount("G"), c.entries);
        EXPECT_EQ(pack.getOption("H", "size"), "12");
    }
}
