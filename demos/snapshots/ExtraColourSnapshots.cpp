// Snapshots of the extra colour controls: the Pro slider rows and the brush
// preview beside one, the colour picker row with the history, the colour
// selector in its sections, the selector panel, the history grid with its
// palette menu, the palette list and the tab container. The palettes and the
// history live in a scratch data folder made for each picture.
#include <cstdlib>

#include "demos/snapshots/SnapshotToolkitHost.h"
#include "demos/snapshots/WidgetSnapshots.h"
#include "extras/controls/SxColorPaletteFiles.h"
#include "extras/controls/SxColorPaletteList.h"
#include "extras/controls/SxColorSelectorPro.h"
#include "extras/controls/SxColourSelectorBase.h"
#include "extras/controls/SxLabelColorPickerWithColorHistory.h"
#include "extras/controls/SxLabelSliderPro.h"
#include "extras/controls/SxTabController.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxLabel.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxScroller.h"

namespace
{
const juce::Colour colourPanelGrey(53, 53, 53);

// The user's data folder moved to a fresh scratch folder while it lives, so
// the pictures neither read nor write the real palettes and history.
class ScratchDataFolder
{
  public:
    // The folder is made before the variable points at it, so whatever reads XDG_DATA_HOME from
    // here on finds an existing, empty directory. Build this object before any code that loads or
    // saves palettes or history.
    ScratchDataFolder()
    {
        // The old value is copied into a String at once because setenv may invalidate the pointer
        // that getenv returned. If the variable is not set, previous stays empty, and the
        // destructor reads that as "remove it again".
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            previous = old;
        folder.createDirectory();
        // The final 1 tells setenv to replace an existing value; with 0 a user's own setting would
        // win and the pictures would touch the real folder.
        setenv("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    // The environment is put back before the folder is deleted, so the variable does not point at
    // a directory that is already gone.
    ~ScratchDataFolder()
    {
        if (previous.isEmpty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

  private:
    // createTempFile picks an unused name in the temp directory without creating anything there,
    // which is why the constructor still has to call createDirectory.
    juce::File folder = juce::File::createTempFile("colour-snapshots");
    juce::String previous;
};

// A main component of the given size that hosts the toolkit while it is
// painted: panel grey, with the effect panel area along its right edge, and
// the canvas at the given zoom. It owns the scratch data folder, the history
// and the colour the controls edit.
class Stage : public juce::Component, public SnapshotToolkitHost
{
  public:
    // The panel area covers the whole stage at first; brushPreview narrows it afterwards to leave
    // canvas beside it. It is added as a child here, so the destructor has to take it out again by
    // hand.
    Stage(int width, int height, float zoom = 1.0f)
        : juce::Component("mainComponent"), SnapshotToolkitHost(*this, nullptr), zoom(zoom)
    {
        setSize(width, height);
        panelArea.setBounds(0, 0, width, height);
        addAndMakeVisible(panelArea);
    }
    // The order matters. Clearing owned deletes the placed controls through their unique_ptrs, and
    // a deleted JUCE component leaves its parent, so the next step cannot delete them a second
    // time. What is left in the panel area was added there as raw pointers and is deleted next.
    ~Stage() override
    {
        // Children of the panel area and call-outs on the stage go first.
        owned.clear();
        sxDeleteChildrenLastFirst(panelArea);
        // The panel area belongs to the host base and not to the child list, so it must leave the
        // stage before the stage's remaining children are deleted.
        removeChildComponent(&panelArea);
        sxDeleteChildrenLastFirst(*this);
    }
    void paint(juce::Graphics& g) override { g.fillAll(colourPanelGrey); }
    float getZoom() override { return zoom; }

    // Takes a control into the panel area at (x, y) with the given width.
    template <typename T>
    T* place(std::unique_ptr<T> control, int x, int y, int width)
    {
        // The raw pointer is taken first because control is empty once it has been moved into
        // owned. It stays valid until the stage is destroyed, so callers may go on configuring the
        // control through it.
        auto* raw = control.get();
        panelArea.addAndMakeVisible(raw);
        // Dropping a positioner keeps a relative layout from moving the control away from the
        // fixed bounds set next.
        raw->setPositioner(nullptr);
        // A control that already has a height keeps it; one that is still at zero gets 34, the row
        // height that the tab pages also use.
        raw->setBounds(x, y, width, raw->getHeight() > 0 ? raw->getHeight() : 34);
        owned.push_back(std::move(control));
        return raw;
    }

    // Declared before history, so the data folder is redirected before the history is constructed
    // and restored only after the history is destroyed. Keep this order.
    ScratchDataFolder data;
    ColorHistoryAddon history;
    // The pickers and the selector panel receive the address of this field, so it has to live as
    // long as they do; the destructor clears them before it goes.
    SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, 214, 120, 60);
    std::vector<std::unique_ptr<juce::Component>> owned;

  private:
    float zoom;
};

// A warm-to-cool set of history colours; count of them, then empty places.
std::vector<SxRgbaPixel> historyColours(int count)
{
    // The result has 27 entries whatever count is: those from count on are value-initialised
    // pixels, which stand for empty places. A count of 20 gives 20 colours and 7 empty places; a
    // count above 27 gives no more than 27 colours.
    std::vector<SxRgbaPixel> colours;
    for (int i = 0; i < 27; ++i)
    {
        if (i >= count)
        {
            colours.push_back({});
            continue;
        }
        // Saturation cycles through 0.55, 0.70 and 0.85 and brightness alternates between 0.95 and
        // 0.70, so neighbours differ in more than hue. For i = 5 the hue is 5/27, about 0.19, the
        // saturation 0.85 and the brightness 0.70.
        const auto c = juce::Colour::fromHSV((float)i / 27.0f, 0.55f + 0.3f * (float)(i % 3) / 2.0f,
                                             0.95f - 0.25f * (float)(i % 2), 1.0f);
        colours.push_back(SxRgbaPixel::fromArgb(255, c.getRed(), c.getGreen(), c.getBlue()));
    }
    return colours;
}

// Fills a temporary history and writes it out as a named palette file. Call it only while a Stage
// lives, because the stage's scratch folder is what keeps the file away from the user's own
// palettes.
void savePalette(const juce::String& name, int count, float hueShift)
{
    ColorHistoryAddon history;
    std::vector<SxRgbaPixel> colours;
    for (int i = 0; i < count; ++i)
    {
        // fmod wraps the hue back below 1. With hueShift 0.91, colour 13 comes to 0.91 + 0.455 =
        // 1.365 and is drawn at hue 0.365. The brightness climbs in four steps from 0.55 to 0.95
        // and then starts again.
        const auto c = juce::Colour::fromHSV(std::fmod(hueShift + (float)i * 0.035f, 1.0f), 0.7f,
                                             0.55f + 0.4f * (float)(i % 4) / 3.0f, 1.0f);
        colours.push_back(SxRgbaPixel::fromArgb(255, c.getRed(), c.getGreen(), c.getBlue()));
    }
    history.setColors(colours);
    SxColorPaletteFiles::writePalette(SxColorPaletteFiles::paletteFileForName(name), history);
}

//==== Pro slider rows =========================================================
enum class RowState
{
    // This state skips update() after the value is bound; the other states call it before anything
    // else is done to the row.
    fresh,
    bound,
    hover,
    editing,
    brushSizes
};

// Builds one row and brings it into the given state by calling its handlers directly, so the state
// is reached before the function returns.
std::unique_ptr<juce::Component> proRow(RowState state)
{
    auto stage = std::make_unique<Stage>(256, 42);
    auto* row = stage->place(std::make_unique<SxLabelSliderPro>("opacitySlider", nullptr, "Opacity", false), 0, 4, 256);
    // Static because the row is given this address and is painted after the function has returned.
    // It is assigned anew on each call, since a brush-size picture leaves 120 behind.
    static float value = 0.0f;
    value = 0.65f;
    row->bindFloatValue(&value);
    if (state == RowState::brushSizes)
    {
        row->captionLabel->setText("Brush Size", juce::dontSendNotification);
        value = 120.0f;
        // Value and range are both in place before update() runs below, so the row takes 120
        // against 5 to 250 and not against the range it was built with.
        row->setRange(5, 250, 0);
    }
    if (state != RowState::fresh)
        row->update();
    // A made-up pointer move at (100, 10) inside the row, with no buttons or modifier keys, stands
    // in for a real mouse.
    if (state == RowState::hover)
        row->mouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {100.0f, 10.0f}, {}, 1.0f,
                                        0.0f, 0.0f, 0.0f, 0.0f, row, row, juce::Time(), {}, juce::Time(), 1, false));
    if (state == RowState::editing)
    {
        // The release on the number box opens its editor. It has to come before the next
        // statement, which uses editor without checking it.
        row->numberBox->mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f,
                                                 0.0f, 0.0f, 0.0f, 0.0f, row->numberBox, row->numberBox,
                                                 juce::Time(), {}, juce::Time(), 1, false));
        // The text is placed in the open editor and nothing here commits it, so the picture shows
        // a half-finished entry.
        row->numberBox->editor->setText("42", false);
    }
    return stage;
}

