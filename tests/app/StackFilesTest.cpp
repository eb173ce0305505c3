// Stack files: the layout, the preview, damaged files and failed writes.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "app/StackFiles.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/PropertySetPairs.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// Checks the stack file functions without a main component: files are written or put together byte
// by byte in a scratch folder, read back, and compared as property pairs, file kind and preview
// bytes. The sample set made here is the content that the readable forms have to give back. The
// byte helpers build headers with chosen offsets and lengths, so that a damaged file differs from
// a good one in a known place. The last test limits the process's file size to make a real write
// fail.
SxPropertySet stackFilesSampleSet()
{
    SxPropertySet set;
    set.setIntValue("LayerCount", 1);
    set.setStringValue("ClassName1", "VelumbraEffect");
    // The literal is split after \xaf because the c of "code" is a hex digit and would be taken
    // into the escape. The non-ASCII letters show whether text survives as UTF-8.
    set.setStringValue("EffectDictionary1",
                      juce::String::fromUTF8("<plist><dict><key>layerName</key><string>\xc3\x9c" "n\xc3\xaf" "code</string>"
                                             "</dict></plist>"));
    return set;
}

// writeInt stores four bytes, lowest first, so {magic, offset, length} gives the 12-byte ver3
// header and the tail begins right behind it.
juce::MemoryBlock stackFilesBytes(std::initializer_list<int> ints, const juce::MemoryBlock& tail = {})
{
    juce::MemoryOutputStream out;
    for (int v : ints)
        out.writeInt(v);
    out.write(tail.getData(), tail.getSize());
    return out.getMemoryBlock();
}

// The cast to int comes before the widening, so a stored -1 comes back as -1 and not as
// 4294967295. The caller makes sure that four bytes exist at that position.
juce::int64 stackFilesReadInt(const juce::MemoryBlock& bytes, size_t at)
{
    return (int) juce::ByteOrder::littleEndianInt(static_cast<const char*>(bytes.getData()) + at);
}
} // namespace

