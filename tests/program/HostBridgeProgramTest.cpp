// The program as a host's editor, started by the host's stand-in under the
// file names by which the program knows its host: refused exchanges end with
// exit code 174, a replay paints at full size, writes back and quits, a quit
// asked for by the user asks "Quit or Apply?" first, and a host that hands
// over a path needs no exchange files.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include "app/HostBridge.h"
#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "foundation/SxPropertySet.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "tests/program/ProgramTestSupport.h"
#include "tests/support/UserInput.h"

namespace
{
constexpr int standInTimeoutMs = 400000;

class HostStandIn : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isUp()) << "Xvfb did not start";
        const std::unique_ptr<SxImageRgbaBytes> photo(makeSamplePhoto(120, 80, 11));
        ASSERT_EQ(savePhotoFile(*photo, scratch.file("picture.png"), {}), SxPhotoSaveResult::saved);
    }

    void TearDown() override
    {
        for (const auto& file : {paths.image, paths.flag, paths.data, paths.actionData})
            file.deleteFile();
    }

    // The stand-in copied under the host's name; its exit code, or -1 when
    // it did not end in time. Its output (and the program's) goes to
    // out<n>.txt and err<n>.txt.
    int runAs(const juce::String& hostName, juce::StringArray arguments, int timeoutMs = standInTimeoutMs)
    {
        auto process = startAs(hostName, arguments);
        if (!process->waitForExit(timeoutMs))
            return -1;
        return process->exitCode();
    }

    std::unique_ptr<StartedProcess> startAs(const juce::String& hostName, juce::StringArray arguments)
    {
        const juce::File host = scratch.file(hostName);
        if (!host.existsAsFile())
        {
            EXPECT_TRUE(juce::File(VELUMBRA_HOST_STANDIN).copyFileTo(host));
            host.setExecutePermission(true);
        }
        arguments.insert(0, VELUMBRA_PRO_PROGRAM);
        arguments.insert(0, host.getFullPathName());
        ++runs;
        return std::make_unique<StartedProcess>(arguments, juce::StringArray{"DISPLAY=" + display.getName()},
                                                output(), errors(), -1, scratch.folder);
    }

    juce::File output() const { return scratch.file("out" + juce::String(runs) + ".txt"); }
    juce::File errors() const { return scratch.file("err" + juce::String(runs) + ".txt"); }

    // An Alla Prima stack, as the program records it for a replay; with
    // unknownClass set, a second layer of a class this version does not know
    // sits above it (a record from a newer version).
    juce::File writeRecordedStack(const juce::String& unknownClass = {})
    {
        const auto xml = juce::XmlDocument::parse(
            juce::File(VELUMBRA_SOURCE_DIR).getChildFile("tests/app/fixtures/alla_prima_stacks/every_setting.plist"));
        EXPECT_NE(xml, nullptr);
        SxPropertySet state, stack;
        if (xml != nullptr)
            state.restoreFromXml(*xml);
        stack.setIntValue("LayerCount", 1);
        stack.setIntValue("SelectedLayer", 1);
        stack.setStringValue("ClassName1", "VelumbraEffect");
        stack.setPropertySetValue("EffectDictionary1", state);
        stack.setStringValue("EffectName", "Alla Prima");
        if (unknownClass.isNotEmpty())
        {
            stack.setIntValue("LayerCount", 2);
            stack.setStringValue("ClassName2", unknownClass);
            stack.setPropertySetValue("EffectDictionary2", state);
        }
        const juce::File file = scratch.file("recorded.plist");
        EXPECT_TRUE(file.replaceWithText(stack.createXml()->toString()));
        return file;
    }

    VirtualDisplay display;
    ScratchFolder scratch{"bridge"};
    HostExchangePaths paths = HostExchangePaths::inFolder(
        juce::File(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {})));
    int runs = 0;
};
} // namespace

// Without the flag file, or with a damaged image file, the program ends at
// once with 174 and a line on stderr, and writes nothing back.
TEST_F(HostStandIn, RefusedExchangesEndWith174AndWriteNothing)
{
    for (const char* damage : {"--no-flag", "--damage"})
    {
        SCOPED_TRACE(damage);
        EXPECT_EQ(runAs("Photoshop", {"--picture", "picture.png", damage}), 174);
        EXPECT_TRUE(errors().loadFileAsString().contains("refused")) << errors().loadFileAsString();
        EXPECT_TRUE(paths.image.existsAsFile()) << "the host's image stays";
        EXPECT_FALSE(paths.data.exists());
        TearDown();
    }
}

