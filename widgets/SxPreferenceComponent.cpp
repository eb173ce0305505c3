/*
 * Builds the preferences dialog, loads the saved settings into its controls and writes changes
 * back. The controls report to this one object, which tells them apart by component name or
 * pointer and passes the effect on to SxToolkitHost. The settings store and the host are looked up
 * at the time of use and may be missing: reads then yield their fallbacks and writes are skipped.
 * The background colour lives in backgroundColour, whose address the chip is given.
 */
#include "widgets/SxPreferenceComponent.h"

#include "widgets/ColorComponent.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const juce::Colour textColour(250, 250, 250);

juce::PropertiesFile* settings()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getSettings() : nullptr;
}

// The fallback serves both a missing store and a key that was never written.
bool readBool(const char* key, bool fallback)
{
    auto* store = settings();
    return store != nullptr ? store->getBoolValue(key, fallback) : fallback;
}

std::uint8_t readByte(const char* key, int fallback)
{
    auto* store = settings();
    // Clamps before narrowing: a stored 300 becomes 255, where the bare cast would wrap it to 44.
    return (std::uint8_t)juce::jlimit(0, 255, store != nullptr ? store->getIntValue(key, fallback) : fallback);
}

SxColorComponent* makeFill(juce::Component& parent, SxRgbaPixel colour, const juce::String& expression)
{
    auto* fill = new SxColorComponent();
    fill->setColor(colour);
    fill->setOpaque(true);
    parent.addAndMakeVisible(fill);
    sxSetBounds(*fill, expression);
    return fill;
}
} // namespace

SxPreferenceComponent::SxPreferenceComponent() : SxComponent(juce::String())
{
    // The size is set before any child is placed, because the bounds expressions below refer to
    // the parent's width and height.
    setSize(450, 235);
    makeFill(*this, SxRgbaPixel::fromArgb(255, 45, 45, 45), "0, 0, left + parent.width, top + parent.height");
    // Lies over the first fill and leaves a darker 4-pixel rim at the left, right and bottom but
    // none at the top: at 450 x 235 it covers 442 x 231 from (4, 0).
    makeFill(*this, SxRgbaPixel::fromArgb(255, 65, 65, 65), "4, 0, left + parent.width - 8, top + parent.height - 4");

    auto* saveInfo = new juce::Label("SxPreferenceComponentLabel", "Save Info:");
    saveInfo->setFont(juce::Font(12.0f));
    saveInfo->setColour(juce::Label::textColourId, textColour);
    saveInfo->setJustificationType(juce::Justification::centredLeft);
    saveInfo->setSize(190, 23);
    addAndMakeVisible(saveInfo);
    sxSetBounds(*saveInfo, "5, 30, left + 190, top + 23");

    useImageLocationBox = new SxCheckbox("useImageLocationCheckbox", "Use Image Location", this);
    addAndMakeVisible(useImageLocationBox);
    useImageLocationBox->setBounds(25, 55, 180, 15);
    useSaveLocationBox = new SxCheckbox("useSaveLocationCheckbox", "Last Saved Location", this);
    addAndMakeVisible(useSaveLocationBox);
    useSaveLocationBox->setBounds(25, 73, 180, 15);
    // The component is named showTooltips but its settings key is showToolTips. controlChanged
    // matches the first and the store uses the second, so neither spelling can change alone.
    showTooltipsBox = new SxCheckbox("showTooltips", "Show Tooltips", this);
    addAndMakeVisible(showTooltipsBox);
    showTooltipsBox->setBounds(25, 100, 180, 15);

    // The chip gets the address of backgroundColour, so that field must stay in place for as long
    // as the chip uses it.
    backgroundColorChip = new SxLabelColorPicker("backgroundColorChip", "Background Color", &backgroundColour,
                                                 false, false);
    backgroundColorChip->chip->setShowAlpha(true);
    backgroundColorChip->ownerCallback = this;
    addAndMakeVisible(backgroundColorChip);
    // With no positioner attached, nothing recomputes the row's place and the fixed bounds below
    // stay.
    backgroundColorChip->setPositioner(nullptr);
    // The chip sits at x 267 as ever; the row reaches 20 pixels further left
    // than 170 so that its right-aligned caption is not cut off.
    backgroundColorChip->setBounds(150, 52, 140, 35);

    rebuildButton = new SxImageButton("rebuildButton");
    const auto normal = sxInterfaceImage("butn_blk-dialog-long");
    const auto down = sxInterfaceImage("butn_blk-dialog-long-down");
    rebuildButton->setImages(false, true, true, normal, 0.9f, juce::Colours::transparentBlack, normal, 1.0f,
                             juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack);
    rebuildButton->setTooltip("Click to rebuild the default presets, will not overwrite custom ones.");
    // The button is shown at half the picture's size, in whole pixels; 193 x 31 stands in when
    // there is no valid picture.
    const int halfWidth = normal.isValid() ? normal.getWidth() / 2 : 193;
    const int halfHeight = normal.isValid() ? normal.getHeight() / 2 : 31;
    // Has to precede the bounds expression, which centres on the button's own width.
    rebuildButton->setSize(halfWidth, halfHeight);
    addAndMakeVisible(rebuildButton);
    sxSetBounds(*rebuildButton, "(parent.width / 2) - (width / 2), parent.height - 72, left + " +
                                    juce::String(halfWidth) + ", top + " + juce::String(halfHeight));
    rebuildButton->addListener(this);
    auto* rebuildLabel = new juce::Label("rebuildLabel", "Rebuild Default Presets");
    rebuildLabel->setFont(juce::Font(12.0f));
    rebuildLabel->setColour(juce::Label::textColourId, textColour);
    rebuildLabel->setJustificationType(juce::Justification::centred);
    // Lets clicks on the caption reach the button underneath, which the label would otherwise take
    // for itself.
    rebuildLabel->setInterceptsMouseClicks(false, false);
    rebuildLabel->setSize(190, 23);
    rebuildButton->addAndMakeVisible(rebuildLabel);
    // The caption sits slightly above the middle: for a button 31 high its centre lies at 14.
    rebuildLabel->setCentrePosition(juce::roundToInt(halfWidth * 0.5f), juce::roundToInt(halfHeight * 0.45f));

    doneButton = new SxThreeImageButton("savePreferenceDoneButton", "Done", false);
    doneButton->setSize(92, 23);
    addAndMakeVisible(doneButton);
    sxSetBounds(*doneButton, "(parent.width / 2) - (width / 2), parent.height - 33, left + 92, top + 23");
    doneButton->addListener(this);

    // One stored flag sets both boxes, so one starts ticked and the other clear.
    const bool useImageLocation = readBool("useImageLocation", true);
    useImageLocationBox->setChecked(useImageLocation);
    useSaveLocationBox->setChecked(!useImageLocation);
    showTooltipsBox->setChecked(readBool("showToolTips", true));
    // With nothing saved this gives white at alpha 0, which is fully transparent.
    backgroundColour = SxRgbaPixel::fromArgb(readByte("backgroundColor.alpha", 0), readByte("backgroundColor.red", 255),
                                             readByte("backgroundColor.green", 255),
                                             readByte("backgroundColor.blue", 255));
    // The chip was created before the colour was loaded, so it has to be told to show the new one.
    backgroundColorChip->update();
}

