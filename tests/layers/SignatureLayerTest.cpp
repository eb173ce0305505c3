// The signature layer: its stored keys (the stroke lists past the 18th, the
// seed), a new photo, hostile stacks, the text fitting and the drawn brush,
// and the render on the GPU (Mesa's software renderer): nothing painted
// without a signature, the same dabs for the same seed, none outside the
// letters, and an edited text that waits for Apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "PaintingLayerFixtures.h"
#include "StubLayers.h"
#include "foundation/SxBase64.h"
#include "gpu/GPURenderGlobals.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxRandomNumbers.h"
#include "layers/LayerAppHost.h"
#include "layers/VelumbraSignatureLayer.h"
#include "image/SxStrokePointStorage.h"
#include "tests/support/ComponentSearch.h"
#include "tools/SxCenterResizePlacementTool.h"
#include "tests/support/ImageComparison.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxSlider.h"

namespace
{
// Spaces the points evenly from the start to the end, both included: 4 points from x 0 to x 600
// lie at 0, 200, 400 and 600. No points give an empty list.
SxStrokePointList signatureStroke(float x0, float y0, float x1, float y1, int points)
{
    SxStrokePointList list;
    for (int i = 0; i < points; ++i)
    {
        // A single point would divide 0 by 0, so it takes t = 0 and lies at the start.
        const float t = points > 1 ? (float) i / (float) (points - 1) : 0.0f;
        list.push_back(SxStrokePoint(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t));
    }
    return list;
}

// The columns of the row y where the mask is set.
std::pair<int, int> signatureRowExtent(const SxImageAlphaByte& mask, int y)
{
    // -1 marks a row without a set pixel. Callers test the first column for it before they use the
    // extent.
    int first = -1;
    int last = -1;
    for (int x = 0; x < mask.getWidth(); ++x)
        if (mask.getValue(x, y) > 0)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

// Counts by alpha, not by colour, so a black dab counts as painted too.
int signaturePaintedPixels(const SxImageRgbaBytes& image)
{
    int count = 0;
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i)
        count += image.getData()[i].alpha > 0 ? 1 : 0;
    return count;
}

// A face of the machine's list by name: a script face when one is
// installed, else the first face.
int signatureScriptFont()
{
    // Font ids count from 1, and 0 stands for no face. The fallback is therefore id 1 if the list
    // has an entry, else 0.
    for (const char* name : {"Dancing Script", "Kaushan Script", "DejaVu Sans"})
        if (const int id = VelumbraSignatureLayer::findFontId(name); id > 0)
            return id;
    return VelumbraSignatureLayer::getFontList().isEmpty() ? 0 : 1;
}

// Starts the base64 alphabet and the GPU for each test and stops them in the reverse order. A
// stack made in a test body is destroyed before TearDown runs, so its layers go while the GPU is
// still up.
class SignatureRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startBase64Alphabet();
        startGpuRendering();
    }
    void TearDown() override
    {
        stopGpuRendering();
        stopBase64Alphabet();
    }
};

// A photo with a signature layer over it, the box across the lower middle.
struct SignatureStack
{
    explicit SignatureStack(int width = 320, int height = 200)
        : working(width, height), fixture(width, height)
    {
        // Any number the layer's constructor draws from SxSystemRandom is the same in every run.
        // The generator gets a random seed again right after, so the fixed one does not leak into
        // later draws.
        SxSystemRandom::setSeed(21);
        layer = new VelumbraSignatureLayer();
        SxSystemRandom::setSeedRandomly();
        layer->callback = &working;
        layer->manager = &fixture.manager;
        layer->sourceImageChanged(fixture.photo.get(), false);
        fixture.manager.addLayer(layer);
        // Set only after sourceImageChanged, which resets the box to the new photo and would
        // overwrite this size. The centre stays where that call put it. The default stack gets a
        // box of 256 by 80.
        layer->signaturePlacement.scale = SxStrokePoint((float) width * 0.8f, (float) height * 0.4f);
        layer->signaturePlacement.update();
        layer->currentSelectedFont = signatureScriptFont();
        layer->text = "Velumbra";
        layer->sigColor = SxRgbaPixel{255, 30, 20, 10};
        layer->sigColorStrength = 1.0f;
        layer->brushSize = 0.0f;
    }

