// Snapshots of the further slider rows: each row 300 wide, bound and
// disabled (the chip rows also before their first update), a chip's colour
// selector open, an image-list row's panel open, the multi-selection panel
// with two tiles chosen, the hue slider at 0, 0.5, 1 and disabled, and the
// spare slider drawing routines.
#include <functional>
#include <memory>
#include <vector>

#include "demos/snapshots/SnapshotPictures.h"
#include "demos/snapshots/SnapshotToolkitHost.h"
#include "demos/snapshots/WidgetSnapshots.h"
#include "extras/controls/MultiSelectionImageList.h"
#include "extras/controls/SxExtraSliderRows.h"
#include "extras/controls/SxHueSelectionSlider.h"
#include "extras/controls/SxImageListSliderRows.h"
#include "image/SxResourcePack.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxImageListVariants.h"

namespace extra_rows_snapshots
{
// Builds the components that are painted for the further slider rows and lists them under the
// group "extra-rows". The row functions hand a small factory per row to addRowPictures, and
// rowStates later calls it once per state on a new Stage and then binds, updates or disables the
// row it gets back. Open panels and the open colour selector are set up on a Stage by their own
// functions, since they need steps after the row is in place. A Stage owns its rows together with
// the values, colours and pictures they point to, so both live and die together. The spare drawing
// routines need no toolkit host and sit on a plain component.
const juce::Colour panelGrey(53, 53, 53);
constexpr int rowWidth = 300;
constexpr const char* brushes = "Thumbnail_BrushStrokes";
constexpr const char* finishes = "Thumbnail_Artistic_Overlay";
// The open panel's bounds the application's owners give.
constexpr const char* panelFill = "0, 0, left + parent.width, top + parent.height";

// A main component that hosts the toolkit while it is painted, with the
// effect panel's area from panelX to the right edge below panelY. Rows sit
// in 300-pixel slots of the panel area; the stage keeps the variables they
// are bound to and the compiled pictures of their lists.
class Stage : public juce::Component, public SnapshotToolkitHost
{
  public:
    // With panelX and panelY left at 0 the panel area covers the whole stage. openPanel passes 344
    // and 33 on a 600 by 560 stage, which leaves an area 256 wide and 527 high at the right.
    Stage(int width, int height, int panelX = 0, int panelY = 0)
        : juce::Component("mainComponent"), SnapshotToolkitHost(*this, nullptr)
    {
        setSize(width, height);
        panelArea.setBounds(panelX, panelY, width - panelX, height - panelY);
        addAndMakeVisible(panelArea);
    }
    ~Stage() override
    {
        // The box goes first because it was made around boxHolder, and boxHolder is declared after
        // it: left to the members' own order, the holder would be destroyed while the box still
        // pointed to it. The rows follow while the values, colours and pictures they point to are
        // still there.
        box.reset();
        rows.clear();
        slots.clear();
        removeChildComponent(&panelArea);
        // The pack's index goes with the picture, not after the framework's
        // leak check at exit.
        releaseProcessResourcePack();
    }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(77, 77, 77));
        g.setColour(panelGrey);
        g.fillRect(panelArea.getBounds());
    }

    // The row in a slot (300 wide at x 10 unless changed) at y of the panel
    // area, as tall as the row made itself (or height when given).
    template <typename Row>
    Row& add(std::unique_ptr<Row> row, int y, int height = 0)
    {
        // The slot is a plain parent that gives the row its place in the panel area. It gets a
        // provisional height of 70 and is fitted to the row once the row has been added.
        auto slot = std::make_unique<juce::Component>();
        slot->setBounds(slotX, y, slotWidth, 70);
        // The slot itself lets clicks through, while the row inside it can still receive them.
        slot->setInterceptsMouseClicks(false, true);
        panelArea.addAndMakeVisible(*slot);
        slot->addAndMakeVisible(*row);
        // Without a height the slot ends at the row's bottom edge, so the row must have its size
        // by now. A row whose bounds are set after add() returns, such as the RGB row, has to pass
        // a height.
        slot->setSize(slotWidth, height > 0 ? height : row->getBottom());
        // The reference is taken before the move empties the pointer. It stays good when the
        // vector grows, because the vector moves pointers and not the rows themselves, and it ends
        // with the stage.
        auto& added = *row;
        slots.push_back(std::move(slot));
        rows.push_back(std::move(row));
        return added;
    }

    // Opens the list and lets its movement finish.
    static void openFully(GenericImageList& list)
    {
        list.openList();
        // Passing true puts the moving parts at their final positions instead of leaving them
        // where they were stopped. This must follow openList(), which starts the movement.
        list.animator.cancelAllAnimations(true);
        // The anchor timer's step is run by hand, after the parts have reached their places, so
        // the picture does not depend on the timer firing before it is painted.
        list.timerCallback(GenericImageList::anchorTimer);
    }

    // add() reads these at the time of the call, so a change has to come before the row is added
    // and leaves earlier slots where they were.
    int slotX = 10, slotWidth = rowWidth;
    // Rows keep pointers into this array. rowStates binds the first entry to every row it makes,
    // so the states of one picture share the value 0.25; the other two serve the second and third
    // sliders.
    float values[3] = {0.25f, 0.6f, 0.85f};
    // The chip rows are given pointers to these entries, so the array must outlive the rows.
    SxRgbaPixel colours[2] = {SxRgbaPixel::fromArgb(255, 214, 120, 60), SxRgbaPixel::fromArgb(255, 60, 130, 200)};
    // Used in two ways: some rows keep a pointer to this string, others are told to select the
    // picture of this name.
    juce::String chosenName = "Velumbr_Brush_Ver_2_2";
    SnapshotPictures pictures{9};
    // Refers to boxHolder, declared below it, which is why the destructor resets it explicitly.
    std::unique_ptr<SxCallOutBox> box;
    SxComponent boxHolder;
    // Declared after boxHolder, its parent, and therefore destroyed before it.
    std::unique_ptr<SxColorSelector> selector;

  private:
    std::vector<std::unique_ptr<juce::Component>> slots;
    // The owners of the rows; a slot has its row merely as a child component.
    std::vector<std::unique_ptr<juce::Component>> rows;
};

