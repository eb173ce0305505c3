// The real program on a virtual X server of the test's own: a photo on its
// command line, a second start handing its photo over, the batch forms and
// their failures, and a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <sys/stat.h>

#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "platform/SxOsPath.h"
#include "tests/program/ProgramTestSupport.h"

namespace
{
// A path or argument of these bytes (a Linux name need not be UTF-8).
juce::String bytes(const char* text)
{
    return SxOsPath::fromBytes(text);
}

// Text for people: UTF-8 source text.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// Long enough for a start, a render and a save under the sanitizers.
constexpr int programTimeoutMs = 400000;

// The lines of text that contain word.
int linesContaining(const juce::String& text, const juce::String& word)
{
    int count = 0;
    for (const auto& line : juce::StringArray::fromLines(text))
        count += line.contains(word) ? 1 : 0;
    return count;
}

class VelumbraPro : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isUp()) << "Xvfb did not start";
        writePhoto("photo.jpg", 120, 80);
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
    // The number of stderr lines of the last start that hold word, once there
    // is one (or a minute has passed).
    int errorLinesWith(const juce::String& word) const
    {
        const juce::uint32 deadline = juce::Time::getMillisecondCounter() + 60000;
        while (linesContaining(lastErrors(), word) == 0 && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep(100);
        return linesContaining(lastErrors(), word);
    }
    juce::String lastOutput() const { return scratch.file("out" + juce::String(runs) + ".txt").loadFileAsString(); }

    // The painting has the photo's size and is not the photo.
    void expectPainting(const juce::String& photoName, const juce::String& paintingName) const
    {
        const auto photo = load(photoName);
        const auto painting = load(paintingName);
        ASSERT_NE(painting, nullptr) << paintingName << " was not written";
        EXPECT_EQ(painting->getWidth(), photo->getWidth());
        EXPECT_EQ(painting->getHeight(), photo->getHeight());
        EXPECT_FALSE(painting->equals(*photo));
    }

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
    writePhoto("other.png", 100, 100);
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

    // A Latin-1 name is handed over as its bytes and opened; the title shows
    // the byte as U+FFFD.
    writePhoto(bytes("caf\xe9.png"), 90, 60);
    EXPECT_EQ(run({bytes("caf\xe9.png")}, 30000), 0) << lastErrors();
    EXPECT_TRUE(waitForWindow(display.getName(), utf8("caf\xef\xbf\xbd.png"), programTimeoutMs).has_value())
        << firstErrors;

    // A batch cannot run in the running instance: it says so and fails.
    EXPECT_EQ(run({"-r", "photo.jpg,painting.jpg"}, 30000), 1);
    EXPECT_TRUE(lastErrors().contains("already running")) << lastErrors();
    EXPECT_FALSE(scratch.file("painting.jpg").exists());

    EXPECT_TRUE(program->isRunning());
}

// The forms of the command line are SxCommandLine's tests; here real
// paintings, one start each.
TEST_F(VelumbraPro, BatchPaintsBesideAnExistingOutputAndQuits)
{
    writePhoto("my photo.jpg", 120, 80);
    scratch.file("out.jpg").replaceWithText("an earlier painting");
    ASSERT_EQ(run({"-r", "my photo.jpg,out.jpg"}), 0) << lastErrors();
    expectPainting("my photo.jpg", "out (1).jpg");
    EXPECT_EQ(scratch.file("out.jpg").loadFileAsString(), "an earlier painting");
    EXPECT_TRUE(listWindows(display.getName()).empty());

    // The process ids and the render's timings are in the log, not on the terminal.
    const juce::String log = programLogFile().loadFileAsString();
    EXPECT_TRUE(log.contains("PID: ") && log.contains("FinishedTotal : ")) << log;
    for (const juce::String& terminal : {lastOutput(), lastErrors()})
    {
        EXPECT_FALSE(terminal.contains("PID: ")) << terminal;
        EXPECT_FALSE(terminal.contains("Total : ")) << terminal;
    }
}

