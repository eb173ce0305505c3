// The document view's decorations: the replacement image, the over-image
// (also reached by the layers as the document overlay target), the mask tint,
// the background with its checkerboard, the selected layer's drawing step and
// the zoom buttons. Pictures are painted into images without a window.
#include "tests/app/AppComponentFixtures.h"

#include "image/SxImageAlphaByte.h"
#include "layers/DocumentOverlay.h"

namespace
{
SxImageRgbaBytes* overlayFilled(int width, int height, SxRgbaPixel colour)
{
    auto* image = new SxImageRgbaBytes(width, height);
    image->fill(colour);
    return image;
}

// Paints the view (without its children) into an image of its size.
juce::Image paintedView(GenericAppDocument& view)
{
    juce::Image picture(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    juce::Graphics g(picture);
    view.paint(g);
    return picture;
}

// The pixels in which two pictures of the same size differ by more than
// tolerance in a channel, and where the first of them lies.
struct PixelDifference
{
    int count = 0;
    juce::String first;
};
PixelDifference differingPixels(const juce::Image& seen, const juce::Image& expected, int tolerance = 0)
{
    PixelDifference difference;
    auto far = [tolerance](juce::Colour a, juce::Colour b) {
        return std::abs(a.getAlpha() - b.getAlpha()) > tolerance || std::abs(a.getRed() - b.getRed()) > tolerance ||
               std::abs(a.getGreen() - b.getGreen()) > tolerance || std::abs(a.getBlue() - b.getBlue()) > tolerance;
    };
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (far(seen.getPixelAt(x, y), expected.getPixelAt(x, y)) && difference.count++ == 0)
                difference.first = juce::String(x) + "," + juce::String(y) + " " + seen.getPixelAt(x, y).toString() +
                                   " " + expected.getPixelAt(x, y).toString();
    return difference;
}

// A painting with detail in every pixel, so a stale or shifted picture shows.
SxImageRgbaBytes* detailedPainting(int width, int height)
{
    auto* painting = new SxImageRgbaBytes(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            painting->setPixel(SxRgbaPixel::fromArgb(255, (std::uint8_t)(x * 3), (std::uint8_t)(y * 5),
                                                     (std::uint8_t)((x ^ y) * 4)),
                               x, y);
    return painting;
}

// Records every repaint the component asks for.
class RepaintRecorder : public juce::CachedComponentImage
{
  public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++repaints;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++repaints;
        return true;
    }
    void releaseResources() override {}
    int repaints = 0;
};

// A 60 x 40 view showing an opaque red 20 x 10 painting at (10, 10), zoom 1.
struct SmallView
{
    SmallView()
    {
        view.setSize(60, 40);
        painting = overlayFilled(20, 10, SxRgbaPixel::fromArgb(255, 200, 0, 0));
        view.setImage(painting);
        view.setZoomAndOffset(1.0f, {10.0f, 10.0f});
    }
    ~SmallView()
    {
        view.setImage(nullptr);
        painting->release();
    }
    GenericAppDocument view;
    SxImageRgbaBytes* painting = nullptr;
};

// A layer that counts the times the view lets it draw.
class CanvasCountingLayer : public Layer
{
  public:
    juce::String getClassName() const override { return "CanvasCountingLayer"; }
    juce::String getTypeName() const override { return "Counting"; }
    Layer* createInstance() const override { return new CanvasCountingLayer(); }
    void paintOnCanvas(juce::Graphics&, SxCanvasView*, const juce::Rectangle<float>& imageArea,
                       const juce::Rectangle<int>&) override
    {
        ++calls;
        lastArea = imageArea;
    }
    int calls = 0;
    juce::Rectangle<float> lastArea;
};
} // namespace

TEST_F(AppComponentTest, MaskTintIsRedThroughTheMaskAndTheSameMaskRedrawsOnlyItsRegion)
{
    GenericAppDocument view;
    auto* mask = new SxImageAlphaByte(20, 10);
    mask->fill(255);
    mask->getRowPointer(0)[0] = 0;
    mask->getRowPointer(0)[1] = 128;
    ASSERT_TRUE(view.setMaskImage(mask));
    const SxImageRgbaBytes* tint = view.getMaskTint();
    ASSERT_NE(tint, nullptr);
    const SxRgbaPixel full = tint->getPixel(5, 5);
    EXPECT_EQ(full.alpha, 89);
    EXPECT_EQ(full.red, 255);
    EXPECT_EQ(full.green, 0);
    EXPECT_EQ(full.blue, 0);
    EXPECT_EQ(tint->getPixel(0, 0).alpha, 0);
    EXPECT_EQ(tint->getPixel(1, 0).alpha, 89 * 128 / 255);
    EXPECT_EQ(view.getMaskTintCopy().getPixelAt(5, 5).getAlpha(), 89);

    // The mask cleared, then handed over again with a region: only the
    // region loses its tint, in the tint and in the copy paint draws.
    mask->fill(0);
    const SxFloatRect region(0.0f, 0.0f, 4.0f, 9.0f);
    ASSERT_TRUE(view.setMaskImage(mask, &region));
    EXPECT_EQ(view.getMaskTint()->getPixel(4, 5).alpha, 0);
    EXPECT_EQ(view.getMaskTint()->getPixel(5, 5).alpha, 89);
    EXPECT_EQ(view.getMaskTintCopy().getPixelAt(4, 5).getAlpha(), 0);
    EXPECT_EQ(view.getMaskTintCopy().getPixelAt(5, 5).getAlpha(), 89);

    // A mask of another size replaces the tint at its size.
    auto* other = new SxImageAlphaByte(8, 6);
    other->fill(255);
    ASSERT_TRUE(view.setMaskImage(other));
    EXPECT_EQ(view.getMaskTint()->getWidth(), 8);
    EXPECT_EQ(view.getMaskTintCopy().getHeight(), 6);

    ASSERT_TRUE(view.setMaskImage(nullptr));
    EXPECT_EQ(view.getMaskTint(), nullptr);
    EXPECT_FALSE(view.getMaskTintCopy().isValid());
    // The view held its own references.
    EXPECT_EQ(mask->getReferenceCount(), 1);
    EXPECT_EQ(other->getReferenceCount(), 1);
    mask->release();
    other->release();
}

TEST_F(AppComponentTest, OverlayImageReplacesThePaintingAndTheOverImageAndTintDrawOverIt)
{
    SmallView shown;
    GenericAppDocument& view = shown.view;
    EXPECT_EQ(paintedView(view).getPixelAt(15, 15), juce::Colour(200, 0, 0));

    SxImageRgbaBytes* replacement = overlayFilled(20, 10, SxRgbaPixel::fromArgb(255, 0, 180, 0));
    ASSERT_TRUE(view.setOverlayImage(replacement));
    EXPECT_EQ(paintedView(view).getPixelAt(15, 15), juce::Colour(0, 180, 0));

    // The over-image: opaque blue on its left half, transparent on the right;
    // stretched over the painting (its size is its own).
    SxImageRgbaBytes* over = overlayFilled(10, 5, SxRgbaPixel::fromArgb(0, 0, 0, 0));
    SxFloatRect left(0.0f, 0.0f, 4.0f, 4.0f);
    over->fillRect(left, SxRgbaPixel::fromArgb(255, 0, 0, 220));
    ASSERT_TRUE(view.setOverlayAlpha(over, nullptr));
    juce::Image picture = paintedView(view);
    EXPECT_EQ(picture.getPixelAt(12, 15), juce::Colour(0, 0, 220));
    EXPECT_EQ(picture.getPixelAt(27, 15), juce::Colour(0, 180, 0));

    // The tint over everything: red at alpha 89 over the blue.
    auto* mask = new SxImageAlphaByte(20, 10);
    mask->fill(255);
    ASSERT_TRUE(view.setMaskImage(mask));
    const juce::Colour tinted = paintedView(view).getPixelAt(12, 15);
    EXPECT_NEAR(tinted.getRed(), 89, 2);
    EXPECT_NEAR(tinted.getBlue(), 220 * (255 - 89) / 255, 2);

    // The same over-image again with a region: only that region is copied.
    SxFloatRect right(5.0f, 0.0f, 9.0f, 4.0f);
    over->fillRect(right, SxRgbaPixel::fromArgb(255, 250, 250, 0));
    left = {0.0f, 0.0f, 4.0f, 4.0f};
    over->fillRect(left, SxRgbaPixel::fromArgb(0, 0, 0, 0));
    const SxFloatRect region(5.0f, 0.0f, 9.0f, 4.0f);
    ASSERT_TRUE(view.setOverlayAlpha(over, &region));
    EXPECT_EQ(view.getOverlayAlphaCopy().getPixelAt(7, 2), juce::Colour(250, 250, 0));
    EXPECT_EQ(view.getOverlayAlphaCopy().getPixelAt(2, 2), juce::Colour(0, 0, 220));

    // A new painting takes the replacement away; nulls take the rest.
    ASSERT_TRUE(view.setImage(shown.painting));
    EXPECT_FALSE(view.getOverlayImageCopy().isValid());
    ASSERT_TRUE(view.setOverlayAlpha(nullptr, nullptr));
    ASSERT_TRUE(view.setMaskImage(nullptr));
    EXPECT_EQ(paintedView(view).getPixelAt(15, 15), juce::Colour(200, 0, 0));
    EXPECT_EQ(replacement->getReferenceCount(), 1);
    EXPECT_EQ(over->getReferenceCount(), 1);
    replacement->release();
    over->release();
    mask->release();
}

TEST_F(AppComponentTest, RemovingAnOverlayImageRepaintsOnlyWhenOneIsShown)
{
    SmallView shown;
    GenericAppDocument& view = shown.view;
    auto* recorder = new RepaintRecorder();
    view.setCachedComponentImage(recorder);
    view.setVisible(true);
    recorder->repaints = 0;

    ASSERT_TRUE(view.setOverlayImage(nullptr));
    EXPECT_EQ(recorder->repaints, 0);

    SxImageRgbaBytes* replacement = overlayFilled(20, 10, SxRgbaPixel::fromArgb(255, 0, 180, 0));
    ASSERT_TRUE(view.setOverlayImage(replacement));
    const int afterShowing = recorder->repaints;
    EXPECT_GT(afterShowing, 0);
    ASSERT_TRUE(view.setOverlayImage(nullptr));
    EXPECT_GT(recorder->repaints, afterShowing);
    view.setCachedComponentImage(nullptr);
    replacement->release();
}

TEST_F(AppComponentTest, LayersReachTheOverImageThroughTheViewWhileItLives)
{
    SxImageRgbaBytes* preview = overlayFilled(10, 5, SxRgbaPixel::fromArgb(128, 0, 0, 255));
    {
        SmallView shown;
        setDocumentOverlayAlpha(preview);
        EXPECT_TRUE(shown.view.getOverlayAlphaCopy().isValid());
        EXPECT_EQ(preview->getReferenceCount(), 2);
        setDocumentOverlayAlpha(nullptr);
        EXPECT_FALSE(shown.view.getOverlayAlphaCopy().isValid());
        setDocumentOverlayAlpha(preview);
    }
    // The view gave its reference back and is no longer the target.
    EXPECT_EQ(preview->getReferenceCount(), 1);
    EXPECT_EQ(getDocumentOverlayTarget(), nullptr);
    setDocumentOverlayAlpha(preview);
    preview->release();
}

TEST_F(AppComponentTest, CheckerboardShowsThroughTransparentPartsUntilAStoredBackgroundCoversIt)
{
    auto component = makeComponent();
    GenericAppDocument& view = *component->getDocumentViewComponent();
    view.setSize(100, 80);
    SxImageRgbaBytes* clear = overlayFilled(32, 16, SxRgbaPixel::fromArgb(0, 0, 0, 0));
    ASSERT_TRUE(view.setImage(clear));
    view.setZoomAndOffset(1.0f, {20.0f, 20.0f});

    // Default background: transparent white; 8 x 8 cells, the light one first.
    juce::Image picture = paintedView(view);
    const juce::Colour light = picture.getPixelAt(23, 23), dark = picture.getPixelAt(31, 23);
    EXPECT_GT(light.getRed(), dark.getRed() + 20);
    EXPECT_EQ(picture.getPixelAt(23, 31), dark);
    EXPECT_EQ(picture.getPixelAt(31, 31), light);

    juce::PropertiesFile& settings = *component->getSettings();
    settings.setValue("backgroundColor.red", 10);
    settings.setValue("backgroundColor.green", 200);
    settings.setValue("backgroundColor.blue", 30);
    settings.setValue("backgroundColor.alpha", 255);
    picture = paintedView(view);
    EXPECT_EQ(picture.getPixelAt(23, 23), juce::Colour(10, 200, 30));
    EXPECT_EQ(picture.getPixelAt(31, 23), juce::Colour(10, 200, 30));
    // Outside the painting: only the frame shadow, no background.
    EXPECT_EQ(picture.getPixelAt(90, 70).getAlpha(), 0);
    view.setImage(nullptr);
    clear->release();
}

TEST_F(AppComponentTest, OnlyTheOneSelectedLayerDrawsOnTheCanvas)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 40, 30)));
    LayerManager& manager = component->getDocument()->getLayerManager();
    auto* first = new CanvasCountingLayer();
    auto* second = new CanvasCountingLayer();
    manager.addLayer(first);
    manager.addLayer(second);
    GenericAppDocument& view = *component->getDocumentViewComponent();

    struct Case
    {
        bool firstSelected, secondSelected;
        int firstCalls, secondCalls;
    };
    for (const Case& c : {Case{true, false, 1, 0}, Case{true, true, 0, 0}, Case{false, true, 0, 1}})
    {
        for (int i = 0; i < manager.getNumLayers(); ++i)
            manager.getLayer(i)->setSelected(false);
        first->setSelected(c.firstSelected);
        second->setSelected(c.secondSelected);
        first->calls = second->calls = 0;
        paintedView(view);
        EXPECT_EQ(first->calls, c.firstCalls);
        EXPECT_EQ(second->calls, c.secondCalls);
    }
    // It is given the displayed rectangle.
    const SxFloatRect d = view.getImageBoundsInView();
    EXPECT_NEAR(second->lastArea.getX(), std::trunc(d.left), 1.0f);
    EXPECT_NEAR(second->lastArea.getWidth(), d.right - d.left + 1.0f, 1.0f);
    component->shutdownComponent();
}

