/*
 * Drives the program one tick at a time through step(). A tick passes a fixed series of gates:
 * paused or rendering, wait ticks, a pending crop, and then one action. In script mode the action
 * is the front code of the queue, which is refilled from buildScript() when it runs empty and goes
 * through runAction() to performAction(). Random mode leaves the queue alone and calls
 * performRandomAction(). The crop action spans two ticks, joined by cropPending.
 */
#include "extras/tools/TestAutomatedAddon.h"

#include "foundation/SxSystemRandom.h"
#include "widgets/SxSlider.h"

namespace
{
// trunc(random * n) for n > 0.
int randomIndex(int n)
{
    // The clamp keeps the index within 0 .. n - 1 even for a draw of 1. n must be positive, or the
    // limits would be out of order.
    return juce::jlimit(0, n - 1, (int)(SxSystemRandom::nextFloat() * (float)n));
}

void appendDescendants(juce::Component& parent, juce::Array<juce::Component*>& out)
{
    const int n = parent.getNumChildComponents();
    // A whole level is added before the descent into any child. Children A and B holding a1 and b1
    // come out as B, A, b1, a1, and a random slider index refers to this order.
    for (int i = n - 1; i >= 0; --i)
        out.add(parent.getChildComponent(i));
    for (int i = n - 1; i >= 0; --i)
        appendDescendants(*parent.getChildComponent(i), out);
}
} // namespace

TestAutomatedAddon::TestAutomatedAddon(Program& p) : program(p) {}

std::vector<int> TestAutomatedAddon::buildScript()
{
    // Codes that performAction() has no case for, such as 12 and 13, still use up a tick and are
    // counted.
    std::vector<int> script{2, 2, 4, 3, 5, 12, 4, 13, 6, 4, 7, 8, 2, 3, 2, 6, 4, 4, 2, 0, 1};
    const auto extra = extraActions();
    script.insert(script.end(), extra.begin(), extra.end());
    return script;
}

std::vector<int> TestAutomatedAddon::extraActions()
{
    return {};
}

void TestAutomatedAddon::runAction(int code)
{
    performAction(code);
}

void TestAutomatedAddon::performAction(int code)
{
    switch (code)
    {
    case 0:
        showAction("Image Save Hires");
        program.invokeCommand(savePhotoCommand);
        break;
    case 1:
        showAction("Image Load");
        break;
    case 2:
        clickRandomPreset();
        break;
    case 3:
        showAction("Randomized Global");
        clickMainButton("randomizeButton");
        break;
    case 4:
        showAction("Randomized Local");
        program.randomizeSelectedLayer();
        break;
    case 5:
        showAction("Crop");
        clickMainButton("cropButton");
        // The click is delivered after this call returns, so the crop panel cannot be open yet.
        // The flag leaves its Apply button to a later tick.
        cropPending = true;
        break;
    case 6:
        moveRandomSlider(false);
        break;
    case 7:
        showAction("Undo");
        program.undo();
        break;
    case 8:
        showAction("Redo");
        program.redo();
        break;
    case 14:
        showAction("Zoom In");
        clickMainButton("zoomInButton");
        break;
    case 15:
        showAction("Zoom Out");
        clickMainButton("zoomOutButton");
        break;
    default:
        break;
    }
}

void TestAutomatedAddon::performRandomAction()
{
    // The cast truncates, so a draw of 0.499 gives 49 and saves, while 0.5 gives 50 and moves a
    // slider.
    const int r = (int)(SxSystemRandom::nextFloat() * 100.0f);
    if (r <= 49)
    {
        showAction("Image Save Hires");
        clickMainButton("savePhotoButton");
    }
    else
        moveRandomSlider(true);
}

void TestAutomatedAddon::step()
{
    // A tick stopped here changes nothing, so wait ticks are not used up while a render runs.
    if (paused || program.isRenderInProgress())
        return;
    if (waitTicks > 0)
    {
        --waitTicks;
        return;
    }
    if (cropPending)
    {
        // Cleared before the button is looked up, so a missing panel costs one tick and is not
        // tried again. This tick is not counted as an action.
        cropPending = false;
        if (auto* apply = program.getCropApplyButton())
            apply->triggerClick();
        return;
    }
    if (randomMode)
        performRandomAction();
    else
    {
        if (queue.empty())
        {
            const auto script = buildScript();
            queue.assign(script.begin(), script.end());
        }
        // The queue can still be empty here when a subclass builds an empty script.
        if (!queue.empty())
        {
            const int code = queue.front();
            queue.pop_front();
            runAction(code);
        }
    }
    ++actionCount;
    if (countLabel != nullptr)
        countLabel->setText("Testing Action Count : " + juce::String(actionCount), juce::dontSendNotification);
}

juce::Array<juce::Slider*> TestAutomatedAddon::slidersUnder(juce::Component& page)
{
    juce::Array<juce::Component*> all;
    appendDescendants(page, all);
    juce::Array<juce::Slider*> sliders;
    for (auto* each : all)
        if (auto* slider = dynamic_cast<SxSliderBase*>(each))
            sliders.add(slider);
    return sliders;
}

void TestAutomatedAddon::showAction(const juce::String& text)
{
    if (actionLabel != nullptr)
        actionLabel->setText(text, juce::dontSendNotification);
}

void TestAutomatedAddon::clickMainButton(const juce::String& name)
{
    if (auto* button = program.findMainButton(name))
        button->triggerClick();
}

void TestAutomatedAddon::clickRandomPreset()
{
    const int n = program.getPresetThumbnailCount();
    if (n <= 0)
        return;
    const int index = randomIndex(n);
    auto* thumbnail = program.getPresetThumbnail(index);
    if (thumbnail == nullptr)
        return;
    thumbnail->triggerClick();
    showAction("Clicking Preset : " + program.getPresetThumbnailName(index));
}

void TestAutomatedAddon::moveRandomSlider(bool selectedOnly)
{
    auto* page = program.getLayerFirstPage(selectedOnly);
    if (page == nullptr)
        return;
    const auto sliders = slidersUnder(*page);
    if (sliders.isEmpty())
        return;
    const int index = randomIndex(sliders.size());
    // Listeners hear of the new value later, from the message loop, as with the clicks.
    sliders[index]->setValue(SxSystemRandom::nextDouble(), juce::sendNotificationAsync);
    showAction("Moved Slider : " + juce::String(index));
}
