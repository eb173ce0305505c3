// Soft Paint: its keys, its stored state (bounded against hostile files), the
// linked settings through its controls, and on the GPU (Mesa's software
// renderer) the softened photo through the brushed mask, and the composite
// split between two threads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PaintingLayerFixtures.h"
#include "StubLayers.h"
#include "foundation/SxBase64.h"
#include "gpu/GPURenderGlobals.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxResourcePack.h"
#include "layers/LayerAppHost.h"
#include "layers/OriginalLayer.h"
#include "layers/SharedStrokeMask.h"
#include "layers/SplitRenderWorker.h"
#include "image/SxStrokePointStorage.h"
#include "layers/VelumbraEffect.h"
#include "tests/support/ComponentSearch.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

namespace
{
// The process-wide values these tests change, put back afterwards.
struct SoftPaintSharedValues
{
    // Declared as a member so that the values are captured on construction and restored even when
    // an assertion ends the test early.
    RestoredOnExit values{OriginalLayer::sharedBrushSize,       OriginalLayer::paintOnOpacity,
                          OriginalLayer::paintOffOpacity,       OriginalLayer::brushOnToolWasActive,
                          OriginalLayer::brushOffToolWasActive, VelumbraEffect::canvasStrengthLinked,
                          VelumbraEffect::canvasStrengthGlobal, VelumbraEffect::sharedBrushSize};

    // Tests set the processor count to 1, 2 or 4. This call keeps such a count from lasting into
    // the next test.
    ~SoftPaintSharedValues() { setSplitRenderProcessorCount(0); }
};

// A photo with edges to keep and flat areas to smooth: stripes, a disc and noise.
SxImageRgbaBytes* makeSoftPaintPhoto(int width, int height)
{
    // The caller takes ownership of the returned photo. The fixed noise seed makes each call with
    // the same size give the same pixels.
    auto* photo = new SxImageRgbaBytes(width, height);
    juce::Random noise(5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The disc covers squared distances below a tenth of the area: for 96 x 72 that is
            // 691, a radius of about 26 pixels around the centre.
            const int dx = x - width / 2, dy = y - height / 2;
            const bool disc = dx * dx + dy * dy < width * height / 10;
            const int grain = noise.nextInt(40);
            // Grain runs from 0 to 39, so the sums stay within a byte. Stripes are 8 pixels wide
            // and alternate between 160 to 199 and 60 to 99. The term 80 + y would wrap from row
            // 176 on, which a height of 72 never reaches.
            const SxRgbaPixel p = disc ? SxRgbaPixel{255, 220, (std::uint8_t) (150 + grain), 40}
                                       : SxRgbaPixel{255, (std::uint8_t) ((x / 8) % 2 ? 60 + grain : 160 + grain),
                                                     (std::uint8_t) (80 + y), 200};
            photo->setPixel(p, x, y);
        }
    return photo;
}

// A photo layer and one Soft Paint layer right above it, on the GPU.
class SoftPaintRender : public testing::Test
{
protected:
    // The working image has the size of the photo, so stroke points and brush sizes are in photo
    // pixels.
    SoftPaintRender() : fixture(96, 72), working(96, 72)
    {
        photo.reset(makeSoftPaintPhoto(96, 72));
        fixture.photoLayer->setPhoto(photo.get());
        // The seed is in force while the layer is created and told of its photo, so any setting
        // drawn from the system random source repeats. It ends with the constructor.
        SeededSystemRandom seeded(11);
        soft = new OriginalLayer();
        soft->callback = &working;
        soft->manager = &fixture.manager;
        soft->sourceImageChanged(photo.get(), false);
        // Set after sourceImageChanged, so these values are the ones rendered. With the overlay at
        // 0, the expected picture can be worked out from the photo and the softened photo alone.
        soft->overlayStrength = 0.0f;
        soft->canvasDepth = 0.3f;
        fixture.manager.addLayer(soft);
    }

    void SetUp() override
    {
        startBase64Alphabet();
        startGpuRendering();
    }
    void TearDown() override
    {
        // What rendering shared is let go while the GPU is still running. The last two calls undo
        // SetUp in reverse order.
        releaseSharedStrokeMask();
        setResourcePackFile({});
        stopGpuRendering();
        stopBase64Alphabet();
    }

