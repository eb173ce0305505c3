/*
 * Checks slider rows that combine sliders with captions, buttons or colour chips: where the parts
 * sit, who hears about a change, and what gets written to the bound variables. The tests build
 * rows through the fixture's add and then drive them from outside, by setting values, sending
 * made-up mouse events, triggering buttons or calling colorChanged as a chip would. Small
 * recorders stand in for the owner and keep what they are told, in order. Button clicks and some
 * slider notices arrive through the message queue, so passMessageLoop has to run before a recorder
 * is judged, even when the expected result is silence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "extras/controls/SxExtraSliderRows.h"
#include "tests/extras/controls/RowTestSupport.h"
#include "tests/widgets/ImageListFixtures.h"
#include "tests/widgets/WidgetTestHelpers.h"

namespace
{
// Keeps the value and not the slider, so a test that wants to know which slider spoke must give
// each one a different value.
struct RowValueListener : juce::Slider::Listener
{
    void sliderValueChanged(juce::Slider* slider) override { heard.push_back(slider->getValue()); }
    std::vector<double> heard;
};

// Stores names in the order of arrival, so one comparison with a StringArray checks the senders,
// their order and that there were no extra calls.
struct RowControlRecorder : SxControlChangedCallback
{
    void controlChanged(juce::Component* control) override { names.add(control->getName()); }
    juce::StringArray names;
};

// Both lists grow by one entry per call, so the same index in each belongs to the same pick.
struct RowColourRecorder : SxColorPickerCallback
{
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override
    {
        sources.add(source->getName());
        colours.push_back(colour);
    }
    juce::StringArray sources;
    std::vector<SxRgbaPixel> colours;
};

// Compares channel by channel and exactly, alpha included; a colour that is off by one in a single
// channel counts as different.
bool rowSamePixel(SxRgbaPixel a, SxRgbaPixel b)
{
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Turns the value into an x position on the slider and calls the mouse handler directly at half
// height. The slider needs its final bounds first, because the position of a value depends on its
// width.
void rowPress(juce::Slider& slider, double value)
{
    slider.mouseDown(mouseEventAt(slider, {(float)slider.getPositionOfValue(value), slider.getHeight() * 0.5f}));
}
// Continues a press made with rowPress on the same slider. The value makes a round trip through a
// mouse position, so the slider may end slightly beside the one asked for.
void rowDragTo(juce::Slider& slider, double value)
{
    slider.mouseDrag(mouseEventAt(slider, {(float)slider.getPositionOfValue(value), slider.getHeight() * 0.5f}));
}
// Ends the gesture. Pass the value of the last press or drag, so that the release happens where
// the mouse already is.
void rowRelease(juce::Slider& slider, double value)
{
    slider.mouseUp(mouseEventAt(slider, {(float)slider.getPositionOfValue(value), slider.getHeight() * 0.5f}));
}

using RowRect = juce::Rectangle<int>;
using RowsFixture = RowColumnFixture;
} // namespace

TEST_F(RowsFixture, RowsLayOutAt300Wide)
{
    auto& three = add(std::make_unique<SxLabelThreeSliders>("creases", nullptr, "Depth", "Crinkle", "Width"));
    auto& bw = add(std::make_unique<SxBlackAndWhiteButtonSlider>("level", nullptr, "Level"));
    auto& button = add(std::make_unique<SxLabelSliderButton>("amount", nullptr, "Amount", "Reset"));
    auto& rgb = add(std::make_unique<SxRGBSlider>("filter", nullptr, "", false));
    auto& compact = add(std::make_unique<SxRGBSlider>("filterSmall", nullptr, "", true));
    // The two RGB rows get their bounds by hand, 44 high with captions above the sliders and 34
    // high for the compact form with its letters beside them; the expected places below depend on
    // these sizes.
    rgb.setBounds(0, 0, 300, 44);
    compact.setBounds(0, 0, 300, 34);
    SxRgbaPixel colour, second;
    auto& dual = add(std::make_unique<SxColorChipDualSelectionSlider>("glow", nullptr, "Size", "Strength", &colour,
                                                                      false));
    auto& twoChips = add(std::make_unique<SxTwoColorChipSelectionSlider>("duo", nullptr, "Mix", &colour, &second,
                                                                         false));
    // Bounds are relative to the parent. The three-slider row tiles its width without gaps: 5 to
    // 105, 105 to 200, 200 to 300. The black and white row leaves 5 pixels between parts: the
    // slider ends at 5 + 196 = 201, white covers 206 to 250 and black starts at 255.
    expectPlaces({
        {"three: row", &three, RowRect(0, 0, 300, 44)},
        {"three: first", three.slider, RowRect(5, 10, 100, 34)},
        {"three: second", three.secondSlider, RowRect(105, 10, 95, 34)},
        {"three: third", three.thirdSlider, RowRect(200, 10, 100, 34)},
        {"three: first caption", three.firstLabel, RowRect(0, 0, 190, 23)},
        {"three: second caption", three.secondLabel, RowRect(100, 0, 190, 23)},
        {"three: third caption", three.thirdLabel, RowRect(195, 0, 190, 23)},
        {"black-white: slider", bw.slider, RowRect(5, 10, 196, 34)},
        {"black-white: white", bw.whiteButton, RowRect(206, 12, 44, 23)},
        {"black-white: black", bw.blackButton, RowRect(255, 12, 44, 23)},
        {"button row", &button, RowRect(0, 0, 300, 23)},
        {"button row: caption", button.label, RowRect(0, 0, 80, 23)},
        {"button row: slider", button.slider, RowRect(80, 2, 160, 23)},
        {"button row: button", button.button, RowRect(245, 2, 50, 21)},
        {"rgb: red", rgb.slider, RowRect(5, 10, 100, 34)},
        {"rgb: green", rgb.greenSlider, RowRect(105, 10, 95, 34)},
        {"rgb: blue", rgb.blueSlider, RowRect(200, 10, 100, 34)},
        {"rgb compact: red", compact.slider, RowRect(15, 0, 75, 34)},
        {"rgb compact: green", compact.greenSlider, RowRect(120, 0, 75, 34)},
        {"rgb compact: blue", compact.blueSlider, RowRect(225, 0, 75, 34)},
        {"rgb compact: R", rowChild(compact, "SxRGBSliderRedLabel"), RowRect(0, 5, 20, 23)},
        {"rgb compact: G", rowChild(compact, "SxRGBSliderGreenLabel"), RowRect(105, 5, 20, 23)},
        {"rgb compact: B", rowChild(compact, "SxRGBSliderBlueLabel"), RowRect(210, 5, 20, 23)},
        {"dual: first", dual.slider, RowRect(5, 10, 120, 34)},
        {"dual: second", dual.secondSlider, RowRect(130, 10, 115, 34)},
        {"dual: second caption", dual.secondLabel, RowRect(125, 0, 190, 23)},
        {"dual: chip", dual.colorPicker, RowRect(250, 16, 44, 23)},
        {"two chips: row", &twoChips, RowRect(0, 0, 295, 44)},
        {"two chips: slider", twoChips.slider, RowRect(5, 10, 180, 34)},
        {"two chips: first", twoChips.colorPicker, RowRect(192, 12, 44, 23)},
        {"two chips: second", twoChips.secondColorPicker, RowRect(246, 12, 44, 23)},
    });
    // Full-form captions are 190 wide, centred over their sliders.
    const std::pair<const char*, float> centres[] = {
        {"SxRGBSliderRedLabel", 55.0f}, {"SxRGBSliderGreenLabel", 152.5f}, {"SxRGBSliderBlueLabel", 250.0f}};
    // The centres follow from the slider places above: green runs from 105 to 200, so its middle
    // is 152.5. Integer bounds cannot hit a half pixel, hence the tolerance of 1. The red caption,
    // 190 wide around 55, begins left of the row at about -40.
    for (auto [name, centre] : centres)
    {
        auto* caption = rowChild(rgb, name);
        ASSERT_NE(caption, nullptr) << name;
        EXPECT_EQ(caption->getWidth(), 190) << name;
        EXPECT_NEAR((float)caption->getBounds().getCentreX(), centre, 1.0f) << name;
    }
}

// addListener reaches the first slider only; addListenerToAll every slider.
TEST_F(RowsFixture, ListenersReachTheirSliders)
{
    SxRgbaPixel colour;
    auto& three = add(std::make_unique<SxLabelThreeSliders>("creases", nullptr, "Depth", "Crinkle", "Width"));
    auto& rgb = add(std::make_unique<SxRGBSlider>("filter", nullptr, "", false));
    auto& dual = add(std::make_unique<SxColorChipDualSelectionSlider>("glow", nullptr, "Size", "Strength", &colour,
                                                                      false));
    // The rows are handled as SxSlider here, while addListenerToAll is called on the concrete row;
    // the lambdas carry that call so that one loop can serve three row types.
    struct Case
    {
        SxSlider* row;
        std::vector<juce::Slider*> sliders;
        std::function<void(juce::Slider::Listener*)> addToAll;
    };
    const Case cases[] = {
        {&three, {three.slider, three.secondSlider, three.thirdSlider}, [&](auto* l) { three.addListenerToAll(l); }},
        {&rgb, {rgb.slider, rgb.greenSlider, rgb.blueSlider}, [&](auto* l) { rgb.addListenerToAll(l); }},
        {&dual, {dual.slider, dual.secondSlider}, [&](auto* l) { dual.addListenerToAll(l); }},
    };
    for (const auto& c : cases)
    {
        RowValueListener first, all;
        c.row->addListener(&first);
        c.addToAll(&all);
        // A null listener must be ignored: the sliders below still have to notify the two real
        // ones, with the same counts.
        c.addToAll(nullptr);
        // Each slider moves to its own value, so the values heard name the sliders.
        std::vector<double> values;
        for (size_t i = 0; i < c.sliders.size(); ++i)
        {
            // Gives 0.1, 0.2 and 0.3 for a three-slider row. The listener on the first slider may
            // hear 0.1 only, the other one hears them all in this order.
            values.push_back(0.1 * (double)(i + 1));
            // The synchronous notification calls the listeners before setValue returns, so no
            // message loop is needed before the checks.
            c.sliders[i]->setValue(values.back(), juce::sendNotificationSync);
        }
        // The size is asserted, not just expected, because the next line reads element 0.
        ASSERT_EQ(first.heard.size(), 1u) << c.row->getName();
        EXPECT_NEAR(first.heard[0], values[0], 1e-9) << c.row->getName();
        ASSERT_EQ(all.heard.size(), values.size()) << c.row->getName();
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(all.heard[i], values[i], 1e-9) << c.row->getName() << " " << i;
        // The listeners end with this pass of the loop but the sliders live on in the fixture, so
        // both have to be taken off. Removing one from a slider it was never added to does no
        // harm.
        for (auto* s : c.sliders)
            s->removeListener(&first), s->removeListener(&all);
    }
}

// Disabling reaches every slider of a row (the RGB row's green and blue
// too) and leaves captions and chips alone; enabling brings them back.
TEST_F(RowsFixture, EnablingReachesEverySlider)
{
    SxRgbaPixel colour;
    auto& three = add(std::make_unique<SxLabelThreeSliders>("creases", nullptr, "Depth", "Crinkle", "Width"));
    auto& rgb = add(std::make_unique<SxRGBSlider>("filter", nullptr, "", true));
    auto& dual = add(std::make_unique<SxColorChipDualSelectionSlider>("glow", nullptr, "Size", "Strength", &colour,
                                                                      false));
    auto& twoChips = add(std::make_unique<SxTwoColorChipSelectionSlider>("duo", nullptr, "Mix", &colour, &colour,
                                                                         false));
    const std::vector<std::pair<SxSlider*, std::vector<juce::Component*>>> cases = {
        {&three, {three.slider, three.secondSlider, three.thirdSlider}},
        {&rgb, {rgb.slider, rgb.greenSlider, rgb.blueSlider}},
        {&dual, {dual.slider, dual.secondSlider}},
        {&twoChips, {twoChips.slider}},
    };
    // Disabling comes first so that the second pass shows a real change back; the other way round,
    // enabling would find the sliders already enabled.
    for (const auto& [row, sliders] : cases)
        for (bool enabled : {false, true})
        {
            row->setSliderEnabled(enabled);
            for (auto* s : sliders)
                EXPECT_EQ(s->isEnabled(), enabled) << row->getName() << " " << s->getComponentID();
            // Only direct children are visited, and whatever is not a juce::Slider has to stay
            // enabled in both passes.
            for (auto* c : row->getChildren())
                if (dynamic_cast<juce::Slider*>(c) == nullptr)
                {
                    EXPECT_TRUE(c->isEnabled()) << row->getName() << " " << c->getName();
                }
        }
}

// update moves each slider to its bound value without telling anyone; an
// unbound slider keeps its value.
TEST_F(RowsFixture, UpdateReloadsBoundSlidersSilently)
{
    auto& three = add(std::make_unique<SxLabelThreeSliders>("creases", nullptr, "Depth", "Crinkle", "Width"));
    float third = 0.25f;
    three.setThirdValuePointer(&third);
    // The second slider has no variable, so 0.7 is put there by hand and must survive update. The
    // first one is unbound too and is expected at the 0.5 it already had.
    three.secondSlider->setValue(0.7, juce::dontSendNotification);
    RowValueListener all;
    three.addListenerToAll(&all);
    three.update();
    EXPECT_NEAR(three.slider->getValue(), 0.5, 1e-6);
    EXPECT_NEAR(three.secondSlider->getValue(), 0.7, 1e-6);
    EXPECT_NEAR(three.thirdSlider->getValue(), 0.25, 1e-6);

    auto& rgb = add(std::make_unique<SxRGBSlider>("filter", nullptr, "", false));
    float red = 0.1f, green = 0.2f, blue = 0.3f;
    rgb.setRedValuePointer(&red);
    rgb.setGreenValuePointer(&green);
    rgb.setBlueValuePointer(&blue);
    rgb.addListenerToAll(&all);
    // Changed after binding and before update: reading 0.9 and not 0.3 shows that the row keeps
    // the pointer and looks at the variable anew.
    blue = 0.9f;
    rgb.update();
    EXPECT_NEAR(rgb.slider->getValue(), 0.1, 1e-6);
    EXPECT_NEAR(rgb.greenSlider->getValue(), 0.2, 1e-6);
    EXPECT_NEAR(rgb.blueSlider->getValue(), 0.9, 1e-6);
    // Lets queued notifications arrive before the list is checked; without this a late message
    // would go unnoticed. The same listener sits on the sliders of both rows, so one check covers
    // the two updates.
    passMessageLoop();
    EXPECT_TRUE(all.heard.empty());
}

// A further slider writes its variable and reports once at the release of
// a drag that changed it; a click that changes nothing writes and tells
// nothing. Its value bubble shows on the main component when the row was
// given no popup parent (the RGB row: whatever it was given).
TEST_F(RowsFixture, FurtherSlidersReportAtReleaseWithTheirBubbleOnTheMainComponent)
{
    juce::Component elsewhere;
    auto& three = add(std::make_unique<SxLabelThreeSliders>("creases", nullptr, "Depth", "Crinkle", "Width"));
    auto& rgb = add(std::make_unique<SxRGBSlider>("filter", &elsewhere, "", false));
    rgb.setBounds(0, 50, 300, 44);
    // The first slider's row got no popup parent, the other two belong to the RGB row that was
    // given elsewhere. The casts give the list a single element type.
    for (auto* slider : {(juce::Slider*)three.thirdSlider, (juce::Slider*)rgb.blueSlider, (juce::Slider*)rgb.slider})
    {
        auto* base = static_cast<SxSliderBase*>(slider);
        float bound = 0.5f;
        base->bindFloatValue(&bound);
        // The slider starts at the value of its variable, so the click at 0.5 below is one that
        // changes nothing. It is set silently and before the listener is added.
        base->setValue(0.5, juce::dontSendNotification);
        RowValueListener owner;
        slider->addListener(&owner);

        rowPress(*slider, 0.5);
        rowRelease(*slider, 0.5);
        passMessageLoop();
        EXPECT_TRUE(owner.heard.empty()) << slider->getComponentID();
        EXPECT_EQ(bound, 0.5f);

        rowPress(*slider, 0.5);
        // Counted between press and drag, while the mouse is still down. Only visible bubbles that
        // are direct children of the main component count, and elsewhere must have received no
        // child at all.
        int bubbles = 0;
        for (auto* c : host.mainComponent.getChildren())
            bubbles += dynamic_cast<juce::BubbleComponent*>(c) != nullptr && c->isVisible() ? 1 : 0;
        EXPECT_EQ(bubbles, 1) << slider->getComponentID();
        EXPECT_EQ(elsewhere.getNumChildComponents(), 0);
        rowDragTo(*slider, 0.8);
        // The slider has moved but the variable still holds 0.5, exactly representable as a float,
        // so an exact comparison is enough to show that nothing was written.
        EXPECT_EQ(bound, 0.5f) << "written at release";
        rowRelease(*slider, 0.8);
        passMessageLoop();
        // The value comes from a mouse position, so anything from 0.789 to 0.811 passes.
        EXPECT_NEAR(bound, 0.8f, 0.011f) << slider->getComponentID();
        EXPECT_EQ(owner.heard.size(), 1u) << slider->getComponentID();
        // The listener and the bound float are locals of this pass while the slider stays in the
        // fixture. Both links are cut here so that the slider is not left with pointers to ended
        // objects.
        slider->removeListener(&owner);
        base->bindFloatValue(nullptr);
    }
}

TEST_F(RowsFixture, ButtonClicksGoToTheControlCallback)
{
    auto& bw = add(std::make_unique<SxBlackAndWhiteButtonSlider>("level", nullptr, "Level"));
    auto& row = add(std::make_unique<SxLabelSliderButton>("amount", nullptr, "Amount", "Reset"));
    float bound = 0.3f;
    bw.bindFloatValue(&bound);
    // Loads 0.3 into the slider, so the last two checks can tell that the clicks moved neither the
    // variable nor the slider.
    bw.update();

    // Nobody listening yet: nothing happens.
    bw.blackButton->triggerClick();
    row.button->triggerClick();
    // triggerClick only queues the click. The queue must be emptied before the callbacks are set,
    // or these first two clicks would reach the recorder as well.
    passMessageLoop();

    RowControlRecorder owner;
    bw.controlCallback = &owner;
    row.controlCallback = &owner;
    bw.blackButton->triggerClick();
    row.button->triggerClick();
    bw.whiteButton->triggerClick();
    passMessageLoop();
    // The names come in click order and are built from the row's name and a suffix, so "level"
    // reports as "levelblack" or "levelwhite".
    EXPECT_EQ(owner.names, juce::StringArray({"levelblack", "amountButton", "levelwhite"}));
    EXPECT_EQ(bound, 0.3f);
    EXPECT_NEAR(bw.slider->getValue(), 0.3, 1e-6);
}

TEST_F(RowsFixture, BlackAndWhiteRowWithoutCaptionIsTheBareSlider)
{
    auto& bare = add(std::make_unique<SxBlackAndWhiteButtonSlider>("level", nullptr, ""));
    EXPECT_EQ(bare.whiteButton, nullptr);
    EXPECT_EQ(bare.blackButton, nullptr);
    // The slider is the only child: an empty caption leaves out the label along with both buttons.
    EXPECT_EQ(bare.getNumChildComponents(), 1);
    RowControlRecorder owner;
    bare.controlCallback = &owner;
    // Both calls run with null button pointers and must cope with them.
    bare.setSliderEnabled(false);
    bare.update();
    EXPECT_FALSE(bare.slider->isEnabled());
}

// A chip's pick: written into that chip's colour only, passed on with the
// row as the source, and every chip redrawn from its colour. Before the
// first update the chips show the placeholder; unbound colours are neither
// written nor shown.
TEST_F(RowsFixture, ChipPicksWriteTheirColourAndReload)
{
    // The three colours differ from each other, so a value found in the wrong variable or chip can
    // be recognised.
    const auto red = SxRgbaPixel::fromArgb(255, 200, 10, 10);
    const auto green = SxRgbaPixel::fromArgb(255, 10, 200, 10);
    const auto picked = SxRgbaPixel::fromArgb(255, 30, 60, 90);
    SxRgbaPixel first = red, second = green;
    auto& two = add(std::make_unique<SxTwoColorChipSelectionSlider>("duo", nullptr, "Mix", &first, &second, false));
    EXPECT_TRUE(rowSamePixel(two.colorPicker->getColor(), sxRowChipPlaceholder));
    EXPECT_TRUE(rowSamePixel(two.secondColorPicker->getColor(), sxRowChipPlaceholder));

    RowColourRecorder owner;
    two.colorCallback = &owner;
    // Called the way a chip would report its pick; the source pointer decides which of the two
    // colours is written.
    two.colorChanged(two.secondColorPicker, picked);
    EXPECT_TRUE(rowSamePixel(first, red));
    EXPECT_TRUE(rowSamePixel(second, picked));
    EXPECT_EQ(owner.sources, juce::StringArray({"duo"}));
    // This chip was not picked, yet it leaves the placeholder and shows red, because a pick
    // reloads both chips.
    EXPECT_TRUE(rowSamePixel(two.colorPicker->getColor(), red));
    EXPECT_TRUE(rowSamePixel(two.secondColorPicker->getColor(), picked));

    // A source that is no chip of the row writes nothing but is passed on.
    two.colorChanged(&column, red);
    EXPECT_TRUE(rowSamePixel(second, picked));
    // Two entries: the real pick and the one from the foreign source.
    EXPECT_EQ(owner.sources.size(), 2);

    // Without a callback the pick still writes and reloads.
    SxRgbaPixel chipColour = red;
    auto& dual = add(std::make_unique<SxColorChipDualSelectionSlider>("glow", nullptr, "Size", "Strength",
                                                                      &chipColour, false));
    dual.colorChanged(dual.colorPicker, picked);
    EXPECT_TRUE(rowSamePixel(chipColour, picked));
    EXPECT_TRUE(rowSamePixel(dual.colorPicker->getColor(), picked));

    // Unbound: nothing is written or shown, and nothing breaks.
    auto& unbound = add(std::make_unique<SxColorChipDualSelectionSlider>("none", nullptr, "Size", "Strength",
                                                                         nullptr, false));
    // With a null colour pointer both update and a pick must leave the chip at its placeholder.
    unbound.update();
    unbound.colorChanged(unbound.colorPicker, picked);
    EXPECT_TRUE(rowSamePixel(unbound.colorPicker->getColor(), sxRowChipPlaceholder));
    auto& unboundTwo = add(std::make_unique<SxTwoColorChipSelectionSlider>("none2", nullptr, "Mix", nullptr,
                                                                           nullptr, false));
    unboundTwo.colorChanged(unboundTwo.colorPicker, picked);
    EXPECT_TRUE(rowSamePixel(unboundTwo.colorPicker->getColor(), sxRowChipPlaceholder));
}
