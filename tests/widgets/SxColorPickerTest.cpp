/*
 * Exercises the colour chip, its selector, and the rows that combine chips with labels, sliders
 * and pads. Clicking a chip that uses a call-out runs a nested message loop and returns after the
 * selector closes, so those tests queue their steps first and check the results after the click.
 * Chips report colours to a picker callback; rows receive such reports, write the bound pixel and
 * tell their owner, while update() goes the other way and reloads the controls from the bound
 * values. Layout and painting are checked against fixed coordinates and pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/ComponentSearch.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxLabelColorPickers.h"

namespace
{
// Keeps two parallel lists, one entry per report. The name is copied rather than the pointer, so
// the record stays readable after the source is deleted; a null source is stored as an empty name.
struct Reports : public SxColorPickerCallback
{
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override
    {
        sources.push_back(source != nullptr ? source->getName() : juce::String());
        colours.push_back(colour);
    }
    std::vector<juce::String> sources;
    std::vector<SxRgbaPixel> colours;
};

struct Owner : public SxControlChangedCallback
{
    void controlChanged(juce::Component*) override { ++told; }
    int told = 0;
};

// Compares channel by channel, so two pixels with alpha 0 but different colours count as
// different.
bool samePixel(SxRgbaPixel a, SxRgbaPixel b)
{
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Runs the step on the message loop once the chip's click handler waits in it.
void postStep(std::function<void()> step)
{
    juce::MessageManager::callAsync(std::move(step));
}

// Looks at direct children only; a call-out nested deeper is not counted.
int callOutsIn(juce::Component& parent)
{
    int count = 0;
    for (auto* child : parent.getChildren())
        if (dynamic_cast<SxCallOutBox*>(child) != nullptr)
            ++count;
    return count;
}

// Does nothing when no call-out is open, since getCallOutBox() is then null.
void pressEscape(SxColorPicker& chip)
{
    if (auto* box = chip.getCallOutBox())
        box->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
}

// A rendered image of 100 x 80 at (10, 10) of the document view: the left
// half opaque (200, 40, 10), the right half transparent.
struct CanvasFixture
{
    CanvasFixture()
    {
        // The last argument clears the image, so the half that is not filled below keeps alpha 0.
        host.renderedImage = juce::Image(juce::Image::ARGB, 100, 80, true);
        juce::Graphics g(host.renderedImage);
        g.setColour(juce::Colour(200, 40, 10));
        g.fillRect(0, 0, 50, 80);
        // A release at view point (20, 30) therefore hits image pixel (10, 20), in the opaque
        // half, and (90, 30) hits (80, 20), in the transparent one.
        host.imageOffset = {10.0f, 10.0f};
        host.mainComponent.addAndMakeVisible(chip);
        chip.setBounds(1200, 100, 23, 23);
        chip.callback = &reports;
        chip.setColor(SxRgbaPixel::fromArgb(255, 0, 0, 255));
    }
    // Declared before the chip so that it is destroyed after it: the chip is a child of the host's
    // main component.
    FakeToolkitHost host;
    SxColorPicker chip{"canvasColorPickerColor", juce::Colours::white, juce::Colours::white, false};
    Reports reports;
};
} // namespace

TEST(SxColorPickerTest, CanvasReleasesPickWhileTheSelectorIsOpen)
{
    CanvasFixture f;
    // The steps write into these locals by reference. That is sound because the click below does
    // not return until the last step has closed the selector.
    bool openDuringLoop = false, toolShielded = false;
    juce::Colour selectorOnOpen;
    size_t reportsAfterPick = 0, reportsAfterTransparent = 0;
    postStep(
        [&]
        {
            openDuringLoop = f.chip.isOpen() && f.host.modal.size() == 1;
            selectorOnOpen = f.chip.getSelector()->getCurrentColour();
            EXPECT_EQ(f.chip.getSelector()->getBounds(), juce::Rectangle<int>(0, 0, 300, 300));
            f.host.releaseOnCanvas({20.0f, 30.0f}); // over the opaque half
            toolShielded = f.host.toolMouseEvents == 0;
            // The count is read in a later message, not right after the release, so that a report
            // delivered through the message queue is included.
            postStep(
                [&]
                {
                    reportsAfterPick = f.reports.colours.size();
                    f.host.releaseOnCanvas({90.0f, 30.0f}); // over the transparent half
                    postStep(
                        [&]
                        {
                            reportsAfterTransparent = f.reports.colours.size();
                            EXPECT_TRUE(f.chip.isOpen()) << "picking leaves the selector open";
                            // x = 500 lies far beyond the image's right edge at 110. This release
                            // closes the selector and so ends the loop that the click is waiting
                            // in.
                            f.host.releaseOnCanvas({500.0f, 30.0f}); // beside the image
                        });
                });
        });
    // Blocks here while the queued steps run in order; they must be posted before this call.
    f.chip.buttonClicked(&f.chip);

    EXPECT_TRUE(openDuringLoop);
    EXPECT_EQ(selectorOnOpen, juce::Colour(0, 0, 255));
    EXPECT_TRUE(toolShielded);
    ASSERT_EQ(reportsAfterPick, 1u) << "one report of the pick";
    EXPECT_TRUE(samePixel(f.reports.colours[0], SxRgbaPixel::fromArgb(255, 200, 40, 10)));
    EXPECT_EQ(f.reports.sources[0], "canvasColorPickerColor");
    EXPECT_EQ(reportsAfterTransparent, 1u) << "a transparent pixel picks nothing";
    EXPECT_EQ(f.reports.colours.size(), 1u) << "closing picks nothing";
    EXPECT_TRUE(samePixel(f.chip.getColor(), SxRgbaPixel::fromArgb(255, 200, 40, 10)));

    // Closed: the call-out is gone and the tool gets the canvas again.
    EXPECT_FALSE(f.chip.isOpen());
    EXPECT_EQ(callOutsIn(f.host.mainWindow), 0);
    EXPECT_TRUE(f.host.modal.empty());
    EXPECT_EQ(f.host.intercept, nullptr);
    // The same point that picked a colour earlier now reaches the tool. A count of exactly 1 also
    // shows that none of the three releases made while the selector was open got through.
    f.host.releaseOnCanvas({20.0f, 30.0f});
    EXPECT_EQ(f.host.toolMouseEvents, 1);
}

TEST(SxColorPickerTest, EscapeClosesAndReportOnCloseReportsAgain)
{
    CanvasFixture f;
    f.chip.setReportOnClose(true);
    // No colour is picked, so a report can come only from closing. The second round shows that the
    // chip can be opened again after Escape and still reports once.
    for (int opening = 1; opening <= 2; ++opening)
    {
        postStep([&] { pressEscape(f.chip); });
        f.chip.buttonClicked(&f.chip);
        EXPECT_FALSE(f.chip.isOpen());
        EXPECT_EQ(f.reports.colours.size(), (size_t)opening) << "one report on each close";
    }
    EXPECT_EQ(callOutsIn(f.host.mainWindow), 0);
}

TEST(SxColorPickerTest, ChipDeletedInItsOwnLoopClosesItsCallOut)
{
    FakeToolkitHost host;
    // A raw pointer, because the queued step deletes the chip while its own click handler is still
    // running.
    auto* chip = new SxColorPicker("paletteColor", juce::Colours::white, juce::Colours::white, false);
    host.mainComponent.addAndMakeVisible(chip);
    chip->setBounds(100, 100, 23, 23);
    Reports reports;
    chip->callback = &reports;
    // Reporting on close is turned on so that the empty report list at the end means something:
    // without it, closing would be silent anyway.
    chip->setReportOnClose(true);
    bool wasOpen = false;
    // An effect rebuilding its controls deletes the chip while it waits.
    postStep(
        [&]
        {
            wasOpen = chip->isOpen();
            delete chip;
        });
    chip->buttonClicked(chip);
    // The chip is gone from here on, so the checks use only the host, the reports and the copied
    // flag.
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(callOutsIn(host.mainWindow), 0);
    EXPECT_EQ(host.intercept, nullptr);
    EXPECT_TRUE(host.modal.empty());
    EXPECT_TRUE(reports.colours.empty()) << "a deleted chip reports nothing";
}

TEST(SxColorPickerTest, ReportedAlphaFollowsShowAlpha)
{
    FakeToolkitHost host;
    SxColorPicker chip("backgroundColorChipColor", juce::Colours::white, juce::Colours::white, false);
    Reports reports;
    chip.callback = &reports;
    // Counts visible sliders rather than existing ones, because the alpha slider is hidden, not
    // removed, when alpha is off.
    auto sliderCount = [&]
    {
        int visible = 0;
        for (auto* slider : chip.getSelector()->getComponentSliders())
            visible += slider->isVisible() ? 1 : 0;
        return visible;
    };
    EXPECT_EQ(sliderCount(), 3);
    // On first, then off, so that the second round also proves the alpha slider disappears again.
    for (bool show : {true, false})
    {
        chip.setShowAlpha(show);
        EXPECT_EQ(sliderCount(), show ? 4 : 3);
        // The colour is set silently and the listener method called by hand, which makes the
        // report arrive at once and without a message loop. Alpha 128 is reported as 128 with
        // showAlpha and as 255 without it.
        chip.getSelector()->setCurrentColour(
            juce::Colour((juce::uint8)10, (juce::uint8)20, (juce::uint8)30, (juce::uint8)128),
            juce::dontSendNotification);
        chip.changeListenerCallback(chip.getSelector());
        ASSERT_FALSE(reports.colours.empty());
        EXPECT_EQ(reports.colours.back().alpha, show ? 128 : 255);
    }
}

TEST(SxColorPickerTest, SelectorSlidersReadAndTakeDecimalValues)
{
    SxColorSelector selector(SxColorSelector::chipFlags, 4, 7);
    selector.setSize(300, 300);
    const auto sliders = selector.getComponentSliders();
    ASSERT_EQ(sliders.size(), 4);
    EXPECT_EQ(sliders[0]->getName(), "Red");
    EXPECT_EQ(sliders[2]->getName(), "Blue");
    // The synchronous notification makes the selector take the new value before the checks below
    // read its colour.
    sliders[0]->setValue(200.0, juce::sendNotificationSync);
    SxSliderLabelComp* box = nullptr;
    for (auto* child : sliders[0]->getChildren())
        if (auto* label = dynamic_cast<SxSliderLabelComp*>(child))
            box = label;
    ASSERT_NE(box, nullptr);
    // The text must be decimal; JUCE's own colour selector shows its components in hexadecimal,
    // where 200 would read C8.
    EXPECT_EQ(box->getShownText(), "200");
    EXPECT_EQ(box->getWidth(), 40);
    EXPECT_EQ(selector.getCurrentColour().getRed(), 200);
}

TEST(SxColorPickerTest, ChipFramesAndFills)
{
    // The last three fields are the colours expected at (0, 0) on the outline, at (1, 5) one pixel
    // inside it, and at (12, 12) in the middle. A white outline gets a black inner frame; with a
    // black one the fill starts right at the second pixel.
    struct Case
    {
        juce::Colour outline;
        SxRgbaPixel colour;
        bool showAlpha;
        juce::Colour outer, inner, centre;
    };
    const auto blue = SxRgbaPixel::fromArgb(255, 0, 0, 255);
    const auto clearRed = SxRgbaPixel::fromArgb(0, 255, 0, 0);
    const Case cases[] = {
        {juce::Colours::white, blue, false, juce::Colours::white, juce::Colours::black, juce::Colours::blue},
        {juce::Colours::black, blue, false, juce::Colours::black, juce::Colours::blue, juce::Colours::blue},
        // Alpha 0: opaque without showAlpha, a checkerboard with it.
        {juce::Colours::white, clearRed, false, juce::Colours::white, juce::Colours::black,
         juce::Colours::red},
    };
    for (const auto& c : cases)
    {
        SxColorPicker chip("chip", juce::Colours::white, c.outline, false);
        chip.setSize(24, 24);
        chip.setShowAlpha(c.showAlpha);
        chip.setColor(c.colour);
        const auto image = paintedImage(chip);
        EXPECT_EQ(image.getPixelAt(0, 0), c.outer);
        EXPECT_EQ(image.getPixelAt(1, 5), c.inner);
        EXPECT_EQ(image.getPixelAt(12, 12), c.centre);
    }
    SxColorPicker chip("chip", juce::Colours::white, juce::Colours::white, false);
    chip.setSize(24, 24);
    chip.setShowAlpha(true);
    chip.setColor(clearRed);
    const auto image = paintedImage(chip);
    // Pixels (4, 4) and (5, 5) lie in the same 2 x 2 square and must match, while (6, 4) is in the
    // next square along the row.
    EXPECT_NE(image.getPixelAt(4, 4), image.getPixelAt(6, 4)) << "2-pixel squares alternate";
    EXPECT_EQ(image.getPixelAt(4, 4), image.getPixelAt(5, 5));
}

// The outline colour decides whether a touched button is veiled: a transparent outline leaves the
// centre unpainted even when pressed, a black one lays a veil of alpha 40 over it on hover.
TEST(SxColorPickerTest, ColorButtonWithTransparentOutlinePaintsNothingWhenTouched)
{
    SxColorButton button("sigEditColorButton", juce::Colours::transparentBlack,
                         juce::Colours::transparentBlack, false);
    button.setSize(20, 20);
    button.setState(juce::Button::buttonDown);
    EXPECT_EQ(paintedImage(button).getPixelAt(10, 10).getAlpha(), 0);
    SxColorButton veiled("sigEditColorButton", juce::Colours::transparentBlack, juce::Colours::black, false);
    veiled.setSize(20, 20);
    veiled.setState(juce::Button::buttonOver);
    const auto pixel = paintedImage(veiled).getPixelAt(10, 10);
    EXPECT_EQ(pixel.getAlpha(), 40);
}

TEST(SxLabelColorPickersTest, FiveChipsSpreadOverTheWidth)
{
    struct Case
    {
        int width;
        std::array<int, 5> xs;
    };
    // At width 300 the chips are 65 apart: 23 for the chip and a gap of 42, so the last starts at
    // 11 + 4 * 65 = 271. At width 125 the step shrinks to 22, less than a chip's width, so
    // neighbours overlap by one pixel.
    const Case cases[] = {{300, {11, 76, 141, 206, 271}}, {125, {11, 33, 55, 77, 99}}};
    for (const auto& c : cases)
    {
        // The pixels are zeroed, yet the chips show light sky blue: building and laying out the
        // row does not load the bound pixels.
        std::array<SxRgbaPixel, 5> palette{};
        SxLabelFiveColorPickers row("colorPickersComponent", "Palette Colors", &palette[0], &palette[1],
                                    &palette[2], &palette[3], &palette[4], false);
        row.setBounds(0, 0, c.width, 50);
        for (size_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ(row.chips[i]->getBounds(), juce::Rectangle<int>(c.xs[i], 25, 23, 23))
                << c.width << " " << i;
            EXPECT_TRUE(samePixel(row.chips[i]->getColor(), SxRgbaPixel::fromArgb(255, 135, 206, 250)))
                << "light sky blue until the owner's update";
        }
    }
}

TEST(SxLabelColorPickersTest, ChipChangesWriteTheirPixelAndTellTheOwnerOnce)
{
    std::array<SxRgbaPixel, 5> palette{};
    // A common start value for the five pixels makes a write to the wrong one visible in the loop
    // below.
    for (auto& p : palette)
        p = SxRgbaPixel::fromArgb(255, 1, 2, 3);
    SxLabelFiveColorPickers row("colorPickersComponent", "Palette Colors", &palette[0], &palette[1],
                                &palette[2], &palette[3], &palette[4], false);
    Owner owner;
    row.ownerCallback = &owner;
    const auto green = SxRgbaPixel::fromArgb(255, 0, 200, 0);
    // The row finds the pixel to write by which chip is passed as the source, here the third.
    row.colorChanged(row.chips[2], green);
    row.colorChanged(row.chips[2], green);
    EXPECT_EQ(owner.told, 1) << "a colour the pixel holds is not passed on";
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(samePixel(palette[i], i == 2 ? green : SxRgbaPixel::fromArgb(255, 1, 2, 3))) << i;
    EXPECT_TRUE(samePixel(row.chips[2]->getColor(), green));

    SxRgbaPixel background = SxRgbaPixel::fromArgb(255, 9, 9, 9);
    juce::Component panel;
    panel.setSize(256, 300);
    SxLabelColorPicker single("backgroundColorChip", "Background Color", &background, true, false);
    single.ownerCallback = &owner;
    panel.addAndMakeVisible(single);
    // The row was never given bounds by the test; it takes the panel's width of 256 and its own
    // height of 60 on being added.
    EXPECT_EQ(single.getBounds(), juce::Rectangle<int>(0, 0, 256, 60));
    EXPECT_EQ(single.chip->getBounds(), juce::Rectangle<int>(205, 10, 50, 50));
    EXPECT_EQ(single.label->getY(), 25);
    single.colorChanged(single.chip, green);
    // Like the five-chip row, this one ignores a colour its pixel already holds, so the shared
    // count goes from 1 to 2 and not to 3.
    single.colorChanged(single.chip, green);
    EXPECT_EQ(owner.told, 2);
    EXPECT_TRUE(samePixel(background, green));

    // The slider's chip passes on every colour, and update() reloads silently.
    SxRgbaPixel canvas = green;
    float strength = 0.25f;
    SxColorChipSelectionSlider slider("canvasColorPicker", nullptr, "Canvas Color", &canvas, false, false);
    slider.ownerCallback = &owner;
    slider.bindFloatValue(&strength);
    // The canvas pixel is already green, but the owner is told all the same, unlike in the two
    // rows above.
    slider.colorChanged(slider.chip, green);
    EXPECT_EQ(owner.told, 3);
    // The pixel is changed behind the row's back; update() must bring chip and slider in line with
    // the bound values without calling the owner.
    canvas = SxRgbaPixel::fromArgb(255, 7, 8, 9);
    slider.update();
    EXPECT_EQ(owner.told, 3);
    EXPECT_TRUE(samePixel(slider.chip->getColor(), canvas));
    // 0.25 is exact in binary, so the float survives the conversion to double and an exact
    // comparison works.
    EXPECT_DOUBLE_EQ(slider.slider->getValue(), 0.25);
    EXPECT_EQ(slider.chip->getName(), "canvasColorPickerColor");
}

TEST(SxColorPickerTest, DialogModeOpensASelectColorDialog)
{
    // Wider than 320: the dialog sits in a call-out and Escape there closes it.
    {
        FakeToolkitHost host;
        SxColorPicker chip("dialogChipColor", juce::Colours::white, juce::Colours::white, true);
        host.mainComponent.addAndMakeVisible(chip);
        chip.setBounds(600, 100, 23, 23);
        Reports reports;
        chip.callback = &reports;
        juce::Rectangle<int> panelBounds, selectorBounds;
        juce::String title;
        // Starts as true so that the check below fails if the queued step never runs.
        bool doneVisible = true;
        postStep(
            [&]
            {
                // The panel is measured inside the loop, because it exists only while the dialog
                // is open. Its bounds are moved to the origin since just the size matters, not its
                // place in the call-out.
                auto* panel = chip.getDialogPanel();
                ASSERT_NE(panel, nullptr);
                panelBounds = panel->getBounds().withZeroOrigin();
                title = panel->getTitle();
                selectorBounds = chip.getSelector()->getBounds();
                doneVisible = chip.getDoneButton()->isVisible();
                pressEscape(chip);
            });
        chip.buttonClicked(&chip);
        EXPECT_EQ(title, "Select Color");
        EXPECT_EQ(panelBounds, juce::Rectangle<int>(0, 0, 320, 405));
        // Margins of 15 on both sides: 15 + 290 + 15 = 320.
        EXPECT_EQ(selectorBounds, juce::Rectangle<int>(15, 45, 290, 320));
        EXPECT_FALSE(doneVisible);
        EXPECT_FALSE(chip.isOpen());
        EXPECT_TRUE(reports.colours.empty()) << "closing reports only with reportOnClose";
        // On closing, the selector goes back to its holder instead of being destroyed with the
        // panel, which keeps it usable for the next opening.
        EXPECT_EQ(chip.getSelector()->getParentComponent()->getName(), "SxColorSelectorHolder");
        EXPECT_EQ(callOutsIn(host.mainComponent), 0);
    }
    // Narrow: the dialog covers the main component; Escape acts as Done, which reports.
    {
        FakeToolkitHost host;
        // Must be set before the click, as the width then decides between call-out and full cover.
        host.mainComponent.setSize(300, 500);
        SxColorPicker chip("dialogChipColor", juce::Colours::white, juce::Colours::white, true);
        host.mainComponent.addAndMakeVisible(chip);
        chip.setBounds(200, 100, 23, 23);
        Reports reports;
        chip.callback = &reports;
        const int childrenBefore = host.mainComponent.getNumChildComponents();
        // Unlike the call-out case, this click returns while the dialog is still open, so no
        // queued steps are needed and the checks follow directly.
        chip.buttonClicked(&chip);
        ASSERT_NE(chip.getDialogPanel(), nullptr);
        EXPECT_EQ(chip.getDialogPanel()->getBounds(), juce::Rectangle<int>(0, 0, 300, 500));
        auto* done = chip.getDoneButton();
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->isVisible());
        // Centred: (300 - 97) / 2 = 101.5, cut to 101. The top is 500 - 31 - 36 = 433, which
        // leaves 36 pixels below the button.
        EXPECT_EQ(done->getBounds(), juce::Rectangle<int>(101, 500 - 31 - 36, 97, 31));
        chip.buttonClicked(&chip);
        EXPECT_NE(chip.getDialogPanel(), nullptr)
            << "a click on the chip while the dialog is open does nothing";
        EXPECT_FALSE(chip.keyPressed(juce::KeyPress('a'), nullptr));
        // The capture has to surround the Escape key, since the message would be printed while the
        // panel is being taken apart.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(chip.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey), nullptr));
        const auto errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("Unknown symbol"), std::string::npos)
            << "the selector leaves the panel without its bounds naming a parent it no longer has";
        EXPECT_EQ(chip.getDialogPanel(), nullptr);
        EXPECT_EQ(host.mainComponent.getNumChildComponents(), childrenBefore);
        // Done reports although reportOnClose was not set, in contrast to Escape in the call-out
        // above.
        EXPECT_EQ(reports.colours.size(), 1u);
    }
}

TEST(SxLabelColorPickersTest, SixChipsAndSevenButtonsSpreadOverTheWidth)
{
    std::array<SxRgbaPixel, 6> six{};
    std::array<SxRgbaPixel*, 6> sixPointers{};
    for (size_t i = 0; i < 6; ++i)
        sixPointers[i] = &six[i];
    SxLabelSixColorPickers sixRow("paletteSix", "Palette", sixPointers, false);
    sixRow.setBounds(0, 0, 298, 50); // g = 30
    // The first five chips are 53 apart, 23 plus the gap of 30. The last step is 51, which puts
    // the right edge of the sixth chip at 274 + 23 = 297, one pixel inside the row.
    const int sixXs[] = {11, 64, 117, 170, 223, 274};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(sixRow.chips[i]->getX(), sixXs[i]) << i;

    std::array<SxRgbaPixel, 7> seven{};
    SxLabelSevenColorButton sevenRow("swatch", "Swatches", seven);
    Owner owner;
    sevenRow.ownerCallback = &owner;
    sevenRow.setBounds(0, 0, 291, 50); // g = 20
    for (int i = 0; i < 7; ++i)
    {
        // Button i sits at 11 + i * 43, so the seventh starts at 269. The names carry the index,
        // from swatch0 to swatch6, which lets the owner tell the buttons apart.
        EXPECT_EQ(sevenRow.buttons[(size_t)i]->getX(), 11 + i * 43) << i;
        EXPECT_EQ(sevenRow.buttons[(size_t)i]->getName(), "swatch" + juce::String(i));
    }
    sevenRow.buttonClicked(sevenRow.buttons[3]);
    EXPECT_EQ(owner.told, 1);
}

TEST(SxColorPickerTest, TransparentChipKeepsAlphaEverywhere)
{
    FakeToolkitHost host;
    SxTransparentColorPicker chip("glazeColor", juce::Colours::white, juce::Colours::black, false);
    Reports reports;
    chip.callback = &reports;
    // Both settings are switched off to show that this chip disregards them: the alpha slider
    // stays visible, and a change is still reported, with its alpha of 128 intact.
    chip.setReportLive(false);
    chip.setShowAlpha(false);
    int visibleSliders = 0;
    for (auto* slider : chip.getSelector()->getComponentSliders())
        visibleSliders += slider->isVisible() ? 1 : 0;
    EXPECT_EQ(visibleSliders, 4) << "the alpha slider always stays";
    chip.getSelector()->setCurrentColour(
        juce::Colour((juce::uint8)10, (juce::uint8)20, (juce::uint8)30, (juce::uint8)128),
        juce::dontSendNotification);
    chip.changeListenerCallback(chip.getSelector());
    ASSERT_EQ(reports.colours.size(), 1u) << "reported although not live";
    EXPECT_TRUE(samePixel(reports.colours[0], SxRgbaPixel::fromArgb(128, 10, 20, 30)));

    // An opaque black outline still gets the black inner frame; alpha 0 is a
    // checkerboard; a disabled chip is grey.
    chip.setSize(24, 24);
    chip.setColor(SxRgbaPixel::fromArgb(255, 0, 0, 255));
    // No message loop runs in this test, so the selector's change callback is called by hand after
    // each new colour and before painting.
    chip.changeListenerCallback(chip.getSelector());
    auto image = paintedImage(chip);
    EXPECT_EQ(image.getPixelAt(0, 0), juce::Colours::black);
    // The plain chip shows its fill at this pixel when the outline is black; this one shows the
    // inner frame.
    EXPECT_EQ(image.getPixelAt(1, 5), juce::Colours::black);
    EXPECT_EQ(image.getPixelAt(12, 12), juce::Colours::blue);
    chip.setColor(SxRgbaPixel::fromArgb(0, 255, 0, 0));
    chip.changeListenerCallback(chip.getSelector());
    image = paintedImage(chip);
    EXPECT_NE(image.getPixelAt(4, 4), image.getPixelAt(6, 4));
    chip.setColor(SxRgbaPixel::fromArgb(255, 0, 200, 0));
    chip.changeListenerCallback(chip.getSelector());
    chip.setPickerEnabled(false);
    // The grey replaces the green fill set just before, so it cannot be left over from an earlier
    // colour.
    EXPECT_EQ(paintedImage(chip).getPixelAt(12, 12), juce::Colour(105, 105, 105));
}

TEST(SxColorPickerTest, TransparentChipDialogCoversTheMainComponentWithAnOkButton)
{
    FakeToolkitHost host; // 1280 wide: the plain chip would use a call-out here
    SxTransparentColorPicker chip("glazeColor", juce::Colours::white, juce::Colours::white, true);
    host.mainComponent.addAndMakeVisible(chip);
    chip.setBounds(600, 100, 23, 23);
    Reports reports;
    chip.callback = &reports;
    // Returns with the dialog open, so the checks can follow without queued steps.
    chip.buttonClicked(&chip);
    auto* panel = chip.getDialogPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(chip.getCallOutBox(), nullptr);
    EXPECT_EQ(describePlace(panel->getParentComponent()), describePlace(&host.mainComponent));
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 1280, 800));
    // The selector leaves the bottom 100 of 800 pixels free; the button is centred across the
    // width, 20 pixels below the selector's lower edge.
    EXPECT_EQ(chip.getSelector()->getBounds(), juce::Rectangle<int>(0, 0, 1280, 700));
    auto* done = chip.getDoneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->isVisible());
    EXPECT_EQ(done->getBounds().getCentre(), juce::Point<int>(640, 720));
    juce::Label* doneLabel = nullptr;
    for (auto* child : done->getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            doneLabel = label;
    ASSERT_NE(doneLabel, nullptr);
    EXPECT_EQ(doneLabel->getText(), "OK");
    // The caption is centred across the button but sits a little above the middle, at 45% of its
    // height.
    EXPECT_EQ(doneLabel->getBounds().getCentre(),
              juce::Point<int>(juce::roundToInt(done->getWidth() * 0.5),
                               juce::roundToInt(done->getHeight() * 0.45)));

    host.mainComponent.setSize(1000, 600);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 1000, 600))
        << "the dialog follows the main component";
    // The chip handles its own clicks and the button's in one method and tells them apart by the
    // argument, so passing the button closes the dialog and reports once.
    chip.buttonClicked(done);
    EXPECT_FALSE(chip.isOpen());
    EXPECT_EQ(reports.colours.size(), 1u);
    EXPECT_EQ(chip.getSelector()->getParentComponent()->getName(), "SxColorSelectorHolder");
}

TEST(SxLabelColorPickersTest, RoundSliderRowsPlaceThePadAndChipsAndBindTheirPixels)
{
    // Records names instead of a count, because the two kinds of row differ in which component
    // they hand to the owner.
    struct NamedOwner : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* c) override { told.push_back(c->getName()); }
        std::vector<juce::String> told;
    };
    juce::Component panel;
    panel.setSize(300, 400);
    NamedOwner owner;

    SxRgbaPixel tint = SxRgbaPixel::fromArgb(255, 1, 2, 3);
    float strength = 0.75f, angle = 0.0f, distance = 1.0f;
    SxLabelSliderColorPickerRoundSlider single("tint", &panel, "Tint", &tint, false);
    single.ownerCallback = &owner;
    single.bindFloatValue(&strength);
    panel.addAndMakeVisible(single);
    // The row is 5 pixels narrower than the panel. Inside it, the slider ends at 185, the pad
    // spans 186 to 240 and the chip 245 to 289.
    EXPECT_EQ(single.getBounds(), juce::Rectangle<int>(0, 0, 295, 51));
    EXPECT_EQ(single.offsetControl->getBounds(), juce::Rectangle<int>(186, 0, 54, 54));
    EXPECT_EQ(single.slider->getBounds(), juce::Rectangle<int>(5, 21, 180, 20));
    EXPECT_EQ(single.chip->getBounds(), juce::Rectangle<int>(245, 17, 44, 23));
    EXPECT_EQ(single.offsetControl->getName(), "tintBlue");
    EXPECT_TRUE(single.offsetControl->showPopup);
    EXPECT_EQ(describePlace(single.offsetControl->popupParent), describePlace(&panel));
    EXPECT_TRUE(samePixel(single.chip->getColor(), SxRgbaPixel::fromArgb(255, 135, 206, 250)));
    single.offsetControl->bindAngleValue(&angle);
    single.offsetControl->bindDistanceValue(&distance);
    const auto green = SxRgbaPixel::fromArgb(255, 0, 200, 0);
    single.colorChanged(single.chip, green);
    single.colorChanged(single.chip, green);
    // The owner is handed the row itself, named "tint", not the chip. The second, equal colour is
    // reported too.
    EXPECT_EQ(owner.told, (std::vector<juce::String>{"tint", "tint"})) << "every colour is passed on";
    EXPECT_TRUE(samePixel(tint, green));
    angle = juce::MathConstants<float>::halfPi; // straight down
    single.update();
    EXPECT_DOUBLE_EQ(single.slider->getValue(), 0.75);
    // The pad is 54 pixels high, so its centre is at y = 27. With y growing downwards, an angle of
    // half pi must move the handle below that.
    EXPECT_GT(single.offsetControl->getHandleCentre().y, 27.0f) << "update() reloads the pad";

    SxRgbaPixel first = SxRgbaPixel::fromArgb(255, 1, 1, 1), second = first;
    owner.told.clear();
    SxLabelSliderDualColorPickerRoundSlider dual("rim", &panel, "Rim", &first, &second, false);
    dual.ownerCallback = &owner;
    panel.addAndMakeVisible(dual);
    // Parts are 5 pixels apart: the slider ends at 137, the pad spans 142 to 196, and the chips
    // start at 201 and 250.
    EXPECT_EQ(dual.slider->getBounds(), juce::Rectangle<int>(5, 21, 132, 20));
    EXPECT_EQ(dual.offsetControl->getBounds(), juce::Rectangle<int>(142, 0, 54, 54));
    EXPECT_EQ(dual.chips[0]->getBounds(), juce::Rectangle<int>(201, 17, 44, 23));
    EXPECT_EQ(dual.chips[1]->getBounds(), juce::Rectangle<int>(250, 17, 44, 23));
    EXPECT_EQ(dual.chips[0]->getName(), "rimColor");
    EXPECT_EQ(dual.chips[1]->getName(), "rimColor2");
    panel.setSize(340, 400);
    // The panel grew by 40 pixels, and the chip moves by the same amount, from 250 to 290, without
    // a call on the row.
    EXPECT_EQ(dual.chips[1]->getX(), 290) << "the row follows its slider";
    // The source chip selects the pixel: the second one turns green and the first keeps its value.
    // Here the owner is handed the chip, not the row.
    dual.colorChanged(dual.chips[1], green);
    dual.colorChanged(dual.chips[1], green);
    EXPECT_TRUE(samePixel(first, SxRgbaPixel::fromArgb(255, 1, 1, 1)));
    EXPECT_TRUE(samePixel(second, green));
    EXPECT_EQ(owner.told, (std::vector<juce::String>{"rimColor2", "rimColor2"}));
    // Only the first pixel is changed from outside; update() reloads both chips, and the second
    // stays green because its pixel still is.
    first = SxRgbaPixel::fromArgb(255, 9, 8, 7);
    dual.update();
    EXPECT_TRUE(samePixel(dual.chips[0]->getColor(), first));
    EXPECT_TRUE(samePixel(dual.chips[1]->getColor(), green));
}
