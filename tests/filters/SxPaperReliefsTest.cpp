// Line masks, paper reliefs from the resource pack, the oil-paint edge mask
// and the grain masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "filters/SxPaperReliefs.h"
#include "foundation/SxStartup.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"
#include "image/SxResourcePackWriter.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestImages.h"

namespace
{
// Checks photo filters that read textures from a resource pack, alongside contrast lines, a cached
// grain and an oil-paint pass that need no pack here. The relief and tiling tests write a small
// pack of seeded noise to a scratch file, make it the process-wide pack, and only then start the
// services that the filters run under. Teardown goes the other way: services stop first, then the
// pack path is cleared, so no test inherits another's textures. The checks compare bytes between
// runs rather than with stored pictures, so they pin what repeats, what changes and what leaves
// the image alone.
std::unique_ptr<SxImageAlphaByte> noiseTexture(int size, int seed)
{
    const SxImageRgbaBytes random = makeRandomImage(size, size, seed);
    return std::make_unique<SxImageAlphaByte>(random);
}

// The process pack pointed at a pack holding the named textures of a group
// while the object lives.
class TexturePack
{
public:
    TexturePack(const juce::String& group, const juce::StringArray& names)
    {
        SxResourcePackWriter writer(true);
        // This entry sits in a group of its own, so even with an empty name list the pack is a
        // real file with content that simply lacks the wanted textures.
        writer.addText("Other", "note.txt", "no textures here");
        int seed = 1;
        // The seed rises by one per name, so each texture has its own noise and a test can tell
        // which one was embossed.
        for (const auto& name : names)
            writer.addAlphaImage(group, name + ".png", *noiseTexture(64, seed++));
        const juce::File file = scratch.file("reliefs.bin");
        writer.writeToFile(file);
        setResourcePackFile(file);
        // Start-up comes last because the pack must be written and its path set before the
        // services run.
        started = std::make_unique<SxStartup::Scoped>();
    }
    ~TexturePack()
    {
        // Members are destroyed only after this body ends, so without the explicit reset the path
        // would be cleared while the services were still started.
        started.reset();
        setResourcePackFile({});
    }

private:
    // Declared before the start-up object and so destroyed after it, which keeps the folder in
    // place for as long as the services run.
    ScratchFolder scratch;
    std::unique_ptr<SxStartup::Scoped> started;
};

} // namespace

TEST(SxContrastLines, SofteningAndShapeAreOptional)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(40, 30, 5);
    SxImageAlphaByte plain(40, 30), softened(40, 30), shaped(40, 30);
    contrastLineAlpha(photo, plain, nullptr, 4.0f, 0.0f, 1.0f);
    contrastLineAlpha(photo, softened, nullptr, 4.0f, 2.0f, 1.0f);
    EXPECT_FALSE(sameBytes(plain, softened));

    // A half-covering shape keeps the lines where it is full and clears them
    // where it is 0.
    SxImageAlphaByte shape(40, 30);
    // The far corner is inclusive: 0 to 19 covers 20 columns and 0 to 29 all 30 rows, which is why
    // the loop below expects lines for x < 20.
    shape.fillRect({0.0f, 0.0f, 19.0f, 29.0f}, 255);
    contrastLineAlpha(photo, shaped, &shape, 4.0f, 0.0f, 1.0f);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(shaped.getValue(x, y), x < 20 ? plain.getValue(x, y) : 0) << x << "," << y;

    // The image form is the same mask as opaque grey.
    SxImageRgbaBytes asImage(40, 30);
    contrastLineImage(photo, asImage, nullptr, 4.0f, 0.0f, 1.0f);
    EXPECT_EQ(asImage.getPixel(7, 9), SxRgbaPixel::fromArgb(255, plain.getValue(7, 9), plain.getValue(7, 9),
                                                             plain.getValue(7, 9)));
}