    SxImageRgbaBytes* render(const SxFloatRect* rect = nullptr) { return fixture.manager.render(rect, false, false); }

    // Clones the result because the tests keep several pictures and compare them after later
    // renders. Gives null when nothing was rendered.
    std::unique_ptr<SxImageRgbaBytes> renderCopy(const SxFloatRect* rect = nullptr)
    {
        SxImageRgbaBytes* top = render(rect);
        return std::unique_ptr<SxImageRgbaBytes>(top != nullptr ? top->clone() : nullptr);
    }

    SoftPaintSharedValues savedValues;
    SxHeld<SxImageRgbaBytes> photo;
    StackFixture fixture;
    WorkingImageCallback working;
    OriginalLayer* soft = nullptr;
};

// Sizes are compared first, since the loop uses one index for both images. The match is exact,
// with no tolerance.
bool sameSoftPaintPixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    for (int i = 0; i < a.getWidth() * a.getHeight(); ++i)
        if (!(a.getData()[i] == b.getData()[i]))
            return false;
    return true;
}

// A missing mask gives an empty vector, so two missing masks would compare equal. Check that the
// first one is not empty before comparing.
std::vector<std::uint8_t> maskBytes(const SxImageAlphaByte* mask)
{
    if (mask == nullptr)
        return {};
    return {mask->getData(), mask->getData() + (size_t) mask->getWidth() * (size_t) mask->getHeight()};
}
} // namespace

//==== Keys ================================================================================

TEST(SoftPaintKeys, BracketsStepTheSoftPaintBrushWithinItsRange)
{
    SoftPaintSharedValues saved;
    struct Case
    {
        float from;
        char key;
        bool handled;
        float to;
    };
    // From 120 the key takes off 12. From 15 it stops at the lower bound 10, and from 245 at the
    // upper bound 250. A press that cannot move the size is reported as not handled.
    const Case cases[] = {{10.0f, '[', false, 10.0f}, {120.0f, '[', true, 108.0f}, {15.0f, '[', true, 10.0f},
                          {245.0f, ']', true, 250.0f}, {250.0f, ']', false, 250.0f}};
    WorkingImageCallback working(100, 100);
    OriginalLayer layer;
    layer.callback = &working;
    VelumbraEffect::sharedBrushSize = 77.0f;
    for (const Case& c : cases)
    {
        OriginalLayer::sharedBrushSize = c.from;
        // The callback's counter runs on over all cases, so each case looks at the difference: one
        // undo step for a handled key, none otherwise.
        const int undoSteps = working.changes;
        EXPECT_EQ(layer.keyPressed(juce::KeyPress(c.key)), c.handled) << c.from << c.key;
        EXPECT_FLOAT_EQ(OriginalLayer::sharedBrushSize, c.to) << c.from << c.key;
        EXPECT_EQ(working.changes - undoSteps, c.handled ? 1 : 0);
    }
    // The Soft Paint brush is its own: Alla Prima's stays.
    EXPECT_FLOAT_EQ(VelumbraEffect::sharedBrushSize, 77.0f);
}

//==== Stored state =========================================================================

TEST(SoftPaintState, RoundTripsItsKeysAndKeepsSoftPaintWhenTheKeyIsMissing)
{
    SoftPaintSharedValues saved;
    WorkingImageCallback working(400, 300);
    OriginalLayer layer;
    layer.callback = &working;
    layer.softPaint = 0.42f;
    layer.canvasDepth = 0.33f;
    layer.saturation = 0.5f;
    layer.initialFill = true;
    layer.getPointMasks().emplace_back(SxStrokePointList{{10.0f, 20.0f}, {30.0f, 40.0f}}, 25.0f, 0.75f, true);
    // The local object saved hides the helper function of the same name, which is why the call
    // needs the leading colons.
    SxPropertySet first = ::saved(layer);
    for (const char* key : {"overlayStrength", "overlayTextureFileName", "canvasDepth",
                            "VelumbraEffect::canvasStrengthLinked", "VelumbraEffect::artisticFinishFilenameGlobal",
                            "saturation", "initialFill", "softPaint", "docSize.x", "pointMaskListCount", "pointList0",
                            "shouldRemove0", "brushSize0", "brushOpacity0"})
        EXPECT_TRUE(first.containsKey(key)) << key;
    EXPECT_FLOAT_EQ(floatAt(first, "softPaint"), 0.42f);

    OriginalLayer copy;
    copy.callback = &working;
    load(copy, first);
    // Saving the copy again and comparing all properties also covers values that have no check of
    // their own here, such as the stroke points.
    EXPECT_EQ(::saved(copy).getAllProperties(), first.getAllProperties());

    // An older state without the amount keeps the layer's own.
    SxPropertySet older = first;
    older.removeValue("softPaint");
    // Differs from the stored 0.42, so a value left over from the first load cannot pass for the
    // layer's own.
    copy.softPaint = 0.9f;
    load(copy, older);
    EXPECT_FLOAT_EQ(copy.softPaint, 0.9f);
}

