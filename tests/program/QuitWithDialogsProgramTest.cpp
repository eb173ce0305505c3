// The real program with one of its dialogs, questions or panels open: Ctrl+Q,
// and a second start handing a photo over. Each ends with the program going on
// (the dialog still answerable) or quitting with exit 0, and never with a
// crash report.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/program/ProgramTestSupport.h"
#include "tests/support/UserInput.h"

namespace
{
constexpr int startTimeoutMs = 400000;

struct OpenDialog
{
    const char* name;
    std::function<void()> open;
};

class QuitWithDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isUp()) << "Xvfb did not start";
        for (const char* name : {"photo.jpg", "other.jpg", "handed.jpg"})
        {
            const std::unique_ptr<SxImageRgbaBytes> photo(makeSamplePhoto(160, 100, 3));
            ASSERT_EQ(savePhotoFile(*photo, scratch.file(name), {}), SxPhotoSaveResult::saved) << name;
        }
    }

    // Starts the program with photo.jpg, its window shown and, unless told
    // otherwise, the first start's tips closed; the pointer rests on the
    // window (the keyboard goes where the pointer is on a screen without a
    // window manager).
    void startProgram(bool closeTips = true)
    {
        ++runs;
        program = std::make_unique<StartedProcess>(
            juce::StringArray{VELUMBRA_PRO_PROGRAM, "photo.jpg"}, juce::StringArray{"DISPLAY=" + display.getName()},
            scratch.file("out" + juce::String(runs) + ".txt"), errors(), -1, scratch.folder);
        const auto shown = waitForWindow(display.getName(), "photo.jpg", startTimeoutMs);
        ASSERT_TRUE(shown.has_value()) << errorText();
        window = *shown;
        user.moveTo({window.x + window.width / 2, window.y + window.height / 2});
        // The first render, then the tips tour a first start shows.
        juce::Thread::sleep(5000);
        waitUntilStill();
        if (closeTips)
        {
            key(juce::KeyPress(juce::KeyPress::escapeKey), 500);
            waitUntilStill();
        }
    }

    // Opens a dialog as open does; when the screen stays as it was (a tips
    // tour that came late holds the keyboard), Escape closes that and it is
    // tried again, three times in all.
    bool opens(const std::function<void()>& open)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (changesScreen(open))
                return true;
            key(juce::KeyPress(juce::KeyPress::escapeKey), 500);
            waitUntilStill();
        }
        return false;
    }

    // The file dialogs and the question between them, each opened with its shortcut.
    std::vector<OpenDialog> fileDialogs()
    {
        return {
            {"the save dialog", [&] { key(ctrl('s')); }},
            {"the Get Photo dialog", [&] { key(ctrl('o')); }},
            {"the Save Preset dialog",
             [&] { key(juce::KeyPress('s', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)); }},
            {"File already exists",
             [&] {
                 key(ctrl('s'));
                 type("other");
                 key(juce::KeyPress(juce::KeyPress::returnKey));
             }},
        };
    }

    // Clicks the menu bar's first menu, then goes right to the menu at index.
    void openMenu(int index)
    {
        user.clickAt({window.x + 20, window.y + 12});
        juce::Thread::sleep(800);
        for (int i = 0; i < index; ++i)
            key(juce::KeyPress(juce::KeyPress::rightKey), 500);
    }

    // As a user closes what is open: Escape, and again once the screen has
    // come to rest, until done() or three presses.
    void closeWithEscape(const std::function<bool()>& done)
    {
        for (int press = 0; press < 3 && !done(); ++press)
        {
            key(juce::KeyPress(juce::KeyPress::escapeKey), 300);
            waitUntilStill();
        }
    }

    // Ctrl+Q as a user presses it: when the program is still there a while
    // later (a render holds the window, or a dialog was still closing), the
    // screen is let come to rest and Ctrl+Q pressed again.
    bool quitsWithCtrlQ()
    {
        for (int press = 0; press < 5; ++press)
        {
            key(ctrl('q'), 0);
            if (program->waitForExit(20000))
                return true;
            waitUntilStill();
        }
        return false;
    }

    //==== What the screen shows ==========================================================================
    juce::Image screen() { return user.grabScreen({0, 0, 1280, 800}); }
    static bool same(const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly), db(b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp(da.getLinePointer(y), db.getLinePointer(y), (size_t)(da.lineStride)) != 0)
                return false;
        return true;
    }
    // Until two looks 1.5 s apart show the same (at most maxMs).
    void waitUntilStill(int maxMs = 120000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)maxMs;
        juce::Image last = screen();
        while (juce::Time::getMillisecondCounter() < end)
        {
            juce::Thread::sleep(1500);
            juce::Image now = screen();
            if (same(last, now))
                return;
            last = now;
        }
    }
    // The action changes what the screen shows within timeoutMs.
    bool changesScreen(const std::function<void()>& action, int timeoutMs = 20000)
    {
        const juce::Image before = screen();
        action();
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        while (juce::Time::getMillisecondCounter() < end)
        {
            if (!same(before, screen()))
                return true;
            juce::Thread::sleep(300);
        }
        return false;
    }

    void key(const juce::KeyPress& press, int thenWaitMs = 800)
    {
        user.key(press);
        juce::Thread::sleep(thenWaitMs);
    }
    void type(const juce::String& text)
    {
        user.type(text);
        juce::Thread::sleep(300);
    }

    juce::File errors() const { return scratch.file("err" + juce::String(runs) + ".txt"); }
    juce::String errorText() const { return errors().loadFileAsString(); }

    static juce::File crashReports()
    {
        return juce::File(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}))
            .getChildFile("DovomarCommon/CrashDumps");
    }
    static int crashReportCount() { return crashReports().getNumberOfChildFiles(juce::File::findFiles); }

    static const juce::KeyPress ctrl(char c)
    {
        return juce::KeyPress(c, juce::ModifierKeys::commandModifier, 0);
    }

    VirtualDisplay display;
    ScratchFolder scratch{"quitting"};
    UserInput user{display.getName()};
    std::unique_ptr<StartedProcess> program;
    ShownWindow window;
    int runs = 0;
};

} // namespace