// How a row shows: before its first update, bound and updated, or bound
// with its sliders disabled.
enum class Shown
{
    // A fresh row is bound like the others and differs in that update() is not called on it.
    fresh,
    bound,
    disabled
};

using MakeRow = std::function<SxSlider*(Stage&, int y, Shown)>;

// The row once per state, one under the other.
std::unique_ptr<juce::Component> rowStates(const MakeRow& make, std::initializer_list<Shown> states, int pitch)
{
    // Eight pixels above the first row and one pitch per state: two states at a pitch of 52 give a
    // height of 112 with rows at 8 and 60, and three give 164 with a further row at 112. The width
    // leaves 10 pixels on both sides of the slot.
    auto stage = std::make_unique<Stage>(rowWidth + 20, 8 + pitch * (int)states.size());
    int y = 8;
    for (auto shown : states)
    {
        // The factory adds the row to the stage and returns a plain pointer to it. The stage keeps
        // the ownership, and the pointer is used without a check, so a factory must not return
        // null.
        auto* row = make(*stage, y, shown);
        // The binding comes before update(), so that the update already finds the value. Further
        // pointers are set by the factory, before the row arrives here.
        row->bindFloatValue(&stage->values[0]);
        if (shown != Shown::fresh)
            row->update();
        // A disabled row has been bound and updated as well, so it differs from the bound one by
        // this call alone.
        if (shown == Shown::disabled)
            row->setSliderEnabled(false);
        y += pitch;
    }
    return stage;
}