TEST(SoftPaintState, StrokesSavedOnALargerWorkingImageLoadScaledToTheCurrentOne)
{
    SxPropertySet set;
    // The state was saved at 2000 x 1500 and loads at 1000 x 750, a factor of one half: brush size
    // 80 becomes 40 and the point 400, 300 becomes 200, 150. Opacity is a fraction and is not
    // scaled.
    set.setFloatValue("docSize.x", 2000.0f);
    set.setFloatValue("docSize.y", 1500.0f);
    set.setIntValue("pointMaskListCount", 1);
    saveStrokePoints({{400.0f, 300.0f}, {1000.0f, 1200.0f}}, set, "pointList0");
    set.setFloatValue("brushSize0", 80.0f);
    set.setFloatValue("brushOpacity0", 0.6f);

    WorkingImageCallback working(1000, 750);
    OriginalLayer layer;
    layer.callback = &working;
    load(layer, set);
    ASSERT_EQ(layer.getPointMasks().size(), 1u);
    const SxPointMask& mask = layer.getPointMasks()[0];
    EXPECT_FLOAT_EQ(mask.brushSize, 40.0f);
    EXPECT_FLOAT_EQ(mask.brushOpacity, 0.6f);
    ASSERT_EQ(mask.points.size(), 2u);
    EXPECT_FLOAT_EQ(mask.points[0].x, 200.0f);
    EXPECT_FLOAT_EQ(mask.points[0].y, 150.0f);
    EXPECT_FLOAT_EQ(mask.points[1].x, 500.0f);
    EXPECT_FLOAT_EQ(mask.points[1].y, 600.0f);
}

TEST(SoftPaintState, AHostileStrokeListLoadsBoundedAndClamped)
{
    SxPropertySet set;
    // The same size as the working image below, so nothing is rescaled and the checks see only the
    // effect of the bounds.
    set.setFloatValue("docSize.x", 1000.0f);
    set.setFloatValue("docSize.y", 750.0f);
    // A count far beyond what is stored, with a hole at index 1.
    set.setIntValue("pointMaskListCount", 1 << 30);
    saveStrokePoints({{10.0f, 10.0f}}, set, "pointList0");
    set.setFloatValue("brushSize0", 1.0e30f);
    set.setValue("brushOpacity0", "nan");
    saveStrokePoints({{20.0f, 20.0f}}, set, "pointList2");
    set.setFloatValue("brushSize2", -5.0f);
    set.setFloatValue("brushOpacity2", 7.0f);
    set.setFloatValue("softPaint", 1.0e9f);

    WorkingImageCallback working(1000, 750);
    OriginalLayer layer;
    layer.callback = &working;
    load(layer, set);
    const auto& masks = layer.getPointMasks();
    // The list ends after index 2, the last one stored, whatever the count claims. The hole stays
    // as a mask without points, so the later stroke keeps its index.
    ASSERT_EQ(masks.size(), 3u);
    // 1250 is the diagonal of a 1000 x 750 image. The stored size of 1.0e30 must come down to
    // about twice that.
    EXPECT_LE(masks[0].brushSize, 2.0f * 1250.0f + 1.0f);
    // A value that is not a number fails both comparisons, so the pair also proves that the stored
    // nan was replaced.
    EXPECT_GE(masks[0].brushOpacity, 0.0f);
    EXPECT_LE(masks[0].brushOpacity, 1.0f);
    EXPECT_TRUE(masks[1].points.empty());
    EXPECT_FLOAT_EQ(masks[2].brushSize, 0.0f);
    EXPECT_FLOAT_EQ(masks[2].brushOpacity, 1.0f);
    EXPECT_FLOAT_EQ(masks[2].points[0].x, 20.0f);
    EXPECT_FLOAT_EQ(layer.softPaint, 1.0f);
}

