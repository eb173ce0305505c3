/*
 * Builds a row of tiles and keeps one of them selected. The order of calls matters: addSegment
 * collects pictures and captions, buildSegments then places the tiles and selects the first, and
 * setSelectedIndex works from there on. A click passes through buttonClicked to setSelectedIndex
 * and then to segmentCallback. Each tile's name holds its index, which ties the button back to its
 * pictures.
 */
#include "panels/PresetSegmentController.h"

namespace
{
void presetTileImages(SxImageButton& tile, const juce::Image& normal, const juce::Image& over,
                      const juce::Image& down)
{
    tile.setImages(false, true, false, normal, 1.0f, {}, over, 1.0f, {}, down, 1.0f, {}, 0.5f);
}

// Finds the label by the component ID that buildSegments gives it; null before the caption is
// added.
juce::Label* presetTileCaption(juce::Component* tile)
{
    for (auto* child : tile->getChildren())
        if (child->getComponentID() == "SxTiledButtonsLabel")
            return dynamic_cast<juce::Label*>(child);
    return nullptr;
}
} // namespace

PresetSegmentController::PresetSegmentController(bool centred) : centred(centred) {}

PresetSegmentController::~PresetSegmentController()
{
    sxDeleteChildrenLastFirst(*this);
}

void PresetSegmentController::addSegment(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                                         const juce::String& caption)
{
    auto* tile = new SxImageButton("newButton");
    presetTileImages(*tile, normal, over, down);
    tiles.add(tile);
    // Three entries per tile, so tile i has its pictures at i * 3, i * 3 + 1 and i * 3 + 2.
    tileImages.add(normal, over, down);
    captions.add(caption);
    // Half the width of the first tile's normal picture, used for all tiles: a picture 240 wide
    // gives tiles 120 wide.
    tileWidth = tileImages[0].getWidth() / 2;
    tileHeight = getHeight();
}

void PresetSegmentController::buildSegments()
{
    // Five tiles of 120 give a strip 600 wide.
    const juce::String stripWidth(tileWidth * tiles.size());
    tileStrip = new ColorComponent();
    tileStrip->colour = juce::Colour(0x00000000);
    addAndMakeVisible(tileStrip);
    sxSetBounds(*tileStrip, "0, 0, left + " + stripWidth + ", top + parent.height");
    for (int i = 0; i < tiles.size(); ++i)
    {
        auto* tile = tiles[i];
        // buttonClicked and getSelectedIndex read the index back from this name.
        tile->setName(juce::String(i));
        tile->setBounds(i * tileWidth, 0, tileWidth, tileHeight);
        tile->addListener(this);
        tileStrip->addAndMakeVisible(tile);
        tile->toFront(false);

        auto* caption = new juce::Label("SxTiledButtonsLabel", captions[i]);
        caption->setComponentID("SxTiledButtonsLabel");
        caption->setFont(juce::Font(15.0f));
        caption->setColour(juce::Label::textColourId, unselectedTextColour);
        caption->setSize(190, 23);
        caption->setCentreRelative(0.5f, 0.5f);
        caption->setJustificationType(juce::Justification::centred);
        // Lets clicks on the caption reach the tile beneath.
        caption->setInterceptsMouseClicks(false, false);
        tile->addAndMakeVisible(caption);
        caption->setCentrePosition(tileWidth / 2, tileHeight / 2);
    }
    // Replaces the left-aligned bounds: a 600 wide strip in an 800 wide parent starts at 100.
    if (centred)
        sxSetBounds(*tileStrip, "(parent.width / 2) - (width / 2), 0, left + " + stripWidth + ", top + parent.height");
    if (!tiles.isEmpty())
        setSelectedIndex(0);
}

// Changes the look and the listeners but does not call segmentCallback, so code may select a tile
// without setting off a click's effects.
void PresetSegmentController::setSelectedIndex(int index)
{
    if (index < 0 || index >= tiles.size())
        return;
    // The old tile gets its pictures and listener back before the new one is changed. Selecting
    // the same tile again therefore ends in the same state.
    if (selectedTile != nullptr)
    {
        presetTileImages(*selectedTile, savedImages[0], savedImages[1], savedImages[2]);
        selectedTile->addListener(this);
        if (auto* caption = presetTileCaption(selectedTile))
            caption->setColour(juce::Label::textColourId, unselectedTextColour);
    }
    auto* tile = tiles[index];
    // A missing picture falls back to the one before it; with only a normal picture, all three
    // states use that.
    juce::Image normal = tileImages[index * 3], over = tileImages[index * 3 + 1], down = tileImages[index * 3 + 2];
    if (!over.isValid())
        over = normal;
    if (!down.isValid())
        down = over;
    savedImages[0] = normal;
    savedImages[1] = over;
    savedImages[2] = down;
    // The pressed picture fills all three states, so hovering changes nothing on the selected
    // tile.
    presetTileImages(*tile, down, down, down);
    if (auto* caption = presetTileCaption(tile))
        caption->setColour(juce::Label::textColourId, selectedTextColour);
    tile->removeListener(this);
    selectedTile = tile;
}

// Hides the base method, which is not virtual. A call through a juce::Component pointer would
// leave the flag that buttonClicked tests unchanged.
void PresetSegmentController::setEnabled(bool shouldBeEnabled)
{
    juce::Component::setEnabled(shouldBeEnabled);
    enabled = shouldBeEnabled;
}

void PresetSegmentController::buttonClicked(juce::Button* button)
{
    if (!enabled)
        return;
    const int index = button->getName().getIntValue();
    if (index < 0 || index >= tiles.size() || tiles[index] == selectedTile)
        return;
    // Selected before the callback runs, so getSelectedIndex already gives the new tile there.
    setSelectedIndex(index);
    if (segmentCallback != nullptr)
        segmentCallback->presetSegmentChosen(index, this, button);
}