    // Renders the whole stack and returns a copy of the result, or null if the manager gives none.
    // The copy lets a test hold one render while it makes the next and compare the two.
    std::unique_ptr<SxImageRgbaBytes> render()
    {
        // Seeded anew before each render, so two renders differ only by what the test changed in
        // the layer and not by how far the shared generator had run.
        seedSharedRandom(9);
        SxImageRgbaBytes* top = fixture.manager.render(nullptr, false, false);
        return std::unique_ptr<SxImageRgbaBytes>(top != nullptr ? top->clone() : nullptr);
    }

    // Declared before the fixture and so destroyed after it: the layer keeps a pointer to this
    // callback and must not outlive it in the manager.
    WorkingImageCallback working;
    StackFixture fixture;
    VelumbraSignatureLayer* layer = nullptr;
};

// The main component as the signature's controls see it.
using SignatureTestHost = QuietAppHost;
} // namespace

//==== Stored keys ==========================================================================

TEST(SignatureState, StrokeListsTakeTheirKeysAndRoundTrip)
{
    // Three strokes: the first keys drop a character of the base key each.
    {
        VelumbraSignatureLayer layer;
        for (int i = 0; i < 3; ++i)
            layer.signatureStrokes.push_back(signatureStroke(10.0f * (float) i, 5.0f, 600.0f, 200.0f, 4));
        const SxPropertySet set = saved(layer);
        EXPECT_EQ(set.getIntValue("numOfDrawLists", -1), 3);
        // The key of list i is the base key without its first i characters, so lists 0, 1 and 2
        // have these three. The key checked after the loop would belong to a fourth list, which
        // was not stored.
        for (const char* key : {"signatureDrawList:", "ignatureDrawList:", "gnatureDrawList:"})
            EXPECT_TRUE(set.containsKey(key)) << key;
        EXPECT_FALSE(set.containsKey("natureDrawList:"));
    }
    // Twenty-five: the 18th is ":", later ones have keys of their own, and
    // every list comes back in its place.
    VelumbraSignatureLayer layer;
    // Each list has its own length (2 to 26 points) and its own last x (700 down to 676), so two
    // lists that change places on loading are noticed.
    for (int i = 0; i < 25; ++i)
        layer.signatureStrokes.push_back(signatureStroke((float) i, (float) (2 * i), 700.0f - (float) i, 10.0f, 2 + i));
    // The base key has 18 characters. Index 17 leaves only the colon and index 18 would leave
    // nothing, so from there the key is the whole base key followed by the index.
    EXPECT_EQ(VelumbraSignatureLayer::strokeListKey(17), ":");
    EXPECT_EQ(VelumbraSignatureLayer::strokeListKey(18), "signatureDrawList:18");
    layer.randomSeed = 42.0f;
    layer.sizeJitter = 0.5f;
    const SxPropertySet set = saved(layer);

    VelumbraSignatureLayer reopened;
    load(reopened, set);
    ASSERT_EQ(reopened.signatureStrokes.size(), 25u);
    for (size_t i = 0; i < 25; ++i)
    {
        // Must stop the test on a mismatch, since back() on an empty list is undefined.
        ASSERT_EQ(reopened.signatureStrokes[i].size(), layer.signatureStrokes[i].size()) << i;
        EXPECT_FLOAT_EQ(reopened.signatureStrokes[i].back().x, layer.signatureStrokes[i].back().x) << i;
    }
    // The seed and the jitter come back, so the dabs do; a state without
    // them keeps the layer's own.
    EXPECT_FLOAT_EQ(reopened.randomSeed, 42.0f);
    EXPECT_FLOAT_EQ(reopened.sizeJitter, 0.5f);
    SxPropertySet without = set;
    without.removeValue("randomSeed");
    without.removeValue("sizeJitter");
    // Values unlike both the stored 42 and 0.5, so a load that wrongly brought back the stored
    // ones would show.
    reopened.randomSeed = 7.0f;
    reopened.sizeJitter = 0.3f;
    load(reopened, without);
    EXPECT_FLOAT_EQ(reopened.randomSeed, 7.0f);
    EXPECT_FLOAT_EQ(reopened.sizeJitter, 0.3f);
}

