// En Plein Air: the artist palettes and picking one from the photo, the hue
// replacement and palette dabs of the colour source, the saved palette, the
// paintings and the palette controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PaintingLayerFixtures.h"
#include "StylePaintingFixtures.h"
#include "image/SxColourSpaces.h"
#include "layers/GardenVelumbraEffect.h"
#include "layers/LayerRenderParams.h"
#include "tests/support/ComponentSearch.h"
#include "tests/support/ImageComparison.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

namespace
{
// Takes the channels as red, green, blue, alpha, while the pixel itself is built alpha first, so
// the arguments are reordered here. Each int is cast to a byte and keeps only its low eight bits.
SxRgbaPixel pleinAirRgb(int r, int g, int b, int a = 255)
{
    return SxRgbaPixel{(std::uint8_t) a, (std::uint8_t) r, (std::uint8_t) g, (std::uint8_t) b};
}

// Colours are compared as text so that a failed check prints the channels. Alpha comes last in
// each entry, as in "188 193 104 255", and an empty list gives an empty string.
juce::String pleinAirColours(const std::vector<SxRgbaPixel>& colours)
{
    juce::StringArray texts;
    for (const auto& c : colours)
        texts.add(juce::String(c.red) + " " + juce::String(c.green) + " " + juce::String(c.blue) + " "
                  + juce::String(c.alpha));
    return texts.joinIntoString(", ");
}

// Keeps the process-wide finish link as it was.
struct PleinAirLinkGuard
{
    RestoredOnExit values{VelumbraEffect::artisticFinishLinked, VelumbraEffect::artisticFinishStrengthGlobal};
};

// The colour an amount-1 hue replacement gives: hue h, the pixel's own
// saturation and lightness.
SxRgbaPixel withHue(SxRgbaPixel pixel, int hue)
{
    // The three ints are converted in place: they go in as red, green and blue and come out as
    // hue, saturation and lightness.
    int h = pixel.red, s = pixel.green, l = pixel.blue;
    rgbToHslInPlace(h, s, l);
    h = hue;
    hslToRgbInPlace(h, s, l);
    // After the conversion back, h, s and l hold red, green and blue in spite of their names.
    // Alpha takes no part and is passed through.
    return pleinAirRgb(h, s, l, pixel.alpha);
}

int hueOf(SxRgbaPixel colour)
{
    int h = colour.red, s = colour.green, l = colour.blue;
    rgbToHslInPlace(h, s, l);
    return h;
}

// A photo of two flat halves, of the thumbnail's size (so scaling it blends nothing).
SxImageRgbaBytes* makeTwoColourPhoto()
{
    auto* photo = new SxImageRgbaBytes(200, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            photo->setPixel(x < 100 ? pleinAirRgb(200, 40, 40) : pleinAirRgb(40, 60, 200), x, y);
    return photo;
}
} // namespace

TEST(PleinAirPalettes, BuiltInPalettesAreTheArtistsColoursAndOthersAreEmpty)
{
    EXPECT_EQ(pleinAirColours(GardenVelumbraEffect::getBuiltInPalette(3)),
              "188 193 104 255, 218 203 115 255, 221 145 61 255, 196 79 48 255, 224 111 61 255");
    // The last two colours of this palette are equal, so a palette of five entries may hold fewer
    // distinct colours.
    EXPECT_EQ(pleinAirColours(GardenVelumbraEffect::getBuiltInPalette(1)),
              "203 185 175 255, 152 159 188 255, 126 97 99 255, 106 103 132 255, 106 103 132 255");
    // The built-in palettes end at 7. Index 0 is the choice that picks from the photo, so it has
    // no fixed colours, and indices outside the range give an empty list instead of failing.
    for (int index : {0, 8, -1})
        EXPECT_TRUE(GardenVelumbraEffect::getBuiltInPalette(index).empty()) << index;
}

TEST(PleinAirPalettes, PickingFromThePhotoGivesFiveColoursRepeatingAFewInOrder)
{
    SeededSystemRandom seeded;
    SxHeld<SxImageRgbaBytes> photo(makeTwoColourPhoto());
    StylePhotoCallback withPhoto(photo.get());
    GardenVelumbraEffect effect;

    // No photo: the palette stays as it is.
    effect.paletteColors = GardenVelumbraEffect::getBuiltInPalette(2);
    // The effect has no callback yet, so there is nowhere to take a photo from.
    effect.pickPaletteFromImage();
    EXPECT_EQ(pleinAirColours(effect.paletteColors), pleinAirColours(GardenVelumbraEffect::getBuiltInPalette(2)));

    effect.callback = &withPhoto;
    effect.pickPaletteFromImage();
    ASSERT_EQ(effect.paletteColors.size(), 5u);
    std::set<juce::String> distinct;
    for (const auto& c : effect.paletteColors)
        distinct.insert(pleinAirColours({c}));
    ASSERT_GE(distinct.size(), 1u);
    // The repeats can only be checked if fewer than five colours were found, which a photo of two
    // flat colours should ensure.
    ASSERT_LT(distinct.size(), 5u);
    const size_t n = distinct.size();
    // The distinct colours must come first and then start over in the same order. With n = 2,
    // entries 2, 3 and 4 must equal entries 0, 1 and 0.
    for (size_t i = n; i < 5; ++i)
        EXPECT_EQ(pleinAirColours({effect.paletteColors[i]}), pleinAirColours({effect.paletteColors[i % n]})) << i;
    // Reddish and bluish colours of the photo.
    EXPECT_TRUE(std::any_of(effect.paletteColors.begin(), effect.paletteColors.end(),
                            [](SxRgbaPixel c) { return c.red > c.blue; }));
}

TEST(PleinAirState, ThePaletteIsSavedWithItsAlphaAndMissingColoursLoadAsTransparentBlack)
{
    SeededSystemRandom seeded;
    GardenVelumbraEffect effect;
    effect.colorPalette = 4;
    effect.effectStyle = 1;
    // The alphas differ (4, 77, 255, 0, 128), so a palette saved without alpha, or loaded as
    // opaque, would not compare equal.
    effect.paletteColors = {pleinAirRgb(1, 2, 3, 4), pleinAirRgb(250, 0, 9, 77), pleinAirRgb(10, 20, 30),
                            pleinAirRgb(0, 0, 0, 0), pleinAirRgb(255, 255, 255, 128)};
    SxPropertySet set = saved(effect);
    // The default of -1 is no valid value here, so a key that was never written fails the check
    // instead of passing as 0.
    EXPECT_EQ(set.getIntValue("colorPalette", -1), 4);
    // The keys count from 1 and the vector from 0: color2 is paletteColors[1], whose alpha is 77.
    EXPECT_EQ(set.getIntValue("color2.alpha", -1), 77);
    EXPECT_TRUE(set.containsKey("spill")); // Alla Prima's keys first

    GardenVelumbraEffect loaded;
    load(loaded, set);
    EXPECT_EQ(loaded.colorPalette, 4);
    EXPECT_EQ(loaded.effectStyle, 1);
    EXPECT_EQ(pleinAirColours(loaded.paletteColors), pleinAirColours(effect.paletteColors));

    // Keys of a damaged state: missing channels are 0, values keep their low byte.
    set.removeValue("color3.red");
    set.removeValue("color3.alpha");
    // 258 is 256 + 2, so its low byte is 2 and the first colour still reads 1 2 3 4; clamping
    // would have given 255.
    set.setIntValue("color1.green", 258);
    // The same effect is loaded again while it still holds the third colour as 10 20 30 255. The
    // missing red and alpha must therefore be set to 0, not left at their old values.
    load(loaded, set);
    EXPECT_EQ(pleinAirColours({loaded.paletteColors[2], loaded.paletteColors[0]}), "0 20 30 0, 1 2 3 4");

    // A palette never filled is saved without colours and loads empty.
    GardenVelumbraEffect empty;
    empty.paletteColors.clear();
    SxPropertySet emptySet = saved(empty);
    EXPECT_FALSE(emptySet.containsKey("color1.red"));
    // The target still holds five colours from the load before, so loading a state without colours
    // has to empty the palette.
    load(loaded, emptySet);
    EXPECT_TRUE(loaded.paletteColors.empty());
}

TEST(PleinAirRecolour, FullReplacesHuesByTheNearestPaletteHueByTheStrength)
{
    // Declared before the first write to the static finish settings, so that it holds their
    // earlier values.
    PleinAirLinkGuard guard;
    VelumbraEffect::artisticFinishLinked = false;
    const SxRgbaPixel yellow = pleinAirRgb(200, 200, 40, 90); // hue 60: as near to 0 as to 120
    // The hues are 0, 120 and 240 for red, green and blue. Yellow at 60 lies 60 from both red and
    // green, so only the order of the palette can decide between them.
    const SxRgbaPixel red = pleinAirRgb(220, 30, 30);
    const SxRgbaPixel green = pleinAirRgb(30, 220, 30);
    const SxRgbaPixel blue = pleinAirRgb(30, 30, 220);

    struct Case
    {
        const char* what;
        std::vector<SxRgbaPixel> palette;
        int style;
        float amount;
        bool linked;
        float linkedAmount;
        SxRgbaPixel expected;
    };
    // The last two rows set the layer's own strength and the global one to opposite values. Linked
    // with 1 and 0 changes nothing, linked with 0 and 1 replaces the hue fully, so the layer's own
    // strength must be ignored while linked.
    const Case cases[] = {
        {"tie: the first of the palette", {red, green, blue}, 1, 1.0f, false, 0.0f, withHue(yellow, hueOf(red))},
        {"tie, other order", {green, red, blue}, 1, 1.0f, false, 0.0f, withHue(yellow, hueOf(green))},
        {"amount 0", {red, green}, 1, 0.0f, false, 0.0f, yellow},
        {"Limited leaves it", {red, green}, 0, 1.0f, false, 0.0f, yellow},
        {"empty palette", {}, 1, 1.0f, false, 0.0f, yellow},
        {"linked: the global strength", {red, green}, 1, 1.0f, true, 0.0f, yellow},
        {"linked at 1", {red, green}, 1, 0.0f, true, 1.0f, withHue(yellow, hueOf(red))},
    };
    for (const auto& c : cases)
    {
        SeededSystemRandom seeded;
        GardenVelumbraEffect effect;
        effect.paletteColors = c.palette;
        effect.effectStyle = c.style;
        effect.overlayStrength = c.amount;
        // The link and its strength are static, so every case sets both; otherwise a row would run
        // with the values of the row before.
        VelumbraEffect::artisticFinishLinked = c.linked;
        VelumbraEffect::artisticFinishStrengthGlobal = c.linkedAmount;
        SxImageRgbaBytes source(3, 2);
        source.fill(yellow);
        effect.recolorImage(&source, nullptr);
        // The pixel checked is the last of the 3 x 2 image, so a pass that stops early is noticed.
        // The expected colours carry yellow's alpha of 90, so alpha must survive too.
        EXPECT_EQ(pleinAirColours({source.getPixel(2, 1)}), pleinAirColours({c.expected})) << c.what;
    }
}

TEST(PleinAirDabs, TheSameSeedLaysTheSameDabsLimitedTwiceFullOnceAndNoneWithoutAPalette)
{
    const StyleGpuSession gpu;
    const ScopedGpuRender lock;
    SxHeld<SxImageRgbaBytes> photo(makeStylePhoto(96, 64));
    setStrokeTensorField(computeDiffusionTensors(photo.get(), 1.75f, 1.0f, false, false));
    LayerRenderParams params;
    params.scale = 0.25f;
    params.inputImage = photo.get();

    SeededSystemRandom seeded;
    GardenVelumbraEffect effect;
    effect.paletteColors = GardenVelumbraEffect::getBuiltInPalette(5);
    effect.overlayStrength = 0.6f;
    // Paints on a fresh clone each time, so the photo stays unchanged both as the input image and
    // as the reference for the comparisons.
    const auto overlaid = [&](int style) {
        effect.effectStyle = style;
        std::unique_ptr<SxImageRgbaBytes> source(photo->clone());
        seedSharedRandom(999); // the layer seeds the generator itself
        effect.applyOverlayTexture(source.get(), &params);
        return source;
    };
    const auto limited = overlaid(0);
    EXPECT_FALSE(sameBytes(*limited, *photo));
    // Both runs use the same effect object, so nothing the first run leaves in it may alter the
    // second.
    EXPECT_TRUE(sameBytes(*limited, *overlaid(0)));
    EXPECT_FALSE(sameBytes(*limited, *overlaid(1)));

    // The strength is still 0.6, so it is the empty palette alone that must leave the image
    // untouched.
    effect.paletteColors.clear();
    EXPECT_TRUE(sameBytes(*overlaid(0), *photo));
}

TEST(PleinAirPainting, TheSameSeedsPaintTheSameBytesUnlikeAllaPrimaAndPalettesPaintDifferently)
{
    const StyleGpuSession gpu;
    std::unique_ptr<SxImageRgbaBytes> first;
    {
        // This stack is gone before the next one is built; only the copied picture outlives it, so
        // the second painting cannot reuse anything cached in the first stack.
        StylePaintingStack<GardenVelumbraEffect> stack;
        ASSERT_EQ(stack.effect->paletteColors.size(), 5u);
        first = stack.renderCopy();
    }
    StylePaintingStack<GardenVelumbraEffect> stack;
    const auto second = stack.renderCopy();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(sameBytes(*first, *second));

    StylePaintingStack<VelumbraEffect> allaPrima;
    EXPECT_FALSE(sameBytes(*first, *allaPrima.renderCopy()));

    // The fields are assigned directly, so the layer has to be marked dirty before the render for
    // the change to be painted. The result is a copy and stays valid through later renders.
    const auto paintWith = [&stack](int palette, int style) {
        stack.effect->paletteColors = GardenVelumbraEffect::getBuiltInPalette(palette);
        stack.effect->effectStyle = style;
        stack.effect->markDirty();
        return stack.renderCopy();
    };
    const auto one = paintWith(1, 0);
    // Each comparison changes one setting against palette 1 in Limited style: first the palette,
    // then the style.
    EXPECT_FALSE(sameBytes(*one, *paintWith(3, 0)));
    EXPECT_FALSE(sameBytes(*one, *paintWith(1, 1)));

    // Without a palette the strokes take the photo's colours.
    stack.effect->paletteColors.clear();
    stack.effect->markDirty();
    ASSERT_NE(stack.renderCopy(), nullptr);
}

class PleinAirControls : public testing::Test
{
protected:
    // Members are built in the order of their declaration, not of this list: the photo must be
    // declared before the host, which takes its pointer.
    PleinAirControls() : photo(makeTwoColourPhoto()), host(photo.get()), stack(40, 30)
    {
        effect = stack.add<GardenVelumbraEffect>();
        effect->callback = &host;
        effect->buildControls();
    }
    ~PleinAirControls() override
    {
        // The destructor's body runs before the members are destroyed, so the controls go while
        // the GUI and the stack still exist, and before the shared slider look is released.
        effect->destroyControls();
        SxSliderLookAndFeel::releaseSharedInstance();
        releaseProcessResourcePack();
    }

