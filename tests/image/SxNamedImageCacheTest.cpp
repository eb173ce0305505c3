/*
 * Drives the in-memory named image cache and the file-backed one through adding, lookup, removal
 * and expiry. Time mostly comes from a clock set by hand, and expireItems is called directly, so
 * ages are exact to the millisecond without waiting. Expiry also depends on whether anyone besides
 * the cache holds the image: temporaries passed in leave the cache as sole owner, while local
 * handles keep an image in use. Tests that build their own file cache do so in an inner scope, so
 * that they can check afterwards that its folder went with it.
 */
#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include "foundation/SxAppServices.h"
#include "image/SxNamedImageCache.h"
#include "tests/support/ScratchFolder.h"

namespace
{
struct FakeClock
{
    juce::uint32 now = 1000;
    SxNamedImageCache::Clock clock()
    {
        // The lambda captures this, so the FakeClock must outlive the cache that uses it; the
        // tests declare the clock first, which destroys it last.
        return [this] { return now; };
    }
};

// Returns a new image with its own pixels on each call. Copies of a juce::Image share those
// pixels, so a copy counts as a holder.
juce::Image solid(juce::Colour colour, int w = 3, int h = 2)
{
    juce::Image image(juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    image.clear(image.getBounds(), colour);
    return image;
}

// A folder the cache makes and removes itself: only its place is chosen here.
juce::File cacheFolder(const char* name)
{
    return testProcessFolder().getChildFile("image-cache").getChildFile(name);
}
} // namespace

TEST(SxNamedImageCache, AddLookupAndRemoveByName)
{
    FakeClock t;
    SxNamedImageCache cache(5000, t.clock());
    EXPECT_FALSE(cache.getFromName("a").isValid());

    juce::Image first = solid(juce::Colours::red), second = solid(juce::Colours::blue);
    cache.addImageToCache(first, "a");
    cache.addImageToCache(second, "a");   // adding never replaces
    cache.addImageToCache(solid(juce::Colours::green), "b");
    EXPECT_EQ(cache.getNumItems(), 3);
    // Image equality compares the shared pixel data, not colours, so this proves that the very
    // image added second comes back.
    EXPECT_EQ(cache.getFromName("a"), second);   // the newest of the name
    EXPECT_FALSE(cache.getFromName("A").isValid());
    EXPECT_FALSE(cache.getFromName("").isValid());

    // Null images are not stored; an item under the empty name is never found.
    cache.addImageToCache(juce::Image(), "n");
    cache.addImageToCache(solid(juce::Colours::white), "");
    // Three from before plus the one under the empty name; the null image adds nothing.
    EXPECT_EQ(cache.getNumItems(), 4);
    EXPECT_FALSE(cache.getFromName("").isValid());

    // Removing drops every item of the name; holders keep their images.
    cache.removeImageByName("a");
    EXPECT_FALSE(cache.getFromName("a").isValid());
    // Left are "b" and the item under the empty name.
    EXPECT_EQ(cache.getNumItems(), 2);
    EXPECT_EQ(first.getPixelAt(0, 0), juce::Colours::red);
    EXPECT_TRUE(cache.getFromName("b").isValid());
}

TEST(SxNamedImageCache, ExpiryFollowsTheTimeoutAndHolders)
{
    FakeClock t;
    SxNamedImageCache cache(5000, t.clock());
    cache.addImageToCache(solid(juce::Colours::red), "free");
    juce::Image held = solid(juce::Colours::blue);
    cache.addImageToCache(held, "held");
    EXPECT_TRUE(cache.isExpiryTimerRunning());

    struct Step
    {
        juce::uint32 now;
        bool freeThere, heldThere;
    };
    // Both items are stamped at 1000 with a timeout of 5000: at 6000 the age is exactly 5000, at
    // 6001 it is 5001. The lookups of "free" at 3000 and 6000 must not renew its stamp, or it
    // would survive 6001.
    const Step steps[] = {
        { 3000, true, true },
        { 6000, true, true },    // exactly the timeout: stays
        { 6001, false, true },   // past it: gone
        { 60000, false, true },  // still held: never dropped
    };
    for (const Step& s : steps)
    {
        t.now = s.now;
        cache.expireItems();
        EXPECT_EQ(cache.getFromName("free").isValid(), s.freeThere) << s.now;
        EXPECT_EQ(cache.getFromName("held").isValid(), s.heldThere) << s.now;
    }

    // Once let go, the held image leaves a timeout after it was last seen in use.
    held = juce::Image();
    t.now = 64000;
    cache.expireItems();
    // The sweep at 60000 last saw the image held, so its age is 4000 here and 5001 at 65001, just
    // past the timeout.
    EXPECT_EQ(cache.getNumItems(), 1);
    t.now = 65001;
    cache.expireItems();
    EXPECT_EQ(cache.getNumItems(), 0);
    EXPECT_FALSE(cache.isExpiryTimerRunning());
}

TEST(SxNamedImageCache, ItemsStampedBeforeTheCounterWrapsGoAtTheNextTick)
{
    FakeClock t;
    // 4096 ticks before the 32-bit counter wraps. At 100 the wrapped difference is only 4196,
    // below the timeout of 5000, so the item goes because its stamp is ahead of the clock, not
    // because of its age.
    t.now = 0xFFFFF000u;
    SxNamedImageCache cache(5000, t.clock());
    cache.addImageToCache(solid(juce::Colours::red), "late");
    t.now = 100;   // wrapped: the item seems to lie in the future
    cache.expireItems();
    EXPECT_EQ(cache.getNumItems(), 0);
}

TEST(SxNamedImageCache, ReleaseUnusedImagesKeepsHeldOnes)
{
    SxNamedImageCache cache(5000);
    juce::Image held = solid(juce::Colours::red);
    cache.addImageToCache(held, "held");
    cache.addImageToCache(solid(juce::Colours::blue), "free");
    // Both items were added a moment ago, so age plays no part here: only the missing holder makes
    // "free" go.
    cache.releaseUnusedImages();
    EXPECT_TRUE(cache.getFromName("held").isValid());
    EXPECT_FALSE(cache.getFromName("free").isValid());
}

TEST(SxNamedImageCache, ProcessWideCacheUsesFiveSeconds)
{
    EXPECT_EQ(SxImageCache::getInstance().getCacheTimeout(), 5000u);
    SxImageCache::addImageToCache(solid(juce::Colours::red), "list:item1");
    EXPECT_TRUE(SxImageCache::getFromName("list:item1").isValid());
    SxImageCache::removeImageByName("list:item1");
    EXPECT_FALSE(SxImageCache::getFromName("list:item1").isValid());
}

TEST(SxFileImageCache, ExpiredItemsComeBackFromTheirFiles)
{
    const juce::File folder = cacheFolder("expiry");
    FakeClock t;
    {
        SxFileImageCache cache(folder, t.clock());
        EXPECT_EQ(cache.getCacheTimeout(), 2000u);
        juce::Image image = solid(juce::Colour::fromRGBA(200, 100, 50, 128), 4, 3);
        image.setPixelAt(1, 1, juce::Colour::fromRGBA(10, 20, 30, 255));
        // A deep copy is needed: a plain copy would share the pixels, count as a holder and keep
        // the item from expiring below.
        const juce::Image original = image.createCopy();
        cache.addImageToCache(image, "a");
        EXPECT_TRUE(folder.getChildFile("a.jpg").existsAsFile());

        // Letting go leaves the cache as sole owner; the clock then moves 2001 on, one past the
        // timeout of 2000.
        image = juce::Image();
        t.now += 2001;
        cache.expireItems();
        EXPECT_EQ(cache.getNumItems(), 0);
        EXPECT_TRUE(folder.getChildFile("a.jpg").existsAsFile());   // files stay

        const juce::Image back = cache.getFromName("a");
        ASSERT_TRUE(back.isValid());
        // The lookup read the file and put the image back in memory as an item.
        EXPECT_EQ(cache.getNumItems(), 1);
        // Compared with the copy's pixels rather than the colour constants, since ARGB images
        // store premultiplied colour, which can round. Exact equality, alpha included, means the
        // stored file must be lossless despite its .jpg name.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(back.getPixelAt(x, y), original.getPixelAt(x, y)) << x << "," << y;

        // A name without a file: null, nothing added.
        EXPECT_FALSE(cache.getFromName("missing").isValid());
        EXPECT_EQ(cache.getNumItems(), 1);
    }
    EXPECT_FALSE(folder.exists());   // the files never outlive the cache
}

TEST(SxFileImageCache, NamesStayInsideTheFolder)
{
    const juce::File folder = cacheFolder("names");
    // Where "../evil" would land if the name were simply joined to the folder. It is deleted first
    // so that a leftover from an earlier run cannot fail the check below.
    const juce::File outside = folder.getParentDirectory().getChildFile("evil.jpg");
    outside.deleteFile();
    {
        SxFileImageCache cache(folder);
        const char* names[] = { "../evil", "../../evil", "a/b", "..", ".", "/etc/passwd", "x\\..\\y", "\xc3\xa9t\xc3\xa9" };
        for (const char* raw : names)
        {
            // The last name holds UTF-8 bytes beyond ASCII, which have to be decoded explicitly.
            const juce::String name = juce::String::fromUTF8(raw);
            const juce::File file = cache.getFileForName(name);
            EXPECT_EQ(file.getParentDirectory(), folder) << raw;
            cache.addImageToCache(solid(juce::Colours::red), name);
            EXPECT_TRUE(file.existsAsFile()) << raw;
        }
        EXPECT_FALSE(outside.exists());
        // Distinct names get distinct files.
        EXPECT_NE(cache.getFileForName("a/b"), cache.getFileForName("a_b"));
        EXPECT_NE(cache.getFileForName("."), cache.getFileForName(".."));
        // Very long names are shortened to a name the file system takes.
        const juce::String longName = juce::String::repeatedString("n/", 300);
        EXPECT_LT(cache.getFileForName(longName).getFileName().length(), 255);
        // The name is 600 characters long and the two differ only in the last one, so cutting off
        // the end alone would give both the same file.
        EXPECT_NE(cache.getFileForName(longName), cache.getFileForName(longName + "x"));
    }
    EXPECT_FALSE(folder.exists());
}

TEST(SxFileImageCache, ProcessWideCacheLivesInTheAppDataFolder)
{
    const juce::File expected = SxAppServices::getUserDataFolder().getChildFile("ImageCache");
    EXPECT_EQ(ImageCacheFile::getInstance().getFolder(), expected);
    ImageCacheFile::addImageToCache(solid(juce::Colours::green), "thumb");
    EXPECT_TRUE(expected.getChildFile("thumb.jpg").existsAsFile());
    EXPECT_TRUE(ImageCacheFile::getFromName("thumb").isValid());
    // The test's data folder is private (see TestMain), never the user's own.
    EXPECT_TRUE(expected.getFullPathName().startsWith(juce::SystemStats::getEnvironmentVariable("VELUMBRA_TEST_HOME", "?")));
}
