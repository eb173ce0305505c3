/*
 * Exercises the preset thumbnail reader, its resampling helpers and the picture cache. The reader
 * tests write small preset files into a scratch folder, sound or damaged, and load them; a refused
 * load must give an invalid picture and, where the log is captured, one line about the file. The
 * resampling test works on images in memory with flat colours, so exact pixel values can be
 * compared. The cache test uses the shared cache instance, so it clears it before and after.
 */
#include <gtest/gtest.h>

#include "panels/PresetThumbnailReader.h"
#include "tests/panels/PresetBrowserFixtures.h"

namespace
{
// Collects the log lines written while it is installed.
class ThumbnailLogCapture : public juce::Logger
{
public:
    // JUCE keeps a plain pointer to the current logger and does not own it, so the destructor has
    // to take it out again; otherwise later log lines would go to a dead object.
    ThumbnailLogCapture() { juce::Logger::setCurrentLogger(this); }
    ~ThumbnailLogCapture() override { juce::Logger::setCurrentLogger(nullptr); }
    void logMessage(const juce::String& message) override { lines.add(message); }
    juce::StringArray lines;
};
} // namespace

TEST(PresetThumbnailReader, ReadsTheStoredPictureOnlyInsideTheFile)
{
    ScratchFolder scratch;
    const auto jpeg = presetFixtureJpeg(presetFixturePicture(400, juce::Colours::orange));
    const std::int64_t size = (std::int64_t)jpeg.getSize();
    // The picture is the last part of the fixture preset, so its offset is the file size less the
    // picture size.
    const std::int64_t offset = writeFixturePreset(scratch.file("probe.pre"), jpeg).getSize() - size;
    struct Case
    {
        const char* name;
        // -1 leaves the fixture's own value in the header, as in the sound case. The negative
        // length is therefore given as 0xffffffff, which is a positive number in 64 bits but reads
        // as -1 from a 32-bit field.
        std::int64_t offset, length;
        bool shown;
    } cases[] = {
        {"sound", -1, -1, true},
        {"length beyond the end", -1, 0x7fffffff, true}, // the rest of the file is read
        {"offset inside the header", 4, -1, false},
        {"offset at the end", offset + size, -1, false},
        {"offset beyond the end", 0x7ffffff0, -1, false},
        {"negative length", -1, 0xffffffff, false},
        {"zero length", -1, 0, false},
        {"cut picture", -1, size / 3, false},
    };
    for (const auto& c : cases)
    {
        const auto file = writeFixturePreset(scratch.file(juce::String(c.name) + ".pre"), jpeg, c.offset, c.length);
        // Installed anew for each case and only after the preset is written, so the line count
        // below belongs to this one load.
        ThumbnailLogCapture log;
        const auto picture = PresetThumbnailReader::loadStoredPicture(file);
        EXPECT_EQ(picture.isValid(), c.shown) << c.name;
        if (c.shown)
        {
            // Kept at most at the hover panel's size.
            EXPECT_EQ(picture.getWidth(), 300) << c.name;
            EXPECT_EQ(log.lines.size(), 0) << c.name;
        }
        else
        {
            // Exactly one line: a refusal is neither silent nor reported twice.
            ASSERT_EQ(log.lines.size(), 1) << c.name;
            EXPECT_TRUE(log.lines[0].contains(file.getFileName())) << c.name;
        }
    }
}

TEST(PresetThumbnailReader, RefusesShortForeignAndOversizedFiles)
{
    ScratchFolder scratch;
    const auto shortFile = scratch.file("short.pre");
    // Four bytes, fewer than the 12 of a header.
    shortFile.replaceWithText("VER3");
    const auto foreign = scratch.file("foreign.pre");
    foreign.replaceWithText("<plist>no header at all, just text</plist>");
    // 4097 pixels wide: over the side cap, in a preset and as a picture beside one.
    const auto wide = presetFixtureJpeg(juce::Image(juce::Image::RGB, 4097, 8, true));
    const auto widePreset = writeFixturePreset(scratch.file("wide.pre"), wide);
    const auto wideJpg = scratch.file("wide.jpg");
    wideJpg.replaceWithData(wide.getData(), wide.getSize());

    ThumbnailLogCapture log;
    for (const auto& file : {shortFile, foreign, widePreset, scratch.file("missing.pre")})
        EXPECT_FALSE(PresetThumbnailReader::loadStoredPicture(file).isValid()) << file.getFileName();
    EXPECT_FALSE(PresetThumbnailReader::loadPictureFile(wideJpg).isValid());
    // Four preset loads and one picture load are refused with a line each, the missing file
    // included: 4 + 1 = 5.
    EXPECT_EQ(log.lines.size(), 5);
}

