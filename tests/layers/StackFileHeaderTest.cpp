/*
 * Checks how readStackFileHeader sorts a stream into ver3, other or damaged. Each table row holds
 * bytes, mostly built by headerBytes from the magic, the preview's offset and its length. The loop
 * reads them through a memory stream and compares the form, the preview's extent and the problem
 * text.
 */
#include <gtest/gtest.h>

#include "layers/StackFileHeader.h"

namespace
{
// Little-endian int32 words followed by filler bytes.
juce::MemoryBlock headerBytes(std::initializer_list<int> words, size_t filler = 0)
{
    juce::MemoryOutputStream out;
    for (int w : words)
        out.writeInt(w);
    for (size_t i = 0; i < filler; ++i)
        out.writeByte('x');
    return out.getMemoryBlock();
}
} // namespace

TEST(StackFileHeader, ReadsOneRuleForEveryReader)
{
    using Form = StackFileHeader::Form;
    // An offset of 20 in 40 bytes leaves 20 for the preview, so a declared 5000 still reads as
    // ver3, but not whole.
    const int magic = stackFileMagicVer3;
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        Form form;
        bool whole;            // the declared preview ends inside the file
        juce::int64 inFile;    // preview bytes the file holds
    };
    // 12 header bytes + 8 stream bytes + 20 preview bytes = 40.
    const std::vector<Case> cases = {
        {"sound", headerBytes({magic, 20, 20}, 28), Form::ver3, true, 20},
        {"no preview", headerBytes({magic, 40, 0}, 28), Form::ver3, true, 0},
        {"length past the end", headerBytes({magic, 20, 5000}, 28), Form::ver3, false, 20},
        {"empty", {}, Form::damaged, false, 0},
        {"three bytes", juce::MemoryBlock("VER", 3), Form::damaged, false, 0},
        {"magic only", headerBytes({magic}), Form::damaged, false, 0},
        {"header cut", headerBytes({magic, 16}), Form::damaged, false, 0},
        // Right after the header, where the settings' count must lie.
        {"offset at the header's end", headerBytes({magic, 12, 28}, 28), Form::damaged, false, 0},
        {"offset inside the header", headerBytes({magic, 4, 10}, 28), Form::damaged, false, 0},
        {"offset past the end", headerBytes({magic, 41, 0}, 28), Form::damaged, false, 0},
        {"offset negative", headerBytes({magic, -8, 4}, 28), Form::damaged, false, 0},
        {"length negative", headerBytes({magic, 20, -1}, 28), Form::damaged, false, 0},
        {"older form", headerBytes({stackFileMagicVer2}, 28), Form::other, false, 0},
        {"xml", juce::MemoryBlock("<plist></plist>", 15), Form::other, false, 0},
    };
    for (const auto& c : cases)
    {
        // The stream reads the block in place without a copy, so the table must outlive it.
        juce::MemoryInputStream in(c.bytes, false);
        const StackFileHeader header = readStackFileHeader(in);
        EXPECT_EQ(c.form, header.form) << c.name;
        EXPECT_EQ(c.whole, header.previewIsWhole()) << c.name;
        EXPECT_EQ(c.inFile, header.previewBytesInFile()) << c.name;
        // Only a damaged header carries a problem text; an older or foreign form is no error here.
        EXPECT_EQ(c.form == Form::damaged, header.problem.isNotEmpty()) << c.name;
        if (c.form == Form::ver3)
        {
            // After a good header the stream stands right behind it, so a caller can read on
            // without seeking.
            EXPECT_EQ(stackFileHeaderBytes, in.getPosition()) << c.name;
        }
    }
}
