/*
 * Runs the command-line filter program as a child process and judges it from outside, by its exit
 * code, its printed text and the picture files it leaves. Each test works in its own scratch
 * folder, where a small generated photo serves as input when one is needed. Written pictures are
 * decoded again and compared with the decoded photo pixel by pixel.
 */
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// An exit code of -1 means the child could not be started, which fails the tests' checks for 0, 1
// or 2.
struct FilterProgramRun
{
    int exitCode = -1;
    juce::String output; // standard output and error together
};

// Runs the built velumbra_filter (beside this test program) in folder.
FilterProgramRun runFilterProgram(const juce::StringArray& arguments, const juce::File& folder)
{
    const juce::File program = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                   .getSiblingFile("velumbra_filter");
    // The child starts in folder, so relative paths resolve there; GL runs on
    // the software renderer.
    juce::StringArray command{"env", "-C", folder.getFullPathName(), "LIBGL_ALWAYS_SOFTWARE=1",
                              program.getFullPathName()};
    // Each argument stays a separate list entry after the program's path, so no shell splits or
    // expands it.
    command.addArray(arguments);
    juce::ChildProcess child;
    FilterProgramRun run;
    if (!child.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    // Reading comes before waiting: it drains the pipe until the child closes its output, so a
    // long listing cannot fill the pipe and block the child. The wait of up to 120 seconds then
    // covers the exit itself, and the exit code is read last.
    run.output = child.readAllProcessOutput();
    child.waitForProcessToFinish(120000);
    run.exitCode = static_cast<int>(child.getExitCode());
    return run;
}

// Red rises to 178 across the width and green to 236 down the height, while blue alternates
// between 0 and 200 like a chessboard. The fine pattern gives even a small blur something to
// change, and the unequal channels make the photo clearly not grey.
juce::File writeSamplePhoto(const juce::File& folder)
{
    SxImageRgbaBytes photo(90, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x)
            photo.getData()[x + y * 90] =
                SxRgbaPixel::fromArgb(255, std::uint8_t(x * 2), std::uint8_t(y * 4), std::uint8_t((x + y) % 2 * 200));
    juce::MemoryBlock png;
    encodePng(photo, png);
    const juce::File file = folder.getChildFile("photo.png");
    file.replaceWithData(png.getData(), png.getSize());
    return file;
}
} // namespace

TEST(VelumbraFilterProgram, ListsFiltersWithTheirKeys)
{
    const ScratchFolder scratch;
    const FilterProgramRun run = runFilterProgram({"--list"}, scratch.folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("box-blur  (colour -> colour)")) << run.output;
    EXPECT_TRUE(run.output.contains("local-contrast-mask  (mask -> mask)")) << run.output;
    EXPECT_TRUE(run.output.contains("    radius=4 (0..500)")) << run.output;
    EXPECT_TRUE(run.output.contains("    seed=1 (whole 0..2147483647)")) << run.output;
    EXPECT_TRUE(run.output.contains("relief-light-gpu")) << run.output;
}