// A replay that cannot be made whole (a recorded layer of a class this
// version does not know, or an action file that is not a property list) is a
// damaged exchange: 174 with the reason on stderr, nothing written back,
// rather than a painting with layers missing passed off as the recorded one.
TEST_F(HostStandIn, AReplayWithUnreadableLayersIsRefusedWith174)
{
    const juce::File notXml = scratch.file("damaged.plist");
    ASSERT_TRUE(notXml.replaceWithText("<plist><dict><key>LayerCount"));
    const struct
    {
        const char* name;
        juce::File record;
        const char* reason;
    } cases[] = {
        {"a layer of an unknown class", writeRecordedStack("VelumbraHologramLayer"), "VelumbraHologramLayer"},
        {"an action file that is not XML", notXml, "cannot be read"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runAs("Photoshop", {"--picture", "picture.png", "--replay", c.record.getFullPathName(), "--result",
                                      "refused.png"}),
                  174)
            << errors().loadFileAsString();
        const juce::String err = errors().loadFileAsString();
        EXPECT_TRUE(err.contains("refused") && err.contains(c.reason)) << err;
        EXPECT_FALSE(paths.data.exists()) << "nothing is written back";
        EXPECT_FALSE(paths.image.existsAsFile()) << "no result in the host's image file";
        EXPECT_FALSE(scratch.file("refused.png").exists());
        TearDown();
    }
}

// Photoshop, PaintShop and Affinity Photo replay a recorded stack: painted
// at the picture's full size, written back in the host's layout, and the
// program quits by itself.
TEST_F(HostStandIn, AReplayPaintsAtFullSizeWritesBackAndQuits)
{
    const juce::File recorded = writeRecordedStack();
    const std::unique_ptr<SxImageRgbaBytes> picture(loadImageFile(scratch.file("picture.png")));
    for (const char* host : {"Photoshop", "PaintShop", "Photo"})
    {
        SCOPED_TRACE(host);
        const juce::String result = juce::String(host) + ".png";
        ASSERT_EQ(runAs(host, {"--picture", "picture.png", "--replay", recorded.getFullPathName(), "--result", result}),
                  0)
            << errors().loadFileAsString();
        EXPECT_TRUE(output().loadFileAsString().contains("application: Velumbra Pro"));
        const std::unique_ptr<SxImageRgbaBytes> painting(loadImageFile(scratch.file(result)));
        ASSERT_NE(painting, nullptr);
        EXPECT_EQ(painting->getWidth(), 120);
        EXPECT_EQ(painting->getHeight(), 80);
        EXPECT_FALSE(painting->equals(*picture)) << "painted";
        juce::MemoryBlock done;
        ASSERT_TRUE(paths.data.loadFileAsData(done));
        EXPECT_EQ(done.getSize(), 4u);
        TearDown();
    }
}

namespace
{
// The "Quit or Apply?" alert of the program's window, where the user finds
// it: 600 wide, centred on the window's content under the 24-pixel menu bar,
// its top 25 above the content's; its buttons, 97 wide, have their centres
// 150 below its top, their left edges at 194 (Cancel), 366 (Quit) and 473
// (Apply) from its left.
struct QuitOrApplyAlert
{
    explicit QuitOrApplyAlert(const ShownWindow& window)
        : left(window.x + (window.width - 600) / 2), buttonsY(window.y + 24 - 25 + 150)
    {
    }
    juce::Point<int> cancel() const { return {left + 194 + 97 / 2, buttonsY}; }
    juce::Point<int> quit() const { return {left + 366 + 97 / 2, buttonsY}; }
    juce::Point<int> apply() const { return {left + 473 + 97 / 2, buttonsY}; }

    // The blue Apply button shows (a strip beside its text).
    bool isShown(UserInput& user) const
    {
        const juce::Image strip = user.grabScreen(juce::Rectangle<int>(apply().x - 40, buttonsY - 3, 12, 6));
        int blue = 0;
        for (int y = 0; y < strip.getHeight(); ++y)
            for (int x = 0; x < strip.getWidth(); ++x)
            {
                const juce::Colour c = strip.getPixelAt(x, y);
                blue += c.getBlue() > c.getRed() + 40 ? 1 : 0;
            }
        return blue * 2 > strip.getWidth() * strip.getHeight();
    }

    int left, buttonsY;
};

// Until shown() answers wanted, looking every 200 ms (at most timeoutMs).
bool waitForLook(const std::function<bool()>& shown, bool wanted, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (shown() != wanted)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep(200);
    }
    return true;
}
} // namespace

