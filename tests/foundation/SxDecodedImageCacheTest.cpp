/*
 * Checks the decoded image caches for colour and gray images, and the process-wide lookups built
 * on them. An image added under a new name hands its reference to the cache; a refused one stays
 * with the caller, which must release it. The first two tests use a local cache and no message
 * loop, the third needs a running framework because expiry comes from a timer, and the last goes
 * through the fixture's resource tables and the shared caches.
 */
#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxDecodedImageCache.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/foundation/SxResourceFixtures.h"
#include "tests/support/ImageComparison.h"

TEST(SxDecodedImageCacheTest, NamesAreExactAndAddKeepsTheFirstImage)
{
    SxColorImageCache cache;
    auto* first = new SxImageRgbaBytes(1, 1);
    EXPECT_TRUE(cache.addImage(first, "Brush"));
    EXPECT_TRUE(sharePixels(cache.getImage("Brush"), first));
    EXPECT_EQ(cache.getImage("brush"), nullptr);

    // A present name leaves the cache as it was and the image with the caller.
    auto* second = new SxImageRgbaBytes(2, 2);
    EXPECT_FALSE(cache.addImage(second, "Brush"));
    EXPECT_TRUE(sharePixels(cache.getImage("Brush"), first));
    EXPECT_EQ(cache.getNumImages(), 1);
    EXPECT_EQ(second->getReferenceCount(), 1);
    second->release();

    EXPECT_FALSE(cache.addImage(nullptr, "Empty"));
    EXPECT_EQ(cache.getNumImages(), 1);
}

TEST(SxDecodedImageCacheTest, ClearReleasesOnlyTheCachesReference)
{
    SxGrayImageCache cache;
    auto* kept = new SxImageAlphaByte(2, 2);
    kept->fill(7);
    ASSERT_TRUE(cache.addImage(kept, "kept"));
    // The cache holds the sole reference to this one, so clearing lets it go, while "kept"
    // survives through the extra retain below: 2 references before the clear, 1 after.
    ASSERT_TRUE(cache.addImage(new SxImageAlphaByte(1, 1), "dropped"));
    kept->retain(); // a borrower keeps it

    cache.clear();
    EXPECT_EQ(cache.getNumImages(), 0);
    EXPECT_EQ(cache.getImage("kept"), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1);
    EXPECT_EQ(kept->getValue(1, 1), 7);
    kept->release();

    cache.clear(); // an empty cache only stops the timer
    EXPECT_EQ(cache.getNumImages(), 0);
}

TEST(SxDecodedImageCacheTest, ExpiryEmptiesTheCacheAfterTheLastUse)
{
    // Timer callbacks are delivered by the message loop, which needs this object alive for the
    // whole test.
    const juce::ScopedJuceInitialiser_GUI framework;
    SxColorImageCache cache;
    EXPECT_FALSE(cache.isExpiryEnabled());
    EXPECT_EQ(cache.getExpiryMs(), 10000);

    cache.setExpiry(true, 50);
    ASSERT_TRUE(cache.addImage(new SxImageRgbaBytes(1, 1), "a"));
    EXPECT_TRUE(cache.isTimerRunning(0));
    EXPECT_EQ(cache.getImage("missing"), nullptr);

    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_NE(cache.getImage("a"), nullptr); // restarts the countdown
    EXPECT_EQ(cache.getNumImages(), 1);

    // Polls in 20 ms steps for up to about 2 seconds instead of waiting a fixed 50 ms, so a slow
    // machine doesn't fail the test. The loop reads only the count, since a lookup of "a" would
    // restart the countdown.
    for (int i = 0; i < 100 && cache.getNumImages() > 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(cache.getNumImages(), 0);
    EXPECT_FALSE(cache.isTimerRunning(0));
}

using SxCachedResourceImageTest = SxStartedWithFixtures;

TEST_F(SxCachedResourceImageTest, CachedLookupsLoadOnceUnderTheNameAsGiven)
{
    SxImageRgbaBytes* arrow = getCachedResourceImage("ui_arrow-right");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(sharePixels(getCachedResourceImage("ui_arrow-right"), arrow));
    // The table ignores case, the cache does not: a second entry.
    SxImageRgbaBytes* upper = getCachedResourceImage("UI_ARROW-RIGHT");
    ASSERT_NE(upper, nullptr);
    EXPECT_FALSE(sharePixels(upper, arrow));
    EXPECT_EQ(getProcessColorImageCache().getNumImages(), 2);

    SxImageAlphaByte* alpha = getCachedResourceAlphaImage("ImageListBorder");
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(sharePixels(getCachedResourceAlphaImage("ImageListBorder"), alpha));
    EXPECT_EQ(alpha->getValue(0, 0), 100);

    EXPECT_EQ(getCachedResourceImage("missing"), nullptr);
    EXPECT_EQ(getCachedResourceAlphaImage("missing"), nullptr);
    // The failed lookup left no entry behind: the one image here is ImageListBorder.
    EXPECT_EQ(getProcessGrayImageCache().getNumImages(), 1);
    // Shutdown releases the cached images (LeakSanitizer checks).
}
