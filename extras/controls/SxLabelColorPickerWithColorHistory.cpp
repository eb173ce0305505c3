/*
 * Shows a colour picker above a grid of stored colours and keeps three things in step: the bound
 * colour, the history's list and the buttons on screen. A click on a stored colour or a change in
 * the picker writes the bound colour first, then reloads the row and tells the owner through
 * controlCallback. Changes to the list go to the history, which reports back through
 * colorHistoryChanged. The buttons hold no colours of their own that matter: refreshButtons copies
 * them from the history again. Naming and palette choice finish later, in nameEntered and
 * paletteChosen.
 */
#include "extras/controls/SxLabelColorPickerWithColorHistory.h"

#include "extras/controls/SxColorPaletteFiles.h"
#include "extras/controls/SxExtraControlParts.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"
#include "widgets/SxSlider.h"

// The label's text is rebuilt from this prefix each time, so a new palette name replaces the old
// one.
const juce::String SxLabelColorPickerWithColorHistory::paletteLabelPrefix = "Color Palette : ";

namespace
{
const juce::Colour captionColour(250, 250, 250);


// A history entry; places past the list's end are empty.
SxRgbaPixel entryAt(const std::vector<SxRgbaPixel>& colours, int index)
{
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. With 3
    // colours, index 2 gives the last one and index 3 a default pixel.
    return index >= 0 && index < (int)colours.size() ? colours[(size_t)index] : SxRgbaPixel{};
}

juce::Label* makeCaption(const juce::String& name, const juce::String& text, const juce::String& bounds)
{
    auto* label = sxMakeRowCaption(name, text);
    sxSetBounds(*label, bounds);
    return label;
}

} // namespace

// Both pointers are kept, not copied, and may be null. Without a history the places stay empty,
// without a bound colour the picker stays black, and in either case button clicks do nothing. A
// history that is given must outlive the row, because the destructor still asks it for its
// callback.
SxLabelColorPickerWithColorHistory::SxLabelColorPickerWithColorHistory(const juce::String& name,
                                                                       const juce::String& caption,
                                                                       ColorHistoryAddon* history_,
                                                                       SxRgbaPixel* boundColor_, bool,
                                                                       bool dialogMode)
    : SxComponent(name), history(history_), boundColor(boundColor_)
{
    setBounds("0, 0, left + parent.width, top + 200");
    if (history != nullptr)
        history->setChangedCallback(this);

    buttonContainer = new SxComponent("colorButtonContainerComp");
    addAndMakeVisible(buttonContainer);
    buttonContainer->setBounds("0, 0, left + parent.width, top + parent.height");
    // The container covers the whole row, so it lets clicks on its bare areas through and takes
    // them only on its children.
    buttonContainer->setInterceptsMouseClicks(false, true);

    addAndMakeVisible(makeCaption("SxLabelColorPickerWithColorHistoryLabel", caption, "0, 0, left + 150, top + 23"));
    addAndMakeVisible(makeCaption("SxLabelColorPickerWithColorHistoryPaletteLabel", "Color Palettes",
                                  "100, 0, left + 150, top + 23"));

    const auto black = juce::Colours::black;
    picker = new SxColorPicker(name + "Color", black, black, dialogMode);
    addAndMakeVisible(picker);
    sxSetBounds(*picker, "10, 23, left + 35, top + 35");
    picker->callback = this;
    if (boundColor != nullptr)
        picker->setColor(*boundColor);

    paletteLabel = new SxLabel("brushSize", paletteLabelPrefix);
    paletteLabel->setFont(juce::Font(12.0f));
    paletteLabel->setColour(juce::Label::textColourId, captionColour);
    buttonContainer->addAndMakeVisible(paletteLabel);
    paletteLabel->setSize(190, 23);
    sxSetBounds(*paletteLabel, "0, 64, left + 190, top + 23");
    paletteLabel->setJustificationType(juce::Justification::centredLeft);

    const auto colours = history != nullptr ? history->getColors() : std::vector<SxRgbaPixel>();
    for (int i = 0; i < historyButtonCount; ++i)
    {
        const auto entry = entryAt(colours, i);
        auto* button = new SxColorButton(juce::String::formatted("colorButton%d", i), sxToColour(entry),
                                         entry.alpha == 0 ? juce::Colours::transparentBlack : black, true);
        buttonContainer->addAndMakeVisible(button);
        sxSetBounds(*button, juce::String::formatted("%d, %d, left + 20, top + 20", 10 + 24 * (i % 9), 90 + 28 * (i / 9)));
        button->addListener(this);
        colorButtons.push_back(button);
    }

    auto* addButton = sxMakeImageButton("addColorButton", "tool_M_add_lessSpace", "55, 17, left + 22, top + 28",
                                      "Add the chosen color to the color palette", false);
    addAndMakeVisible(addButton);
    removeButton = sxMakeImageButton("removeColorButton", "tool_M_delete_lessSpace", "55, 40, left + 22, top + 22",
                                   "Erase the selected color from the palette", false);
    addAndMakeVisible(removeButton);
    // Nothing is selected yet; a click on a stored colour or an add enables it.
    removeButton->setEnabled(false);

    auto* loadButton = new SxThreeImageButton("loadButton", "Load", false);
    addAndMakeVisible(loadButton);
    sxSetBounds(*loadButton, "90, 29, left + 50, top + 23");
    loadButton->setTooltip("Load in a color palette");
    auto* saveButton = new SxThreeImageButton("saveButton", "Save", false);
    addAndMakeVisible(saveButton);
    sxSetBounds(*saveButton, "150, 29, left + 50, top + 23");
    saveButton->setTooltip("Save a color palette to use later");
    auto* resetButton = sxMakeImageButton("resetToolButton", "icon_Mtab_reset", "210, 27, left + 24, top + 24",
                                        "Reset the color palette. This removes the palette to allow for a new one "
                                        "to be created.",
                                        true, "icon_Mtab_reset_active");
    addAndMakeVisible(resetButton);

    selectionBorder = new SxImageComponent();
    selectionBorder->setImage(sxInterfaceImage("ImageListBorder"), juce::RectanglePlacement::stretchToFit);
    // Two larger than a 20 x 20 place, which leaves a rim of one pixel all round.
    selectionBorder->setBounds(0, 0, 22, 22);
    selectionBorder->setInterceptsMouseClicks(false, false);
    // The alpha doubles as the selection state: 0 means no selection, and isSelectionShown reads
    // it.
    selectionBorder->setAlpha(0.0f);
    addAndMakeVisible(selectionBorder);

    for (juce::Button* button : {(juce::Button*)addButton, (juce::Button*)removeButton, (juce::Button*)loadButton,
                                 (juce::Button*)saveButton, (juce::Button*)resetButton})
        button->addListener(this);
    refreshButtons();
}