SxPreferenceComponent::~SxPreferenceComponent() = default;

void SxPreferenceComponent::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    auto* host = SxToolkitHost::getInstance();
    if (host == nullptr)
        return;
    // The names given in the constructor decide the action, so renaming a button there without
    // changing it here would leave its clicks without effect.
    const auto name = button->getName();
    if (name == "savePreferenceDoneButton" || name == "cancelPreferenceButton")
        host->controlChanged(button);
    else if (name == "rebuildButton")
        host->rebuildDefaultPresets();
}

void SxPreferenceComponent::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    auto* host = SxToolkitHost::getInstance();
    auto* store = settings();
    const auto name = control->getName();
    if (name == "showTooltips")
    {
        if (store != nullptr)
            store->setValue("showToolTips", showTooltipsBox->isChecked());
        if (host != nullptr)
        {
            if (readBool("showToolTips", true))
                host->showTooltips();
            else
                host->hideTooltips();
        }
    }
    else if (control == useImageLocationBox || control == useSaveLocationBox)
    {
        // The two boxes act as a pair: the one clicked stays ticked.
        const bool useImageLocation = control == useImageLocationBox;
        useImageLocationBox->setChecked(useImageLocation);
        useSaveLocationBox->setChecked(!useImageLocation);
        if (host != nullptr)
            host->setUseImageLocation(useImageLocation);
        if (store != nullptr)
        {
            // "Last Saved Location" is stored as an empty value, which readers take as false.
            if (useImageLocation)
                store->setValue("useImageLocation", true);
            else
                store->setValue("useImageLocation", juce::String());
        }
    }
    else if (name == "backgroundColorChip")
    {
        // The colour is taken from the bound field, not from the control. Each channel is stored
        // as an int under its own key, which is the form readByte loads.
        if (store != nullptr)
        {
            store->setValue("backgroundColor.red", (int)backgroundColour.red);
            store->setValue("backgroundColor.blue", (int)backgroundColour.blue);
            store->setValue("backgroundColor.green", (int)backgroundColour.green);
            store->setValue("backgroundColor.alpha", (int)backgroundColour.alpha);
        }
    }
    // Writes the file now if a value changed, instead of leaving it to the properties file's own
    // delayed save.
    if (store != nullptr)
        store->saveIfNeeded();
    if (host != nullptr)
        if (auto* main = host->getMainComponent())
            main->repaint();
}