    // Searches the first tab page only and gives null for a name it does not find, which the tests
    // use to show that a control is absent.
    juce::Component* control(const juce::String& name)
    {
        return findDescendantNamed(*effect->getTabPages().front(), name);
    }
    // Calls the segment handler directly, as a change of the bar would, so the undo step and
    // render request of a choice are counted as well.
    void choosePalette(int index)
    {
        effect->colorPaletteStyleSegment->segmentChanged(index, effect->colorPaletteStyleSegment->segmentController);
    }
    juce::String chips()
    {
        std::vector<SxRgbaPixel> shown;
        // Reads through the pointers the pickers hold instead of the palette itself, so comparing
        // the two shows whether the chips follow the palette.
        for (auto* pixel : effect->colorPickers->boundColours)
            shown.push_back(*pixel);
        return pleinAirColours(shown);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    SeededSystemRandom seeded;
    SxHeld<SxImageRgbaBytes> photo;
    StyleControlsHost host;
    StackFixture stack;
    GardenVelumbraEffect* effect = nullptr;
};

TEST_F(PleinAirControls, ThePageTradesTheArtisticFinishForThePaletteControls)
{
    EXPECT_EQ(control("artisticFinishStrengthSlider"), nullptr);
    EXPECT_EQ(control("artisticFinishImageList"), nullptr);
    EXPECT_EQ(effect->artisticFinishHolder, nullptr);
    for (const char* name : {"effectStyleSegment", "overlayStrengthSlider", "colorPaletteStyleSegment",
                             "colorPickersComponent", "randomButton", "brushSizeSlider", "bristleStyleSegment"})
        EXPECT_NE(control(name), nullptr) << name;
    EXPECT_EQ(effect->colorPaletteStyleSegment->getSegmentTexts(), "0,1,2,3,4,5,6,7");
    EXPECT_EQ(effect->effectStyleSegment->getSegmentTexts(), "Limited,Full");
}

TEST_F(PleinAirControls, ChoosingAPaletteFillsTheChipsAndTheRandomButtonPermutesIt)
{
    choosePalette(3);
    EXPECT_EQ(effect->colorPalette, 3);
    EXPECT_EQ(chips(), pleinAirColours(GardenVelumbraEffect::getBuiltInPalette(3)));
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_EQ(stack.managerCallback.renderRequests, 1);

    choosePalette(1);
    const juce::String once = pleinAirColours(effect->paletteColors);
    // Choosing the same palette again must fill in the same colours, not shuffle them.
    choosePalette(1);
    EXPECT_EQ(pleinAirColours(effect->paletteColors), once);

    // The same five colours in another order (the shuffle is seeded).
    std::multiset<juce::String> before;
    // A multiset, because palette 1 holds 106 103 132 twice: a plain set would not notice if one
    // of the two were lost.
    for (const auto& c : effect->paletteColors)
        before.insert(pleinAirColours({c}));
    seedSharedRandom(4);
    effect->buttonClicked(effect->randomButton);
    std::multiset<juce::String> after;
    for (const auto& c : effect->paletteColors)
        after.insert(pleinAirColours({c}));
    EXPECT_EQ(before, after);
    EXPECT_NE(pleinAirColours(effect->paletteColors), once);
    EXPECT_EQ(chips(), pleinAirColours(effect->paletteColors));
    // Palette 3, palette 1, palette 1 again and the random button make four steps, so a repeated
    // choice counts too.
    EXPECT_EQ(host.undoSteps, 4);

    // Palette 0 picks from the photo, and so does the random button then.
    choosePalette(0);
    ASSERT_EQ(effect->paletteColors.size(), 5u);
    EXPECT_EQ(chips(), pleinAirColours(effect->paletteColors));
}

TEST_F(PleinAirControls, TheStyleRelabelsThePaletteBarAndTheChipsEditThePalette)
{
    auto* styleBar = effect->effectStyleSegment;
    // Goes to Full first and then back, so that both labels are seen to come from a change of
    // style.
    styleBar->segmentChanged(1, styleBar->segmentController);
    EXPECT_EQ(effect->effectStyle, 1);
    EXPECT_EQ(effect->colorPaletteStyleSegment->label->getText(), "Full Palette");
    styleBar->segmentChanged(0, styleBar->segmentController);
    EXPECT_EQ(effect->colorPaletteStyleSegment->label->getText(), "Limited Palette");

    choosePalette(6);
    // Counted after the palette choice, which requests a render itself, so the one extra request
    // belongs to the chip.
    const int renders = stack.managerCallback.renderRequests;
    effect->colorPickers->colorChanged(effect->colorPickers->chips[2], pleinAirRgb(1, 2, 3));
    EXPECT_EQ(pleinAirColours({effect->paletteColors[2]}), "1 2 3 255");
    EXPECT_EQ(stack.managerCallback.renderRequests, renders + 1);

    auto* strength = dynamic_cast<SxSlider*>(control("overlayStrengthSlider"));
    ASSERT_NE(strength, nullptr);
    // The synchronous notification runs the listeners before setValue returns, so the strength can
    // be checked on the next line without a message loop.
    strength->slider->setValue(0.9, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(effect->overlayStrength, 0.9f);
}
