/*
 * Shows the stored palettes as a grid of picture buttons and turns clicks into a choice, a
 * deletion or a close. loadPalettes fills three parallel lists, and buildList names each tile and
 * its delete mark after the palette's index in them, which buttonClicked reads back. After a
 * deletion, a timer starts refreshList, which discards the grid and repeats both steps, so lists
 * and buttons have to be renewed together.
 */
#include "extras/controls/SxColorPaletteList.h"

#include "extras/controls/SxColorPaletteFiles.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxScroller.h"

namespace
{
const juce::String deleteMarkId = "deleteMark";

// A preview tile; its delete mark is its child and goes with it.
class PaletteTile : public juce::ImageButton
{
  public:
    using juce::ImageButton::ImageButton;
    ~PaletteTile() override { deleteAllChildren(); }
};
} // namespace

SxColorPaletteList::SxColorPaletteList() : SxSlideInComponent("SxColorPaletteList", nullptr) {}

SxColorPaletteList::~SxColorPaletteList()
{
    stopTimer(refreshTimer);
}

void SxColorPaletteList::showPaletteListPanel(SxColorPaletteListCallback* callback)
{
    paletteCallback = callback;
    loadPalettes();
    showPanel("Color Palette Presets", nullptr, "Close");
    // Runs after showPanel because buildList does nothing while inside is null.
    buildList();
}

void SxColorPaletteList::loadPalettes()
{
    palettes.clear();
    paletteNames.clear();
    paletteFiles.clear();
    for (const auto& file : SxColorPaletteFiles::findPaletteFiles())
    {
        // A palette that can't be read still adds an empty colour list, which keeps the three
        // lists in step.
        palettes.push_back(SxColorPaletteFiles::readPalette(file));
        paletteNames.add(file.getFileNameWithoutExtension());
        paletteFiles.add(file.getFullPathName());
    }
}

void SxColorPaletteList::deletePalette(int index)
{
    // The file shown at index, not the entry of a fresh listing.
    if (!juce::isPositiveAndBelow(index, paletteFiles.size()))
        return;
    // The refresh is delayed because it deletes the very button whose click is still being
    // handled. Here refreshTimer is the timer's id, and the 300 beside it is the delay in
    // milliseconds.
    if (SxColorPaletteFiles::deletePalette(juce::File(paletteFiles[index])))
        startTimer(refreshTimer, 300);
}

void SxColorPaletteList::refreshList()
{
    if (inside == nullptr)
        return;
    // The position has to be read before the next step deletes the scroller along with the other
    // children.
    if (scroller != nullptr)
        savedScrollY = scroller->getViewPositionY();
    sxDeleteChildrenLastFirst(*inside);
    scroller = nullptr;
    tileButtons.clear();
    deleteButtons.clear();
    loadPalettes();
    buildList();
}

