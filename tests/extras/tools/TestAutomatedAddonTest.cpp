// The exerciser over a recording program: the script in order and repeated,
// the codes that only count, the crop step that only applies, nothing during
// a render, the clicked preset's own name, the slider walk, the random split
// at 50, and targets that are missing.
#include <gtest/gtest.h>

#include <memory>

#include "extras/tools/TestAutomatedAddon.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxSlider.h"

namespace
{
// A button that writes its name into the program's log when clicked.
struct LoggingButton : juce::Button
{
    LoggingButton(const juce::String& name, juce::StringArray& log) : juce::Button(name), log(log) {}
    void clicked() override { log.add("click " + getName()); }
    void paintButton(juce::Graphics&, bool, bool) override {}
    // A reference, so the log must outlive the button. RecordingProgram keeps to this by declaring
    // its log before its buttons, since members are destroyed in reverse order.
    juce::StringArray& log;
};

struct RecordingProgram : TestAutomatedAddon::Program
{
    RecordingProgram()
    {
        for (auto* name : {"randomizeButton", "cropButton", "zoomInButton", "zoomOutButton", "savePhotoButton"})
            buttons.push_back(std::make_unique<LoggingButton>(name, log));
        for (int i = 0; i < 5; ++i)
            thumbnails.push_back(std::make_unique<LoggingButton>("thumbnail " + juce::String(i), log));
        // The page does not own the slider. The slider is declared after the page, so it is
        // destroyed first and takes itself out of its parent.
        page.addAndMakeVisible(slider);
        slider.setRange(0.0, 1.0);
        slider.setValue(-1.0);
    }
    bool isRenderInProgress() override { return rendering; }
    void invokeCommand(int id) override { log.add("command " + juce::String::toHexString(id)); }
    juce::Button* findMainButton(const juce::String& name) override
    {
        for (auto& b : buttons)
            if (b->getName() == name)
                return b.get();
        return nullptr;
    }
    int getPresetThumbnailCount() override { return (int)thumbnails.size(); }
    // The index is not checked, so the exerciser has to stay below getPresetThumbnailCount.
    juce::Button* getPresetThumbnail(int index) override { return thumbnails[(size_t)index].get(); }
    // Not the folder's file order: the strip's own presets.
    juce::String getPresetThumbnailName(int index) override { return "Preset" + juce::String(index); }
    void randomizeSelectedLayer() override { log.add("randomize"); }
    void undo() override { log.add("undo"); }
    void redo() override { log.add("redo"); }
    juce::Component* getLayerFirstPage(bool selectedOnly) override
    {
        // Logged before the page is returned, so a test can tell whether a step asked for the
        // selected layer or for any layer, even when it gets no page.
        log.add(selectedOnly ? "page selected" : "page any");
        return withPage ? &page : nullptr;
    }
    juce::Button* getCropApplyButton() override { return &cropApply; }

    juce::StringArray log;
    bool rendering = false;
    bool withPage = true;
    std::vector<std::unique_ptr<LoggingButton>> buttons, thumbnails;
    LoggingButton cropApply{"applyButton", log};
    juce::Component page;
    SxSliderBase slider{"slider"};
};

// A program with nothing to touch.
struct EmptyProgram : TestAutomatedAddon::Program
{
    bool isRenderInProgress() override { return false; }
    void invokeCommand(int) override {}
    // This lookup and the others return null, and the thumbnail count is 0, so the exerciser must
    // check each target before it uses it.
    juce::Button* findMainButton(const juce::String&) override { return nullptr; }
    int getPresetThumbnailCount() override { return 0; }
    juce::Button* getPresetThumbnail(int) override { return nullptr; }
    juce::String getPresetThumbnailName(int) override { return {}; }
    void randomizeSelectedLayer() override {}
    void undo() override {}
    void redo() override {}
    juce::Component* getLayerFirstPage(bool) override { return nullptr; }
    juce::Button* getCropApplyButton() override { return nullptr; }
};

struct Exerciser : testing::Test
{
    Exerciser()
    {
        // A fixed seed makes the random picks the same on every run; tests that need a certain
        // draw set their own seed afterwards.
        SxSystemRandom::setSeed(53);
        exerciser.setLabels(&actionLabel, &countLabel);
    }
    // One step with its clicks delivered; what it logged.
    juce::String stepAndDeliver()
    {
        // Marks where the log stood, so that only the entries of this step are returned; a step
        // that does nothing gives an empty string.
        const int before = program.log.size();
        exerciser.step();
        // Runs the message loop for 5 ms so that clicks posted as messages reach clicked() before
        // the log is read.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        juce::StringArray added;
        for (int i = before; i < program.log.size(); ++i)
            added.add(program.log[i]);
        return added.joinIntoString(", ");
    }
    // A seed whose first random percent is the one wanted.
    static juce::int64 seedForPercent(int percent)
    {
        for (juce::int64 seed = 0;; ++seed)
        {
            // The draw below uses up the value being looked for, so the caller has to set the
            // returned seed again before its step. The cast truncates: 49 stands for draws from
            // 0.49 up to just below 0.50. The search has no upper limit, so a percent that the
            // generator cannot give would loop on.
            SxSystemRandom::setSeed(seed);
            if ((int)(SxSystemRandom::nextFloat() * 100.0f) == percent)
                return seed;
        }
    }