// A brush-size row at the bottom right of a main component, its preview
// call-out open beside it at the canvas zoom.
std::unique_ptr<juce::Component> brushPreview(float zoom)
{
    // The 480-wide stage is split into 224 pixels of canvas on the left and a 256-pixel panel area
    // on the right (224 + 256 = 480), which leaves the call-out room beside the row.
    auto stage = std::make_unique<Stage>(480, 200, zoom);
    stage->panelArea.setBounds(224, 0, 256, 200);
    auto* row = stage->place(std::make_unique<SxProBrushSizeSlider>("brushSizeSlider", nullptr, "Brush Size", false),
                             0, 120, 256);
    // Static for the same reason as in proRow: the row holds on to an address that must outlast
    // this call.
    static float size = 0.0f;
    size = 40.0f;
    row->bindFloatValue(&size);
    row->setRange(5, 250, 0);
    // Moving the value from the bound 40 to 60 is what brings up the preview. The notification is
    // synchronous, so the row has reacted before the stage is returned, and the range is set first
    // so that 60 lies inside it.
    row->setValue(60, juce::sendNotificationSync);
    return stage;
}

//==== Colour picker row with history ==========================================
enum class PickerState
{
    // Starts with 27 history colours; the other states start with 20 and so show 7 empty places.
    full,
    chosen,
    reset,
    paletteLoaded
};