// A colour filter, a mask filter (grey in, grey out) and a GPU filter write
// their pictures at the photo's size and say how long the filter took.
TEST(VelumbraFilterProgram, WritesTheFilteredPicture)
{
    const ScratchFolder scratch;
    const juce::File photo = writeSamplePhoto(scratch.folder);
    // The reference goes through the same decoder as the results, so both sides of the comparison
    // are read alike. The assertion guards the pointer used in the loop below.
    SxHeld<SxImageRgbaBytes> original(decodeImageFile(photo));
    ASSERT_NE(original, nullptr);
    struct Case
    {
        juce::StringArray arguments;
        bool grey;
    };
    // The third argument is the output name, and the loop uses it to find the picture. Names
    // differ between cases so that a run cannot pass on a file left by an earlier one.
    const Case cases[] = {
        {{"box-blur", "photo.png", "blurred.png", "radius=6"}, false},
        {{"local-contrast-mask", "photo.png", "mask.png", "radius=20"}, true},
        {{"relief-light-gpu", "photo.png", "lit.png"}, false},
        {{"gaussian-blur-gpu", "photo.png", "gaussian.png", "radius=7", "alpha-weighted=1"}, false},
        {{"gaussian-blur-mask-gpu", "photo.png", "gaussian-mask.png"}, true},
        {{"box-blur-gpu", "photo.png", "box.png", "radius=4", "passes=2"}, false},
        {{"fractional-blur-gpu", "photo.png", "fractional.png"}, false},
        {{"box4-blur-gpu", "photo.png", "box4.png"}, false},
        {{"box8-blur-gpu", "photo.png", "box8.png"}, false},
        {{"box12-blur-gpu", "photo.png", "box12.png"}, false},
        {{"equal-weight-blur-gpu", "photo.png", "equal.png"}, false},
        {{"convolution-3x3-gpu", "photo.png", "sharpened.png"}, false},
        {{"overlay-multiply-gpu", "photo.png", "overlay-multiply.png"}, false},
        {{"lighten-gpu", "photo.png", "lighten.png"}, false},
        {{"vivid-light-color-burn-gpu", "photo.png", "vivid.png"}, false},
        {{"mask-blend-gpu", "photo.png", "mask-blend.png"}, false},
        {{"hand-tint-gpu", "photo.png", "hand-tint.png"}, false},
    };
    for (const Case& c : cases)
    {
        const FilterProgramRun run = runFilterProgram(c.arguments, scratch.folder);
        // A failed run leaves no picture to inspect, so the test stops here and shows the
        // program's own message.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // The pattern pins the wording and a decimal point but not the time, so "Filtered in 0.4
        // s" matches; false makes letter case count.
        EXPECT_TRUE(run.output.matchesWildcard("*Filtered in *.* s*", false)) << run.output;
        SxHeld<SxImageRgbaBytes> written(decodeImageFile(scratch.file(c.arguments[2])));
        ASSERT_NE(written, nullptr) << c.arguments[2];
        EXPECT_EQ(written->getWidth(), 90);
        EXPECT_EQ(written->getHeight(), 60);
        // grey falls at the first pixel with unequal channels, and changed rises at the first
        // colour difference. A colour filter must therefore leave at least one coloured pixel, and
        // a mask filter none. Alpha is not compared.
        bool grey = true, changed = false;
        for (int i = 0; i < 90 * 60; ++i)
        {
            const SxRgbaPixel p = written->getData()[i], o = original->getData()[i];
            grey = grey && p.red == p.green && p.green == p.blue;
            changed = changed || p.red != o.red || p.green != o.green || p.blue != o.blue;
        }
        EXPECT_EQ(grey, c.grey) << c.arguments[0];
        EXPECT_TRUE(changed) << c.arguments[0];
    }
}

TEST(VelumbraFilterProgram, ExitCodesSayWhatWentWrong)
{
    const ScratchFolder scratch;
    writeSamplePhoto(scratch.folder);
    // A file that exists but holds no picture takes a different path from missing.png, yet must
    // end with the same exit code and message.
    scratch.file("broken.png").replaceWithText("not a picture");
    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        const char* said;
    };
    // Code 2 stands for a mistake in the command line, code 1 for a file that cannot be read or
    // written. The value 501 is the first whole number past box-blur's upper limit of 500.
    const Case cases[] = {
        {{"no-such-filter", "photo.png", "out.png"}, 2, "the filters: "},
        {{"box-blur", "photo.png", "out.png", "size=3"}, 2, "its keys: radius=4 (0..500)"},
        {{"box-blur", "photo.png", "out.png", "radius=501"}, 2, "from 0 to 500, not \"501\""},
        {{"box-blur", "photo.png"}, 2, "usage: velumbra_filter"},
        {{}, 2, "usage: velumbra_filter"},
        {{"box-blur", "missing.png", "out.png"}, 1, "cannot read"},
        {{"box-blur", "broken.png", "out.png"}, 1, "cannot read"},
        {{"box-blur", "photo.png", "no/folder/out.png"}, 1, "cannot write"},
    };
    for (const Case& c : cases)
    {
        const FilterProgramRun run = runFilterProgram(c.arguments, scratch.folder);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.joinIntoString(" ") << "\n" << run.output;
        EXPECT_TRUE(run.output.contains(c.said)) << run.output;
        // Only a failed write comes after the filter ran.
        EXPECT_EQ(run.output.contains("Filtered in"), juce::String(c.said) == "cannot write") << run.output;
    }
    // One check after the loop covers the cases that name out.png in the scratch folder: a refused
    // or failed run must not leave even a partial file.
    EXPECT_FALSE(scratch.file("out.png").exists());
}
