/*
 * Checks the binary form of a property set against bytes written out by hand. The form is a 32-bit
 * little-endian pair count, then zero-terminated UTF-8 keys and values; files put a four-byte
 * magic in front and may compress what follows. Reads are judged by two things together, the
 * SxReadStatus and the pairs then held, which pairsOf turns into text such as "a=b;c=d". A
 * truncated read keeps the pairs it reached, while a failed one adds none. The file tests work
 * inside a ScratchFolder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SxPropertySet.h"
#include "tests/support/PropertySetPairs.h"
#include "tests/support/ScratchFolder.h"

namespace
{
using Bytes = std::vector<unsigned char>;

// A vector of bytes compares by content and is printed by the test framework when a check fails.
Bytes toBytes(const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const unsigned char*>(block.getData());
    return Bytes(p, p + block.getSize());
}

// Little-endian count followed by raw bytes (zero terminators written out).
Bytes streamBytes(std::int32_t count, const std::string& body)
{
    Bytes bytes;
    // The cast to unsigned makes the shifts well defined for negative counts: -1 gives ff ff ff
    // ff, and 3 gives 03 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.push_back((unsigned char) ((std::uint32_t) count >> (8 * i)));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

} // namespace

TEST(SxPropertySetStream, WritesTheDocumentedBytes)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> pairs;
        Bytes bytes;
    };
    // Pairs are written in the order they were set. An empty value is a lone terminator, and a
    // two-byte character is stored as its UTF-8 bytes.
    const Case cases[] = {
        {{}, {0x00, 0x00, 0x00, 0x00}},
        {{{"a", "b"}}, {0x01, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00}},
        {{{"k", ""}, {"\xc3\xa9", "v"}}, {0x02, 0, 0, 0, 'k', 0, 0, 0xc3, 0xa9, 0, 'v', 0}},
    };

    for (const auto& c : cases)
    {
        SxPropertySet set;
        for (const auto& [key, value] : c.pairs)
            set.setStringValue(juce::String::fromUTF8(key), juce::String::fromUTF8(value));
        EXPECT_EQ(toBytes(set.writeToMemory()), c.bytes);

        // Writing to a stream must give the same bytes as writing to memory.
        juce::MemoryOutputStream out;
        EXPECT_TRUE(set.writeToStream(out));
        EXPECT_EQ(toBytes(out.getMemoryBlock()), c.bytes);

        SxPropertySet back;
        // Passing false makes the stream read the vector's bytes in place, so the vector has to
        // outlive it.
        juce::MemoryInputStream in(c.bytes.data(), c.bytes.size(), false);
        EXPECT_EQ(back.readFromStream(in), SxReadStatus::complete);
        EXPECT_EQ(pairsOf(back), pairsOf(set));
    }
}

// Malformed and cut-off streams: the pairs read before the damage stay, the
// status says what happened, and nothing is sized from the count.
TEST(SxPropertySetStream, ReadsMalformedStreamsAsFarAsTheyGo)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* pairs;
        SxReadStatus status;
    };
    using std::string_literals::operator""s;
    // The s suffix keeps the embedded zeros, where a plain C string would end at the first. A
    // count of zero or below reads nothing and is complete, even with bytes following. An empty
    // key uses up its place in the count and its value: with count 2, the pair of "" and "x" is
    // dropped and c=d is the second. Data that ends before a terminator still yields the text so
    // far, so "ab" alone becomes a key with an empty value.
    const Case cases[] = {
        {"empty stream", {}, "", SxReadStatus::truncated},
        {"short count", {0x01, 0x00}, "", SxReadStatus::truncated},
        {"empty set", streamBytes(0, ""), "", SxReadStatus::complete},
        {"count 3, two pairs", streamBytes(3, "a\0b\0c\0d\0"s), "a=b;c=d", SxReadStatus::truncated},
        {"count -1", streamBytes(-1, "a\0b\0"s), "", SxReadStatus::complete},
        {"huge count", streamBytes(0x7fffffff, "a\0b\0"s), "a=b", SxReadStatus::truncated},
        {"negative huge count", streamBytes((std::int32_t) 0x80000000u, "a\0b\0"s), "", SxReadStatus::complete},
        {"empty key skipped", streamBytes(2, "\0x\0c\0d\0"s), "c=d", SxReadStatus::complete},
        {"value cut off", streamBytes(1, "a\0bc"s), "a=bc", SxReadStatus::truncated},
        {"key cut off", streamBytes(1, "ab"s), "ab=", SxReadStatus::truncated},
        {"repeated key", streamBytes(2, "a\0x\0a\0y\0"s), "a=y", SxReadStatus::complete},
        {"extra data after the form", streamBytes(1, "a\0b\0junk"s), "a=b", SxReadStatus::complete},
    };

    for (const auto& c : cases)
    {
        SxPropertySet set;
        juce::MemoryInputStream in(c.bytes.data(), c.bytes.size(), false);
        EXPECT_EQ(set.readFromStream(in), c.status) << c.name;
        EXPECT_EQ(pairsOf(set), c.pairs) << c.name;
    }
}

// Text that is not UTF-8 would walk the framework's UTF-8 code past the end of
// its bytes: such a text fails the whole read and the set stays as it was.
TEST(SxPropertySetStream, TextThatIsNotUtf8FailsTheWholeRead)
{
    using std::string_literals::operator""s;
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // A lead byte announces how many continuation bytes follow, and in the cut cases the
    // terminator or the end of the data comes first. The overlong forms spell "/" (0x2f) in more
    // bytes than it needs, ed a0 80 would be U+D800, and f4 90 80 80 would be U+110000. In the
    // last case a=b and c=d are sound, yet they must be dropped along with the bad value.
    const Case cases[] = {
        {"2-byte sequence cut at the terminator", streamBytes(1, "k\0ab\xc3\0"s)},
        {"3-byte sequence cut", streamBytes(1, "k\0\xe2\x82\0"s)},
        {"4-byte sequence cut", streamBytes(1, "k\0\xf0\x9d\x84\0"s)},
        {"lead byte at the end of the data", streamBytes(1, "k\0\xf0"s)},
        {"lead byte cut in the key", streamBytes(1, "\xe2\0v\0"s)},
        {"overlong slash", streamBytes(1, "k\0\xc0\xaf\0"s)},
        {"overlong 3-byte", streamBytes(1, "k\0\xe0\x80\xaf\0"s)},
        {"lone continuation byte", streamBytes(1, "k\0\x80v\0"s)},
        {"0xf8", streamBytes(1, "k\0\xf8\x88\x80\x80\x80\0"s)},
        {"0xff", streamBytes(1, "\xff\xfe\0\x80v\0"s)},
        {"surrogate", streamBytes(1, "k\0\xed\xa0\x80\0"s)},
        {"beyond U+10FFFF", streamBytes(1, "k\0\xf4\x90\x80\x80\0"s)},
        {"bad text after good pairs", streamBytes(3, "a\0b\0c\0d\0k\0\xc3\0"s)},
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        // A pair held beforehand shows that a failed read neither adds nor loses anything.
        set.setStringValue("before", "kept");
        juce::MemoryInputStream in(c.bytes.data(), c.bytes.size(), false);
        EXPECT_EQ(set.readFromStream(in), SxReadStatus::failed) << c.name;
        EXPECT_EQ(pairsOf(set), "before=kept") << c.name;
    }

    // Well-formed multi-byte text is read as it stands.
    const auto good = streamBytes(1, "\xc3\xa9\0\xe2\x82\xac\xf0\x9d\x84\x9e\0"s);
    SxPropertySet set;
    juce::MemoryInputStream in(good.data(), good.size(), false);
    EXPECT_EQ(set.readFromStream(in), SxReadStatus::complete);
    // The key uses a two-byte sequence, the value a three-byte and a four-byte one.
    EXPECT_EQ(set.getValue(juce::String::fromUTF8("\xc3\xa9")), juce::String::fromUTF8("\xe2\x82\xac\xf0\x9d\x84\x9e"));
}

TEST(SxPropertySetStream, ReadingMergesIntoTheSet)
{
    SxPropertySet set;
    set.setStringValue("a", "x");
    set.setStringValue("c", "y");
    // The length is given because the constructor would otherwise stop at the zero after "a".
    const auto bytes = streamBytes(1, std::string("a\0b\0", 4));
    juce::MemoryInputStream in(bytes.data(), bytes.size(), false);
    set.readFromStream(in);
    // The key in the stream replaces its old value in place, and a key the stream does not mention
    // stays.
    EXPECT_EQ(pairsOf(set), "a=b;c=y");
}

TEST(SxPropertySetStream, LongValuesCrossTheReadAheadBuffer)
{
    // Values longer than the read-ahead buffer, and a pair that straddles it.
    SxPropertySet set;
    set.setStringValue("long", juce::String::repeatedString("0123456789", 50000));
    // This key starts at byte 4 + 5 + 500001 = 500010 of the stream. With its 231060 characters
    // the terminator falls on byte 731070, and the value starts right after it.
    set.setStringValue(juce::String::repeatedString("k", 231060), "straddles");
    set.setStringValue("after", "end");

    const auto block = set.writeToMemory();
    SxPropertySet back;
    juce::MemoryInputStream in(block, false);
    EXPECT_EQ(back.readFromStream(in), SxReadStatus::complete);
    EXPECT_EQ(pairsOf(back), pairsOf(set));
}

TEST(SxPropertySetStream, FilesRoundTripInBothForms)
{
    const ScratchFolder scratch;
    SxPropertySet set;
    set.setStringValue("name", "Alla Prima");
    set.setFloatValue("thickness", 0.75f);
    set.setIntValue("count", 42);

    for (const bool compressed : {false, true})
    {
        const auto file = scratch.file(compressed ? "c.prop" : "p.prop");
        ASSERT_TRUE(set.writeToFile(file, compressed));

        juce::MemoryBlock contents;
        ASSERT_TRUE(file.loadFileAsData(contents));
        // The magic is stored uncompressed in both forms. It is what tells them apart on reading,
        // as readFromFile is given no flag.
        EXPECT_EQ(juce::String::fromUTF8((const char*) contents.getData(), 4), compressed ? "CPRP" : "PROP");
        if (compressed)
        {
            EXPECT_EQ((unsigned char) contents[4], 0x78); // zlib header
        }
        else
        {
            // The plain form is the magic followed by exactly the bytes of writeToMemory.
            EXPECT_EQ(contents.getSize(), 4 + set.writeToMemory().getSize());
        }

        // Starts at the opposite of the expected status, so the call has to set it.
        SxReadStatus status = SxReadStatus::failed;
        const auto back = SxPropertySet::readFromFile(file, &status);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(status, SxReadStatus::complete);
        EXPECT_EQ(pairsOf(*back), pairsOf(set));
    }
}

TEST(SxPropertySetStream, DamagedOrMissingFilesAreReported)
{
    const ScratchFolder scratch;
    SxPropertySet set;
    // Enough pairs that half of the data, plain or compressed, still holds whole ones.
    for (int i = 0; i < 50; ++i)
        set.setIntValue("key" + juce::String(i), i * 1000);

    const auto good = scratch.file("good.prop");
    ASSERT_TRUE(set.writeToFile(good, true));
    juce::MemoryBlock compressed;
    good.loadFileAsData(compressed);

    // These bytes carry no magic; the cases below put one in front themselves.
    const auto plain = set.writeToMemory();

    struct Case
    {
        const char* name;
        juce::MemoryBlock contents;
        SxReadStatus status;
        bool somePairs;
    };
    // An unknown or incomplete magic is a failure. Once the magic is right, a body that cannot be
    // unpacked counts as truncated, even if no pair came out of it.
    const Case cases[] = {
        {"wrong magic", [&] { juce::MemoryBlock b("XXXX", 4); b.append(plain.getData(), plain.getSize()); return b; }(),
         SxReadStatus::failed, false},
        {"magic only half there", juce::MemoryBlock("PR", 2), SxReadStatus::failed, false},
        {"plain, cut in the middle",
         [&] { juce::MemoryBlock b("PROP", 4); b.append(plain.getData(), plain.getSize() / 2); return b; }(),
         SxReadStatus::truncated, true},
        {"compressed, cut in the middle", juce::MemoryBlock(compressed.getData(), compressed.getSize() / 2),
         SxReadStatus::truncated, true},
        {"compressed, garbage body", juce::MemoryBlock("CPRP\x01\x02\x03\x04\x05", 9), SxReadStatus::truncated, false},
        {"plain, a value cut inside a UTF-8 sequence",
         [&] { juce::MemoryBlock b("PROP", 4); b.append(plain.getData(), plain.getSize() - 1);
               // The copy leaves out the final terminator, so its last byte is the last digit of
               // 49000. That digit becomes 0xe2, the lead byte of a three-byte sequence, and the
               // zero appended after it cuts the sequence short.
               b[(int) b.getSize() - 1] = (char) 0xe2; b.append("\0", 1); return b; }(),
         SxReadStatus::failed, false},
    };

    for (const auto& c : cases)
    {
        const auto file = scratch.file("case.prop");
        ASSERT_TRUE(file.replaceWithData(c.contents.getData(), c.contents.getSize()));
        SxReadStatus status = SxReadStatus::complete;
        const auto back = SxPropertySet::readFromFile(file, &status);
        // A failed read also returns a set, an empty one.
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(back->getAllProperties().size() > 0, c.somePairs) << c.name;
        if (c.somePairs)
        {
            // key0 was set first and so is written first, which makes it the pair that survives a
            // cut further on.
            EXPECT_EQ(back->getValue("key0"), "0") << c.name;
        }
    }

    SxReadStatus status = SxReadStatus::complete;
    const auto missing = SxPropertySet::readFromFile(scratch.file("none.prop"), &status);
    EXPECT_EQ(status, SxReadStatus::failed);
    EXPECT_EQ(missing->getAllProperties().size(), 0);
}

TEST(SxPropertySetStream, WriteFailuresReachTheCallerAndKeepTheTarget)
{
    const ScratchFolder scratch;
    SxPropertySet set;
    set.setStringValue("a", "b");

    // No folder to write into.
    EXPECT_FALSE(set.writeToFile(scratch.file("absent").getChildFile("x.prop"), false));

    // The target is a folder: the replacement fails and the folder stays.
    const auto blocker = scratch.file("blocker");
    ASSERT_TRUE(blocker.createDirectory());
    // A file inside would reveal a write that deleted or emptied the folder before failing.
    blocker.getChildFile("inside").replaceWithText("keep");
    EXPECT_FALSE(set.writeToFile(blocker, true));
    EXPECT_TRUE(blocker.isDirectory());
    EXPECT_EQ(blocker.getChildFile("inside").loadFileAsString(), "keep");

    // No temporary files are left behind.
    EXPECT_EQ(scratch.folder.getNumberOfChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 0);
    // This count includes hidden files, which the one above skips. The blocker folder is not
    // counted, because findFiles looks for files alone.
    EXPECT_EQ(scratch.folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 0);
}