// The README's run command in its own form: a virtual screen, VELUMBRA_SEED=1
// and fresh folders for settings and data, as scripts/run starts it. A virtual
// screen's pointer starts at its centre: on 1920 x 1080 that is over the preset
// strip of the first window, so a hover call-out shows when the batch quits.
TEST(VelumbraProRunCommand, PaintsAndQuitsCleanlyOnTheScreensUsersHave)
{
    const struct
    {
        int width, height, runs;
    } screens[] = {{1920, 1080, 3}, {1280, 800, 1}};
    for (const auto& screen : screens)
    {
        VirtualDisplay display(screen.width, screen.height);
        ASSERT_TRUE(display.isUp());
        for (int run = 0; run < screen.runs; ++run)
        {
            SCOPED_TRACE(juce::String(screen.width) + "x" + juce::String(screen.height) + ", run " +
                         juce::String(run + 1));
            ScratchFolder scratch{"readme-run"};
            const std::unique_ptr<SxImageRgbaBytes> photo(makeSamplePhoto(240, 160, 1));
            ASSERT_EQ(savePhotoFile(*photo, scratch.file("sample-photo.jpg"), {}), SxPhotoSaveResult::saved);
            const juce::File runtime = scratch.file("runtime");
            ASSERT_TRUE(runtime.createDirectory());
            ASSERT_EQ(chmod(runtime.getFullPathName().toRawUTF8(), 0700), 0);
            const juce::File data = scratch.file("data");
            StartedProcess program(
                {VELUMBRA_PRO_PROGRAM, "-r", scratch.file("sample-photo.jpg").getFullPathName() + "," +
                                                 scratch.file("painting.jpg").getFullPathName()},
                {"DISPLAY=" + display.getName(), "XDG_CONFIG_HOME=" + scratch.file("config").getFullPathName(),
                 "XDG_DATA_HOME=" + data.getFullPathName(), "XDG_CACHE_HOME=" + scratch.file("cache").getFullPathName(),
                 "XDG_RUNTIME_DIR=" + runtime.getFullPathName(), "VELUMBRA_SEED=1"},
                scratch.file("out.txt"), scratch.file("err.txt"));
            ASSERT_TRUE(program.waitForExit(programTimeoutMs));
            const juce::String errors = scratch.file("err.txt").loadFileAsString();
            EXPECT_EQ(program.exitCode(), 0) << "signal " << program.endingSignal() << "\n" << errors;
            const std::unique_ptr<SxImageRgbaBytes> painting(loadImageFile(scratch.file("painting.jpg")));
            ASSERT_NE(painting, nullptr) << errors;
            EXPECT_EQ(painting->getWidth(), 240);
            const auto reports =
                data.getChildFile("DovomarCommon/CrashDumps").findChildFiles(juce::File::findFiles, false);
            EXPECT_TRUE(reports.isEmpty()) << reports[0].loadFileAsString();
        }
    }
}