    RecordingProgram program;
    // Holds on to the program, which must therefore be declared before it and outlive it.
    TestAutomatedAddon exerciser{program};
    juce::Label actionLabel, countLabel;
};
} // namespace

TEST_F(Exerciser, RunsTheScriptInOrderAndStartsItAgain)
{
    // Per step: the action label (empty: unchanged) and the start of what the
    // program saw. The crop's Apply takes a step of its own, not counted.
    struct Step { const char* label; const char* logged; };
    // There are 23 rows for 22 counted actions, the Apply row being the one left out. The texts
    // are prefixes because the thumbnail, and with it the preset's number, is picked at random.
    const Step script[] = {
        {"Clicking Preset : Preset", "click thumbnail"}, {"Clicking Preset : Preset", "click thumbnail"},
        {"Randomized Local", "randomize"}, {"Randomized Global", "click randomizeButton"},
        {"Crop", "click cropButton"}, {"", "click applyButton"}, {"", ""} /* 12 */,
        {"Randomized Local", "randomize"}, {"", ""} /* 13 */, {"Moved Slider : 0", "page any"},
        {"Randomized Local", "randomize"}, {"Undo", "undo"}, {"Redo", "redo"},
        {"Clicking Preset : Preset", "click thumbnail"}, {"Randomized Global", "click randomizeButton"},
        {"Clicking Preset : Preset", "click thumbnail"}, {"Moved Slider : 0", "page any"},
        {"Randomized Local", "randomize"}, {"Randomized Local", "randomize"},
        {"Clicking Preset : Preset", "click thumbnail"}, {"Image Save Hires", "command 2001"}, {"Image Load", ""},
        {"Clicking Preset : Preset", "click thumbnail"}};
    // Carries the last label over the rows that leave it unchanged: the Apply step and the step
    // after it must both still show "Crop".
    juce::String shown;
    int counted = 0;
    for (size_t i = 0; i < std::size(script); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        const bool applyStep = juce::String(script[i].logged) == "click applyButton";
        const auto logged = stepAndDeliver();
        if (*script[i].label != 0)
            shown = script[i].label;
        EXPECT_TRUE(actionLabel.getText().startsWith(shown)) << actionLabel.getText();
        // Any text starts with an empty prefix, so the check above proves nothing while no label
        // is expected; this one does. The pair of checks on the log works the same way, and makes
        // a silent row fail if the program was touched.
        EXPECT_EQ(actionLabel.getText().isEmpty(), shown.isEmpty());
        EXPECT_TRUE(logged.startsWith(script[i].logged)) << logged;
        EXPECT_EQ(juce::String(script[i].logged).isEmpty(), logged.isEmpty()) << logged;
        counted += applyStep ? 0 : 1;
        EXPECT_EQ(exerciser.getActionCount(), counted);
    }
    // Guards the table itself: a row added or lost shows here, apart from any mistake in the
    // exerciser's own count.
    EXPECT_EQ(counted, 22);
    EXPECT_EQ(countLabel.getText(), "Testing Action Count : 22");
}