// Adds one picture to the list. With chips set it shows three states, otherwise the fresh one is
// left out and the stage is one pitch shorter.
void addRowPictures(std::vector<WidgetSnapshot>& list, const char* name, int pitch, const MakeRow& make,
                    bool chips = false)
{
    // The capture is by value because the stored function can run after this call has returned,
    // when the factory passed by reference is gone. Every run builds a new stage.
    list.push_back({"extra-rows", name, [=] {
                        return chips ? rowStates(make, {Shown::fresh, Shown::bound, Shown::disabled}, pitch)
                                     : rowStates(make, {Shown::bound, Shown::disabled}, pitch);
                    }});
}

// The second and third values of a row bound to the stage's.
template <typename Row>
Row& bindFurther(Stage& stage, Row& row)
{
    // Sets the second pointer, to 0.6. The three-slider row sets its third one on the returned
    // reference, which is what the return value is for.
    row.setSecondValuePointer(&stage.values[1]);
    return row;
}

// The factories ignore the state they are passed, because rowStates applies it after the row is
// made. The pitch given with each row has to exceed the row's height, or the states would overlap.
void addSliderRows(std::vector<WidgetSnapshot>& list)
{
    addRowPictures(list, "three-sliders", 52, [](Stage& stage, int y, Shown) {
        auto& row = stage.add(std::make_unique<SxLabelThreeSliders>("creases", nullptr, "Depth", "Crinkle", "Width"),
                              y);
        // Both further pointers are in place before rowStates binds the first value and calls
        // update().
        bindFurther(stage, row).setThirdValuePointer(&stage.values[2]);
        return &row;
    });
    addRowPictures(list, "black-white", 52, [](Stage& stage, int y, Shown) {
        return &stage.add(std::make_unique<SxBlackAndWhiteButtonSlider>("level", nullptr, "Black and White Level"),
                          y);
    });
    addRowPictures(list, "slider-button", 32, [](Stage& stage, int y, Shown) {
        return &stage.add(std::make_unique<SxLabelSliderButton>("amount", nullptr, "Amount", "Reset"), y);
    });
    // Gives two pictures, the full row first. The pitch is 8 pixels more than the row height in
    // both: 52 for 44 and 42 for 34.
    for (bool compact : {false, true})
        addRowPictures(list, compact ? "rgb-compact" : "rgb-full", compact ? 42 : 52,
                       [compact](Stage& stage, int y, Shown) {
                           // The height is passed because the row gets its bounds after add() has
                           // already sized the slot.
                           auto& row = stage.add(std::make_unique<SxRGBSlider>("filter", nullptr, "", compact), y,
                                                 compact ? 34 : 44);
                           row.setBounds(0, 0, rowWidth, compact ? 34 : 44);
                           // The second and third values go to green and blue here; the first is
                           // bound by rowStates.
                           row.setGreenValuePointer(&stage.values[1]);
                           row.setBlueValuePointer(&stage.values[2]);
                           return &row;
                       });
    // The closing true adds the state before the first update, so this picture has three rows at
    // 8, 60 and 112.
    addRowPictures(
        list, "chip-dual", 52,
        [](Stage& stage, int y, Shown) {
            return &bindFurther(stage, stage.add(std::make_unique<SxColorChipDualSelectionSlider>(
                                                     "glow", nullptr, "Glow Size", "Strength", &stage.colours[0], false),
                                                 y));
        },
        true);
    addRowPictures(
        list, "two-chips", 52,
        [](Stage& stage, int y, Shown) {
            // Both chips point into the stage's colours, one entry each, so neither shares its
            // colour with the other.
            return &stage.add(std::make_unique<SxTwoColorChipSelectionSlider>("duo", nullptr, "Duotone Mix",
                                                                              &stage.colours[0], &stage.colours[1],
                                                                              false),
                              y);
        },
        true);
}

