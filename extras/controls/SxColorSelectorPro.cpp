/*
 * Shows a shared colour history as a grid of buttons and uses it in two panels, one that edits a
 * bound colour and one that reports clicks. In the editing panel boundColor holds the result:
 * slider rows and history clicks write it and pass it on to the selector, whose asynchronous
 * change message writes it back, refreshes the rows and tells the owner. redValue, greenValue and
 * blueValue mirror it for the rows and must be set before update() is called. Buttons are told
 * apart by their names, which buildButtons sets and buttonClicked and entryOf read.
 */
#include "extras/controls/SxColorSelectorPro.h"

#include "extras/controls/SxColorPaletteFiles.h"
#include "extras/controls/SxColourSelectorBase.h"
#include "extras/controls/SxExtraControlParts.h"
#include "extras/controls/SxLabelSliderPro.h"
#include "platform/SxDeferredDelete.h"

SxColorHistoryGrid::SxColorHistoryGrid(const juce::String& name, ColorHistoryAddon* history_)
    : SxComponent(name), history(history_)
{
}

SxColorHistoryGrid::~SxColorHistoryGrid()
{
    // Another listener may have taken the callback over since, so it is cleared only while it
    // still points here.
    if (history != nullptr && history->getChangedCallback() == this)
        history->setChangedCallback(nullptr);
    popover.reset();
}

void SxColorHistoryGrid::buildButtons(int x, int y, const juce::String& addBounds, const juce::String& removeBounds,
                                      const juce::String& loadBounds)
{
    for (int i = 0; i < buttonCount; ++i)
    {
        // The number in the name is the history index that entryOf reads back, so the prefix and
        // entryOf's offset must change together.
        auto* button = new SxColorButton(juce::String::formatted("colorButton%d", i), juce::Colours::transparentBlack,
                                         juce::Colours::black, true);
        addAndMakeVisible(button);
        // Column and row come from i: for i = 9 the button sits in column 2 of row 1, at x + 52
        // and y + 28.
        sxSetBounds(*button,
                    juce::String::formatted("%d, %d, left + 23, top + 23", x + 26 * (i % 7), y + 28 * (i / 7)));
        button->addListener(this);
        colorButtons.push_back(button);
    }
    addButton = sxMakeImageButton("addColorButton", "tool_M_add", addBounds, {}, false);
    removeButton = sxMakeImageButton("removeColorButton", "tool_M_delete", removeBounds, {}, false);
    loadButton = sxMakeImageButton("loadColorButton", "tool_M_layer_duplicate", loadBounds, {}, false);
    for (auto* button : {addButton, removeButton, loadButton})
    {
        addAndMakeVisible(button);
        button->addListener(this);
    }
    removeButton->setEnabled(false);
}

void SxColorHistoryGrid::refreshButtons()
{
    for (auto* button : colorButtons)
    {
        button->colour = sxToColour(entryOf(*button));
        button->repaint();
    }
    repaint();
}

SxRgbaPixel SxColorHistoryGrid::entryOf(const juce::Button& button) const
{
    // "colorButton" has 11 letters, so "colorButton9" yields 9. A history with fewer than 10
    // entries then gives the empty pixel through the check below.
    const int index = button.getName().substring(11).getIntValue();
    if (history == nullptr || index < 0 || index >= (int)history->getColors().size())
        return {};
    return history->getColors()[(size_t)index];
}

void SxColorHistoryGrid::setColors(const std::vector<SxRgbaPixel>& colours)
{
    if (history != nullptr)
        history->setColors(colours);
    // update() is virtual: the editing panel also refreshes its selector and rows here, the
    // reporting one just its buttons.
    update();
}

void SxColorHistoryGrid::showPaletteMenu()
{
    popover = std::make_unique<SxPopoverComboBox>("popoverBox", 125, 200, true);
    // The order of the items matters: itemChosen takes index 0 as load and 1 as save.
    popover->addItem("Load Palette");
    popover->addItem("Save Palette");
    popover->callback = this;
    popover->showPopover(loadButton);
}

