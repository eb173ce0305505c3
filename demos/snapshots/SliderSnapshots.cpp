// Snapshots of the sliders in their states, a slider held mid-drag with its
// value bubble, and the brush-size preview, each on the panels' dark grey.
#include <array>

#include "demos/snapshots/WidgetSnapshots.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxBrushSizeSlider.h"
#include "widgets/SxSlider.h"

namespace
{
// A 256-pixel column (the width of an effect's page) holding one row.
class Column : public SxComponent
{
  public:
    explicit Column(int height) { setSize(256, height); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(53, 53, 53)); }

    // Holds a slider's thumb down at a value (the bubble is a child of this
    // column) until the column goes, then lets go before the children are
    // deleted, so the slider removes its own bubble.
    void holdAt(juce::Slider& slider, double value)
    {
        // Kept for the destructor, which lets go of this one slider; a second call would replace
        // it, so a column holds at most one.
        held = &slider;
        // The press lands on the thumb where it stands now, so the move to the new value is left
        // to the drag that follows.
        slider.mouseDown(eventAt(slider, slider.getPositionOfValue(slider.getValue())));
        slider.mouseDrag(eventAt(slider, slider.getPositionOfValue(value)));
        // Remembered so that the release comes at the point where the drag ended.
        heldValue = value;
    }
    ~Column() override
    {
        if (held != nullptr)
            held->mouseUp(eventAt(*held, held->getPositionOfValue(heldValue)));
    }

  private:
    // x is a place along the track as getPositionOfValue gives it, and y is half the slider's
    // height. Press point and current point are the same in each event, so a drag carries its new
    // position but no distance from the press.
    static juce::MouseEvent eventAt(juce::Slider& slider, double x)
    {
        const juce::Point<float> position((float)x, slider.getHeight() * 0.5f);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, {}, 1.0f, 0.0f,
                                0.0f, 0.0f, 0.0f, &slider, &slider, now, position, now, 1, false);
    }

    // Not owned: the slider belongs to a row among the column's children. Null until holdAt is
    // called, and the destructor then sends nothing.
    juce::Slider* held = nullptr;
    double heldValue = 0.0;
};

std::unique_ptr<juce::Component> labelSlider(double value, bool enabled, bool inlined)
{
    auto column = std::make_unique<Column>(inlined ? 34 : 44);
    auto* row = new SxLabelSlider("canvasSlider", column.get(), "Canvas Strength", inlined);
    column->addAndMakeVisible(row);
    row->slider->setValue(value, juce::dontSendNotification);
    row->setSliderEnabled(enabled);
    return column;
}

const SnapshotRegistration sliderSnapshotsRegistration(
    [](std::vector<WidgetSnapshot>& list)
    {
        list.push_back({"sliders", "label-slider-half", [] { return labelSlider(0.5, true, false); }});
        list.push_back({"sliders", "label-slider-minimum", [] { return labelSlider(0.0, true, false); }});
        list.push_back({"sliders", "label-slider-maximum", [] { return labelSlider(1.0, true, false); }});
        list.push_back({"sliders", "label-slider-disabled", [] { return labelSlider(0.3, false, false); }});
        list.push_back({"sliders", "label-slider-inline", [] { return labelSlider(0.7, true, true); }});
        list.push_back({"sliders", "negative-to-one-centre",
                        []
                        {
                            auto column = std::make_unique<Column>(44);
                            column->addAndMakeVisible(new SxNegativeToOneLabelSlider(
                                "hueShiftSlider", column.get(), "Overall Color Tone", ""));
                            // The lambda has no written return type, so the cast makes it return
                            // the base pointer. Deleting through that pointer still runs ~Column,
                            // because juce components have virtual destructors.
                            return std::unique_ptr<juce::Component>(std::move(column));
                        }});
        list.push_back({"sliders", "negative-to-one-left",
                        []
                        {
                            auto column = std::make_unique<Column>(44);
                            auto* row = new SxNegativeToOneLabelSlider("hueShiftSlider", column.get(),
                                                                       "Overall Color Tone", "Warm");
                            column->addAndMakeVisible(row);
                            row->slider->setValue(-0.6, juce::dontSendNotification);
                            return std::unique_ptr<juce::Component>(std::move(column));
                        }});
        list.push_back({"sliders", "label-slider-mid-drag",
                        []
                        {
                            // Room above the row for the bubble.
                            auto column = std::make_unique<Column>(80);
                            auto* row =
                                new SxLabelSlider("canvasSlider", column.get(), "Canvas Strength", false);
                            column->addAndMakeVisible(row);
                            // 36 pixels above the row leave 80 - 36 = 44 for it, the height a
                            // plain label slider gets on its own.
                            row->setTopLeftPosition(0, 36);
                            // Comes after the row is placed in the column: the press and drag
                            // points are worked out from the slider's size, and the bubble needs
                            // the column as its parent.
                            column->holdAt(*row->slider, 0.62);
                            return std::unique_ptr<juce::Component>(std::move(column));
                        }});
        list.push_back({"sliders", "brush-size-row",
                        []
                        {
                            auto column = std::make_unique<Column>(33);
                            auto* row = new SxBrushSizeSlider("manualBrushSizeSlider");
                            column->addAndMakeVisible(row);
                            row->setBounds(65, 6, 150, 21);
                            // The range comes before the value, since a juce slider limits a value
                            // to the range it has at that moment; 50 set first could be cut short.
                            row->slider->setRange(10.0, 250.0, 1.0);
                            row->slider->setValue(50.0, juce::dontSendNotification);
                            return std::unique_ptr<juce::Component>(std::move(column));
                        }});
        // The two sizes fall either side of the box's 150 pixels: 50 is smaller, 250 larger. size
        // is captured by value, as the loop variable does not outlast the loop.
        for (int size : {50, 250})
            list.push_back({"sliders", "brush-preview-" + juce::String(size),
                            [size]
                            {
                                auto background = std::make_unique<SxColorComponent>();
                                background->setColor(SxRgbaPixel::fromArgb(255, 0, 0, 0));
                                background->setSize(150, 150);
                                auto* box = new SxBrushPreviewBox(size);
                                background->addAndMakeVisible(box);
                                box->setBounds(0, 0, 150, 150);
                                return std::unique_ptr<juce::Component>(std::move(background));
                            }});
    });
} // namespace