// The lists are filled in two ways: from the stage's own compiled pictures, or from a named group
// such as the brushes. The rows here are spaced 68 pixels apart, except the compact one at 62.
void addImageListRows(std::vector<WidgetSnapshot>& list)
{
    addRowPictures(list, "image-list-tables", 68, [](Stage& stage, int y, Shown) {
        return &stage.add(std::make_unique<SxLabelImageListSlider>("texture", nullptr, "Texture Strength",
                                                                   stage.pictures.items(), "Textures", false, false,
                                                                   panelFill, true, true),
                          y);
    });
    for (bool compact : {false, true})
        addRowPictures(list, compact ? "image-list-compact" : "image-list-named", compact ? 62 : 68,
                       [compact](Stage& stage, int y, Shown) {
                           auto& row = stage.add(
                               std::make_unique<SxLabelImageListSlider>("brushStyle", nullptr,
                                                                        compact ? "Brush" : "Brush Strength", brushes,
                                                                        "Brush Style", false, false, panelFill, true, true,
                                                                        compact),
                               y);
                           // The pointer is set before rowStates calls update(), and it points
                           // into the stage, which outlives the row.
                           row.selectedNamePointer = &stage.chosenName;
                           return &row;
                       });
    addRowPictures(list, "multi-selection", 68, [](Stage& stage, int y, Shown) {
        return &stage.add(std::make_unique<SxLabelMultiSelectionImageListSlider>(
                              "layers", nullptr, "Layer Strength", stage.pictures.items(), "Layers", false, false,
                              panelFill, true, true),
                          y);
    });
    addRowPictures(list, "picker-image-list", 68, [](Stage& stage, int y, Shown) {
        return &stage.add(std::make_unique<SxLabelImageListSliderWithColorPickerInImageList>(
                              "tinted", nullptr, "Tinted Texture", "Tint", &stage.colours[0], stage.pictures.items(),
                              "Textures", false, false, panelFill),
                          y);
    });
    addRowPictures(
        list, "chip-image-list", 68,
        [](Stage& stage, int y, Shown) {
            return &stage.add(std::make_unique<SxColorChipImageListSlider>("paper", nullptr, "Paper Tint",
                                                                           &stage.colours[1], finishes, "Finishes",
                                                                           false),
                              y);
        },
        true);
    addRowPictures(list, "dual-image-list", 68, [](Stage& stage, int y, Shown) {
        auto& row = stage.add(std::make_unique<SxLabelDualImageListSlider>("blend", nullptr, "Blend", brushes,
                                                                           "Brushes", finishes, "Finishes", false),
                              y);
        // This row is told its choice directly by name, where the brush row above keeps a pointer
        // to the name.
        row.selectImageByName(stage.chosenName);
        return &row;
    });
    addRowPictures(list, "image-list-two-sliders", 68, [](Stage& stage, int y, Shown) {
        // The second slider takes values[1] through bindFurther, and rowStates binds the first.
        return &bindFurther(stage, stage.add(std::make_unique<SxLabelImageListTwoSliders>(
                                                 "strokes", nullptr, "Stroke Size", "Angle", brushes, "Brushes",
                                                 false),
                                             y));
    });
}

// A row at the top of the application's 256-pixel effect panel along the
// right edge of a small window, its list's panel open.
std::unique_ptr<juce::Component> openPanel(bool multi)
{
    // The panel area starts at 600 - 256 = 344 and is 33 pixels down, so the open panel has room
    // to its left.
    auto stage = std::make_unique<Stage>(600, 560, 600 - 256, 33);
    // Set before add(), which reads both, so that the slot spans the panel area from edge to edge
    // instead of starting 10 pixels in.
    stage->slotX = 0;
    stage->slotWidth = 256;
    GenericImageList* opened = nullptr;
    if (multi)
    {
        auto& row = stage->add(std::make_unique<SxLabelMultiSelectionImageListSlider>(
                                   "layers", nullptr, "Layer Strength", stage->pictures.items(), "Layers", false,
                                   false, panelFill, true, true),
                               8);
        opened = row.imageList;
    }
    else
    {
        auto& row = stage->add(std::make_unique<SxLabelImageListSlider>("brushStyle", nullptr, "Brush Strength",
                                                                        brushes, "Brush Style", false, false,
                                                                        panelFill, true, true, false),
                               8);
        // The choice is made before the list is opened, so the panel opens with it already in
        // place.
        row.selectImageByName(stage->chosenName);
        opened = row.imageList;
    }
    Stage::openFully(*opened);
    // The tiles are chosen after opening, by calling the list's click handler with the tile
    // instead of sending mouse events. Indices count from 0, so these are the second and fifth
    // tiles, and the list must hold at least five.
    if (multi)
        for (int tile : {1, 4})
            opened->buttonClicked(opened->tiles[(size_t)tile]);
    return stage;
}