//==== Controls ==============================================================================

TEST(SoftPaintControls, LinkingCanvasStrengthSharesItAndTheToolRowRemembersTheEraser)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SoftPaintSharedValues saved;
    {
        // The inner block ends the lives of the host, the stack and their controls before the
        // shared look-and-feel is released and before gui goes.
        ToolSwitchingHost host;
        StackFixture stack(40, 30);
        VelumbraEffect::canvasStrengthLinked = false;
        auto* first = stack.add<OriginalLayer>();
        auto* second = stack.add<OriginalLayer>();
        // One host serves both layers, so host.active shows the current tool whichever layer set
        // it.
        first->callback = second->callback = &host;
        first->canvasDepth = 0.6f;
        second->canvasDepth = 0.2f;
        first->buildControls();
        first->buildToolButtons();

        auto* link = dynamic_cast<SxImageButton*>(findDescendantNamed(*first->getTabPages().front(),
                                                                       "canvasStrengthLinkButton"));
        ASSERT_NE(link, nullptr);
        // Linking copies this layer's 0.6 into the shared value. The second layer's own 0.2 then
        // no longer counts in its effective depth.
        first->buttonClicked(link);
        EXPECT_TRUE(VelumbraEffect::canvasStrengthLinked);
        EXPECT_FLOAT_EQ(VelumbraEffect::canvasStrengthGlobal, 0.6f);
        EXPECT_FLOAT_EQ(second->getEffectiveCanvasDepth(), 0.6f);

        // Linked, the slider moves the shared value and every layer renders again.
        for (int i = 0; i < stack.manager.getNumLayers(); ++i)
            stack.manager.getLayer(i)->setDirty(false);
        auto* slider = dynamic_cast<SxSlider*>(findDescendantNamed(*first->getTabPages().front(),
                                                                    "canvasStrengthSlider"));
        ASSERT_NE(slider, nullptr);
        // The synchronous notification runs the slider's listener before setValue returns, so the
        // checks below can follow at once. The layer's own canvasDepth keeps its 0.6 while linked.
        slider->slider->setValue(0.45, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ(VelumbraEffect::canvasStrengthGlobal, 0.45f);
        EXPECT_FLOAT_EQ(first->canvasDepth, 0.6f);
        for (int i = 0; i < stack.manager.getNumLayers(); ++i)
            EXPECT_TRUE(stack.manager.getLayer(i)->isDirty()) << i;

        // The paint-off tool made current is the one the next tool row starts with.
        ASSERT_NE(first->brushOffTool, nullptr);
        first->keyPressed(juce::KeyPress('e'));
        ASSERT_NE(host.active, nullptr);
        EXPECT_EQ(host.active->getName(), "brushOffTool");
        // Destroying the controls is what records the current tool in the two static flags. The
        // second layer reads them when it builds its buttons, so this order matters.
        first->destroyControls();
        EXPECT_TRUE(OriginalLayer::brushOffToolWasActive);
        EXPECT_FALSE(OriginalLayer::brushOnToolWasActive);
        second->buildControls();
        second->buildToolButtons();
        ASSERT_NE(host.active, nullptr);
        EXPECT_EQ(host.active->getName(), "brushOffTool");
        second->destroyControls();
    }
    SxSliderLookAndFeel::releaseSharedInstance();
    releaseProcessResourcePack();
}

//==== Rendering ==============================================================================