TEST(SignatureState, FinishNamesLoseTheirImageExtension)
{
    // The extension goes whatever its case, a name without one stays as it is, and a bare
    // extension leaves an empty name.
    for (const auto& [stored, loaded] : {std::pair<const char*, const char*>{"Artistic_04.png", "Artistic_04"},
                                         {"Artistic_02.JPG", "Artistic_02"},
                                         {"Artistic_03", "Artistic_03"},
                                         {".png", ""}})
    {
        VelumbraSignatureLayer layer;
        SxPropertySet set = saved(layer);
        set.setStringValue("overlayTextureFileName", stored);
        load(layer, set);
        EXPECT_EQ(layer.overlayTextureFileName, loaded) << stored;
    }
}

TEST(SignatureState, ANewPhotoResetsTheBoxAndThePadAndKeepsTheStrokes)
{
    // Made before the controls are built, because its constructor installs it as the application
    // host. Being the first local, it is also the last to go.
    SignatureTestHost host;
    WorkingImageCallback working(900, 600);
    VelumbraSignatureLayer layer;
    layer.callback = &working;
    layer.signatureStrokes.push_back(signatureStroke(0.0f, 0.0f, 100.0f, 100.0f, 5));
    // Off centre, turned and of another size, so every value checked below has to change to pass.
    layer.signaturePlacement = SxPlacement({10.0f, 20.0f}, {50.0f, 40.0f}, 0.7);
    layer.buildControls();
    ASSERT_NE(layer.getPadMask(), nullptr);
    // Blackens the pad, so the 255 found in its middle later proves that the new photo cleared it.
    layer.getPadMask()->fill(0);

    SxImageRgbaBytes photo(2000, 1000);
    layer.sourceImageChanged(&photo, false);
    // For a photo of 2000 by 1000 the centre is half of each side, the width 0.35 of 2000 and the
    // height 0.25 of 1000.
    EXPECT_FLOAT_EQ(layer.signaturePlacement.center.x, 1000.0f);
    EXPECT_FLOAT_EQ(layer.signaturePlacement.center.y, 500.0f);
    EXPECT_FLOAT_EQ(layer.signaturePlacement.scale.x, 700.0f);
    EXPECT_FLOAT_EQ(layer.signaturePlacement.scale.y, 250.0f);
    EXPECT_DOUBLE_EQ(layer.signaturePlacement.orientation, 0.0);
    // Asked for again instead of kept from above, since the pad now has another size: 1400 wide,
    // twice the box's 700. The pixel (700, 250) is read as its middle.
    ASSERT_NE(layer.getPadMask(), nullptr);
    EXPECT_EQ(layer.getPadMask()->getWidth(), 1400);
    EXPECT_EQ(layer.getPadMask()->getValue(700, 250), 255);
    EXPECT_EQ(layer.signatureStrokes.size(), 1u);
    layer.destroyControls();
    // The font box is shared between layers and survives destroyControls, so it has to be deleted
    // by hand, after the controls have let go of it.
    VelumbraSignatureLayer::deleteSharedFontCombo();
    SxSliderLookAndFeel::releaseSharedInstance();
}