// The row works directly on the stage's history and colour, so a click or a loaded palette changes
// the stage's own data and not a copy made here.
std::unique_ptr<juce::Component> pickerRow(PickerState state)
{
    auto stage = std::make_unique<Stage>(256, 210);
    stage->history.setColors(historyColours(state == PickerState::full ? 27 : 20));
    auto* row = stage->place(std::make_unique<SxLabelColorPickerWithColorHistory>(
                                 "HandTintBrushColorPicker", "Brush Color", &stage->history, &stage->colour, false,
                                 false),
                             0, 5, 256);
    // place() settled the height before the history grid was accounted for; 200 makes room for it,
    // and the row then spans 5 to 205 on the 210-high stage.
    row->setSize(256, 200);
    // Index 11 is the twelfth place, which is filled because this state has 20 colours.
    if (state == PickerState::chosen)
        row->buttonClicked(row->colorButtons[11]);
    if (state == PickerState::reset)
    {
        // askOkCancel() gives access to a replaceable function. It is kept here, swapped for one
        // that answers yes at once so that no dialog holds up the picture, and put back straight
        // after the click.
        auto ask = SxColorPaletteFiles::askOkCancel();
        SxColorPaletteFiles::askOkCancel() = [](const juce::String&, const juce::String&) { return true; };
        juce::Button* reset = nullptr;
        // The button is looked up by its component name, so renaming it in the row means changing
        // the string here too.
        for (auto* child : row->getChildren())
            if (child->getName() == "resetToolButton")
                reset = dynamic_cast<juce::Button*>(child);
        row->buttonClicked(reset);
        SxColorPaletteFiles::askOkCancel() = ask;
    }
    if (state == PickerState::paletteLoaded)
    {
        // The palette makes the full trip through a file: written, read back, then handed to the
        // row as if picked from the list. Its hues run from 0.02 to 0.02 + 26 * 0.035 = 0.93, so
        // they do not wrap.
        savePalette("Autumn", 27, 0.02f);
        const auto file = SxColorPaletteFiles::paletteFileForName("Autumn");
        row->paletteChosen("Autumn", SxColorPaletteFiles::readPalette(file));
        // The argument true moves the animated components to their final positions, so the picture
        // shows the finished change and not a frame of it.
        row->animator.cancelAllAnimations(true);
    }
    return stage;
}

//==== Colour selector =========================================================
class SwatchSelector : public SxColourSelectorBase
{
  public:
    // The sections are fixed here, which is why selector() ignores its sections argument when
    // swatches are asked for.
    SwatchSelector() : SxColourSelectorBase(showColourSpace | showColourPreview, 4, 7) {}
    int getNumSwatches() const override { return 16; }
    juce::Colour getSwatchColour(int i) const override
    {
        // Swatches 4, 9 and 14 are half transparent, so the picture also covers translucent
        // colours. Hue stops at 15/16, so the last swatch does not repeat the first one's red.
        return juce::Colour::fromHSV((float)i / 16.0f, 0.75f, 0.9f, i % 5 == 4 ? 0.5f : 1.0f);
    }
};