TEST_F(AppComponentTest, ZoomButtonsReportToTheView)
{
    SmallView shown;
    GenericAppDocument& view = shown.view;
    juce::TextButton zoomIn, zoomOut, other;
    zoomIn.setName("zoomInButton");
    zoomOut.setName("zoomOutButton");
    other.setName("originalButton");
    for (juce::Button* button : {&zoomIn, &zoomOut, &other})
        button->addListener(&view);

    struct Step
    {
        juce::Button* button;
        float zoom;
    };
    for (const Step& step : {Step{&zoomIn, 2.0f}, Step{&zoomIn, 4.0f}, Step{&other, 4.0f}, Step{&zoomOut, 2.0f}})
    {
        step.button->triggerClick();
        pumpFor(30);
        EXPECT_FLOAT_EQ(view.getZoom(), step.zoom);
    }
    for (juce::Button* button : {&zoomIn, &zoomOut, &other})
        button->removeListener(&view);
}

TEST_F(AppComponentTest, AScaledPaintingShowsRegionUpdatesAndZoomChangesAsAFreshViewDoes)
{
    SxImageRgbaBytes* painting = detailedPainting(80, 50);
    GenericAppDocument view;
    view.setSize(120, 90);
    ASSERT_TRUE(view.setImage(painting));
    auto expectAsFresh = [&](float zoom) {
        GenericAppDocument fresh;
        fresh.setSize(120, 90);
        ASSERT_TRUE(fresh.setImage(painting));
        fresh.setZoomAndOffset(zoom, {7.0f, 5.0f});
        const PixelDifference difference = differingPixels(paintedView(view), paintedView(fresh));
        EXPECT_EQ(difference.count, 0) << "at zoom " << zoom << " first " << difference.first;
        fresh.setImage(nullptr);
    };

    view.setZoomAndOffset(0.7f, {7.0f, 5.0f});
    expectAsFresh(0.7f);
    // A stroke's region changes, copied and shown.
    SxFloatRect stroke(30.0f, 10.0f, 52.0f, 27.0f);
    painting->fillRect(stroke, SxRgbaPixel::fromArgb(255, 250, 250, 20));
    ASSERT_TRUE(view.updateImageRegion({30.0f, 10.0f, 52.0f, 27.0f}));
    expectAsFresh(0.7f);
    view.setZoomAndOffset(1.3f, {7.0f, 5.0f});
    expectAsFresh(1.3f);
    view.setImage(nullptr);
    painting->release();
}