// Ctrl+Q with each dialog, question or panel open: the program quits with
// exit 0 or goes on; going on, Escape closes what is open and Ctrl+Q then
// quits.
TEST_F(QuitWithDialogs, CtrlQWithEachDialogOpenEndsCleanly)
{
    ASSERT_TRUE(user.isReady());
    // The tour a first start shows, left open, first.
    std::vector<OpenDialog> dialogs = {{"the start-up tips tour", nullptr}};
    const std::vector<OpenDialog> files = fileDialogs();
    dialogs.insert(dialogs.end(), files.begin(), files.end());
    const std::vector<OpenDialog> fromTheWindow = {
        // The top bar's save button (82 to 132 across, 1 to 31 down in the
        // bar under the 24-pixel menu bar) opens the share panel.
        {"the share panel", [&] { user.clickAt({window.x + 107, window.y + 24 + 16}); }},
        // File: the last item quits, the one above it is Preferences.
        {"Preferences",
         [&] {
             openMenu(0);
             key(juce::KeyPress(juce::KeyPress::upKey), 200);
             key(juce::KeyPress(juce::KeyPress::upKey), 200);
             key(juce::KeyPress(juce::KeyPress::returnKey));
         }},
        // Help: About first; the tips above its last two items (the update
        // check and the products page).
        {"About",
         [&] {
             openMenu(3);
             key(juce::KeyPress(juce::KeyPress::downKey), 200);
             key(juce::KeyPress(juce::KeyPress::returnKey));
         }},
        {"the tips from the Help menu",
         [&] {
             openMenu(3);
             for (int up = 0; up < 3; ++up)
                 key(juce::KeyPress(juce::KeyPress::upKey), 200);
             key(juce::KeyPress(juce::KeyPress::returnKey));
         }},
    };
    dialogs.insert(dialogs.end(), fromTheWindow.begin(), fromTheWindow.end());
    for (const OpenDialog& dialog : dialogs)
    {
        SCOPED_TRACE(dialog.name);
        if (program == nullptr || !program->isRunning())
        {
            ASSERT_NO_FATAL_FAILURE(startProgram(dialog.open != nullptr));
        }
        ASSERT_TRUE(program->isRunning()) << errorText();
        if (dialog.open != nullptr)
        {
            ASSERT_TRUE(opens(dialog.open)) << "nothing opened";
        }
        juce::Thread::sleep(1500);
        ASSERT_TRUE(program->isRunning()) << errorText();
        key(ctrl('q'), 0);
        if (!program->waitForExit(5000))
        {
            // It goes on: what is open takes its answer, then Ctrl+Q quits.
            closeWithEscape([] { return false; });
            ASSERT_TRUE(quitsWithCtrlQ()) << "still running after Ctrl+Q";
        }
        EXPECT_EQ(program->exitCode(), 0) << "signal " << program->endingSignal() << "\n" << errorText();
        EXPECT_EQ(crashReportCount(), 0) << crashReports().getFullPathName();
    }
}

// A second start hands a photo over while a dialog or question is open: it
// ends at once with 0, and the first keeps the photo the dialog was opened
// over until the dialog is answered, then opens the handed one. After them,
// Ctrl+Q quits with 0 and no crash report.
TEST_F(QuitWithDialogs, APhotoHandedOverWithADialogOpenWaitsForIt)
{
    ASSERT_TRUE(user.isReady());
    const std::vector<OpenDialog> dialogs = fileDialogs();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    juce::String shownTitle = "photo.jpg";
    for (const OpenDialog& dialog : dialogs)
    {
        SCOPED_TRACE(dialog.name);
        ASSERT_TRUE(program->isRunning()) << errorText();
        ASSERT_TRUE(opens(dialog.open)) << "nothing opened";
        juce::Thread::sleep(1500);
        const juce::String handed = shownTitle == "handed.jpg" ? "photo.jpg" : "handed.jpg";
        StartedProcess second({VELUMBRA_PRO_PROGRAM, handed}, {"DISPLAY=" + display.getName()},
                              scratch.file("second-out.txt"), scratch.file("second-err.txt"), -1, scratch.folder);
        ASSERT_TRUE(second.waitForExit(60000));
        EXPECT_EQ(second.exitCode(), 0) << scratch.file("second-err.txt").loadFileAsString();
        juce::Thread::sleep(2000);
        ASSERT_TRUE(program->isRunning()) << errorText();
        EXPECT_TRUE(waitForWindow(display.getName(), shownTitle, 0).has_value())
            << "the handed photo replaced the one beneath the open dialog";

        closeWithEscape([&] { return waitForWindow(display.getName(), handed, 0).has_value(); });
        EXPECT_TRUE(waitForWindow(display.getName(), handed, 60000).has_value()) << "the handed photo opens";
        shownTitle = handed;
        waitUntilStill();
    }
    ASSERT_TRUE(quitsWithCtrlQ()) << "still running after Ctrl+Q";
    EXPECT_EQ(program->exitCode(), 0) << "signal " << program->endingSignal() << "\n" << errorText();
    EXPECT_EQ(crashReportCount(), 0) << crashReports().getFullPathName();
}