// The selector on a 256-pixel panel with a 10-pixel margin, at a warm orange.
std::unique_ptr<juce::Component> selector(int sections, bool swatches)
{
    // Both branches end up in a base-class pointer, so the set-up below is shared. The swatch
    // version brings its own sections.
    std::unique_ptr<SxColourSelectorBase> made =
        swatches ? std::make_unique<SwatchSelector>() : std::make_unique<SxColourSelectorBase>(sections, 4, 7);
    made->setLookAndFeel(SxSliderLookAndFeel::getSharedInstance());
    // The alpha of 200 keeps the colour slightly transparent, so the preview and the alpha channel
    // have something other than full opacity to show.
    made->setCurrentColour(juce::Colour((juce::uint8)214, (juce::uint8)120, (juce::uint8)60, (juce::uint8)200), false);
    // The height follows the parts shown: 220 with swatches, 250 with channel sliders, otherwise
    // 160. A colour space with a preview but no sliders therefore gets 160.
    const int height = swatches ? 220 : (sections & SxColourSelectorBase::showChannelSliders) != 0 ? 250 : 160;
    made->setSize(236, height);
    // release() gives up ownership here and hands the raw pointer to the backdrop. The width works
    // out as 236 + 2 * 10 = 256.
    return onBackdrop(made.release(), 10);
}

// The panel shares the stage's history, which has 12 colours and 15 empty places, and edits the
// stage's colour.
std::unique_ptr<juce::Component> proPanel()
{
    auto stage = std::make_unique<Stage>(256, 306);
    stage->history.setColors(historyColours(12));
    stage->place(std::make_unique<SxColorSelectorPro>("colorSelectorPro", &stage->history, nullptr, &stage->colour,
                                                      SxColourSelectorBase::showColourSpace, 4, 7),
                 0, 4, 246);
    return stage;
}

// The grid sits at y 20 and is 60 high, so it ends exactly at the bottom of the 80-high stage. The
// popover version is 70 higher to give the menu space below the grid.
std::unique_ptr<juce::Component> historyGrid(bool withPopover)
{
    auto stage = std::make_unique<Stage>(256, withPopover ? 150 : 80);
    stage->history.setColors(historyColours(10));
    auto* grid = stage->place(std::make_unique<ColorHistoryComponent>("colorHistory", &stage->history, nullptr), 5,
                              20, 246);
    grid->setSize(246, 60);
    if (withPopover)
        grid->showPaletteMenu();
    return stage;
}

//==== Palette list ============================================================
std::unique_ptr<juce::Component> paletteList(int palettes, bool scrolled)
{
    // The stage has to exist before the palettes are saved, because it is what redirects the data
    // folder.
    auto stage = std::make_unique<Stage>(256, 420);
    const char* names[] = {"Autumn", "Sea Glass", "Portrait Skin", "Meadow", "Dusk", "Terracotta", "Ink", "Moss"};
    // Even palettes are full with 27 colours and odd ones hold 14, so full and partly filled
    // entries alternate. The modulo keeps the index inside the eight names; a count above eight
    // would use the first names again.
    for (int i = 0; i < palettes; ++i)
        savePalette(names[i % 8], i % 2 == 0 ? 27 : 14, (float)i * 0.13f);
    // The list is made after the files are written, so they are there when it opens. With no
    // palettes saved it shows its empty state.
    auto* list = new SxColorPaletteList();
    list->showPaletteListPanel(nullptr);
    // Where the slide ends.
    list->stopTimer(SxSlideInComponent::slideInTimer);
    // With the timer stopped and the positioner gone, nothing moves the panel away from the
    // full-stage bounds set next.
    list->setPositioner(nullptr);
    list->setBounds(0, 0, 256, 420);
    // The scroller is checked because the list may have none; otherwise the view is moved 120
    // pixels down.
    if (scrolled && list->scroller != nullptr)
        list->scroller->setViewPosition(0, 120);
    return stage;
}