TEST_F(AppComponentTest, TheKeptPictureShowsTheOverImageAndTintAsDrawingThemOverThePaintingDoes)
{
    auto component = makeComponent(); // the settings hold the background colour
    SxHeld<SxImageRgbaBytes> painting(detailedPainting(80, 50));
    // An over-image of its own size with soft edges, and a mask with steps.
    SxHeld<SxImageRgbaBytes> over(new SxImageRgbaBytes(37, 23));
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            over->setPixel(SxRgbaPixel::fromArgb((std::uint8_t)(x * 7), (std::uint8_t)(x * 7), 0, (std::uint8_t)(y * 9)),
                           x, y);
    SxHeld<SxImageAlphaByte> mask(new SxImageAlphaByte(80, 50));
    mask->fill(0);
    mask->fillRect({10.0f, 5.0f, 49.0f, 30.0f}, 255);
    mask->fillRect({20.0f, 12.0f, 29.0f, 20.0f}, 100);

    GenericAppDocument view;
    view.setSize(120, 90);
    ASSERT_TRUE(view.setImage(painting.get()));
    ASSERT_TRUE(view.setOverlayAlpha(over.get(), nullptr));
    ASSERT_TRUE(view.setMaskImage(mask.get()));

    // What the view shows: the painting alone, with the over-image and the
    // tint drawn over it, stretched over the displayed rectangle (where a
    // stretched image's pixels fall on the screen moves a few of them by a
    // level or two); and what a fresh view with these images shows, exactly.
    auto expectLayered = [&](float zoom, const char* step) {
        view.setZoomAndOffset(zoom, {7.0f, 5.0f});
        GenericAppDocument plain;
        plain.setSize(120, 90);
        ASSERT_TRUE(plain.setImage(painting.get()));
        plain.setZoomAndOffset(zoom, {7.0f, 5.0f});
        juce::Image expected = paintedView(plain);
        {
            juce::Graphics g(expected);
            g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
            const juce::Rectangle<int> d = plain.getDisplayedRectangle();
            for (const juce::Image* image : {&view.getOverlayAlphaCopy(), &view.getMaskTintCopy()})
                g.drawImage(*image, d.getX(), d.getY(), d.getWidth(), d.getHeight(), 0, 0, image->getWidth(),
                            image->getHeight());
        }
        const juce::Image seen = paintedView(view);
        const PixelDifference difference = differingPixels(seen, expected, 2);
        EXPECT_EQ(difference.count, 0) << step << " at zoom " << zoom << ", first " << difference.first;
        plain.setImage(nullptr);

        GenericAppDocument fresh;
        fresh.setSize(120, 90);
        ASSERT_TRUE(fresh.setImage(painting.get()));
        ASSERT_TRUE(fresh.setOverlayAlpha(over.get(), nullptr));
        ASSERT_TRUE(fresh.setMaskImage(mask.get()));
        fresh.setZoomAndOffset(zoom, {7.0f, 5.0f});
        const PixelDifference fromFresh = differingPixels(seen, paintedView(fresh));
        EXPECT_EQ(fromFresh.count, 0) << step << " at zoom " << zoom << ", first " << fromFresh.first;
        fresh.setMaskImage(nullptr);
        fresh.setOverlayAlpha(nullptr, nullptr);
        fresh.setImage(nullptr);
    };
    expectLayered(1.0f, "kept at the painting's size");
    EXPECT_TRUE(view.getKeptPicture().isValid());
    expectLayered(1.3f, "zoomed");

    // Regions of the over-image and the mask change: only their rows are
    // drawn again, as a fresh drawing shows them.
    SxFloatRect overRegion(5.0f, 3.0f, 12.0f, 9.0f);
    over->fillRect(overRegion, SxRgbaPixel::fromArgb(255, 20, 200, 20));
    overRegion = {5.0f, 3.0f, 12.0f, 9.0f};
    ASSERT_TRUE(view.setOverlayAlpha(over.get(), &overRegion));
    const SxFloatRect maskRegion(40.0f, 25.0f, 70.0f, 45.0f);
    mask->fillRect(maskRegion, 180);
    ASSERT_TRUE(view.setMaskImage(mask.get(), &maskRegion));
    expectLayered(1.3f, "after region changes");

    // Another background colour is drawn under the painting.
    juce::PropertiesFile& settings = *component->getSettings();
    settings.setValue("backgroundColor.red", 10);
    settings.setValue("backgroundColor.alpha", 200);
    expectLayered(1.3f, "another background");

    view.setMaskImage(nullptr);
    view.setOverlayAlpha(nullptr, nullptr);
    view.setImage(nullptr);
    component->shutdownComponent();
}