SxLabelColorPickerWithColorHistory::~SxLabelColorPickerWithColorHistory()
{
    // Another row may have registered with the same history since; its callback must stay.
    if (history != nullptr && history->getChangedCallback() == this)
        history->setChangedCallback(nullptr);
    animator.cancelAllAnimations(false);
}

bool SxLabelColorPickerWithColorHistory::isSelectionShown() const
{
    return selectionBorder->getAlpha() > 0.0f;
}

void SxLabelColorPickerWithColorHistory::update()
{
    // The picker and the palette label are made before the first button, so once a button exists
    // both can be used here.
    if (colorButtons.empty())
        return;
    if (boundColor != nullptr)
        picker->setColor(*boundColor);
    picker->repaint();
    refreshButtons();
}

// The number of buttons is fixed; only their colours change. Alpha 0 marks an empty place, which
// loses its outline too, and the palette label is hidden when no button has a colour to show.
void SxLabelColorPickerWithColorHistory::refreshButtons()
{
    const auto colours = history != nullptr ? history->getColors() : std::vector<SxRgbaPixel>();
    bool anyColour = false;
    for (int i = 0; i < (int)colorButtons.size(); ++i)
    {
        const auto entry = entryAt(colours, i);
        auto* button = colorButtons[(size_t)i];
        button->colour = sxToColour(entry);
        button->outlineColour = entry.alpha == 0 ? juce::Colours::transparentBlack : juce::Colours::black;
        button->repaint();
        anyColour = anyColour || entry.alpha != 0;
    }
    paletteLabel->setVisible(anyColour);
    repaint();
}

void SxLabelColorPickerWithColorHistory::showSelectionAt(const juce::Component& button)
{
    // The border lives on the row, the buttons in the container: the same
    // coordinates, since the container fills the row.
    selectionBorder->setTopLeftPosition(button.getX() - 1, button.getY() - 1);
    selectionBorder->setAlpha(1.0f);
}

