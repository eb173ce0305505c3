// The effect group the main component offers, layers added from it, and the
// plug-in hosts' selection through which the photo shows unpainted.
#include "tests/app/AppComponentFixtures.h"
#include "tests/support/ImageComparison.h"

#include "image/SxImageAlphaByte.h"

TEST_F(AppComponentTest, TheGroupListsItsEffectsAndAddsLayersFromThem)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    EXPECT_EQ(component->listEffectNames(), juce::StringArray{"Holding"});
    EXPECT_EQ(component->getCurrentGroupName(), "Velumbra Pro");
    EXPECT_EQ(component->getCurrentGroupIcon().getWidth(), 128);
    // Nothing to add to before a photo.
    EXPECT_EQ(component->addEffectLayer(0), nullptr);

    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 160, 120)));
    LayerManager& manager = component->getDocument()->getLayerManager();
    const int before = manager.getNumLayers();
    HoldingEffect::shared().reset();
    Layer* added = component->addEffectLayer(0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(manager.getNumLayers(), before + 1);
    ASSERT_NE(added->callback, nullptr); // the document's: it gives the document's working image
    EXPECT_TRUE(sharePixels(added->callback->getWorkingImage(), component->getDocument()->getWorkingImage()));
    // A whole-document render on the worker brings it in.
    EXPECT_TRUE(component->isRenderInProgress());
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    EXPECT_GE(HoldingEffect::shared().workerRenders.load(), 1);
    EXPECT_EQ(HoldingEffect::shared().messageThreadRenders.load(), 0);
    EXPECT_EQ(component->addEffectLayer(1), nullptr);
}

TEST_F(AppComponentTest, TheHostSelectionKeepsThePhotoOnlyForTheHostsThatSendOne)
{
    EXPECT_TRUE(GenericAppComponent().isHost(0));
    const ScratchFolder scratch;
    const juce::File photo = writePhoto(scratch, "photo.png", 200, 100);
    struct Case
    {
        int hostKind;
        bool photoShowsThrough;
    };
    for (const Case& c : {Case{2, true}, Case{9, true}, Case{10, true}, Case{4, false}, Case{0, false}})
    {
        SCOPED_TRACE(c.hostKind);
        auto component = makeComponent();
        component->setHostKind(c.hostKind);
        EXPECT_EQ(component->isPluginMode(), c.hostKind != 0);
        ASSERT_TRUE(openAndRender(*component, photo));
        SxImageRgbaBytes* working = component->getDocument()->getWorkingImage();
        // The left half selected.
        auto* mask = new SxImageAlphaByte(working->getWidth(), working->getHeight());
        for (int y = 0; y < mask->getHeight(); ++y)
            for (int x = 0; x < mask->getWidth() / 2; ++x)
                mask->setValue(x, y, 255);
        component->setWorkingHostMask(mask);
        mask->release();

        component->getDocument()->getLayerManager().markAllDirty();
        component->requestRender();
        ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
        const juce::Image& shown = component->getDocumentViewComponent()->getImageCache();
        const SxRgbaPixel left = working->getPixel(100, 50);
        const SxRgbaPixel right = working->getPixel(working->getWidth() - 100, 50);
        // The effect inverts the photo; the selection keeps it as it was.
        EXPECT_EQ(shown.getPixelAt(100, 50).getRed() == left.red, c.photoShowsThrough);
        EXPECT_EQ(shown.getPixelAt(working->getWidth() - 100, 50).getRed(), (juce::uint8)(255 - right.red));
    }
}