TEST_F(AppComponentTest, AtHighZoomsTheViewKeepsOnlyThePictureInsideItAndPansShowWhatAFreshViewDoes)
{
    // At zoom 8 the whole displayed painting would be 8000 x 8000 pixels.
    SxHeld<SxImageRgbaBytes> painting(detailedPainting(1000, 1000));
    GenericAppDocument view;
    view.setSize(120, 90);
    ASSERT_TRUE(view.setImage(painting.get()));
    for (const juce::Point<float> offset : {juce::Point<float>(-3000.5f, -2000.0f), juce::Point<float>(-3013.0f, -2021.0f),
                                            juce::Point<float>(60.0f, 40.0f)})
    {
        view.setZoomAndOffset(8.0f, offset);
        const juce::Image seen = paintedView(view);
        EXPECT_LE(view.getKeptPicture().getWidth(), 120);
        EXPECT_LE(view.getKeptPicture().getHeight(), 90);
        GenericAppDocument fresh;
        fresh.setSize(120, 90);
        ASSERT_TRUE(fresh.setImage(painting.get()));
        fresh.setZoomAndOffset(8.0f, offset);
        const PixelDifference difference = differingPixels(seen, paintedView(fresh));
        EXPECT_EQ(difference.count, 0) << "at " << offset.toString() << ", first " << difference.first;
        fresh.setImage(nullptr);
    }
    view.setImage(nullptr);
}