TEST(SignatureState, AHostileStackLoadsBoundedAndPaintable)
{
    WorkingImageCallback working(400, 300);
    VelumbraSignatureLayer layer;
    layer.callback = &working;
    // Starts from a complete saved state and spoils single values, so the load meets each bad
    // value among good ones.
    SxPropertySet set = saved(layer);
    set.setIntValue("numOfDrawLists", std::numeric_limits<int>::max());
    set.setStringValue("mBrushSize", "nan");
    set.setStringValue("brushThickness", "1e30");
    set.setStringValue("sigColorStrength", "-4");
    set.setStringValue("sizeJitter", "inf");
    set.setStringValue("randomSeed", "1e38");
    set.setIntValue("sigColor.red", 9000);
    // List 1 is missing inside the count; list 2 is there.
    saveStrokePoints(signatureStroke(1.0f, 2.0f, 3.0f, 4.0f, 3), set, "gnatureDrawList:");
    SxPlacement absurd({200.0f, 150.0f}, {3.0e8f, 2.0e8f}, 0.0);
    absurd.writeToPropertySet(set, "edgePlacement", {400.0f, 300.0f}, 4);
    load(layer, set);

    // Nothing allocated from the stored count: at most a list per value held.
    EXPECT_LE(layer.signatureStrokes.size(), (size_t) set.getAllProperties().size());
    // The gap must stay as an empty list. If it were dropped, list 2 would move to index 1 and
    // take the wrong key at the next save.
    ASSERT_GE(layer.signatureStrokes.size(), 3u);
    EXPECT_TRUE(layer.signatureStrokes[1].empty());
    EXPECT_EQ(layer.signatureStrokes[2].size(), 3u);
    // What is not a number falls back to 0, and values out of range go to the nearer limit: 1e30
    // to 1, -4 to 0, 9000 to 255. The seed has no range here and need only be finite.
    EXPECT_FLOAT_EQ(layer.brushSize, 0.0f);
    EXPECT_FLOAT_EQ(layer.brushThickness, 1.0f);
    EXPECT_FLOAT_EQ(layer.sigColorStrength, 0.0f);
    EXPECT_GE(layer.sizeJitter, 0.0f);
    EXPECT_LE(layer.sizeJitter, 1.0f);
    EXPECT_TRUE(std::isfinite(layer.randomSeed));
    EXPECT_EQ(layer.sigColor.red, 255);

    // The absurd box builds its mask at most at the image's pixel count.
    layer.sigStyle = 1;
    // The box asks for 3e8 by 2e8 pixels, which still fits an int per side. The third argument
    // caps the area at 120000 pixels, and the mask must shrink on both sides alike to keep the
    // ratio of 1.5.
    std::unique_ptr<SxImageAlphaByte, SxReleaser> mask(layer.buildSignatureMask(
        (int) layer.signaturePlacement.scale.x, (int) layer.signaturePlacement.scale.y, 400 * 300));
    ASSERT_NE(mask, nullptr);
    // Multiplied in 64 bits, so an oversized mask cannot wrap round to a small product and pass.
    EXPECT_LE((juce::int64) mask->getWidth() * mask->getHeight(), 400 * 300);
    EXPECT_NEAR((float) mask->getWidth() / (float) mask->getHeight(), 1.5f, 0.05f);
}

//==== Masks ===================================================================================

TEST(SignatureMask, TheTextTakesTheLargestHeightOfTheSequenceThatFits)
{
    VelumbraSignatureLayer layer;
    layer.text = "Sig";
    layer.currentSelectedFont = signatureScriptFont();
    layer.textSpacingMode = 0;
    const juce::Font base = VelumbraSignatureLayer::fontForId(layer.currentSelectedFont, 100.0f);
    // The box that just holds the text at height h (95 percent of it).
    const auto boxFor = [&](int h) {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText(base.withHeight((float) h), layer.text, 0.0f, 0.0f);
        const auto bounds = glyphs.getBoundingBox(0, -1, false);
        // The 2 extra pixels absorb rounding. They are small beside the 5 percent step between two
        // heights, so the next larger height still does not fit.
        return std::pair<int, int>{(int) std::ceil(bounds.getWidth() / 0.95f) + 2,
                                   (int) std::ceil(bounds.getHeight() / 0.95f) + 2};
    };
    // Each height is 95 percent of the one before, cut to a whole number: 3550 gives 3372.5 and so
    // 3372, then 3203, then 3042.
    for (int h : {3550, 3372, 3203, 3042})
    {
        const auto [w, boxH] = boxFor(h);
        EXPECT_EQ(layer.findTextHeight(w, boxH), h);
    }
    // Nothing fits a box of a few pixels: the smallest height.
    EXPECT_EQ(layer.findTextHeight(4, 3), 8);
    layer.text = "A long signature on a tiny box";
    EXPECT_EQ(layer.findTextHeight(20, 6), 8);
}