TEST(SxPaperReliefs, MissingTexturesAreLeftOut)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(48, 36, 11);
    {
        // The inner block ends this pack's life before the next one is installed, since both set
        // the same process-wide path.
        const TexturePack pack("Paper_Textures", {});
        SxImageRgbaBytes paper(photo), realism(photo), gouache(photo);
        embossRandomPaper(paper, 3, 0.5f, "Paper_Textures", "Realism-", 1.0f);
        embossRealismRelief(realism, 3, 0.5f, 1.0f, "Paper_Textures");
        EXPECT_TRUE(sameBytes(paper, photo));
        EXPECT_TRUE(sameBytes(realism, photo));

        // With no texture the gouache relief still embosses the picture's own
        // negative: the same for every seed.
        embossGoucheRelief(gouache, 3, 0.5f, 1.0f, "Paper_Textures", false, 1.0f);
        SxImageRgbaBytes otherSeed(photo);
        embossGoucheRelief(otherSeed, 8, 0.5f, 1.0f, "Paper_Textures", false, 1.0f);
        EXPECT_FALSE(sameBytes(gouache, photo));
        EXPECT_TRUE(sameBytes(gouache, otherSeed));

        SxImageAlphaByte grain(20, 20);
        // A value other than 0 shows that the missing grain texture leaves the buffer as it was,
        // rather than clearing it; 20 x 20 gives the 400 values compared.
        grain.fill(33);
        tileGrainTexture(grain, 0, 1.0f);
        EXPECT_EQ(valuesOf(grain), std::vector<int>(400, 33));
    }
    {
        // One texture of the four: every seed whose pair includes it embosses
        // with it alone; the others leave the picture.
        const TexturePack pack("Paper_Textures", {"Realism-2"});
        int changed = 0;
        for (int seed = 0; seed < 12; ++seed)
        {
            // Each seed starts from a fresh copy, otherwise one embossed seed would make all later
            // ones count as changed.
            SxImageRgbaBytes realism(photo);
            embossRealismRelief(realism, seed, 0.5f, 1.0f, "Paper_Textures");
            changed += sameBytes(realism, photo) ? 0 : 1;
        }
        EXPECT_GT(changed, 0);
        EXPECT_LT(changed, 12);
    }
}

TEST(SxPaperReliefs, SeedsPickThePairAndZoomAboveOneCountsAsOne)
{
    const TexturePack pack("Paper_Textures", {"Gouche1", "Gouche2", "Gouche3", "Gouche4", "Realism-1", "Realism-2",
                                               "Realism-3", "Realism-4"});
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(48, 36, 12);
    SxImageRgbaBytes one(photo), again(photo), other(photo);
    embossRealismRelief(one, 1, 0.5f, 1.0f, "Paper_Textures");
    embossRealismRelief(again, 1, 0.5f, 1.0f, "Paper_Textures");
    embossRealismRelief(other, 2, 0.5f, 1.0f, "Paper_Textures");
    EXPECT_FALSE(sameBytes(one, photo));
    EXPECT_TRUE(sameBytes(one, again));
    EXPECT_FALSE(sameBytes(one, other));

    // Seed and other settings are the same for all three, so a difference can come only from the
    // zoom: 3.0 must match 1.0, while 0.5 must not.
    SxImageRgbaBytes zoomOne(photo), zoomThree(photo), zoomHalf(photo);
    embossGoucheRelief(zoomOne, 4, 0.5f, 1.0f, "Paper_Textures", true, 1.0f);
    embossGoucheRelief(zoomThree, 4, 0.5f, 1.0f, "Paper_Textures", true, 3.0f);
    embossGoucheRelief(zoomHalf, 4, 0.5f, 1.0f, "Paper_Textures", true, 0.5f);
    EXPECT_TRUE(sameBytes(zoomOne, zoomThree));
    EXPECT_FALSE(sameBytes(zoomOne, zoomHalf));

    SxImageRgbaBytes paper(photo);
    // The name prefix is given exactly as the entries spell it: "Gouche" has no hyphen, while
    // "Realism-" carries one.
    embossRandomPaper(paper, 4, 0.5f, "Paper_Textures", "Gouche", 2.0f);
    EXPECT_FALSE(sameBytes(paper, photo));
}