TEST_F(Exerciser, NothingHappensWhileARenderRunsOrPausedOrWaiting)
{
    program.rendering = true;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stepAndDeliver(), "");
    program.rendering = false;
    exerciser.setPaused(true);
    EXPECT_EQ(stepAndDeliver(), "");
    exerciser.setPaused(false);
    // Two ticks swallow exactly two steps; the third step, at the end of the test, is the first to
    // act.
    exerciser.setWaitTicks(2);
    EXPECT_EQ(stepAndDeliver(), "");
    EXPECT_EQ(stepAndDeliver(), "");
    // Blocked steps are neither counted nor shown, which is why both labels are still empty below.
    EXPECT_EQ(exerciser.getActionCount(), 0);
    EXPECT_EQ(countLabel.getText(), "");
    EXPECT_EQ(actionLabel.getText(), "");
    // The script then starts at its first code.
    EXPECT_TRUE(stepAndDeliver().startsWith("click thumbnail"));
    EXPECT_EQ(exerciser.getActionCount(), 1);
}

TEST_F(Exerciser, NamesTheClickedThumbnailsOwnPreset)
{
    // The thumbnail is picked at random, so ten rounds give a mismatch between the clicked button
    // and the shown name several chances to appear.
    for (int i = 0; i < 10; ++i)
    {
        exerciser.performAction(2);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        // The last entry reads like "click thumbnail 3"; the text after its last space is "3", so
        // the label must end in "Preset3".
        const auto clicked = program.log[program.log.size() - 1].fromLastOccurrenceOf(" ", false, false);
        EXPECT_EQ(actionLabel.getText(), "Clicking Preset : Preset" + clicked);
    }
}

TEST_F(Exerciser, MovesASliderFromTheLastChildInward)
{
    juce::Component page, box;
    SxSliderBase first("first"), inner("inner"), last("last");
    juce::Label notASlider;
    page.addAndMakeVisible(first);
    page.addAndMakeVisible(box);
    box.addAndMakeVisible(inner);
    box.addAndMakeVisible(notASlider);
    box.addAndMakeVisible(last);
    juce::StringArray order;
    for (auto* s : TestAutomatedAddon::slidersUnder(page))
        order.add(s->getName());
    // The slider directly on the page comes first, then those in the box from its last child back
    // to its first. The label between them is passed over, and the box is searched without being
    // listed.
    EXPECT_EQ(order.joinIntoString(" "), "first last inner");

    // The move keeps within the slider's range.
    exerciser.performAction(6);
    EXPECT_EQ(actionLabel.getText(), "Moved Slider : 0");
    EXPECT_GE(program.slider.getValue(), 0.0);
    EXPECT_LE(program.slider.getValue(), 1.0);
}

TEST_F(Exerciser, RandomStepsSaveBelowFiftyAndMoveASliderOfTheSelectedLayerFromFifty)
{
    exerciser.setRandomMode(true);
    // Seeding again rewinds the generator to just before the draw that seedForPercent used up, so
    // the step itself draws 49.
    SxSystemRandom::setSeed(seedForPercent(49));
    // A random save clicks the save button, while the scripted save sends command 2001; both show
    // the same label.
    EXPECT_EQ(stepAndDeliver(), "click savePhotoButton");
    EXPECT_EQ(actionLabel.getText(), "Image Save Hires");
    SxSystemRandom::setSeed(seedForPercent(50));
    // Random moves ask for the selected layer's page, where scripted ones ask for any layer's
    // ("page any").
    EXPECT_EQ(stepAndDeliver(), "page selected");
    EXPECT_EQ(actionLabel.getText(), "Moved Slider : 0");
    EXPECT_EQ(exerciser.getActionCount(), 2);
}

TEST(ExerciserWithoutTargets, RunsEveryCodeAndCountsWithoutLabels)
{
    EmptyProgram program;
    TestAutomatedAddon exerciser(program);
    // Codes run directly through performAction do not add to the action count, so these 18 calls
    // are missing from the total at the end.
    for (int code = -1; code <= 16; ++code)
        exerciser.performAction(code);
    // The crop (code 5) above leaves its Apply step pending: the first random
    // step is spent on it.
    exerciser.setRandomMode(true);
    for (int i = 0; i < 30; ++i)
        exerciser.step();
    // Back in the script, 30 steps are enough to pass its crop twice, and each crop is followed by
    // an uncounted Apply step even though there is no button to click.
    exerciser.setRandomMode(false);
    for (int i = 0; i < 30; ++i)
        exerciser.step();
    // The random part gives 30 - 1 = 29 and the scripted part 30 - 2 = 28, together 57.
    EXPECT_EQ(exerciser.getActionCount(), 29 + 28); // two crop Apply steps among the 30 scripted
}