TEST(SignatureMask, EmptySignaturesGiveEmptyMasksAndTypedTextIsGrey)
{
    VelumbraSignatureLayer layer;
    layer.currentSelectedFont = signatureScriptFont();
    for (int style : {0, 1})
    {
        // Style 0 takes the typed text and style 1 the drawn strokes. Both sources are emptied,
        // and the mask must still exist, with every value 0.
        layer.sigStyle = style;
        layer.text = "";
        layer.signatureStrokes.clear();
        std::unique_ptr<SxImageAlphaByte, SxReleaser> mask(layer.buildSignatureMask(350, 125));
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(*std::max_element(mask->getData(), mask->getData() + 350 * 125), 0) << style;
    }
    layer.sigStyle = 0;
    layer.text = "Hello";
    std::unique_ptr<SxImageAlphaByte, SxReleaser> mask(layer.buildSignatureMask(350, 125));
    // 170 is the plain mean of cyan's channels, (0 + 255 + 255) / 3.
    ASSERT_NE(mask, nullptr);
    // Full coverage in cyan is grey 170; the text starts at the top.
    EXPECT_EQ(*std::max_element(mask->getData(), mask->getData() + 350 * 125), 170);
    // Stays -1 if no row is set, which the first check below turns into a failure.
    int firstRow = -1;
    for (int y = 0; y < 125 && firstRow < 0; ++y)
        if (signatureRowExtent(*mask, y).first >= 0)
            firstRow = y;
    EXPECT_GE(firstRow, 0);
    // The line box starts at the top; the letters a little below it.
    EXPECT_LE(firstRow, 125 / 4);
}

TEST(SignatureMask, TheDrawnBrushIsTwentyPixelsAtTheLongerSide1024)
{
    VelumbraSignatureLayer layer;
    layer.sigStyle = 1;
    // One dot in the middle of the pad.
    layer.signatureStrokes.push_back(signatureStroke(350.0f, 125.0f, 350.0f, 125.0f, 1));
    // The dab grows with the longer side, 20 * 2048 / 1024 = 40 and 20 * 512 / 1024 = 10. The
    // heights keep the pad's 700 to 250 shape, so the dot stays in the middle.
    for (const auto& [w, h, dab] : {std::tuple<int, int, int>{1024, 366, 20}, {2048, 732, 40}, {512, 183, 10}})
    {
        std::unique_ptr<SxImageAlphaByte, SxReleaser> mask(layer.buildSignatureMask(w, h));
        ASSERT_NE(mask, nullptr);
        // The row through the dot's centre, where its extent is the full diameter. The tolerance
        // of 2 leaves room for the edge pixels.
        const auto [first, last] = signatureRowExtent(*mask, h / 2);
        ASSERT_GE(first, 0);
        EXPECT_NEAR(last - first + 1, dab, 2) << w;
    }
}

//==== Render =====================================================================================

TEST_F(SignatureRender, NothingToPaintLeavesTheInput)
{
    struct Case
    {
        const char* what;
        int style;
        const char* text;
        float strength;
    };
    // Each case takes away one thing the paint needs. The second has a text, which must not be
    // painted while the style asks for strokes.
    for (const Case& c : {Case{"empty text", 0, "", 1.0f}, Case{"no strokes", 1, "x", 1.0f},
                          Case{"strength 0", 0, "Velumbra", 0.0f}})
    {
        // A fresh stack per case, so the dab count cannot come from an earlier render.
        SignatureStack stack;
        stack.layer->sigStyle = c.style;
        stack.layer->text = c.text;
        stack.layer->sigColorStrength = c.strength;
        const auto top = stack.render();
        ASSERT_NE(top, nullptr) << c.what;
        EXPECT_TRUE(sameBytes(*top, *stack.fixture.photo)) << c.what;
        EXPECT_EQ(stack.layer->getLastDabCount(), 0) << c.what;
    }
}