// The two-chip row with its second chip's colour selector open below it.
std::unique_ptr<juce::Component> chipSelectorOpen()
{
    auto stage = std::make_unique<Stage>(420, 420);
    auto& row = stage->add(std::make_unique<SxTwoColorChipSelectionSlider>("duo", nullptr, "Duotone Mix",
                                                                          &stage->colours[0], &stage->colours[1],
                                                                          false),
                           8);
    // Bound to 0.6 and updated by hand, as this row does not pass through rowStates.
    row.bindFloatValue(&stage->values[1]);
    row.update();
    stage->selector = std::make_unique<SxColorSelector>(SxColorSelector::chipFlags, 4, 7);
    // The holder and the selector get their full size before the call-out box is made around the
    // holder.
    stage->boxHolder.setSize(300, 300);
    stage->boxHolder.addAndMakeVisible(*stage->selector);
    stage->selector->setBounds(0, 0, 300, 300);
    const auto c = stage->colours[1];
    // The colour is built from red, green and blue alone and so is opaque. No notification is
    // sent, so setting the start colour does not count as a change by the user.
    stage->selector->setCurrentColour(juce::Colour(c.red, c.green, c.blue), juce::dontSendNotification);
    // The chip's bounds are converted from its own coordinates to the stage's, the box's parent.
    // This needs the row to be in its slot already, or the box would point to the wrong place.
    const auto target = stage->getLocalArea(row.secondColorPicker, row.secondColorPicker->getLocalBounds());
    stage->box = std::make_unique<SxCallOutBox>(&stage->boxHolder, target, stage.get(), true);
    return stage;
}

// The hue slider at 0, 0.5 and 1, then disabled at 0.5.
std::unique_ptr<juce::Component> hueStates()
{
    // Four rows 72 apart give a height of 296, with tops at 8, 80, 152 and 224.
    auto stage = std::make_unique<Stage>(rowWidth + 30, 8 + 4 * 72);
    const float hues[] = {0.0f, 0.5f, 1.0f, 0.5f};
    // Static because the rows keep pointers to these floats after the function has returned, and
    // the stage's own array has three entries where four are needed. Another run writes the same
    // numbers, so a stage from an earlier run keeps its values.
    static float bound[4];
    for (int i = 0; i < 4; ++i)
    {
        auto& row = stage->add(std::make_unique<SxHueSelectionSlider>(
                                   "hue", nullptr, i == 3 ? juce::String("Hue (disabled)") : "Hue " + juce::String(hues[i])),
                               8 + i * 72);
        // Written before the binding and update(), so that the update finds the row's own hue.
        bound[i] = hues[i];
        row.bindFloatValue(&bound[i]);
        row.update();
        row.setSliderEnabled(i != 3);
    }
    return stage;
}

// A look that draws linear sliders with one of the spare routines.
class SpareRoutinesLook : public SxHueSelectSliderLookAndFeel
{
  public:
    // One value selects a pair of track and thumb: the two thumb values keep the ordinary track,
    // and darkTrack is drawn with the large thumb.
    enum Routine
    {
        smallThumb,
        largeThumb,
        darkTrack
    };
    explicit SpareRoutinesLook(Routine routine) : routine(routine) {}