// release() empties the member as the pop-over is handed over, so neither the destructor nor a
// later showPaletteMenu deletes it a second time.
void SxColorHistoryGrid::itemChosen(SxPopoverComboBox*, int index)
{
    // The pop-over is still running its handler: it goes afterwards.
    sxDeleteWhenIdle(std::unique_ptr<juce::Component>(popover.release()));
    if (index == 0)
        showPaletteList();
    else if (index == 1)
        new SxNamingDialog("saveDialog", this, "Save Color Palette");
}

void SxColorHistoryGrid::popoverDismissed(SxPopoverComboBox*)
{
    sxDeleteWhenIdle(std::unique_ptr<juce::Component>(popover.release()));
}

void SxColorHistoryGrid::showPaletteList()
{
    (new SxColorPaletteList())->showPaletteListPanel(this);
}

bool SxColorHistoryGrid::savePalette(const juce::String& name)
{
    return history != nullptr && SxColorPaletteFiles::saveHistoryAsPalette(name, *history);
}

void SxColorHistoryGrid::nameEntered(juce::String name, SxNamingDialog*)
{
    savePalette(name);
}

void SxColorHistoryGrid::paletteChosen(juce::String, std::vector<SxRgbaPixel> colours)
{
    // The history and the buttons change first, so paletteLoaded runs when the grid already shows
    // the palette.
    setColors(colours);
    paletteLoaded();
}

//==============================================================================
SxColorSelectorPro::SxColorSelectorPro(const juce::String& name, ColorHistoryAddon* history_,
                                       SxControlChangedCallback* callback, SxRgbaPixel* boundColor_, int sections,
                                       int edgeGap, int colourSpaceGap)
    : SxColorHistoryGrid(name, history_), controlCallback(callback), boundColor(boundColor_)
{
    setBounds("0, 0, parent.width, top + 298");

    selectorLook = std::make_unique<SxSliderLookAndFeel>();
    selector = new SxColourSelectorBase(sections, edgeGap, colourSpaceGap);
    selector->setLookAndFeel(selectorLook.get());
    addAndMakeVisible(selector);
    sxSetBounds(*selector, "10, 0, parent.width, top + 200");
    selector->addChangeListener(this);
    // The calls to setCurrentColour below pass false for notify; this flag makes a changed colour
    // broadcast all the same, and changeListenerCallback depends on that.
    selector->notifyOnEveryChange = true;

    if (boundColor != nullptr)
    {
        redValue = boundColor->red;
        greenValue = boundColor->green;
        blueValue = boundColor->blue;
    }

    buildButtons(10, 160, "parent.width - 50, 149, left + 35, top + 44", "parent.width - 27, 147, left + 35, top + 44",
                 "parent.width - 35, 176, left + 35, top + 44");

    struct Row
    {
        // A reference to the member pointer, so creating a row in the loop fills redSlider,
        // greenSlider or blueSlider itself.
        SxLabelSliderPro*& slider;
        const char* name;
        const char* caption;
        float* value;
        int y;
    };
    const Row rows[] = {{redSlider, "redSlider", "Red", &redValue, 220},
                        {greenSlider, "greenSlider", "Green", &greenValue, 248},
                        {blueSlider, "blueSlider", "Blue", &blueValue, 276}};
    for (const auto& row : rows)
    {
        row.slider = new SxLabelSliderPro(row.name, nullptr, row.caption, false);
        addAndMakeVisible(row.slider);
        // The row gets the address of the float, which is why other methods write redValue and its
        // siblings and then call update().
        row.slider->bindFloatValue(row.value);
        row.slider->setListener(this);
        sxSetBounds(*row.slider, "0, " + juce::String(row.y) + ", parent.width, top + 23");
        row.slider->setRange(0, 255, 0);
    }
    // Comes last because update() uses the selector and all three rows without a null check.
    update();
}

SxColorSelectorPro::~SxColorSelectorPro()
{
    // The selector refers to this panel as a listener and to selectorLook. Both links are cut
    // here, as selectorLook is destroyed right after this body.
    selector->removeChangeListener(this);
    selector->setLookAndFeel(nullptr);
}

// Pushes boundColor out to the selector, but leaves the three floats to the caller. A selector
// colour that differs triggers a change message and so another update(); the round trip ends
// because setCurrentColour does nothing for a colour it already holds.
void SxColorSelectorPro::update()
{
    if (boundColor != nullptr)
        selector->setCurrentColour(sxToColour(*boundColor), false);
    for (auto* row : {redSlider, greenSlider, blueSlider})
        row->update();
    refreshButtons();
}