TEST_F(SignatureRender, TheSameSeedPaintsTheSameDabsInsideTheBox)
{
    SignatureStack stack;
    const auto first = stack.render();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(stack.layer->getLastDabCount(), 0);
    ASSERT_NE(stack.layer->getSignatureImage(), nullptr);
    EXPECT_GT(signaturePaintedPixels(*stack.layer->getSignatureImage()), 0);

    // No dab outside the box (grown by a dab's reach).
    const SxImageRgbaBytes& painted = *stack.layer->getSignatureImage();
    SxFloatRect box = stack.layer->signaturePlacement.getBounds();
    const int reach = 30;
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
        {
            if (painted.getData()[x + y * painted.getWidth()].alpha > 0)
            {
                ASSERT_TRUE((float) x >= box.left - reach && (float) x <= box.right + reach
                            && (float) y >= box.top - reach && (float) y <= box.bottom + reach)
                    << x << ", " << y;
            }
        }

    // Without this the manager could hand back the output it kept, and the comparison would say
    // nothing about the seed.
    stack.layer->markDirty();
    const auto again = stack.render();
    EXPECT_TRUE(sameBytes(*first, *again));

    // Rounding first makes the new seed differ even if only its whole part counts: 41.6 becomes
    // 43, neither 41 nor 42.
    stack.layer->randomSeed = std::round(stack.layer->randomSeed) + 1.0f;
    stack.layer->markDirty();
    const auto moved = stack.render();
    EXPECT_FALSE(sameBytes(*first, *moved));
}

TEST_F(SignatureRender, TransparentPhotoAreasGetNoPaint)
{
    SignatureStack stack;
    // The right half of the photo is transparent.
    for (int y = 0; y < 200; ++y)
        for (int x = 160; x < 320; ++x)
            stack.fixture.photo->setPixel(SxRgbaPixel{0, 0, 0, 0}, x, y);
    // Hands the photo over again after its pixels were changed in place.
    stack.fixture.photoLayer->setPhoto(stack.fixture.photo.get());
    // Wide letters that cross the middle, so an empty right half comes from the transparency and
    // not from a short text.
    stack.layer->text = "WWWWWWWW";
    stack.render();
    ASSERT_NE(stack.layer->getSignatureImage(), nullptr);
    const SxImageRgbaBytes& painted = *stack.layer->getSignatureImage();
    int left = 0;
    int right = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
        {
            // A dab centred left of the edge at 160 may reach across it. Columns 150 to 175
            // therefore count as left, and only those past 175 must be free of paint.
            const int a = painted.getData()[x + y * 320].alpha;
            (x < 150 ? left : (x > 175 ? right : left)) += a > 0 ? 1 : 0;
        }
    EXPECT_GT(left, 0);
    EXPECT_EQ(right, 0);
}