// A Linux name is bytes: the batch reads a Latin-1 name and writes the
// painting under the output's exact bytes, also in a Latin-1 folder.
TEST_F(VelumbraPro, BatchPaintsNamesThatAreNotUtf8UnderTheirOwnBytes)
{
    writePhoto(bytes("caf\xe9.png"), 120, 80);
    ASSERT_EQ(::mkdir(SxOsPath::toBytes(scratch.file(bytes("d\xe9j\xe0")).getFullPathName()).c_str(), 0700), 0);
    const struct
    {
        const char* argument;
        const char* output;
    } cases[] = {
        {"caf\xe9.png,out.png", "out.png"},
        {"caf\xe9.png,d\xe9j\xe0/peint\xe9.jpg", "d\xe9j\xe0/peint\xe9.jpg"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(SxOsPath::forDisplay(bytes(c.argument)).toStdString());
        ASSERT_EQ(run({"-r", bytes(c.argument)}), 0) << lastErrors();
        struct stat info;
        EXPECT_EQ(::stat((SxOsPath::toBytes(scratch.folder.getFullPathName()) + "/" + c.output).c_str(), &info), 0)
            << "the painting has the output's exact bytes";
        expectPainting(bytes("caf\xe9.png"), bytes(c.output));
    }
    EXPECT_TRUE(listWindows(display.getName()).empty());
}

TEST_F(VelumbraPro, BatchGivesAnOutputWithoutEndingThePhotosEnding)
{
    writePhoto("scan.tif", 120, 80);
    ASSERT_EQ(run({"-r", "scan.tif,painted"}), 0) << lastErrors();
    expectPainting("scan.tif", "painted.tif");
}

TEST_F(VelumbraPro, BatchFailuresSayWhyAndExitWithOne)
{
    scratch.file("notes.jpg").replaceWithText("shopping list");
    {
        std::ofstream latin1(SxOsPath::toBytes(scratch.file(bytes("notes\xe9.jpg")).getFullPathName()));
        latin1 << "shopping list";
    }
    const struct
    {
        juce::StringArray arguments;
        juce::String says;
    } cases[] = {
        {{"-r", "notes.jpg,out.jpg"}, "notes.jpg"},
        {{"-r", "photo.jpg,no-folder/out.jpg"}, "no-folder"},
        {{"-r", "photo.jpg"}, "needs the file to write"},
        // Names that are not UTF-8: said with the byte shown as U+FFFD.
        {{"-r", bytes("notes\xe9.jpg,out.jpg")}, utf8("notes\xef\xbf\xbd.jpg")},
        {{"-r", bytes("photo.jpg,no-folder\xe9/out.jpg")}, utf8("no-folder\xef\xbf\xbd")},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(run(c.arguments), 1) << SxOsPath::forDisplay(c.arguments.joinIntoString(" ")) << "\n"
                                       << lastErrors();
        EXPECT_EQ(linesContaining(lastErrors(), c.says), 1) << "said once:\n" << lastErrors();
    }
    EXPECT_FALSE(scratch.file("out.jpg").exists());

    // A missing input: the program starts as usual and says why it did not paint.
    auto program = start({"-r", "missing.jpg,out.jpg"});
    EXPECT_TRUE(waitForWindow(display.getName(), "Velumbra Pro", programTimeoutMs).has_value()) << lastErrors();
    EXPECT_EQ(errorLinesWith("missing.jpg"), 1) << lastErrors();
    EXPECT_TRUE(program->isRunning());
    program->stop();

    // An unreadable photo on a plain start: the same, once.
    program = start({"notes.jpg"});
    EXPECT_TRUE(waitForWindow(display.getName(), "Velumbra Pro", programTimeoutMs).has_value()) << lastErrors();
    EXPECT_EQ(errorLinesWith("notes.jpg"), 1) << lastErrors();
    EXPECT_TRUE(programLogFile().loadFileAsString().contains("Cannot open " + scratch.file("notes.jpg").getFullPathName()));
}

TEST(VelumbraProWindow, FirstSizeFollowsAWideDesktop)
{
    // Several displays side by side, 7000 pixels together: the largest first size.
    VirtualDisplay wide(7000, 1500);
    ASSERT_TRUE(wide.isUp());
    ScratchFolder scratch{"wide"};
    StartedProcess program({VELUMBRA_PRO_PROGRAM}, {"DISPLAY=" + wide.getName()}, scratch.file("out.txt"),
                           scratch.file("err.txt"));
    const auto window = waitForWindow(wide.getName(), "Velumbra Pro", programTimeoutMs);
    ASSERT_TRUE(window.has_value()) << scratch.file("err.txt").loadFileAsString();
    EXPECT_EQ(window->width, 1920);
    EXPECT_GT(window->height, 1365) << "1365 under the menu bar";
    EXPECT_LT(window->height, 1365 + 40);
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