// Add, remove and reset do not call this themselves; the owner hears of them when the history
// reports an edit to colorHistoryChanged.
void SxLabelColorPickerWithColorHistory::tellOwner()
{
    if (controlCallback != nullptr)
        controlCallback->controlChanged(this);
}

void SxLabelColorPickerWithColorHistory::buttonClicked(juce::Button* button)
{
    if (button == nullptr || history == nullptr || boundColor == nullptr)
        return;
    // Buttons are told apart by the names given in the constructor, so both places must change
    // together.
    const auto name = button->getName();
    if (name.startsWith("colorButton"))
    {
        // The prefix has 11 characters, so "colorButton12" gives 12, the place's index in the
        // history.
        const int index = name.substring(11).getIntValue();
        const auto entry = entryAt(history->getColors(), index);
        if (entry.alpha == 0)
            return;
        *boundColor = entry;
        showSelectionAt(*button);
        update();
        tellOwner();
        removeButton->setEnabled(true);
    }
    else if (name == "addColorButton")
    {
        history->addColor(*boundColor);
        // The border goes to the first place without a search for the added colour.
        showSelectionAt(*colorButtons.front());
        removeButton->setEnabled(true);
    }
    else if (name == "removeColorButton")
    {
        // No index of the selection is kept: the bound colour stands for it, since choosing a
        // place copies its colour there and a different colour from the picker disables this
        // button.
        history->removeColor(*boundColor);
        selectionBorder->setAlpha(0.0f);
        removeButton->setEnabled(false);
    }
    else if (name == "loadButton")
    {
        showPaletteList();
    }
    else if (name == "saveButton")
    {
        new SxNamingDialog("saveDialog", this, "Save Color Palette");
    }
    else if (name == "resetToolButton")
    {
        if (SxColorPaletteFiles::askOkCancel()("Reset Color Palettes?",
                                               "This will clear your current color palette selection"))
        {
            selectionBorder->setAlpha(0.0f);
            history->clearColors();
        }
    }
}

void SxLabelColorPickerWithColorHistory::colorChanged(juce::Component*, SxRgbaPixel colour)
{
    // An unchanged colour stops here, so the selection stays and the owner is not told.
    if (boundColor == nullptr || colour == *boundColor)
        return;
    *boundColor = colour;
    selectionBorder->setAlpha(0.0f);
    removeButton->setEnabled(false);
    tellOwner();
    update();
}

// The list passed in is ignored, as update reads the history again. After an edit the colours no
// longer match the named palette, so the name is dropped; otherwise it stays.
void SxLabelColorPickerWithColorHistory::colorHistoryChanged(std::vector<SxRgbaPixel>, bool edited)
{
    // The history tells this row of its own list, which it has saved.
    if (edited)
    {
        paletteLabel->setText(paletteLabelPrefix, juce::dontSendNotification);
        tellOwner();
    }
    update();
}

void SxLabelColorPickerWithColorHistory::nameEntered(juce::String name, SxNamingDialog*)
{
    // A failed save leaves the label's old name in place and the owner untold.
    if (!savePalette(name))
        return;
    paletteLabel->setText(paletteLabelPrefix + name, juce::dontSendNotification);
    tellOwner();
}

void SxLabelColorPickerWithColorHistory::paletteChosen(juce::String name, std::vector<SxRgbaPixel> colours)
{
    selectionBorder->setAlpha(0.0f);
    // fadeIn does nothing to a visible component at full alpha, so the container is made
    // transparent first. The border is not in the container and would not fade with it, hence its
    // own reset above.
    buttonContainer->setAlpha(0.0f);
    animator.fadeIn(buttonContainer, 600);
    paletteLabel->setText(paletteLabelPrefix + name, juce::dontSendNotification);
    if (history != nullptr)
        history->setColors(colours);
    update();
    tellOwner();
}

// The list is given this row, and the choice comes back through paletteChosen.
void SxLabelColorPickerWithColorHistory::showPaletteList()
{
    (new SxColorPaletteList())->showPaletteListPanel(this);
}

// False without a history, which is tested before it is dereferenced.
bool SxLabelColorPickerWithColorHistory::savePalette(const juce::String& name)
{
    return history != nullptr && SxColorPaletteFiles::saveHistoryAsPalette(name, *history);
}