TEST(PresetThumbnailReader, ReadsTheHeaderAsTheOpenersDo)
{
    // A picture right after the 12 header bytes, where a preset keeps the
    // count of its settings: the openers refuse such a file, and so does the
    // thumbnail.
    ScratchFolder scratch;
    const auto jpeg = presetFixtureJpeg(presetFixturePicture(64, juce::Colours::green));
    juce::MemoryOutputStream out;
    out.writeInt(0x33524556);
    out.writeInt(12);
    // Three ints of 4 bytes make the 12 header bytes, so the offset of 12 written above points at
    // the first byte after them, where the picture follows at once.
    out.writeInt((int)jpeg.getSize());
    out.write(jpeg.getData(), jpeg.getSize());
    const auto file = scratch.file("no settings.pre");
    ASSERT_TRUE(file.replaceWithData(out.getData(), out.getDataSize()));

    ThumbnailLogCapture log;
    EXPECT_FALSE(PresetThumbnailReader::loadStoredPicture(file).isValid());
    ASSERT_EQ(log.lines.size(), 1);
    // The line names the offset it refused, which tells this refusal from one over the picture
    // data.
    EXPECT_TRUE(log.lines[0].contains("offset 12"));
}

TEST(PresetThumbnailReader, ReadsAtMostFourMebibytes)
{
    ScratchFolder scratch;
    const auto jpeg = presetFixtureJpeg(presetFixturePicture(64, juce::Colours::blue));
    juce::MemoryBlock padded(jpeg);
    // Growing the block keeps the picture at its start and fills the rest with zeros, so the
    // stored length is 5 MiB, one more than the reader takes.
    padded.setSize(5 * 1024 * 1024, true);
    const auto file = writeFixturePreset(scratch.file("padded.pre"), padded);
    juce::MemoryBlock bytes;
    juce::String problem;
    ASSERT_TRUE(PresetThumbnailReader::readStoredPictureBytes(file, bytes, problem));
    // An overlong picture is cut at the limit, not refused.
    EXPECT_EQ((std::int64_t)bytes.getSize(), PresetThumbnailReader::maxPictureBytes);
    // The picture at the start of the bytes still decodes.
    EXPECT_TRUE(PresetThumbnailReader::loadStoredPicture(file).isValid());
}

TEST(PresetThumbnailReader, ResamplesByAreaWithoutBlurringEdges)
{
    // Four flat quadrants stay flat when halved; a cover fit cuts, never stretches.
    juce::Image quadrants(juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g(quadrants);
        g.setColour(juce::Colours::red);
        g.fillRect(0, 0, 4, 8);
        g.setColour(juce::Colours::blue);
        g.fillRect(4, 0, 4, 8);
    }
    // Halving makes a target pixel out of 2 x 2 source pixels: column 1 covers source columns 2
    // and 3, all red, and column 2 covers 4 and 5, all blue. A filter that reached over the border
    // at column 4 would mix the two.
    const auto half = PresetThumbnailReader::resampleTo(quadrants, 4, 4);
    EXPECT_EQ(half.getPixelAt(1, 1).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ(half.getPixelAt(2, 1).getARGB(), juce::Colours::blue.getARGB());

    juce::Image wide(juce::Image::ARGB, 30, 10, true);
    wide.clear({0, 0, 10, 10}, juce::Colours::green);
    wide.clear({10, 0, 10, 10}, juce::Colours::white);
    wide.clear({20, 0, 10, 10}, juce::Colours::green);
    // To cover 5 x 5, the 30 x 10 picture is scaled by a half to 15 x 5 and loses 5 columns on
    // either side. What stays is source columns 10 to 19, the white middle, so both corners must
    // be white.
    const auto covered = PresetThumbnailReader::coverTo(wide, 5, 5);
    ASSERT_EQ(covered.getWidth(), 5);
    EXPECT_EQ(covered.getPixelAt(0, 0).getARGB(), juce::Colours::white.getARGB());
    EXPECT_EQ(covered.getPixelAt(4, 4).getARGB(), juce::Colours::white.getARGB());
}

TEST(PresetPictureCache, KeysByPathSizeAndTimeAndStaysUnderItsLimit)
{
    ScratchFolder scratch;
    auto& cache = PresetPictureCache::getInstance();
    cache.clear();
    const auto file = scratch.file("a.pre");
    file.replaceWithText("one");
    cache.store(file, juce::Image(juce::Image::ARGB, 10, 10, true));
    EXPECT_TRUE(cache.find(file).isValid());
    // An entry stored without the second argument is not found when one is given.
    EXPECT_FALSE(cache.find(file, 76).isValid());
    // The text grows from 3 to 13 bytes, so the entry goes stale by size even if the file time has
    // not visibly moved.
    file.replaceWithText("a longer text");
    EXPECT_FALSE(cache.find(file).isValid());

    // 300 x 300 pictures: 64 MiB hold 186 of them.
    for (int i = 0; i < 200; ++i)
    {
        const auto f = scratch.file("p" + juce::String(i) + ".pre");
        f.replaceWithText(juce::String(i));
        cache.store(f, juce::Image(juce::Image::ARGB, 300, 300, false));
    }
    // At 4 bytes a pixel one picture takes 360,000 bytes, so 200 need 72,000,000 against a limit
    // of 67,108,864 and at least 14 must go. The newest has to stay and the first one stored has
    // to be among those dropped.
    EXPECT_LE(cache.getByteCount(), PresetPictureCache::maxBytes);
    EXPECT_TRUE(cache.find(scratch.file("p199.pre")).isValid());
    EXPECT_FALSE(cache.find(scratch.file("p0.pre")).isValid());
    cache.clear();
}