TEST_F(SignatureRender, AnEditedTextWaitsForApplyAndAFontChangeShowsAtOnce)
{
    SignatureTestHost host;
    SignatureStack stack;
    stack.layer->buildControls();
    stack.layer->buildToolButtons();
    const auto first = stack.render();
    ASSERT_NE(stack.layer->textEditor, nullptr);
    ASSERT_NE(stack.layer->applyButton, nullptr);
    EXPECT_FALSE(stack.layer->applyButton->isEnabled());

    // Typing changes the text but paints nothing: the render keeps the old.
    stack.layer->textEditor->setText("Other", false);
    // Called by hand, because setText was told not to send a change message.
    stack.layer->textEditorTextChanged(*stack.layer->textEditor);
    EXPECT_EQ(stack.layer->text, "Other");
    EXPECT_TRUE(stack.layer->applyPending);
    EXPECT_TRUE(stack.layer->applyButton->isEnabled());
    // Read after the typing, so the difference below is the one undo step of Apply.
    const int undoBefore = stack.working.changes;
    const auto unapplied = stack.render();
    EXPECT_TRUE(sameBytes(*first, *unapplied));

    stack.layer->controlChanged(stack.layer->applyButton);
    EXPECT_FALSE(stack.layer->applyPending);
    EXPECT_EQ(stack.working.changes, undoBefore + 1);
    const auto applied = stack.render();
    EXPECT_FALSE(sameBytes(*first, *applied));

    // A font change renders at once without an undo step.
    SxComboBox* fonts = VelumbraSignatureLayer::getSharedFontCombo(false);
    ASSERT_NE(fonts, nullptr);
    if (fonts->getNumItems() > 1)
    {
        // Picks whichever of the ids 1 and 2 is not in use, which needs the two entries checked
        // above.
        const int other = stack.layer->currentSelectedFont == 1 ? 2 : 1;
        // Silent, so the handler runs only through the direct call that follows.
        fonts->setSelectedId(other, juce::dontSendNotification);
        stack.layer->comboBoxChanged(static_cast<juce::ComboBox*>(fonts));
        EXPECT_EQ(stack.layer->currentSelectedFont, other);
        EXPECT_EQ(stack.working.changes, undoBefore + 1);
        EXPECT_TRUE(stack.layer->isDirty());
    }
    stack.layer->destroyControls();
    // The shared box outlives the page it was lent to.
    EXPECT_NE(VelumbraSignatureLayer::getSharedFontCombo(false), nullptr);
    // No parent may be left, since the page that held the box has been destroyed.
    EXPECT_EQ(VelumbraSignatureLayer::getSharedFontCombo(false)->getParentComponent(), nullptr);
    VelumbraSignatureLayer::deleteSharedFontCombo();
    SxSliderLookAndFeel::releaseSharedInstance();
}

TEST_F(SignatureRender, ADragShowsAQuarterSizePreviewUntilItEnds)
{
    SignatureTestHost host;
    RecordingOverlay overlay;
    SignatureStack stack;
    stack.layer->buildToolButtons();
    // The preview is made from the unplaced mask, which a full render leaves behind, so one has to
    // come before the drag.
    stack.render();
    ASSERT_NE(stack.layer->getUnplacedMask(), nullptr);
    SxPlacement previous = stack.layer->signaturePlacement;
    stack.layer->signaturePlacement.center.x += 20.0f;
    // The last argument tells whether the drag has ended: false updates the preview, true drops
    // it.
    stack.layer->placementChanged(stack.layer->placementTool, &stack.layer->signaturePlacement, previous, false);
    ASSERT_NE(stack.layer->getDragPreview(), nullptr);
    // A quarter of the photo's 320 by 200.
    EXPECT_EQ(stack.layer->getDragPreview()->getWidth(), 80);
    EXPECT_EQ(stack.layer->getDragPreview()->getHeight(), 50);
    const SxImageRgbaBytes& preview = *stack.layer->getDragPreview();
    ASSERT_FALSE(overlay.shown.empty());
    ASSERT_NE(overlay.shown.back(), nullptr);
    EXPECT_TRUE(sameBytes(*overlay.shown.back(), preview));
    int darkest = 0;
    for (int i = 0; i < preview.getWidth() * preview.getHeight(); ++i)
        darkest = std::max(darkest, (int) preview.getData()[i].alpha);
    // The preview must show something but stay translucent, with no alpha above 155.
    EXPECT_GT(darkest, 0);
    EXPECT_LE(darkest, 155);

    // Ends the drag: a null image clears the overlay and the layer becomes dirty for a full
    // render. The reference to the preview above must not be used from here on.
    stack.layer->placementChanged(stack.layer->placementTool, &stack.layer->signaturePlacement, previous, true);
    EXPECT_EQ(overlay.shown.back(), nullptr);
    EXPECT_EQ(stack.layer->getDragPreview(), nullptr);
    EXPECT_TRUE(stack.layer->isDirty());
    stack.layer->destroyControls();
    VelumbraSignatureLayer::deleteSharedFontCombo();
}
