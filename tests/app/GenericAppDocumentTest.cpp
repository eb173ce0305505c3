// The document view's image share: showing images and regions, the displayed
// rectangle, fitting, and the placeholder before the first photo.
#include "tests/app/AppComponentFixtures.h"

namespace
{
SxImageRgbaBytes* filledImage(int width, int height, SxRgbaPixel colour)
{
    auto* image = new SxImageRgbaBytes(width, height);
    image->fill(colour);
    return image;
}
} // namespace

TEST_F(AppComponentTest, ViewShowsThePlaceholderUntilTheFirstImageThenFitsIt)
{
    GenericAppDocument view;
    view.setSize(1000, 800);
    EXPECT_TRUE(view.isShowingPlaceholder());
    // Without an image: zero bounds, zero pixels, fitting does nothing.
    EXPECT_FLOAT_EQ(view.getImageBounds().right, 0.0f);
    EXPECT_FLOAT_EQ(view.getImageBoundsInView().right, 0.0f);
    EXPECT_EQ(view.getPixelColourAtViewPoint({10.0f, 10.0f}).alpha, 0);
    view.fitToWindow(false);
    EXPECT_FLOAT_EQ(view.getZoom(), 1.0f);

    SxImageRgbaBytes* image = filledImage(100, 100, SxRgbaPixel::fromArgb(255, 10, 20, 30));
    ASSERT_TRUE(view.setImage(image));
    EXPECT_FALSE(view.isShowingPlaceholder());
    view.fitToWindow(false);
    // 0.95 x 800 / 100, centred.
    EXPECT_NEAR(view.getZoom(), 7.6f, 1e-5f);
    EXPECT_NEAR(view.getOffset().x, 120.0f, 1e-3f);
    EXPECT_NEAR(view.getOffset().y, 20.0f, 1e-3f);
    const SxFloatRect d = view.getImageBoundsInView();
    EXPECT_NEAR(d.left, 120.0f, 1e-3f);
    EXPECT_NEAR(d.top, 20.0f, 1e-3f);
    EXPECT_NEAR(d.right, 120.0f + 759.0f, 1e-3f);
    EXPECT_EQ(view.getPixelColourAtViewPoint({500.0f, 400.0f}).red, 10);
    EXPECT_EQ(view.getPixelColourAtViewPoint({100.0f, 400.0f}).alpha, 0);

    // A fitted image fits the grown view again: 0.95 x 900 / 100, centred.
    view.setSize(1200, 900);
    EXPECT_NEAR(view.getZoom(), 8.55f, 1e-4f);
    EXPECT_NEAR(view.getOffset().x, 172.5f, 1e-3f);
    EXPECT_NEAR(view.getOffset().y, 22.5f, 1e-3f);

    // Placed by the user, growing the view keeps the image where it is
    // relative to the centre.
    view.setSize(1000, 800);
    view.setZoomAndOffset(7.6f, {120.0f, 20.0f});
    view.setSize(1200, 900);
    EXPECT_NEAR(view.getZoom(), 7.6f, 1e-5f);
    EXPECT_NEAR(view.getOffset().x, 220.0f, 1e-3f);
    EXPECT_NEAR(view.getOffset().y, 70.0f, 1e-3f);

    ASSERT_TRUE(view.setImage(nullptr));
    EXPECT_FALSE(view.getImageCache().isValid());
    EXPECT_FALSE(view.isShowingPlaceholder());
    image->release();
}

TEST_F(AppComponentTest, RegionUpdateCopiesTheInsidePartAndRepaintsTheWholeMappedRectangle)
{
    GenericAppDocument view;
    view.setSize(400, 300);
    SxImageRgbaBytes* image = filledImage(50, 40, SxRgbaPixel::fromArgb(255, 0, 0, 255));
    ASSERT_TRUE(view.setImage(image));
    view.setZoomAndOffset(1.0f, {0.0f, 0.0f});

    image->fill(SxRgbaPixel::fromArgb(255, 255, 0, 0));
    ASSERT_TRUE(view.updateImageRegion({40.0f, 30.0f, 59.0f, 49.0f}));
    EXPECT_EQ(view.getLastRegionRepainted(), juce::Rectangle<int>(40, 30, 20, 20));
    const juce::Image& cache = view.getImageCache();
    EXPECT_EQ(cache.getPixelAt(45, 35).getRed(), 255); // inside the region
    EXPECT_EQ(cache.getPixelAt(10, 10).getBlue(), 255); // outside: as before
    image->release();
}

TEST_F(AppComponentTest, OpeningWithFitLaterFitsTheViewAgainAfterTimer8200)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(component->openImage(writePhoto(scratch, "photo.png", 400, 300), true));
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    GenericAppDocument* view = component->getDocumentViewComponent();
    const float fitted = view->getZoom();
    view->setZoomAndOffset(4.0f, {0.0f, 0.0f});
    // Timer 8200 fires 1500 ms after the open.
    ASSERT_TRUE(pumpUntil([&] { return view->getZoom() != 4.0f; }, 4000));
    EXPECT_FLOAT_EQ(view->getZoom(), fitted);
}