TEST(StackFiles, WritesTheLayoutAndReadsItBack)
{
    ScratchFolder scratch;
    const auto target = scratch.file("look.pre");
    SxImageRgbaBytes render(64, 48);
    render.fill(SxRgbaPixel::fromArgb(255, 200, 40, 30));
    const auto jpeg = makeStackPreviewJpeg(render);
    ASSERT_GT(jpeg.getSize(), 100u);

    const auto set = stackFilesSampleSet();
    juce::String problem;
    ASSERT_TRUE(writeStackFile(target, set, jpeg, true, problem)) << problem;

    juce::MemoryBlock bytes;
    ASSERT_TRUE(target.loadFileAsData(bytes));
    const auto* b = static_cast<const unsigned char*>(bytes.getData());
    // The magic is checked as single bytes, not against the constant, so a changed constant or
    // byte order in the file would be noticed.
    EXPECT_EQ(0x56, b[0]);
    EXPECT_EQ(0x45, b[1]);
    EXPECT_EQ(0x52, b[2]);
    EXPECT_EQ(0x33, b[3]);
    const auto offset = stackFilesReadInt(bytes, 4);
    const auto length = stackFilesReadInt(bytes, 8);
    // The parts lie end to end: 12 header bytes, the property stream, then the preview up to the
    // last byte of the file. FF D8 is how a JPEG starts.
    EXPECT_EQ(12 + (juce::int64) set.writeToMemory().getSize(), offset);
    EXPECT_EQ(0xFF, b[offset]);
    EXPECT_EQ(0xD8, b[offset + 1]);
    EXPECT_EQ((juce::int64) bytes.getSize(), offset + length);

    const auto contents = readStackFile(target);
    EXPECT_EQ(StackFileKind::ver3, contents.kind) << contents.problem;
    EXPECT_EQ(pairsOf(set), pairsOf(contents.set));
    EXPECT_EQ(jpeg, readStackPreviewJpeg(target));
    // Only the target is left in the folder.
    juce::Array<juce::File> left;
    scratch.folder.findChildFiles(left, juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ(1, left.size());
    EXPECT_EQ(juce::String("look.pre"), left[0].getFileName());
}

// The preview is a 400 by 400 JPEG cut from the middle of the render. JPEG has no transparency, so
// clear pixels have to be laid over a background first.
TEST(StackFiles, PreviewCoversTheSquareOverGrey)
{
    // A landscape render whose outer columns are blue and whose middle square
    // is red: only the red square shows.
    SxImageRgbaBytes landscape(1751, 1313);
    landscape.fill(SxRgbaPixel::fromArgb(255, 0, 0, 255));
    // The middle square starts at (1751 - 1313) / 2 = 219. The points tested below lie close to
    // the preview's edges, where blue would show if the crop were off or the whole width were
    // squeezed in.
    SxFloatRect middle(219.0f, 0.0f, 219.0f + 1312.0f, 1312.0f);
    landscape.fillRect(middle, SxRgbaPixel::fromArgb(255, 255, 0, 0));
    {
        const auto jpeg = makeStackPreviewJpeg(landscape);
        const SxHeld<SxImageRgbaBytes> preview(decodeImage(jpeg.getData(), jpeg.getSize()));
        ASSERT_NE(nullptr, preview);
        EXPECT_EQ(400, preview->getWidth());
        EXPECT_EQ(400, preview->getHeight());
        for (const auto& p : {std::pair{3, 3}, std::pair{396, 200}, std::pair{200, 396}})
            EXPECT_TRUE(nearColour(preview->getPixel(p.first, p.second), SxRgbaPixel::fromArgb(255, 255, 0, 0), 12))
                << p.first << "," << p.second;
    }
    {
        // Left unfilled, so the preview shows only its background. A flat colour loses little in
        // JPEG, hence the tolerance of 2 where the red square is given 12.
        SxImageRgbaBytes clear(300, 300);
        const auto jpeg = makeStackPreviewJpeg(clear);
        const SxHeld<SxImageRgbaBytes> preview(decodeImage(jpeg.getData(), jpeg.getSize()));
        ASSERT_NE(nullptr, preview);
        EXPECT_TRUE(nearColour(preview->getPixel(200, 200), SxRgbaPixel::fromArgb(255, 127, 127, 127), 2));
    }
    EXPECT_EQ(0u, makeStackPreviewJpeg(SxImageRgbaBytes()).getSize());
}

TEST(StackFiles, ReadsOlderFormsAndRefusesDamagedFiles)
{
    ScratchFolder scratch;
    const auto set = stackFilesSampleSet();
    const auto stream = set.writeToMemory();
    const auto streamLength = (int) stream.getSize();
    auto xmlText = set.createXml()->toString(juce::XmlElement::TextFormat().singleLine());
    juce::MemoryBlock xmlBytes(xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    juce::MemoryBlock xmlWithNul = xmlBytes;
    // The length is given because the text starts with a zero byte. That byte ends the XML, and
    // IMAG stands where an image chunk would begin.
    xmlWithNul.append("\0IMAG", 5);
    juce::MemoryBlock truncatedStream(stream.getData(), stream.getSize() - 3);
    juce::MemoryBlock streamAndPreviewStart = stream;
    streamAndPreviewStart.append("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
    // The stream claims 2147483647 entries but holds a single key and value, so a reader has to
    // notice the end of the data and not rely on the count.
    juce::MemoryBlock hugeCount = stackFilesBytes({0x7fffffff}, juce::MemoryBlock("k\0v\0", 4));

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        StackFileKind kind;
    };
    // Most damaged rows break one rule of the ver3 header. With offset 12 no room is left for the
    // stream, and its bytes would pass for the preview. In "stream cut" the offset fits the
    // shortened file, so only reading the stream shows that 3 bytes are gone. XML that follows an
    // int needs its closing zero byte, as "xml without end" shows, while a file that is XML from
    // its first byte does without one.
    const std::vector<Case> cases = {
        {"empty", {}, StackFileKind::invalid},
        {"magic only", stackFilesBytes({stackFileMagicVer3}), StackFileKind::invalid},
        {"header cut", stackFilesBytes({stackFileMagicVer3, 16}), StackFileKind::invalid},
        {"preview past end", stackFilesBytes({stackFileMagicVer3, 12 + streamLength, 5000}, stream),
         StackFileKind::invalid},
        // The start of a preview is there, its end is not.
        {"preview cut off",
         stackFilesBytes({stackFileMagicVer3, 12 + streamLength, 5000}, streamAndPreviewStart),
         StackFileKind::invalid},
        {"negative length", stackFilesBytes({stackFileMagicVer3, 12 + streamLength, -1}, stream),
         StackFileKind::invalid},
        {"offset inside header", stackFilesBytes({stackFileMagicVer3, 4, 0}, stream), StackFileKind::invalid},
        {"offset at the header's end", stackFilesBytes({stackFileMagicVer3, 12, streamLength}, stream),
         StackFileKind::invalid},
        {"offset past end", stackFilesBytes({stackFileMagicVer3, 0x7ffffff0, 0}, stream), StackFileKind::invalid},
        {"stream cut", stackFilesBytes({stackFileMagicVer3, 12 + streamLength - 3, 0}, truncatedStream),
         StackFileKind::invalid},
        {"huge count", stackFilesBytes({stackFileMagicVer2}, hugeCount), StackFileKind::invalid},
        {"not xml", stackFilesBytes({7}, juce::MemoryBlock("hello\0", 6)), StackFileKind::invalid},
        {"xml without end", stackFilesBytes({7}, xmlBytes), StackFileKind::invalid},
        {"ver3 without preview", stackFilesBytes({stackFileMagicVer3, 12 + streamLength, 0}, stream),
         StackFileKind::ver3},
        {"ver2", stackFilesBytes({stackFileMagicVer2}, stream), StackFileKind::ver2},
        {"xml text", xmlBytes, StackFileKind::xml},
        {"xml after an int", stackFilesBytes({1}, xmlWithNul), StackFileKind::xml},
    };
    for (const auto& c : cases)
    {
        const auto file = scratch.file(juce::String(c.name) + ".pre");
        ASSERT_TRUE(file.replaceWithData(c.bytes.getData(), c.bytes.getSize()));
        const auto contents = readStackFile(file);
        EXPECT_EQ(c.kind, contents.kind) << c.name;
        // A refused file has to give a reason and no preview, even where the start of a preview is
        // present in its bytes.
        if (c.kind == StackFileKind::invalid)
        {
            EXPECT_TRUE(contents.problem.isNotEmpty()) << c.name;
            EXPECT_EQ(0u, readStackPreviewJpeg(file).getSize()) << c.name;
        }
        else
        {
            EXPECT_EQ(pairsOf(set), pairsOf(contents.set)) << c.name;
        }
    }
    const auto chunked = readStackFile(scratch.file("xml after an int.pre"));
    // The chunk begins after the int, the text and the zero byte, 4 + text length + 1, which is
    // where IMAG was put.
    EXPECT_EQ(4 + (juce::int64) xmlBytes.getSize() + 1, chunked.imageChunkOffset);
    EXPECT_FALSE(readStackFile(scratch.file("missing.pre")).isValid());
}

// A refused write must leave the old contents in place and no half-written file beside them, which
// is why the folder is listed afterwards.
TEST(StackFiles, AFailedWriteKeepsTheOldFile)
{
    ScratchFolder scratch;
    const auto target = scratch.file("Soft.pre");
    ASSERT_TRUE(target.replaceWithText("old contents"));

    // A set far larger than the file-size limit this process is given.
    SxPropertySet big;
    // 1 << 20 is 1048576 characters, sixteen times the 65536 bytes allowed below, so the write is
    // sure to hit the limit.
    big.setStringValue("payload", juce::String::repeatedString("x", 1 << 20));

    struct rlimit old {};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    juce::String problem;
    const bool written = writeStackFile(target, big, {}, true, problem);
    // Put back before the checks, because the limit applies to the whole process and would also
    // hit files written by later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(problem.contains("Soft.pre"));
    EXPECT_EQ(juce::String("old contents"), target.loadFileAsString());
    juce::Array<juce::File> left;
    scratch.folder.findChildFiles(left, juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ(1, left.size());
    EXPECT_EQ(juce::String("Soft.pre"), left[0].getFileName());

    // A folder that cannot be made is a failure too, with nothing written.
    ASSERT_TRUE(scratch.file("blocker").replaceWithText("x"));
    // blocker is a plain file, so it cannot serve as the folder for a.pre.
    EXPECT_FALSE(writeStackFile(scratch.file("blocker").getChildFile("a.pre"), big, {}, false, problem));
}