// The colour chips and the open selector.
#include "widgets/SxCallOutBox.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxLabelColorPickers.h"

namespace
{
// A colour chip with its selector open in a call-out box. The chip is a child of the backdrop; the
// selector sits in the holder, and the box is given the holder as content and the chip's bounds as
// its anchor.
class SelectorBackdrop : public SxComponent
{
  public:
    SelectorBackdrop()
    {
        setSize(380, 400);
        chip = new SxColorPicker("canvasColorPickerColor", juce::Colours::white, juce::Colours::white, false);
        addAndMakeVisible(chip);
        // Set before the box is made, because the box takes these bounds as its anchor. 178 + 11.5
        // = 189.5 puts the chip at about the middle of the 380.
        chip->setBounds(178, 8, 23, 23);
        chip->setColor(SxRgbaPixel::fromArgb(255, 196, 120, 52));
        holder.setSize(300, 300);
        selector = std::make_unique<SxColorSelector>(SxColorSelector::chipFlags, 4, 7);
        holder.addAndMakeVisible(selector.get());
        selector->setBounds(0, 0, 300, 300);
        // The same colour as the chip's, so chip and selector agree; set without notifying any
        // listener.
        selector->setCurrentColour(juce::Colour(196, 120, 52), juce::dontSendNotification);
        // Made last, with the holder at its full 300 by 300 and the chip in place. The chip's
        // bounds are in this component's coordinates, and this component is also the parent passed
        // in.
        box = std::make_unique<SxCallOutBox>(&holder, chip->getBounds(), this, true);
    }
    ~SelectorBackdrop() override
    {
        // The box goes first because it refers to the holder. The selector is then taken out of
        // the holder, so only the unique_ptr deletes it, and not the holder along with its
        // children.
        box.reset();
        holder.removeChildComponent(selector.get());
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(40, 40, 40)); }

  private:
    SxColorPicker* chip = nullptr;
    SxComponent holder;
    std::unique_ptr<SxColorSelector> selector;
    std::unique_ptr<SxCallOutBox> box;
};

// Kept at namespace scope because the pickers are given addresses, not copies; these colours have
// to outlive the components built from them.
std::array<SxRgbaPixel, 5> snapshotPalette = {
    SxRgbaPixel::fromArgb(255, 214, 182, 120), SxRgbaPixel::fromArgb(255, 122, 150, 84),
    SxRgbaPixel::fromArgb(255, 81, 120, 170), SxRgbaPixel::fromArgb(255, 160, 70, 60),
    SxRgbaPixel::fromArgb(255, 240, 236, 226)};
SxRgbaPixel snapshotCanvas = SxRgbaPixel::fromArgb(255, 196, 120, 52);
SxRgbaPixel snapshotBackground = SxRgbaPixel::fromArgb(255, 90, 90, 96);

const SnapshotRegistration colourRegistration(
    [](std::vector<WidgetSnapshot>& list)
    {
        list.push_back({"colour", "selector-open",
                        [] { return std::unique_ptr<juce::Component>(new SelectorBackdrop()); }});
        list.push_back({"colour", "five-chips",
                        []
                        {
                            auto column = std::make_unique<Column>(50);
                            auto* row = new SxLabelFiveColorPickers("colorPickersComponent", "Palette Colors",
                                                                    &snapshotPalette[0], &snapshotPalette[1],
                                                                    &snapshotPalette[2], &snapshotPalette[3],
                                                                    &snapshotPalette[4], false);
                            column->addAndMakeVisible(row);
                            // Needs the row to have its parent already: the right edge is 256 - 30
                            // = 226 and the bottom is 50, the full height of the column.
                            sxSetBounds(*row, "0,0, parent.width - 30, 50");
                            // Both calls are made by hand, so the row is laid out and brought up
                            // to date before the column is handed over.
                            row->resized();
                            row->update();
                            return std::unique_ptr<juce::Component>(std::move(column));
                        }});
        list.push_back({"colour", "chip-slider",
                        []
                        {
                            auto column = std::make_unique<Column>(44);
                            auto* row =
                                new SxColorChipSelectionSlider("canvasColorPicker", column.get(),
                                                               "Canvas Color", &snapshotCanvas, false, false);
                            column->addAndMakeVisible(row);
                            row->update();
                            return std::unique_ptr<juce::Component>(std::move(column));
                        }});
        list.push_back({"colour", "label-chip-tall",
                        []
                        {
                            auto column = std::make_unique<Column>(60);
                            auto* row = new SxLabelColorPicker("backgroundColorChip", "Background Color",
                                                               &snapshotBackground, true, false);
                            // The column owns the row from here on, while the colour it shows
                            // stays in snapshotBackground.
                            column->addAndMakeVisible(row);
                            row->update();
                            return std::unique_ptr<juce::Component>(std::move(column));
                        }});
    });
} // namespace