TEST(SxTileGrainTexture, TilesThePackTextureShiftedByWholeTextures)
{
    auto grain = noiseTexture(64, 21);
    SxResourcePackWriter writer(true);
    writer.addAlphaImage("General_Aqualume_Content", "GrainF_t.png", *grain);
    ScratchFolder scratch;
    writer.writeToFile(scratch.file("grain.bin"));
    setResourcePackFile(scratch.file("grain.bin"));
    {
        const SxStartup::Scoped started;
        // Scale 1 enlarges the 64-pixel texture to 4500 x 0.15 pixels a tile;
        // an offset of 3 shifts it by 3 texture sizes in the picture.
        SxImageAlphaByte plain(260, 250), shifted(50, 40), again(50, 40);
        tileGrainTexture(plain, 0, 1.0f);
        tileGrainTexture(shifted, 3, 1.0f);
        tileGrainTexture(again, 3, 1.0f);
        EXPECT_TRUE(sameBytes(shifted, again));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(shifted.getValue(x, y), plain.getValue(x + 192, y + 192)) << x << "," << y;
        // A flat grain would pass the shift comparison at any offset, so two distant pixels must
        // differ.
        EXPECT_NE(plain.getValue(0, 0), plain.getValue(120, 90));
    }
    // Cleared only after the inner block has stopped the services that use the pack.
    setResourcePackFile({});
}

TEST(SxCachedGrain, KeepsTheGrainOfASizeAcrossSeedsAndThreads)
{
    SxImageAlphaByte first(64, 48), second(64, 48), other(40, 30), back(64, 48);
    makeCachedGrain(first, 1, 1.0f);
    // Seed and scale both differ from the first call, so equal bytes show that the size alone
    // decides whether the cached grain is reused.
    makeCachedGrain(second, 99, 3.0f);
    EXPECT_TRUE(sameBytes(first, second));
    const auto values = valuesOf(first);
    EXPECT_NE(*std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()));

    // Another size replaces the cache; the first size then follows its seed.
    makeCachedGrain(other, 1, 1.0f);
    // These are the arguments that gave the first grain back above; now they give a new one,
    // because the 40 x 30 call displaced it.
    makeCachedGrain(back, 99, 3.0f);
    EXPECT_FALSE(sameBytes(first, back));

    // Callers on several threads each get a whole grain of their size.
    SxImageAlphaByte a(64, 48), b(40, 30);
    // The two threads ask for different sizes, so their calls can keep replacing each other's
    // cached grain; each writes only its own image, which is read after the joins.
    std::thread t1([&] { for (int i = 0; i < 4; ++i) makeCachedGrain(a, 5, 1.0f); });
    std::thread t2([&] { for (int i = 0; i < 4; ++i) makeCachedGrain(b, 5, 1.0f); });
    t1.join();
    t2.join();
    const auto av = valuesOf(a);
    EXPECT_NE(*std::min_element(av.begin(), av.end()), *std::max_element(av.begin(), av.end()));
}

TEST(SxOilPaintWithEdgeMask, WorksNearFifteenHundredPixelsAndHandsBackAMaskOfTheImageSize)
{
    // The test keeps ownership and lends the kernel as a raw pointer, so one kernel serves both
    // passes of the loop.
    auto kernel = std::make_unique<SxImageAlphaByte>(16, 16);
    kernel->fill(255);
    for (const bool limit : {true, false})
    {
        SCOPED_TRACE(limit);
        SxImageRgbaBytes image = makeOpaqueRandomImage(120, 90, 3);
        // The filter paints in place, so the comparison needs a copy taken beforehand.
        const SxImageRgbaBytes before(image);
        std::unique_ptr<SxImageAlphaByte> edges;
        oilPaintWithEdgeMask(image, edges, kernel.get(), 0.5f, 0.5f, 0.5f, 2.0f, limit);
        ASSERT_NE(edges, nullptr);
        EXPECT_EQ(edges->getWidth(), 120);
        EXPECT_EQ(edges->getHeight(), 90);
        EXPECT_FALSE(sameBytes(image, before));
        // Flattened onto grey: the result is opaque.
        EXPECT_EQ(image.getPixel(60, 45).alpha, 255);
    }
}
