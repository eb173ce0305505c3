#pragma once

#include <deque>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// Exercises the running program without a user: one action per call of
// step(), from a fixed script that repeats, or at random. It clicks presets,
// randomizes the styles and the selected layer, crops, moves sliders, undoes
// and redoes, zooms and saves, and shows on two labels what it did and how
// many actions it has run.
//
// It reaches the program only through Program, which the host supplies. Every
// click is the framework's asynchronous click, delivered later by the message
// loop. Randomness comes from SxSystemRandom, which the host seeds. Nothing
// here starts a timer: the host calls step(), bounds the run and sets the
// labels, pause, wait and random mode. Message thread only.
class TestAutomatedAddon
{
public:
    // What the exerciser may touch. Missing targets come back null (or 0).
    class Program
    {
    public:
        virtual ~Program() = default;
        virtual bool isRenderInProgress() = 0;
        // Runs a command of the main component through its command target.
        virtual void invokeCommand(int commandId) = 0;
        // A button of the main component by name ("randomizeButton", ...).
        virtual juce::Button* findMainButton(const juce::String& name) = 0;
        // The preset browser's thumbnails, in the order shown.
        virtual int getPresetThumbnailCount() = 0;
        virtual juce::Button* getPresetThumbnail(int index) = 0;
        // The name of the preset the thumbnail at index stands for.
        virtual juce::String getPresetThumbnailName(int index) = 0;
        virtual void randomizeSelectedLayer() = 0;
        virtual void undo() = 0;
        virtual void redo() = 0;
        // The first tab page of the selected layer's panel; unless
        // selectedOnly, of the first effect layer when none is selected.
        virtual juce::Component* getLayerFirstPage(bool selectedOnly) = 0;
        // The open crop panel's "applyButton".
        virtual juce::Button* getCropApplyButton() = 0;
    };

    static constexpr int savePhotoCommand = 0x2001;

    explicit TestAutomatedAddon(Program& program);
    virtual ~TestAutomatedAddon() = default;

    // The fixed script, then extraActions().
    virtual std::vector<int> buildScript();
    // Codes a subclass appends to the script; none here.
    virtual std::vector<int> extraActions();
    virtual void runAction(int code);
    // Shows the action on the action label and performs it (0 .. 15; other
    // codes, and 9 .. 13, do nothing, the label included).
    virtual void performAction(int code);
    // Below 50 out of 100 a save, otherwise a slider of the selected layer.
    virtual void performRandomAction();

    // One tick: nothing while a render runs or paused; a wait tick; the crop
    // panel's Apply after a crop; otherwise one action, counted.
    void step();

    void setLabels(juce::Label* action, juce::Label* count)
    {
        actionLabel = action;
        countLabel = count;
    }
    void setPaused(bool shouldPause) { paused = shouldPause; }
    void setWaitTicks(int ticks) { waitTicks = ticks; }
    void setRandomMode(bool random) { randomMode = random; }
    int getActionCount() const noexcept { return actionCount; }

    // The sliders under a page in the order the slider move draws from: the
    // page's children last to first, then each of them (last to first) the
    // same way.
    static juce::Array<juce::Slider*> slidersUnder(juce::Component& page);

protected:
    Program& program;

private:
    void showAction(const juce::String& text);
    void clickMainButton(const juce::String& name);
    void clickRandomPreset();
    void moveRandomSlider(bool selectedOnly);

    bool paused = false;
    bool cropPending = false;
    int waitTicks = 0;
    bool randomMode = false;
    juce::Label* countLabel = nullptr;
    int actionCount = 0;
    juce::Label* actionLabel = nullptr;
    std::deque<int> queue;
};
