/*
 * Lets the user pick the image quality and rebuild the default presets, keeping the quality in the
 * host's settings store. buildPanel() lays everything out from the current size, loads the stored
 * value and hands the segment control a pointer to imageQuality, so that member is the state
 * shared by display and saving. Both buttons and the Escape key go through buttonClicked() to
 * closePanel(), which saves and then notifies the owner.
 */
#include "extras/controls/SxPreferenceController.h"

#include "extras/controls/SxExtraControlParts.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const char* const imageQualityKey = "sxPreferenceControllerImageQuality";

// Null without a host; reading then falls back to 2 and saving does nothing.
juce::PropertiesFile* preferenceSettings()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getSettings() : nullptr;
}

// A dialog button of a picture and its pressed form, sized to half the picture.
SxImageButton* makeDialogButton(const juce::String& name, const juce::String& picture)
{
    auto* button = new SxImageButton(name);
    const auto normal = sxInterfaceImage(picture);
    const auto down = sxInterfaceImage(picture + "-down");
    const juce::Colour none = juce::Colours::transparentBlack;
    button->setImages(false, true, true, normal, 0.9f, none, normal, 1.0f, none, down, 1.0f, none, 0.0f);
    // The picture does not set the button's size, so it is set here: a 200 by 60 picture gives a
    // 100 by 30 button.
    button->setSize(normal.getWidth() / 2, normal.getHeight() / 2);
    return button;
}
} // namespace

SxPreferenceController::SxPreferenceController() : SxComponent(juce::String()) {}

SxPreferenceController::~SxPreferenceController() = default;

int SxPreferenceController::readImageQuality()
{
    auto* store = preferenceSettings();
    const int stored = store != nullptr ? store->getIntValue(imageQualityKey, 2) : 2;
    return stored >= 0 && stored <= 2 ? stored : 2;
}

void SxPreferenceController::buildPanel()
{
    // The panel is added first so that the controls added after it lie in front of it.
    panel = new SxPanelComponent(false);
    addAndMakeVisible(panel);
    panel->setBounds(getLocalBounds());
    panel->setComponentID("preferenceControllerPanelComponent");
    panel->setTitle("Settings");
    panel->buildPanel();

    // Loaded before the segment control is created, because the control receives the member's
    // address.
    imageQuality = readImageQuality();
    qualitySegments =
        new SxLabelSegmentController("imageQualitySegmentController", "Image Quality", &imageQuality, false, false);
    addAndMakeVisible(qualitySegments);
    qualitySegments->setBounds(10, 35, getWidth() - 20, 50);
    // The order of adding fixes the stored meaning: Low is 0, Medium 1 and High 2. Reordering the
    // segments would change what saved values select.
    qualitySegments->addSegments("Low", 1);
    qualitySegments->addSegments("Medium", 1);
    qualitySegments->addSegments("High", 1);
    qualitySegments->callback = this;
    qualitySegments->buildSegments();
    qualitySegments->setSelectedIndex(imageQuality);

    rebuildButton = makeDialogButton("rebuildButton", "butn_blk-dialog-long");
    rebuildButton->setTooltip("Click to rebuild the default presets, will not overwrite custom ones.");
    addAndMakeVisible(rebuildButton);
    rebuildButton->setBounds(10, 95, getWidth() - 20, rebuildButton->getHeight());
    rebuildButton->addListener(this);
    sxAddButtonCaption(*rebuildButton, "rebuildLabel", "Rebuild Default Presets");

    closeButton = makeDialogButton("sxPreferenceControllerCloseButton", "butn_blu-dialog-r");
    addAndMakeVisible(closeButton);
    const int w = closeButton->getWidth(), h = closeButton->getHeight();
    // The last two expressions are the right and bottom edges, not a size. In a 300 by 200 panel,
    // an 80 by 30 button gets left 110, top 150, right 190 and bottom 180, which leaves 20 below
    // it.
    sxSetBounds(*closeButton, "(parent.width / 2) - (width / 2), parent.height - " + juce::String(h) +
                                  " - 20, left + " + juce::String(w) + ", top + " + juce::String(h));
    closeButton->addListener(this);
    sxAddButtonCaption(*closeButton, "doneLabel", "Done");

    setWantsKeyboardFocus(true);
    // Only a component on the screen can take the focus.
    if (isShowing())
        grabKeyboardFocus();
}

void SxPreferenceController::storeImageQuality()
{
    if (auto* store = preferenceSettings())
    {
        store->setValue(imageQualityKey, imageQuality);
        store->saveIfNeeded();
    }
}

// The callback comes last because the owner may delete this panel in it; no member may be touched
// after that call.
void SxPreferenceController::closePanel(juce::Component* component)
{
    storeImageQuality();
    if (closeCallback != nullptr)
        closeCallback->controlChanged(component);
}

bool SxPreferenceController::keyPressed(const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    // Passing the real button makes Escape take the same path as a click. Before buildPanel() the
    // pointer is null and buttonClicked() ignores it.
    buttonClicked(closeButton);
    return true;
}

void SxPreferenceController::controlChanged(juce::Component*)
{
    // The new value is taken from imageQuality, not from the component passed in.
    storeImageQuality();
}

void SxPreferenceController::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    // Buttons are told apart by name, so these strings must match the ones given in buildPanel().
    if (button->getName() == "sxPreferenceControllerCloseButton")
        closePanel(button);
    else if (button->getName() == "rebuildButton")
    {
        // Without a host the rebuild is skipped, but the panel still closes.
        if (auto* host = SxToolkitHost::getInstance())
            host->rebuildDefaultPresets();
        closePanel(button);
    }
}