TEST_F(SoftPaintRender, ShowsTheLayersBelowUntilFilledAndThePaintOffBrushTakesItAway)
{
    const auto unpainted = renderCopy();
    ASSERT_NE(unpainted, nullptr);
    // With nothing painted and no fill the brush mask hides the softened photo completely, so the
    // match with the photo is exact.
    EXPECT_TRUE(sameSoftPaintPixels(*unpainted, *photo));

    soft->fillBrushMask();
    const auto filled = renderCopy();
    // Fetched after the render, which is what brings the softened photo up to date.
    const SxImageRgbaBytes* softPhoto = soft->getSoftPhoto();
    ASSERT_NE(softPhoto, nullptr);
    // Everywhere the softened photo over the photo at the layer opacity.
    int differing = 0;
    for (int y = 0; y < 72; y += 5)
        for (int x = 0; x < 96; x += 5)
        {
            SxRgbaPixel expected = photo->getPixel(x, y);
            // The opacity 255 * 0.9 is 229.5 and is cut to 229. The checks below allow one level
            // of difference for rounding in the blend.
            expected.blendFrom(softPhoto->getPixel(x, y), (std::uint8_t) (255 * 0.9f));
            const SxRgbaPixel shown = filled->getPixel(x, y);
            EXPECT_NEAR(shown.red, expected.red, 1) << x << "," << y;
            EXPECT_NEAR(shown.blue, expected.blue, 1) << x << "," << y;
            differing += shown == photo->getPixel(x, y) ? 0 : 1;
        }
    // Steps of 5 give 15 rows of 20 samples, 300 in all. Without this check a softened photo equal
    // to the photo would pass the loop.
    EXPECT_GT(differing, 100);

    // A paint-off stroke at opacity 1 shows the photo again along it.
    OriginalLayer::sharedBrushSize = 20.0f;
    OriginalLayer::paintOffOpacity = 1.0f;
    StubTool off;
    // The layer holds a plain pointer to this local tool, so it is set back to null before the
    // test ends.
    soft->brushOffTool = &off;
    // The same start and end point make a single dab. Stamping paints the live stroke;
    // strokeCommitted then puts it into the history.
    soft->stampDab(&off, {48.0f, 36.0f}, {48.0f, 36.0f}, nullptr, true);
    soft->strokeCommitted(&off, {{48.0f, 36.0f}});
    EXPECT_EQ(working.changes, 2); // Fill and the stroke
    const auto brushed = renderCopy();
    EXPECT_EQ(brushed->getPixel(48, 36), photo->getPixel(48, 36));
    // This pixel lies about 53 pixels from the dab, well outside a brush of size 20, so it must
    // not change.
    EXPECT_EQ(brushed->getPixel(5, 5), filled->getPixel(5, 5));
    // The mask replayed from the history (a full render) gives the same picture.
    soft->markDirty();
    EXPECT_TRUE(sameSoftPaintPixels(*renderCopy(), *brushed));
    soft->brushOffTool = nullptr;
}

TEST_F(SoftPaintRender, InvertingTwiceRestoresTheMaskAndTheStrokeFlags)
{
    OriginalLayer::sharedBrushSize = 16.0f;
    StubTool on;
    soft->brushOnTool = &on;
    // Renders once before the first dab, as the other tests that paint do.
    render();
    soft->stampDab(&on, {30.0f, 30.0f}, {30.0f, 30.0f}, nullptr, false);
    soft->strokeCommitted(&on, {{30.0f, 30.0f}});
    const std::vector<std::uint8_t> before = maskBytes(soft->getBrushMask());
    ASSERT_FALSE(before.empty());

    soft->invertBrushMaskImage();
    // Inverting turns over the fill flag and the remove flag of each stroke as well as the mask,
    // so a mask replayed from the history matches the inverted one.
    EXPECT_TRUE(soft->initialFill);
    EXPECT_TRUE(soft->getPointMasks()[0].shouldRemove);
    EXPECT_NE(maskBytes(soft->getBrushMask()), before);
    soft->invertBrushMaskImage();
    EXPECT_FALSE(soft->initialFill);
    EXPECT_FALSE(soft->getPointMasks()[0].shouldRemove);
    // Byte for byte: inverting twice must not lose anything to rounding.
    EXPECT_EQ(maskBytes(soft->getBrushMask()), before);
    soft->brushOnTool = nullptr;
}

TEST_F(SoftPaintRender, SmoothingStartsAboveOneHundredth)
{
    soft->fillBrushMask();
    const auto softPhotoAt = [this](float amount) {
        // Writing the field directly tells the layer nothing, so markDirty is needed to have the
        // softened photo computed again.
        soft->softPaint = amount;
        soft->markDirty();
        render();
        return std::unique_ptr<SxImageRgbaBytes>(soft->getSoftPhoto()->clone());
    };
    const auto none = softPhotoAt(0.0f);
    const auto hundredth = softPhotoAt(0.01f);
    const auto half = softPhotoAt(0.5f);
    // An amount of exactly 0.01 still counts as no smoothing and gives the same pixels as 0.
    EXPECT_TRUE(sameSoftPaintPixels(*none, *hundredth));
    EXPECT_FALSE(sameSoftPaintPixels(*none, *half));
}

