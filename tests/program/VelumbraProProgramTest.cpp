// The real program on a virtual X server of the test's own: a photo on its
// command line, a second start handing its photo over, the batch forms and
// their failures, and a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "tests/program/ProgramTestSupport.h"

namespace
{
// Long enough for a start, a render and a save under the sanitizers.
constexpr int programTimeoutMs = 240000;

class VelumbraPro : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isUp()) << "Xvfb did not start";
        writePhoto("photo.jpg", 240, 160);
    }

    void writePhoto(const juce::String& name, int width, int height)
    {
        const std::unique_ptr<SxImageRgbaBytes> photo(makeSamplePhoto(width, height, 7));
        ASSERT_EQ(savePhotoFile(*photo, scratch.file(name), {}), SxPhotoSaveResult::saved) << name;
    }

    // Starts the program in the scratch folder; its output goes to out<n>.txt and err<n>.txt.
    std::unique_ptr<StartedProcess> start(juce::StringArray arguments)
    {
        arguments.insert(0, VELUMBRA_PRO_PROGRAM);
        ++runs;
        lastErr = scratch.file("err" + juce::String(runs) + ".txt");
        return std::make_unique<StartedProcess>(arguments, juce::StringArray{"DISPLAY=" + display.getName()},
                                                scratch.file("out" + juce::String(runs) + ".txt"), lastErr,
                                                -1, scratch.folder);
    }

    // Runs the program to its end; its exit code, or -1 when it did not end in time.
    int run(const juce::StringArray& arguments, int timeoutMs = programTimeoutMs)
    {
        auto process = start(arguments);
        if (!process->waitForExit(timeoutMs))
            return -1;
        return process->exitCode();
    }

    juce::String lastErrors() const { return lastErr.loadFileAsString(); }

    std::unique_ptr<SxImageRgbaBytes> load(const juce::String& name) const
    {
        return std::unique_ptr<SxImageRgbaBytes>(loadImageFile(scratch.file(name)));
    }

    VirtualDisplay display;
    ScratchFolder scratch{"program"};
    juce::File lastErr;
    int runs = 0;
};

// The process started with the crash notice argument, found by its command
// line and its data folder (this test's).
pid_t findCrashNoticeProcess()
{
    const juce::String dataHome = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {});
    for (const auto& entry : juce::RangedDirectoryIterator(juce::File("/proc"), false, "*", juce::File::findDirectories))
    {
        const juce::String id = entry.getFile().getFileName();
        if (!id.containsOnly("0123456789"))
            continue;
        // Files of /proc tell no size: read them to their end.
        const auto words = [&entry](const char* name) {
            std::ifstream in(entry.getFile().getChildFile(name).getFullPathName().toStdString(), std::ios::binary);
            juce::StringArray list;
            std::string word;
            while (std::getline(in, word, '\0'))
                list.add(juce::String::fromUTF8(word.c_str()));
            return list;
        };
        if (words("cmdline").contains("--velumbra-crash-notice") && words("environ").contains("XDG_DATA_HOME=" + dataHome))
            return (pid_t)id.getIntValue();
    }
    return -1;
}
} // namespace

TEST_F(VelumbraPro, OpensItsPhotoAndTheFilesOfLaterStarts)
{
    writePhoto("other.png", 200, 200);
    auto program = start({"photo.jpg"});
    const auto window = waitForWindow(display.getName(), "photo.jpg", programTimeoutMs);
    ASSERT_TRUE(window.has_value()) << lastErrors();
    // A 1280-pixel desktop: the smallest first size, 1024 x 601, under the menu bar.
    EXPECT_EQ(window->width, 1024);
    EXPECT_GT(window->height, 601);
    EXPECT_LT(window->height, 601 + 40);
    const juce::String firstErrors = lastErrors();

    // A second start hands its photo (a relative path) over and ends at once.
    EXPECT_EQ(run({"other.png"}, 30000), 0) << lastErrors();
    EXPECT_TRUE(waitForWindow(display.getName(), "other.png", programTimeoutMs).has_value()) << firstErrors;
    EXPECT_EQ(listWindows(display.getName()).size(), 1u) << "the second start shows no window";

    // A batch cannot run in the running instance: it says so and fails.
    EXPECT_EQ(run({"-r", "photo.jpg,painting.jpg"}, 30000), 1);
    EXPECT_TRUE(lastErrors().contains("already running")) << lastErrors();
    EXPECT_FALSE(scratch.file("painting.jpg").exists());

    EXPECT_TRUE(program->isRunning());
}