//==== Tab container ===========================================================
std::unique_ptr<juce::Component> tabPages(int selected)
{
    auto stage = std::make_unique<Stage>(256, 130);
    // The tab container is given the address of index, so it is static and set again for each
    // picture.
    static int index = 0;
    index = selected;
    auto tabs = std::make_unique<SxTabController>(&index, "toolEffectTabController");
    auto* raw = stage->place(std::move(tabs), 10, 8, 230);
    // A relative rectangle replaces the bounds from place(): left 10, top 8, right 10 + 230 = 240,
    // bottom 8 + 200 = 208. The stage is 130 high, so the lower part of the container is cut off.
    raw->setBounds("10, 8, left + 230, top + 200");
    raw->addPages(3, 0, 0);
    const char* captions[3][2] = {{"Brush Size", "Softness"}, {"Tint Strength", "Spread"}, {"Eraser Size", nullptr}};
    // Static for the same reason as index; every row is bound to its own element.
    static float values[3][2] = {};
    // A null caption ends a page early: the third page gets one row, the others two.
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 2 && captions[p][r] != nullptr; ++r)
        {
            auto* row = new SxLabelSliderPro("row", nullptr, captions[p][r], false);
            // Each row gets a value of its own, so the pages can be told apart. Page 1, row 1
            // gives 0.25 + 0.3 + 0.1 = 0.65.
            values[p][r] = 0.25f + 0.3f * (float)r + 0.1f * (float)p;
            row->bindFloatValue(&values[p][r]);
            row->setSize(230, 34);
            raw->pages[(size_t)p]->addRow(row, true);
        }
    // The layout waits until all rows are in, so it runs once per page.
    for (auto* page : raw->pages)
        page->layoutRows();
    // update() comes after the pages are filled. The fade-in timer is then fired by hand instead
    // of waiting for the message loop, and the animation it may start is carried to its end at
    // once.
    raw->update();
    raw->timerCallback(SxTabController::fadeInTimer);
    raw->animator.cancelAllAnimations(true);
    return stage;
}

// The list receives functions, not components, so nothing is built and no scratch folder is made
// until a picture is drawn.
const SnapshotRegistration extraColourSnapshotsRegistration(
    [](std::vector<WidgetSnapshot>& list)
    {
        const std::pair<const char*, RowState> rows[] = {{"pro-row-fresh", RowState::fresh},
                                                          {"pro-row-bound", RowState::bound},
                                                          {"pro-row-hover", RowState::hover},
                                                          {"pro-row-editing", RowState::editing},
                                                          {"pro-row-5-250", RowState::brushSizes}};
        // The capture is written as state = state because C++17 does not let a lambda capture a
        // structured binding directly.
        for (auto [name, state] : rows)
            list.push_back({"extra-colour", name, [state = state] { return proRow(state); }});
        list.push_back({"extra-colour", "brush-preview-zoom-0.5", [] { return brushPreview(0.5f); }});
        list.push_back({"extra-colour", "brush-preview-zoom-2", [] { return brushPreview(2.0f); }});

        const std::pair<const char*, PickerState> pickers[] = {{"picker-row-full", PickerState::full},
                                                                {"picker-row-colour-chosen", PickerState::chosen},
                                                                {"picker-row-reset", PickerState::reset},
                                                                {"picker-row-palette-loaded",
                                                                 PickerState::paletteLoaded}};
        for (auto [name, state] : pickers)
            list.push_back({"extra-colour", name, [state = state] { return pickerRow(state); }});

        using S = SxColourSelectorBase;
        list.push_back({"extra-colour", "selector-8", [] { return selector(S::showColourSpace, false); }});
        list.push_back({"extra-colour", "selector-2-8",
                        [] { return selector(S::showColourPreview | S::showColourSpace, false); }});
        list.push_back({"extra-colour", "selector-15",
                        [] {
                            return selector(S::showAlphaChannel | S::showColourPreview | S::showChannelSliders |
                                                S::showColourSpace,
                                            false);
                        }});
        list.push_back({"extra-colour", "selector-swatches", [] { return selector(0, true); }});
        list.push_back({"extra-colour", "pro-panel", [] { return proPanel(); }});
        list.push_back({"extra-colour", "history-grid", [] { return historyGrid(false); }});
        list.push_back({"extra-colour", "history-grid-popover", [] { return historyGrid(true); }});
        list.push_back({"extra-colour", "palette-list-3", [] { return paletteList(3, false); }});
        list.push_back({"extra-colour", "palette-list-empty", [] { return paletteList(0, false); }});
        list.push_back({"extra-colour", "palette-list-scrolled", [] { return paletteList(8, true); }});
        // The third page is built in both pictures but is not selected in either.
        for (int page : {0, 1})
            list.push_back({"extra-colour", "tab-page-" + juce::String(page), [page] { return tabPages(page); }});
    });
} // namespace
