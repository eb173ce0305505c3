#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "platform/SxOsPath.h"
#include "platform/SxTextBytes.h"
#include "tests/support/ScratchFolder.h"

using std::string_literals::operator""s;

namespace
{
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}
} // namespace

// Every byte string comes back from its path unchanged; a valid UTF-8 name is
// its own text; each byte outside UTF-8 is one character of the private range,
// and people see U+FFFD for it.
TEST(SxOsPath, NamesRoundTripByteForByte)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        int length;          // characters of the path
        bool foreign;        // holds a byte outside UTF-8
        const char* display; // UTF-8
    };
    const Case cases[] = {
        {"ASCII", "/tmp/out.png"s, 12, false, "/tmp/out.png"},
        {"UTF-8", "/tmp/caf\xc3\xa9.png"s, 13, false, "/tmp/caf\xc3\xa9.png"},
        {"Latin-1", "/tmp/caf\xe9.png"s, 13, true, "/tmp/caf\xef\xbf\xbd.png"},
        {"Latin-1 at the end", "caf\xe9"s, 4, true, "caf\xef\xbf\xbd"},
        {"a 4-byte lead at the end", "x\xf0"s, 2, true, "x\xef\xbf\xbd"},
        {"cut 3-byte sequence", "a\xe2\x82"s, 3, true, "a\xef\xbf\xbd\xef\xbf\xbd"},
        {"lone continuation", "\x80z"s, 2, true, "\xef\xbf\xbdz"},
        {"overlong slash", "\xc0\xaf"s, 2, true, "\xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate", "\xed\xa0\x80"s, 3, true, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"0xff", "\xff"s, 1, true, "\xef\xbf\xbd"},
        {"valid UTF-8 of the private range itself", "\xf4\x8f\xbf\xa9"s, 4, true,
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"valid UTF-8 just below that range", "\xf4\x8f\xbd\xbf"s, 1, false, "\xf4\x8f\xbd\xbf"},
        {"comma and quotes stay", "-r \"caf\xe9.png\",out.png"s, 21, true, "-r \"caf\xef\xbf\xbd.png\",out.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const juce::String path = SxOsPath::fromBytes(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(SxOsPath::toBytes(path), c.bytes);
        EXPECT_EQ(path.length(), c.length);
        EXPECT_TRUE(sxIsValidUtf8(path.toRawUTF8(), path.getNumBytesAsUTF8()));
        EXPECT_EQ(SxOsPath::hasForeignBytes(path), c.foreign);
        EXPECT_EQ(SxOsPath::forDisplay(path), utf8(c.display));
        EXPECT_EQ(SxOsPath::fromBytes(c.bytes.c_str()), path);
        // The text the framework keeps of those bytes reads back the same.
        EXPECT_EQ(SxOsPath::fromFrameworkText(juce::String::fromUTF8(c.bytes.c_str())), path);
    }

    // The framework's own search and cut work on the path: the comma splits
    // the Latin-1 name from the next one.
    const juce::String line = SxOsPath::fromBytes("caf\xe9.png,out.png");
    EXPECT_EQ(SxOsPath::toBytes(line.upToFirstOccurrenceOf(",", false, false)), "caf\xe9.png"s);
    EXPECT_EQ(line.fromFirstOccurrenceOf(",", false, false), "out.png");
    // A zero byte ends the name.
    EXPECT_EQ(SxOsPath::toBytes(SxOsPath::fromBytes("a\xe9\0b", 4)), "a\xe9"s);
}

// The system calls reach a file whose name is not UTF-8: what is there, its
// bytes, and writing beside it and renaming onto it through the open folder.
TEST(SxOsPath, SystemCallsReachNamesOutsideUtf8)
{
    ScratchFolder scratch{"ospath"};
    const std::string folderBytes = SxOsPath::toBytes(scratch.folder.getFullPathName()) + "/d\xe9j\xe0";
    const juce::File folder(SxOsPath::fromBytes(folderBytes.c_str()));
    ASSERT_EQ(SxOsPath::getKind(folder), SxOsPath::Kind::missing);
    ASSERT_EQ(::mkdir(folderBytes.c_str(), 0700), 0);
    EXPECT_EQ(SxOsPath::getKind(folder), SxOsPath::Kind::folder);

    const std::string fileBytes = folderBytes + "/caf\xe9.txt";
    const juce::File file(SxOsPath::fromBytes(fileBytes.c_str()));
    EXPECT_EQ(file.getParentDirectory(), folder);
    EXPECT_EQ(SxOsPath::getKind(file), SxOsPath::Kind::missing);

    {
        const SxOsPath::Folder open(folder);
        ASSERT_TRUE(open.isOpen());
        ASSERT_TRUE(open.getChild("plain.tmp").replaceWithText("painted"));
        ASSERT_TRUE(open.rename("plain.tmp", file.getFileName()));
        EXPECT_FALSE(open.getChild("plain.tmp").exists());
    }
    EXPECT_EQ(SxOsPath::getKind(file), SxOsPath::Kind::file);
    struct stat info;
    EXPECT_EQ(::stat(fileBytes.c_str(), &info), 0) << "the file has exactly the bytes of its name";

    const SxOsPath::MappedFile mapped(file);
    ASSERT_NE(mapped.getData(), nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(mapped.getData()), mapped.getSize()), "painted");

    const SxOsPath::MappedFile missing(folder.getChildFile("none"));
    EXPECT_EQ(missing.getData(), nullptr);
    EXPECT_EQ(missing.getError(), ENOENT);
    const SxOsPath::MappedFile ofFolder(folder);
    EXPECT_EQ(ofFolder.getData(), nullptr);
    EXPECT_EQ(ofFolder.getError(), EISDIR);

    EXPECT_TRUE(SxOsPath::Folder(folder).remove(file.getFileName()));
    EXPECT_EQ(SxOsPath::getKind(file), SxOsPath::Kind::missing);
    ::rmdir(folderBytes.c_str());
}