    void drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float pos, float min,
                                    float max, juce::Slider::SliderStyle style, juce::Slider& slider) override
    {
        if (routine == darkTrack)
            drawDarkTrack(g, x, y, width, height, pos, style, slider);
        else
            SxSliderLookAndFeel::drawLinearSliderBackground(g, x, y, width, height, pos, min, max, style, slider);
    }
    void drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float pos, float, float,
                               juce::Slider::SliderStyle style, juce::Slider& slider) override
    {
        // The dark track also takes the second branch and gets the large thumb. The slider's
        // minimum and maximum positions are unnamed because neither routine takes them.
        if (routine == smallThumb)
            drawSmallPictureThumb(g, x, y, width, height, pos, style, slider);
        else
            drawLargePictureThumb(g, x, y, width, height, pos, style, slider);
    }

  private:
    Routine routine;
};

// The small picture thumb (enabled and disabled), the large one, and the
// dark track, across and upright.
class SpareRoutines : public juce::Component
{
  public:
    SpareRoutines()
    {
        setSize(rowWidth + 20, 200);
        // Local to this constructor, where it hides the enum of the same name outside.
        struct Shown
        {
            SpareRoutinesLook* look;
            bool vertical, enabled;
            juce::Rectangle<int> bounds;
        };
        // The four horizontal sliders are 260 wide and 42 pixels apart, the last ending at 168.
        // The upright one starts at x 280, 10 pixels clear of them, and ends at 314 of the 320
        // available.
        const Shown shown[] = {{&small, false, true, {10, 8, rowWidth - 40, 34}},
                               {&small, false, false, {10, 50, rowWidth - 40, 34}},
                               {&large, false, true, {10, 92, rowWidth - 40, 34}},
                               {&dark, false, true, {10, 134, rowWidth - 40, 34}},
                               {&dark, true, true, {rowWidth - 20, 8, 34, 184}}};
        for (const auto& s : shown)
        {
            auto slider = std::make_unique<SxSliderBase>("spare");
            slider->look = s.look;
            slider->setLookAndFeel(s.look);
            configureToolkitSlider(*slider, nullptr, 0.6);
            // Set after the general configuration, so that the direction chosen here is the one
            // that stays.
            slider->setSliderStyle(s.vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
            slider->setEnabled(s.enabled);
            slider->setBounds(s.bounds);
            addAndMakeVisible(*slider);
            sliders.push_back(std::move(slider));
        }
    }
    // The sliders use the looks below, and JUCE expects a look to outlive the components using it,
    // so they are destroyed first.
    ~SpareRoutines() override { sliders.clear(); }
    void paint(juce::Graphics& g) override { g.fillAll(panelGrey); }

  private:
    // Declared before the sliders, so that the looks are also destroyed after them by member
    // order.
    SpareRoutinesLook small{SpareRoutinesLook::smallThumb}, large{SpareRoutinesLook::largeThumb},
        dark{SpareRoutinesLook::darkTrack};
    std::vector<std::unique_ptr<SxSliderBase>> sliders;
};

// Adds entries without building a component: each stage is made when its entry's function is
// called.
const SnapshotRegistration extraRowsRegistration([](std::vector<WidgetSnapshot>& list) {
    addSliderRows(list);
    addImageListRows(list);
    list.push_back({"extra-rows", "chip-selector-open", [] { return chipSelectorOpen(); }});
    list.push_back({"extra-rows", "image-list-panel-open", [] { return openPanel(false); }});
    list.push_back({"extra-rows", "multi-selection-two-chosen", [] { return openPanel(true); }});
    list.push_back({"extra-rows", "hue", [] { return hueStates(); }});
    list.push_back({"extra-rows", "spare-routines",
                    [] { return std::unique_ptr<juce::Component>(std::make_unique<SpareRoutines>()); }});
});
} // namespace extra_rows_snapshots