TEST_F(SoftPaintRender, TheSplitCompositeEqualsTheOneThreadCompositePixelForPixel)
{
    soft->fillBrushMask();
    OriginalLayer::sharedBrushSize = 24.0f;
    StubTool off;
    soft->brushOffTool = &off;
    render();
    // A live stroke in progress, so both threads blend it too.
    soft->stampDab(&off, {40.0f, 35.0f}, {40.0f, 35.0f}, nullptr, true);
    ASSERT_TRUE(soft->isStrokeInProgress());

    // Starts away from row 0 and column 0, so an offset mistaken in either half of a region would
    // show.
    const SxFloatRect rect{3.0f, 7.0f, 90.0f, 66.0f};
    setSplitRenderProcessorCount(1);
    const auto single = renderCopy();
    const auto singleRegion = renderCopy(&rect);
    setSplitRenderProcessorCount(4);
    const auto split = renderCopy();
    const auto splitRegion = renderCopy(&rect);
    // Without a worker the second pair of pictures would also come from one thread, and their
    // equality would prove nothing.
    EXPECT_TRUE(hasSplitRenderWorker(OriginalLayer::workerName));
    EXPECT_TRUE(sameSoftPaintPixels(*single, *split));
    EXPECT_TRUE(sameSoftPaintPixels(*singleRegion, *splitRegion));
    soft->strokeCommitted(&off, {{40.0f, 35.0f}});
    soft->brushOffTool = nullptr;
}

//==== Split rows ===============================================================================

TEST(SplitRenderRows, TheWorkerTakesTheUpperHalfOfTheRectangle)
{
    SoftPaintSharedValues saved;
    struct Case
    {
        SxFloatRect rect;
        SxFloatRect worker;
        SxFloatRect caller;
    };
    // Both edges belong to the rectangle. Rows 10 to 20 split at (10 + 20) / 2 = 15: the worker
    // gets 10 to 15 and the caller 16 to 20. With rows 0 and 1 each side gets one.
    const Case cases[] = {
        {{0, 10, 50, 20}, {0, 10, 50, 15}, {0, 16, 50, 20}},
        {{0, 800, 50, 1000}, {0, 800, 50, 900}, {0, 901, 50, 1000}},
        {{5, 0, 9, 1}, {5, 0, 9, 0}, {5, 1, 9, 1}},
    };
    setSplitRenderProcessorCount(2);
    for (const Case& c : cases)
    {
        std::vector<SxFloatRect> parts;
        juce::CriticalSection lock;
        renderSplitRows("SplitRowsTestWorker", c.rect, [&](const SxFloatRect& rows) {
            // The function runs on the worker and on the calling thread at the same time, and both
            // append to parts.
            const juce::ScopedLock held(lock);
            parts.push_back(rows);
        });
        ASSERT_EQ(parts.size(), 2u);
        // Either thread may finish first, so the halves are told apart by their top row and not by
        // their order.
        const bool workerFirst = parts[0].top == c.worker.top;
        const SxFloatRect& worker = parts[workerFirst ? 0 : 1];
        const SxFloatRect& caller = parts[workerFirst ? 1 : 0];
        EXPECT_EQ(worker, c.worker);
        EXPECT_EQ(caller, c.caller);
    }
    EXPECT_TRUE(hasSplitRenderWorker("SplitRowsTestWorker"));

    // One processor: the calling thread renders everything, no worker is made.
    setSplitRenderProcessorCount(1);
    std::vector<SxFloatRect> parts;
    // No lock is needed, as only the calling thread runs this function. The worker name is used
    // nowhere else here, so a worker made earlier cannot affect the last check.
    renderSplitRows("OneProcessorTestWorker", {0, 10, 50, 20}, [&](const SxFloatRect& rows) { parts.push_back(rows); });
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], (SxFloatRect{0, 10, 50, 20}));
    EXPECT_FALSE(hasSplitRenderWorker("OneProcessorTestWorker"));
}