TEST_F(VelumbraPro, BatchFormsPaintAndQuit)
{
    // The forms of the command line are SxCommandLine's tests; here two
    // real paintings: a name with a space beside an existing output, and a
    // TIFF into an output without an ending.
    writePhoto("my photo.jpg", 240, 160);
    writePhoto("scan.tif", 180, 120);
    scratch.file("out.jpg").replaceWithText("an earlier painting");
    const struct
    {
        juce::StringArray arguments;
        const char* written;
    } cases[] = {
        {{"-r", "my photo.jpg,out.jpg"}, "out (1).jpg"},
        {{"-r", "scan.tif,painted"}, "painted.tif"},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(run(c.arguments), 0) << c.arguments.joinIntoString(" ") << "\n" << lastErrors();
        const auto painting = load(c.written);
        ASSERT_NE(painting, nullptr) << c.written << " was not written";
        const auto photo = load(c.arguments[1].upToFirstOccurrenceOf(",", false, false));
        EXPECT_EQ(painting->getWidth(), photo->getWidth()) << c.written;
        EXPECT_EQ(painting->getHeight(), photo->getHeight()) << c.written;
        EXPECT_FALSE(painting->equals(*photo)) << c.written;
    }
    EXPECT_TRUE(listWindows(display.getName()).empty());
}

TEST_F(VelumbraPro, BatchFailuresSayWhyAndExitWithOne)
{
    scratch.file("notes.jpg").replaceWithText("shopping list");
    const struct
    {
        juce::StringArray arguments;
        const char* says;
    } cases[] = {
        {{"-r", "notes.jpg,out.jpg"}, "notes.jpg"},
        {{"-r", "photo.jpg,no-folder/out.jpg"}, "no-folder"},
        {{"-r", "photo.jpg"}, "needs the file to write"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(run(c.arguments), 1) << c.arguments.joinIntoString(" ") << "\n" << lastErrors();
        EXPECT_TRUE(lastErrors().contains(c.says)) << lastErrors();
    }
    EXPECT_FALSE(scratch.file("out.jpg").exists());

    // A missing input: the program starts as usual and says why it did not paint.
    auto program = start({"-r", "missing.jpg,out.jpg"});
    EXPECT_TRUE(waitForWindow(display.getName(), "Velumbra Pro", programTimeoutMs).has_value()) << lastErrors();
    EXPECT_TRUE(lastErrors().contains("missing.jpg")) << lastErrors();
    EXPECT_TRUE(program->isRunning());
}

TEST_F(VelumbraPro, ACrashLeavesAReportAndTheExceptionBox)
{
    auto program = start({});
    ASSERT_TRUE(waitForWindow(display.getName(), "Velumbra Pro", programTimeoutMs).has_value()) << lastErrors();
    program->signal(SIGSEGV);
    ASSERT_TRUE(program->waitForExit(60000));
    EXPECT_EQ(program->endingSignal(), SIGSEGV);

    const juce::File reports = juce::File(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}))
                                   .getChildFile("DovomarCommon/CrashDumps");
    const auto files = reports.findChildFiles(juce::File::findFiles, false);
    ASSERT_EQ(files.size(), 1) << reports.getFullPathName();
    EXPECT_TRUE(files[0].loadFileAsString().contains("1.8.14")) << files[0].loadFileAsString();

    const auto box = waitForWindow(display.getName(), "Exception", 60000);
    const pid_t notice = findCrashNoticeProcess();
    if (notice > 0)
        kill(notice, SIGTERM);
    EXPECT_TRUE(box.has_value());
    EXPECT_GT(notice, 0);
}