// In plug-in mode Ctrl+Q asks "Quit or Apply?". Apply, even while the first
// render still runs: the painting is written back once it is done and the
// program quits. Cancel: the program goes on and the next Ctrl+Q asks again;
// Quit: it quits writing nothing back. Both end with exit 0.
TEST_F(HostStandIn, AQuitRequestAsksQuitOrApply)
{
    UserInput user(display.getName());
    ASSERT_TRUE(user.isReady());
    const juce::File crashReports = juce::File(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}))
                                        .getChildFile("DovomarCommon/CrashDumps");
    const struct
    {
        const char* name;
        bool cancelFirst, apply;
    } answers[] = {{"Apply while the first render runs", false, true}, {"Cancel, then Quit", true, false}};
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.name);
        juce::StringArray arguments{"--picture", "picture.png"};
        if (answer.apply)
            arguments.addArray({"--result", "applied.png"});
        auto host = startAs("Photoshop", arguments);
        const auto window = waitForWindow(display.getName(), "Velumbra Pro", standInTimeoutMs);
        ASSERT_TRUE(window.has_value()) << errors().loadFileAsString();
        // The host's image is read (and its file removed) once the window is
        // up; its first render starts then.
        ASSERT_TRUE(waitForLook([&] { return paths.image.exists(); }, false, 60000));
        const QuitOrApplyAlert alert(*window);
        const auto asks = [&] {
            // The keyboard goes where the pointer is (no window manager).
            user.moveTo({window->x + window->width / 2, window->y + window->height / 2});
            user.key(juce::KeyPress('q', juce::ModifierKeys::commandModifier, 0));
            const bool shown = waitForLook([&] { return alert.isShown(user); }, true, 20000);
            juce::Thread::sleep(400); // it takes no answer while it slides in
            return shown;
        };
        // A click while the alert still slides is not taken: a user clicks again.
        const auto answers = [&](juce::Point<int> button) {
            for (int click = 0; click < 3; ++click)
            {
                user.clickAt(button);
                if (waitForLook([&] { return alert.isShown(user); }, false, 10000))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(asks()) << "no Quit or Apply?";
        if (answer.cancelFirst)
        {
            ASSERT_TRUE(answers(alert.cancel()));
            juce::Thread::sleep(1000);
            ASSERT_TRUE(host->isRunning()) << errors().loadFileAsString();
            EXPECT_FALSE(paths.data.exists()) << "nothing is written back";
            ASSERT_TRUE(asks()) << "the next Ctrl+Q does not ask again";
        }
        ASSERT_TRUE(answers(answer.apply ? alert.apply() : alert.quit()));
        // Apply waits for the first render, slow on a busy machine.
        ASSERT_TRUE(host->waitForExit(standInTimeoutMs)) << "still running";
        EXPECT_EQ(host->exitCode(), 0) << errors().loadFileAsString();
        if (answer.apply)
        {
            EXPECT_TRUE(output().loadFileAsString().contains("application: Velumbra Pro"));
            const std::unique_ptr<SxImageRgbaBytes> painting(loadImageFile(scratch.file("applied.png")));
            ASSERT_NE(painting, nullptr);
            EXPECT_EQ(painting->getWidth(), 120);
            EXPECT_EQ(painting->getHeight(), 80);
            EXPECT_EQ(paths.data.getSize(), 4);
        }
        else
        {
            EXPECT_FALSE(paths.image.exists()) << "no painting is written back";
            EXPECT_FALSE(paths.data.exists());
        }
        EXPECT_EQ(crashReports.getNumberOfChildFiles(juce::File::findFiles), 0);
        TearDown();
    }
}

// Lightroom hands over a path: no exchange files are needed, the program
// opens the picture and waits for the user.
TEST_F(HostStandIn, APathHostNeedsNoExchangeFiles)
{
    auto host = startAs("Lightroom", {"--path", scratch.file("picture.png").getFullPathName()});
    EXPECT_TRUE(waitForWindow(display.getName(), "picture.png", 120000).has_value()) << errors().loadFileAsString();
    EXPECT_TRUE(host->isRunning());
    // The program (the stand-in's child) notes who it is in its log, not on
    // the terminal.
    const juce::String log = programLogFile().loadFileAsString();
    juce::String line;
    for (const auto& logLine : juce::StringArray::fromLines(log))
        if (logLine.startsWith("PID: "))
            line = logLine.substring(5);
    const int program = line.getIntValue();
    ASSERT_GT(program, 0) << log;
    EXPECT_TRUE(line.contains("PPID: " + juce::String(host->getPid()))) << line;
    EXPECT_FALSE(output().loadFileAsString().contains("PID: "));
    kill(program, SIGKILL);
    EXPECT_TRUE(host->waitForExit(30000));
}

// With the program already running on its own, a host's start is not handed
// to that window (which cannot answer the host) but edits by itself.
TEST_F(HostStandIn, APluginStartBesideARunningWindowEditsByItself)
{
    StartedProcess running(juce::StringArray{VELUMBRA_PRO_PROGRAM, scratch.file("picture.png").getFullPathName()},
                           juce::StringArray{"DISPLAY=" + display.getName()}, scratch.file("running-out.txt"),
                           scratch.file("running-err.txt"), -1, scratch.folder);
    ASSERT_TRUE(waitForWindow(display.getName(), "picture.png", 120000).has_value());

    ASSERT_EQ(runAs("PaintShop", {"--picture", "picture.png", "--replay", writeRecordedStack().getFullPathName(),
                                  "--result", "beside.png"}),
              0)
        << errors().loadFileAsString();
    const std::unique_ptr<SxImageRgbaBytes> painting(loadImageFile(scratch.file("beside.png")));
    ASSERT_NE(painting, nullptr);
    EXPECT_EQ(painting->getWidth(), 120);
    EXPECT_TRUE(running.isRunning()) << "the running window stays";
}