void SxColorPaletteList::buildList()
{
    if (inside == nullptr)
        return;
    setInterceptsMouseClicks(false, true);

    scroller = new SxScroller("ImageListScroller");
    inside->addAndMakeVisible(scroller);
    sxSetBounds(*scroller, "3, 0, left+parent.width - 6, top + parent.height - 5");
    scroller->setComponentID("scrollerComponent");
    scroller->setInterceptsMouseClicks(true, true);

    const int w = scroller->getWidth();
    // With a scroller 300 wide, a tile is (300 - 16) / 2 - 12 = 130 and the gap is (300 - 260) / 3
    // = 13. Tiles then start at x = 13 and 156; the next x, 299, would overrun the width, so the
    // row wraps.
    tileSize = (w - 16) / 2 - 12;
    const int t = tileSize;
    const int gap = (w - 2 * t) / 3;

    auto* content = new SxComponent("insideComponent");
    // This height is provisional; the width already has to be right, because the wrap test below
    // uses it.
    content->setSize(w, juce::jmax(1, (int)palettes.size() * t * 2));
    int x = gap, y = 10;
    const auto shadow = sxInterfaceImage("shadow-preset");
    const auto closeMark = sxInterfaceImage("butn_close");
    juce::Component* lastTile = nullptr;
    for (int i = 0; i < paletteFiles.size(); ++i)
    {
        // A palette without its preview gets no tile; its index stays its own.
        const juce::File file(paletteFiles[i]);
        if (!SxColorPaletteFiles::previewFileOf(file).existsAsFile())
            continue;
        const auto preview = SxColorPaletteFiles::readPreview(file);

        auto* shade = new juce::ImageComponent();
        shade->setImage(shadow, juce::RectanglePlacement::fillDestination);
        shade->setBounds(x, y, t + 8, t + 8);
        shade->setInterceptsMouseClicks(false, false);
        content->addAndMakeVisible(shade);

        auto* tile = new PaletteTile(juce::String(i));
        tile->setImages(false, true, true, preview, 1.0f, {}, preview, 0.7f, {}, preview, 0.7f, {});
        tile->setBufferedToImage(true);
        tile->setBounds(x, y, t, t);
        tile->addListener(this);
        content->addAndMakeVisible(tile);

        auto* mark = new juce::ImageButton(juce::String(i));
        mark->setComponentID(deleteMarkId);
        mark->setImages(false, true, true, closeMark, 0.8f, {}, closeMark, 0.9f, {}, closeMark, 1.0f, {});
        mark->setBounds(0, 0, 23, 23);
        mark->setTooltip("Delete this palette");
        mark->addListener(this);
        tile->addAndMakeVisible(mark);
        deleteButtons.add(mark);

        auto* name = new juce::Label("textLabel", paletteNames[i]);
        name->setFont(juce::Font(12.0f));
        name->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        name->setBounds(x, y + t + 5, t, 12);
        name->setBorderSize({});
        name->setMinimumHorizontalScale(0.65f);
        name->setJustificationType(juce::Justification::centred);
        name->setInterceptsMouseClicks(false, false);
        content->addAndMakeVisible(name);

        tileButtons.add(tile);
        lastTile = tile;
        x += t + gap;
        if (x + t > content->getWidth())
        {
            x = gap;
            y += t + gap + 15;
        }
    }
    if (lastTile != nullptr)
    {
        // A full last row has already moved y below itself, so y is the height. Otherwise the last
        // tile still sits at y and one more row is added. With the sizes above, two tiles give 168
        // and three give 168 + 13 + 130 + 15 = 326.
        content->setSize(w, y);
        if (lastTile->getY() >= y)
            content->setSize(w, y + gap + t + 15);
    }

    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    scroller->setViewedComponent(content, true);
    content->addMouseListener(scroller, true);
    scroller->setViewPosition(0, savedScrollY);
}

void SxColorPaletteList::buttonClicked(juce::Button* button)
{
    if (button == nullptr || closing)
        return;
    // Tested before the index is read, because a name without digits converts to 0 and would count
    // as the first palette.
    if (button->getName() == "closeButton")
    {
        closePanel();
        return;
    }
    const int index = button->getName().getIntValue();
    if (!juce::isPositiveAndBelow(index, paletteFiles.size()))
        return;
    // The mark has the same name as its tile, so only the component ID tells a deletion from a
    // choice.
    if (button->getComponentID() == deleteMarkId)
    {
        deletePalette(index);
        return;
    }
    // Reported before closePanel, since the list deletes itself after closing.
    if (paletteCallback != nullptr)
        paletteCallback->paletteChosen(paletteNames[index], palettes[(size_t)index]);
    closePanel();
}

void SxColorPaletteList::timerCallback(int timerID)
{
    if (timerID != refreshTimer)
    {
        SxSlideInComponent::timerCallback(timerID);
        return;
    }
    // Stopping the timer first makes the refresh run once per deletion instead of repeating.
    stopTimer(timerID);
    refreshList();
}
