#pragma once

#include <vector>

#include "image/SxRgbaPixel.h"
#include "widgets/SxSlideInComponent.h"

class SxScroller;

// Told which palette the user chose in the palette list.
class SxColorPaletteListCallback
{
  public:
    virtual ~SxColorPaletteListCallback() = default;
    virtual void paletteChosen(juce::String name, std::vector<SxRgbaPixel> colours) {}
};

// The saved colour palettes as a scrolling grid of preview tiles, two to a
// row, sorted by name, in a panel that slides in over the panel area and
// stays modal while open. A tile click reports its palette and closes the
// list; the mark at a tile's corner deletes that palette. Made with new; it
// deletes itself after closing.
class SxColorPaletteList : public SxSlideInComponent
{
  public:
    SxColorPaletteList();
    ~SxColorPaletteList() override;

    // Loads the palettes, builds the grid and slides the panel in.
    virtual void showPaletteListPanel(SxColorPaletteListCallback* callback);
    // Reads every palette of the store into the three lists.
    virtual void loadPalettes();
    // Deletes the palette shown at index (file and preview) and refreshes the
    // list 300 ms later when both went.
    virtual void deletePalette(int index);
    // Rebuilds the grid from the store, keeping the scroll position.
    virtual void refreshList();
    virtual void buildList();

    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override;

    std::vector<std::vector<SxRgbaPixel>> palettes;
    juce::StringArray paletteNames;
    juce::StringArray paletteFiles;
    SxColorPaletteListCallback* paletteCallback = nullptr;
    SxScroller* scroller = nullptr;
    int tileSize = 0;
    int savedScrollY = 0;
    juce::Array<juce::Button*> tileButtons;
    juce::Array<juce::Button*> deleteButtons;

    static constexpr int refreshTimer = 300;
};