void SxColorSelectorPro::tellOwner()
{
    if (controlCallback != nullptr)
        controlCallback->controlChanged(this);
}

void SxColorSelectorPro::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (boundColor != nullptr)
    {
        const auto c = selector->getCurrentColour();
        // Maps 0..1 to 0..255 by cutting off the fraction: 0.5 gives 127.5 and so 127.
        auto channel = [](float f) { return (std::uint8_t)juce::jlimit(0, 255, (int)(f * 255.0f)); };
        *boundColor = SxRgbaPixel::fromArgb(channel(c.getFloatAlpha()), channel(c.getFloatRed()),
                                            channel(c.getFloatGreen()), channel(c.getFloatBlue()));
        redValue = boundColor->red;
        greenValue = boundColor->green;
        blueValue = boundColor->blue;
    }
    update();
    // The message arrives after buttonClicked has returned, so the flag tells that a history
    // button caused it and removal stays possible.
    if (!chosenFromHistory)
        removeButton->setEnabled(false);
    tellOwner();
    chosenFromHistory = false;
}

void SxColorSelectorPro::sliderValueChanged(juce::Slider*)
{
    if (boundColor == nullptr)
        return;
    // All three rows are read, whichever one moved, and fractions are cut off: 200.7 becomes 200.
    // Alpha has no row and keeps its bound value.
    auto channel = [](SxLabelSliderPro* row) {
        return (std::uint8_t)juce::jlimit(0, 255, (int)row->slider->getValue());
    };
    *boundColor = SxRgbaPixel::fromArgb(boundColor->alpha, channel(redSlider), channel(greenSlider),
                                        channel(blueSlider));
    removeButton->setEnabled(false);
    // The selector's change message brings the colour back to the panel.
    selector->setCurrentColour(sxToColour(*boundColor), false);
}

void SxColorSelectorPro::buttonClicked(juce::Button* button)
{
    if (button == nullptr || history == nullptr || boundColor == nullptr)
        return;
    const auto name = button->getName();
    if (name.startsWith("colorButton"))
    {
        chosenFromHistory = true;
        *boundColor = entryOf(*button);
        redValue = boundColor->red;
        greenValue = boundColor->green;
        blueValue = boundColor->blue;
        update();
        tellOwner();
        removeButton->setEnabled(true);
    }
    else if (name == "addColorButton")
    {
        history->addColor(*boundColor);
        refreshButtons();
        removeButton->setEnabled(true);
    }
    else if (name == "removeColorButton")
    {
        // Removal goes by the bound colour, not by a button index.
        history->removeColor(*boundColor);
        refreshButtons();
        removeButton->setEnabled(false);
    }
    else if (name == "loadColorButton")
    {
        showPaletteMenu();
    }
}

void SxColorSelectorPro::paletteLoaded()
{
    tellOwner();
}

//==============================================================================
ColorHistoryComponent::ColorHistoryComponent(const juce::String& name, ColorHistoryAddon* history_,
                                             ColorHistoryComponentOwner* owner_)
    : SxColorHistoryGrid(name, history_), owner(owner_)
{
    setBounds("0, 0, parent.width, top + 198");
    // Registers for history changes; the base destructor undoes this.
    if (history != nullptr)
        history->setChangedCallback(this);
    buildButtons(0, 0, "parent.width - 55, -10, left + 35, top + 44", "parent.width - 27, -10, left + 35, top + 44",
                 "parent.width - 37, 19, left + 35, top + 44");
    refreshButtons();
}

void ColorHistoryComponent::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    const auto name = button->getName();
    if (name.startsWith("colorButton"))
    {
        update();
        if (owner != nullptr)
            owner->historyColorChosen(entryOf(*button));
        removeButton->setEnabled(true);
    }
    else if (name == "addColorButton")
    {
        // The history itself is left to the owner; this grid just switches the remove button.
        if (owner != nullptr)
            owner->addColorRequested();
        removeButton->setEnabled(true);
    }
    else if (name == "removeColorButton")
    {
        if (owner != nullptr)
            owner->removeColorRequested();
        removeButton->setEnabled(false);
    }
    else if (name == "loadColorButton")
    {
        showPaletteMenu();
    }
}
